#pragma once
// Where a warehouse position is still in use: the opening stock, the lines of stock-ins,
// stock-outs, transfers (at either end), sales deliveries and purchase receipts, and the
// batches, in that order. A position in use may neither be deleted nor take another code:
// those rows name it by its code and would be left naming nothing.
//
// Each table is probed through an index on its warehouse and position columns, so the check
// costs the same however many lines the tables hold; AddPlaceIndexes gives older account sets
// those indexes.

#include <QString>

namespace tarvik::mysql {
class TMyConnection;
}

// The first table that names the position ("qckc", "rkd", "ckd", "dhd", "xsd", "pur_in",
// "kcmx"), or empty when none does. Database errors propagate.
QString PositionUsedIn(tarvik::mysql::TMyConnection& AConn, const QString& AWarehouseCode, const QString& APositionCode);

// The statements of the probe, one per table end, in probing order (the benchmark explains them).
QStringList PositionUsageStatements(const QString& AWarehouseCode, const QString& APositionCode);

// Adds the place indexes that an account set created by an older script lacks. Database
// errors propagate.
void AddPlaceIndexes(tarvik::mysql::TMyConnection& AConn);
