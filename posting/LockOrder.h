#pragma once
// The one order in which every posting, period operation and document save of this system
// takes its row locks. Two transactions that lock in the same order wait for each other and
// never deadlock; every new lock goes into this list at its place.
//
//  1. Period operations only: the named period lock of the account set (PeriodLock.h).
//  2. The current period's pdate row, by its key: postings share it, period operations take it
//     for update (PeriodCheck.h, PeriodLock.h). The gap after it is never locked, so the
//     carry-over can add the next month while postings wait for it.
//  3. Document headers: the posting's own header (the posted flag), then the header of the
//     document it reverses; a sales delivery then its customer row.
//  4. The goods rows (wz) of the document's goods, in key order, in one statement: for update
//     when the posting writes the goods' cost price, shared otherwise. Every insert that names
//     a goods row (a balance row, a split document line, a batch) takes a shared lock on it for
//     the foreign key; taken here, before any balance row, such a lock can no longer close a
//     cycle with a posting that holds the balance rows and writes the goods row.
//  5. Balance rows of the month table, in key order: the missing ones are created first (only
//     those: an insert over an existing row would take a shared lock on it), then all are read
//     for update in one statement.
//  6. The member's own rows: order and request lines (for update, by key), cost layers (found
//     by a plain read through the posted condition, then locked by primary key: the lines and
//     headers of documents not yet posted are never locked), batches.
//  7. Statements that write what was locked above; the goods' cost price last, in one
//     statement.
//
// A posting runs at READ COMMITTED in a transaction of its own (unless the server logs
// statements for replication), so that every plain read sees what the postings it waited for
// committed, and a locking read locks only the rows it returns; the balance rows it holds keep
// the layers and batches of its keys from moving under it. Should the server still end it as the victim of a deadlock, the posting is run again
// from the start (PostingTransaction.h).

#include "platform/mysql/MyConnection.h"
#include "posting/MonthTable.h"

#include <QStringList>
#include <vector>

namespace posting {

// Step 4: the goods rows of `partNumbers` locked in key order, for update or shared.
void LockGoodsRows(tarvik::mysql::TMyConnection& conn, const QStringList& partNumbers, bool forUpdate);

// One balance row as a posting reads it.
struct TBalanceRow {
    QString PartNumber, WarehouseCode, PositionCode;
    double UnitPrice = 0, FinalQuantity = 0, FinalAmount = 0;
};

// Step 5: the balance rows of `keys` that are missing are created (only those; a unit cost a
// key carries at `priceDecimals`), then the rows are locked in key order in one statement by the
// primary key and returned: those of the keys, or with `wholeGoods` those of every position of
// the keys' goods.
std::vector<TBalanceRow> LockBalanceRows(tarvik::mysql::TMyConnection& conn, const QString& monthTable,
                                         const std::vector<TBalanceKey>& keys, int priceDecimals, bool wholeGoods);

}  // namespace posting
