#pragma once
// Writing the rows that the opening-stock and stock-take windows keep pending. Each apply is
// one transaction that first takes the shared lock of the newest period row and checks the
// period again, so that it never interleaves with a workstation opening the books or posting
// the stock-take result: those lock that row for update first. The opening stock is written
// only while the books are not opened, the counts only while the month of their table is
// being counted; every row is written only in a warehouse the operator may write.

#include "platform/data/DataSet.h"
#include "platform/mysql/MyConnection.h"

#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

namespace periods {

// The apply was refused and nothing was written. PeriodClosed: the period no longer admits
// the rows (they are dropped, the window becomes read-only); otherwise a row lies in a
// warehouse the operator may not write.
class EPeriodRefused : public std::runtime_error {
public:
    EPeriodRefused(const QString& AText, bool APeriodClosed);
    QString Text;
    bool PeriodClosed;
};

// Whether the operator may write into the warehouse.
using TWritable = std::function<bool(const QString& AWarehouseCode)>;

// A number as the statements write it: NULL for a null value.
QString SqlNumber(const QVariant& AValue);

// The opening stock (qckc): inserts, changes and deletes by the row's ID, refused with
// "MakedBill" once the books are opened. Rows that the insert statements add get their IDs from
// the database, so the window reads its rows again after an apply that inserted any.
void ApplyOpeningStock(tarvik::mysql::TMyConnection& AConn, const tarvik::data::TDataSet& ADataSet,
                       const std::vector<tarvik::data::TUpdateRecord>& AChanges, const TWritable& AWritable);

// Every opening-stock row of one position, in one statement with the codes escaped; refused
// like ApplyOpeningStock.
void DeleteOpeningStockAt(tarvik::mysql::TMyConnection& AConn, const QString& AWarehouseCode,
                          const QString& APositionCode, const TWritable& AWritable);

// The counted figures of the month table ATable of period AYear/AMonth: changes of
// ActualQuantity, ActualAmount and memo, rows added for goods found without a book row, and
// the delete only of such an added row (a row holding no book or movement figures): a book
// row is never deleted. Refused with "IsOverStockTake" once the month is no longer being
// counted.
void ApplyStockTake(tarvik::mysql::TMyConnection& AConn, const tarvik::data::TDataSet& ADataSet,
                    const std::vector<tarvik::data::TUpdateRecord>& AChanges, const QString& ATable, int AYear,
                    int AMonth, const TWritable& AWritable);

} // namespace periods
