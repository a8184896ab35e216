#pragma once
// The month stock tables: one balance table per accounting month, named "yyyymm".

#include "platform/mysql/MyConnection.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace posting {

using tarvik::mysql::TMyConnection;

// "yyyymm" of the date's month (May 2024: 202405).
QString MonthTableName(const QDate& date);
QString MonthTableName(int year, int month);
bool IsTableExist(TMyConnection& conn, const QString& tableName);
// Creates the empty month table unless a table of that name is there already, which it leaves
// as it is: it may hold a period's rows (on a cluster another node's operation may have made
// it meanwhile). True when this call made the table. The goods-code, warehouse and position
// columns take the declared widths of wz, kfm and hw; the table takes the character set and
// collation of wz.PartNumber so that its foreign keys always match. Data-definition
// statements commit on their own.
bool CreateMonthTable(TMyConnection& conn, const QString& tableName, int memoWidth);
// The error path of an operation that made the month table: drops it while it is still empty,
// never a table with rows.
void DropEmptyMonthTable(TMyConnection& conn, const QString& tableName);

// One balance row's key: goods code, warehouse code, position code; and the unit cost a row
// created for it starts with (the table's default when none).
struct TBalanceKey {
    QString PartNumber, WarehouseCode, PositionCode;
    std::optional<double> UnitPrice = std::nullopt;
};
// Creates zero balance rows for the keys that have none yet, so that a posting's locking
// preload finds every row it needs. A unit cost is written at `priceDecimals`. Keys whose row exists are left out of the insert: an
// INSERT IGNORE over an existing row takes a shared lock on it, and two postings of one goods
// item each holding that shared lock would deadlock when both ask for the row FOR UPDATE.
// With `byGoods` the rows present are found by the keys' goods codes alone (every position's
// row of those goods), for a caller that reads those rows next anyway: the server plans a list
// of codes far faster than a list of three-column keys.
void CreateMissingBalanceRows(TMyConnection& conn, const QString& monthTable, const std::vector<TBalanceKey>& keys,
                              int priceDecimals = 2, bool byGoods = false);

}  // namespace posting
