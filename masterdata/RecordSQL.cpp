/*
 * Builds the text of an insert, update or delete for one record and leaves running it to the
 * caller; the database is touched only to read a table's column names. TableColumns keeps those
 * names per data module, and the insert and update builders use the list handed to them to pass
 * over fields the table does not have. Both turn values into literals through FieldToSQLValue,
 * while the delete quotes its keys itself. An empty statement means there is nothing to run.
 */
#include "masterdata/RecordSQL.h"

#include "datamodule/DM.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/THashMap.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QHash>

using tarvik::data::TDataSet;
using tarvik::data::TField;
using tarvik::data::TFieldType;

namespace {

bool IsColumn(const QStringList& AColumns, const QString& AName) {
    return AColumns.contains(AName, Qt::CaseInsensitive);
}

// A plain date is taken at midnight, and a plain time returns early with no date part; other
// values go through QDateTime.
QString DateTimeLiteral(const QVariant& AValue) {
    QDateTime value;
    if (AValue.typeId() == QMetaType::QDate) value = QDateTime(AValue.toDate(), QTime(0, 0));
    else if (AValue.typeId() == QMetaType::QTime) return TimeToStr(AValue.toTime(), FixedFormatSettings);
    else value = AValue.toDateTime();
    return DateTimeToStr(value, FixedFormatSettings);
}

} // namespace

QString FieldToSQLValue(const TField& AField, const QVariant& AValue) {
    if (AField.IsNull() || !AValue.isValid() || AValue.isNull()) return QStringLiteral("NULL");
    switch (AField.DataType()) {
    case TFieldType::String:
        return u'"' + EscapeSQLStr(AValue.toString()) + u'"';
    case TFieldType::Integer:
        return QString::number(AValue.toLongLong());
    case TFieldType::Float:
        // asprintf writes a point whatever the locale, so 12.5 becomes 12.50000000 and cannot be
        // split at a decimal comma.
        return QString::asprintf("%.8f", AValue.toDouble());
    case TFieldType::Date:
    case TFieldType::Time:
    case TFieldType::DateTime:
        return u'"' + DateTimeLiteral(AValue) + u'"';
    case TFieldType::Boolean:
        return AValue.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case TFieldType::Blob:
        // A hex literal needs no quotes or escaping: the bytes 41 42 become 0x4142.
        return QStringLiteral("0x") + QString::fromLatin1(AValue.toByteArray().toHex());
    }
    return QStringLiteral("NULL");
}

const QStringList& TableColumns(TDM& ADM, const QString& ATable) {
    struct TCache {
        quint64 Session = 0;
        QHash<QString, QStringList> Columns;
    };
    // The result of TableColumns refers into this hash, so copy it before another call, which may
    // insert or clear entries.
    static QHash<const TDM*, TCache> caches;
    TCache& cache = caches[&ADM];
    const quint64 session = ADM.dmglobal.SessionId();
    if (cache.Session != session) {
        cache.Session = session;
        cache.Columns.clear();
    }
    const QString key = ATable.toLower();
    auto it = cache.Columns.find(key);
    if (it == cache.Columns.end()) {
        // The list is stored only after GetFieldList returns, so a read that throws leaves no
        // entry and the next call tries again.
        QStringList columns;
        ADM.GetFieldList(ATable, columns);
        it = cache.Columns.insert(key, columns);
    }
    return *it;
}

QString InsertRecordStatement(TDataSet& ADataSet, const QString& ATable, const QStringList& AColumns) {
    if (ADataSet.FieldCount() == 0) return {};
    QStringList names, values;
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        const TField& f = ADataSet.Fields(i);
        // A null field is left out, not written as NULL, so the column's default applies.
        if (!IsColumn(AColumns, f.FieldName()) || f.IsNull()) continue;
        names << f.FieldName();
        values << FieldToSQLValue(f, f.Value());
    }
    // One arg call with three texts replaces in a single pass, so a value containing "%1" stays as
    // it is; chained calls would substitute into it.
    return QStringLiteral("insert into `%1` (%2) values (%3)").arg(ATable, names.join(u','), values.join(u','));
}

QString UpdateRecordStatement(TDataSet& ADataSet, const QString& ATable, const QString& AKeyField,
                              const QString& AKeyField2, const THashMap& AOldValues, const QStringList& AColumns) {
    if (ADataSet.FieldCount() == 0) return {};
    QStringList sets;
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        const TField& f = ADataSet.Fields(i);
        if (!IsColumn(AColumns, f.FieldName())) continue;
        const QVariant old = AOldValues.Get(f.FieldName());
        const bool oldNull = !old.isValid() || old.isNull();
        // Null on both sides is no change. Null on one side is: from "A" to null gives f=NULL,
        // from null to 5 gives f=5.
        if (oldNull && f.IsNull()) continue;
        if (!oldNull && !f.IsNull() && old == f.Value()) continue;
        sets << f.FieldName() + u'=' + FieldToSQLValue(f, f.Value());
    }
    if (sets.isEmpty()) return {};
    // The literal takes its type from the field but its value from the snapshot: after A1 was
    // changed to A2, the set part holds "A2" and the condition "A1".
    const auto condition = [&](const QString& AField) {
        const TField& f = ADataSet.FieldByName(AField);
        return AField + u'=' + FieldToSQLValue(f, AOldValues.Get(f.FieldName()));
    };
    QString where = condition(AKeyField);
    if (!AKeyField2.isEmpty()) where += QStringLiteral(" and ") + condition(AKeyField2);
    return QStringLiteral("update `%1` set %2 where %3").arg(ATable, sets.join(u','), where);
}

QString DeleteRecordStatement(const QString& ATable, const QString& AKeyField, const QString& AKeyValue,
                              const QString& AKeyField2, const QString& AKeyValue2) {
    QString sql = QStringLiteral("delete from `%1` where `%2`=\"%3\"").arg(ATable, AKeyField, EscapeSQLStr(AKeyValue));
    if (!AKeyField2.isEmpty())
        sql += QStringLiteral(" and `%1`=\"%2\"").arg(AKeyField2, EscapeSQLStr(AKeyValue2));
    return sql;
}
