#pragma once
// Taking the books back in time: to the end of a month before its stock-take, to its
// beginning, or to before the opening. Everything posted after that point is unposted: batch
// withdrawals and cost-layer draws given back, order remainders and totals restored, customer
// points taken back, posting stamps cleared, later month tables dropped and pdate rewritten.
// A reversal whose reversed document stays posted is taken back with the inverse of its own
// posting, and the batches transfers moved leave their target.

#include "posting/CarryOver.h"
#include "posting/PostingContext.h"

#include <QString>

namespace posting {

// Back to AYear/AMonth: its end before its stock-take (ABegining false) or its beginning.
// The month must be listed in pdate. All changes are one transaction under the period lock;
// the later month tables are dropped after its commit, so a failure changes nothing.
bool UnCarryOver(TPostingContext& ctx, int AYear, int AMonth, bool ABegining, QString& ErrorMessage,
                 const TPeriodProgress& progress = {});

// Back to before the opening: no period, no batches, no document posted; the opening stock is
// editable again. One transaction; the month tables are dropped after its commit.
bool UnOpenAccount(TPostingContext& ctx, QString& ErrorMessage, const TPeriodProgress& progress = {});

}  // namespace posting
