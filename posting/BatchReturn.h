#pragma once
// What a reversing line gave back. A reversal of a stock-out, sales delivery or transfer gives
// the batches the reversed line drew back to them and forgets those withdrawals; the
// withdrawals are kept in batchreturn under the reversal's number, so that taking the
// reversal back (undo of a period) draws exactly those batches again and restores the
// withdrawal records. A transfer's reversal also takes back the batches the transfer moved to
// its target, and the undo puts them there again.

#include "posting/PostingContext.h"

#include <QString>

namespace posting {

// Line `NO` of the reversed document gives its batches back under the reversal's number.
// `voucherName` is the withdrawal name ("Out", "Sale", "Move").
void ReturnBatches(TPostingContext& ctx, const QString& reversalNO, const QString& reversedNO, int NO,
                   const QString& voucherName);

// The inverse of every ReturnBatches of the reversal: its batches drawn again, their
// withdrawal records back, the moved batches back at the transfer's target; its record goes.
void RedrawReturnedBatches(TPostingContext& ctx, const QString& reversalNO, const QString& voucherName);

// Account sets created before reversals kept their returns lack batchreturn: the program
// adds it when it connects, and the key of job-assignment lines by production order
// (scpgd.MO_VoucherNO). Statements that change the schema, so never inside a transaction.
void CreateBatchReturnTable(tarvik::mysql::TMyConnection& conn);

}  // namespace posting
