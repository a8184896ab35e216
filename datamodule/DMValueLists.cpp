/*
 * Builds select statements from table, column and condition texts and returns the first result
 * column as a string list. Only GetFieldValueList can keep its result in the data module's shared
 * cache; the two code lists query the server on each call.
 */
#include "datamodule/DMValueLists.h"

#include <QCryptographicHash>

using tarvik::mysql::TMyQuery;

namespace {

QStringList FirstColumn(TDM& dm, const QString& sql) {
    TMyQuery query(dm.dmglobal);
    query.Open(sql);
    QStringList values;
    for (int row = 0; row < query.RecordCount(); ++row) values << query.Value(row, 0).AsString();
    return values;
}

// Brings its own leading space, so the result can be appended directly whether or not there is a
// condition.
QString Where(const QString& condition) { return condition.isEmpty() ? QString() : " where " + condition; }

} // namespace

void GetFieldValueList(TDM& dm, QStringList& tsValue, const QString& ATableName, const QString& AFieldName,
                       const QString& AWhere, const QString& AOrder, bool bUseCache) {
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash((ATableName + AFieldName + AWhere + AOrder).toUtf8(),
                                                     QCryptographicHash::Md5)
                                .toHex()
                                .toUpper());
    if (bUseCache) {
        if (const QStringList* cached = dm.Cache.Get(key)) {
            // The caller gets its own copy. Later changes in the table do not show while the entry
            // stays cached.
            tsValue = *cached;
            return;
        }
    }
    // The condition is appended after arg() has run, so a percent sign in it is not taken for a
    // marker.
    QString sql = QString("select %1 from %2").arg(AFieldName, ATableName) + Where(AWhere);
    if (!AOrder.isEmpty()) sql += " order by " + AOrder;
    tsValue = FirstColumn(dm, sql);
    // Reached only when the query succeeded, so a failed read is never cached.
    if (bUseCache) dm.Cache.Put(key, std::make_unique<QStringList>(tsValue));
}

void GetFieldCodeValueList(TDM& dm, QStringList& tsValue, const QString& ATableName, const QString& AFieldName_Code,
                           const QString& AFieldName_Desc, const QString& AWhere) {
    tsValue = FirstColumn(dm, QString("select concat(%1,\" - \",%2) from %3").arg(AFieldName_Code, AFieldName_Desc, ATableName) +
                                  Where(AWhere) + " order by " + AFieldName_Code);
}

void GetFieldCodeCodeValueList(TDM& dm, QStringList& tsValue, const QString& ATableName,
                               const QString& AFieldName_Code, const QString& AFieldName_Desc, const QString& AWhere) {
    // The code marker is used twice: code "A" with description "Box" gives "A=A - Box".
    tsValue = FirstColumn(dm, QString("select concat(%1,\"=\",%1,\" - \",%2) from %3")
                                      .arg(AFieldName_Code, AFieldName_Desc, ATableName) +
                                  Where(AWhere) + " order by " + AFieldName_Code);
}
