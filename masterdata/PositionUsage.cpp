/*
 * Tells whether a row in a fixed list of tables names a warehouse position, and creates the
 * indexes that keep this check quick. The one list kPlaces drives the probe statements, the check
 * and the index creation, so an entry added there takes part in all three. A row counts only when
 * both its warehouse code and its position code match, as the same position code may occur in
 * several warehouses.
 */
#include "masterdata/PositionUsage.h"

#include "foundation/common/SqlText.h"
#include "platform/mysql/MyQuery.h"

#include <QStringList>

using tarvik::mysql::TMyQuery;

namespace {

// One place where a table names a position: the table, its two code columns and the index over
// them. The names enter the SQL unescaped, and Table must be in lower case because AddPlaceIndexes
// compares it with lower(TABLE_NAME).
struct TPlaceColumns {
    const char* Table;
    const char* Warehouse;
    const char* Position;
    const char* Index;
};

// In probing order; a transfer names a position at its source and at its target.
constexpr TPlaceColumns kPlaces[] = {
    {"qckc", "WarehouseCode", "PositionCode", "Place"},
    {"rkd", "WarehouseCode", "PositionCode", "Place"},
    {"ckd", "WarehouseCode", "PositionCode", "Place"},
    {"dhd", "SourceWarehouse", "SourcePosition", "SourcePlace"},
    {"dhd", "TargetWarehouse", "TargetPosition", "TargetPlace"},
    {"xsd", "WarehouseCode", "PositionCode", "Place"},
    {"pur_in", "WarehouseCode", "PositionCode", "Place"},
    {"kcmx", "WarehouseCode", "PositionCode", "Place"},
};

// The double quotes around the codes delimit strings in MySQL as long as the ANSI_QUOTES mode is
// off.
QString Probe(const TPlaceColumns& p, const QString& wc, const QString& pc) {
    return QStringLiteral("select 1 from `%1` where `%2`=\"%3\" and `%4`=\"%5\" limit 1")
        .arg(QLatin1String(p.Table), QLatin1String(p.Warehouse), EscapeSQLStr(wc), QLatin1String(p.Position),
             EscapeSQLStr(pc));
}

} // namespace

QStringList PositionUsageStatements(const QString& AWarehouseCode, const QString& APositionCode) {
    QStringList statements;
    for (const TPlaceColumns& p : kPlaces) statements << Probe(p, AWarehouseCode, APositionCode);
    return statements;
}

QString PositionUsedIn(tarvik::mysql::TMyConnection& AConn, const QString& AWarehouseCode,
                       const QString& APositionCode) {
    TMyQuery query(AConn);
    for (const TPlaceColumns& p : kPlaces) {
        // One row tells: the probe stops at the first line instead of counting them all.
        query.Open(Probe(p, AWarehouseCode, APositionCode));
        // The result does not say which end of a transfer matched, as both entries of dhd return
        // the same name.
        if (query.RecordCount() > 0) return QLatin1String(p.Table);
    }
    return QString();
}

void AddPlaceIndexes(tarvik::mysql::TMyConnection& AConn) {
    TMyQuery q(AConn);
    q.Open(QStringLiteral("select lower(TABLE_NAME),INDEX_NAME from information_schema.STATISTICS where "
                          "TABLE_SCHEMA=database() and INDEX_NAME in (\"Place\",\"SourcePlace\",\"TargetPlace\")"));
    QStringList present;
    // Table and index are joined, as in "dhd.SourcePlace", because the name Place recurs on
    // several tables. An index over two columns is listed twice, which does no harm here.
    for (int r = 0; r < q.RecordCount(); ++r) present << q.Value(r, 0).AsString() + "." + q.Value(r, 1).AsString();
    q.Open(QStringLiteral("select lower(TABLE_NAME) from information_schema.TABLES where TABLE_SCHEMA=database()"));
    QStringList tables;
    for (int r = 0; r < q.RecordCount(); ++r) tables << q.Value(r, 0).AsString();
    // Two workstations connecting together: the second finds the index there and adds nothing.
    for (const TPlaceColumns& p : kPlaces) {
        const QString table = QLatin1String(p.Table);
        // A table that the account set lacks is skipped, since altering it would raise an error
        // and end the loop. An index counts as present by its name alone; its columns are not
        // compared.
        if (!tables.contains(table) || present.contains(table + "." + QLatin1String(p.Index))) continue;
        q.ExecSQL(QStringLiteral("alter table `%1` add index if not exists `%2` (`%3`,`%4`)")
                      .arg(table, QLatin1String(p.Index), QLatin1String(p.Warehouse), QLatin1String(p.Position)));
    }
}
