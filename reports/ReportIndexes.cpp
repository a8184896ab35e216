#include "reports/ReportIndexes.h"

#include "platform/mysql/MyQuery.h"

#include <QStringList>

using tarvik::mysql::TMyQuery;

namespace {

struct TReportKey {
    const char* Table;
    const char* Column;
    const char* Also = nullptr;  // a second column the key holds, so that a report reads it from the key
};

constexpr TReportKey kKeys[] = {
    {"rkdhz", "OffsetedVoucherNO"}, {"ckdhz", "OffsetedVoucherNO"}, {"dhdhz", "OffsetedVoucherNO"},
    {"pur_inhz", "OffsetedVoucherNO"}, {"xsdhz", "OffsetedVoucherNO"}, {"rkd", "ProductionDate"},
    {"pur_in", "ProductionDate"},       {"purchaseorderhz", "ArrivalsDate"},
    {"orderhz", "DeliveryDate"},
    // The line dates the planning reports range on: the date by which requisitioned,
    // ordered and requested goods are needed, and the start and end of assigned work.
    {"pr", "TimeLimit"},                {"productionorder", "TimeLimit"}, {"outreq", "TimeLimit"},
    {"scpgd", "StartDate"},             {"scpgd", "EndDate"},
    // The batch report leaves exhausted batches out by quantity ranges, and finds the receipt of
    // a batch's lot for its supplier.
    {"kcmx", "Quantity"},               {"rkd", "LotNO"},                 {"pur_in", "LotNO"},
    // The open lines of orders and out requests (the real-time stock's waiting and locked
    // quantities read only the lines with a remaining quantity, and their goods from the key).
    {"purchaseorder", "RemainingQuantity", "PartNumber"}, {"order", "RemainingQuantity", "PartNumber"},
    {"outreq", "RemainingQuantity", "PartNumber"},        {"productionorder", "RemainingQuantity", "PartNumber"},
};

}  // namespace

void AddReportIndexes(tarvik::mysql::TMyConnection& AConn) {
    TMyQuery q(AConn);
    // A key that leads with the column serves, whatever its name.
    // Also the keys named after their first column that hold a second one, as table.key.second.
    q.Open(QStringLiteral("select lower(TABLE_NAME),lower(INDEX_NAME),lower(COLUMN_NAME),SEQ_IN_INDEX from information_schema.STATISTICS "
                          "where TABLE_SCHEMA=database() and SEQ_IN_INDEX<=2"));
    QStringList present, wide;
    for (int r = 0; r < q.RecordCount(); ++r) {
        const QString table = q.Value(r, 0).AsString();
        if (q.Value(r, 3).AsInteger() == 1)
            present << table + "." + q.Value(r, 2).AsString();
        else
            wide << table + "." + q.Value(r, 1).AsString() + "." + q.Value(r, 2).AsString();
    }
    q.Open(QStringLiteral("select lower(TABLE_NAME) from information_schema.TABLES where TABLE_SCHEMA=database()"));
    QStringList tables;
    for (int r = 0; r < q.RecordCount(); ++r) tables << q.Value(r, 0).AsString();
    for (const TReportKey& k : kKeys) {
        const QString table = QLatin1String(k.Table);
        const QString column = QLatin1String(k.Column);
        if (!tables.contains(table)) continue;
        if (!k.Also) {
            if (!present.contains(table + "." + column.toLower()))
                q.ExecSQL(QStringLiteral("alter table `%1` add index if not exists `%2` (`%2`)").arg(table, column));
            continue;
        }
        // A set of an earlier version has the key by the first column alone: it is made again.
        const QString also = QLatin1String(k.Also);
        if (wide.contains(table + "." + column.toLower() + "." + also.toLower())) continue;
        q.ExecSQL(QStringLiteral("alter table `%1` drop index if exists `%2`, add index `%2` (`%2`,`%3`)").arg(table, column, also));
    }
}
