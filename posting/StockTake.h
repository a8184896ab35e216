#pragma once
// Stock-take generation: the month of the business date is frozen for counting. Monthly
// weighted-average positions are settled and their issues re-costed, every closing balance is
// recomputed and copied into the book and counted columns.

#include "posting/PostingContext.h"

#include <QDateTime>
#include <QString>

namespace posting {

// `spdate` is the stock-take moment; it must lie in the business month, which must be the
// open current period. `bSkipStockTake` closes the month without a count (stock-take posted at
// once) and skips the check for unposted documents dated before the moment. Runs in a
// transaction of its own under the period lock; the state and the unposted documents are
// checked inside it.
bool GenStockTakeTable(TPostingContext& ctx, const QDateTime& spdate, bool bSkipStockTake,
                       QString& ErrorMessage);

}  // namespace posting
