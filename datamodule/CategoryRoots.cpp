/*
 * Gives an empty category table its top row, named in the interface language. The table name is
 * first turned into a language key, and a name without one ends the work before any SQL is sent,
 * so only the known table names reach the statement. CatgRootTables and RootNameKey must list the
 * same tables: one missing from the key lookup would be passed over silently.
 */
#include "datamodule/CategoryRoots.h"

#include "foundation/common/SqlText.h"
#include "foundation/language/Language.h"

namespace {

QString RootNameKey(const QString& ATable) {
    if (ATable.compare(QLatin1String("wz_catg"), Qt::CaseInsensitive) == 0) return QStringLiteral("CatgRootGoods");
    if (ATable.compare(QLatin1String("cust_catg"), Qt::CaseInsensitive) == 0) return QStringLiteral("CatgRootCustomer");
    if (ATable.compare(QLatin1String("gfdw_catg"), Qt::CaseInsensitive) == 0) return QStringLiteral("CatgRootSupplier");
    return QString();
}

} // namespace

const QStringList& CatgRootTables() {
    static const QStringList tables{QStringLiteral("wz_catg"), QStringLiteral("cust_catg"), QStringLiteral("gfdw_catg")};
    return tables;
}

QString CatgRootName(const QString& ATable) {
    const QString key = RootNameKey(ATable);
    return key.isEmpty() ? QString() : GetLangString(key);
}

bool AddMissingCatgRoot(tarvik::mysql::TMyConnection& Connection, const QString& ATable) {
    const QString name = CatgRootName(ATable);
    if (name.isEmpty()) return false;
    // One statement decides and writes, so a table that got a category meanwhile is left alone;
    // a root another workstation wrote first makes this one a duplicate that is ignored.
    Connection.ExecSQL(QStringLiteral("insert ignore into %1 (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) "
                                      "select 1,NULL,\"%2\",\"/1/\" from dual where not exists (select 1 from %1)")
                           .arg(ATable.toLower(), EscapeSQLStr(name)));
    // The count is 0 both for a table that already had rows and for an ignored duplicate, so false
    // is no sign of an error.
    return Connection.AffectedRows() > 0;
}

void AddMissingCatgRoots(tarvik::mysql::TMyConnection& Connection) {
    for (const QString& table : CatgRootTables()) AddMissingCatgRoot(Connection, table);
}
