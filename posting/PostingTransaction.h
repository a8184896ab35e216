#pragma once
// The transaction every stock posting runs in: its own one (refused while another is open),
// or the caller's with bTransactionOutSide. A refusal or a database error rolls back what the
// posting did; a posting that the server ends with a deadlock is run once more from the start
// (only in a transaction of its own, where nothing of the first attempt remains).

#include "posting/PostingContext.h"

#include <QString>
#include <functional>

namespace posting {

// `run` answers false with ErrorMessage on a refusal; database errors (EMyException) become
// the message of the failure.
bool RunPostingTransaction(TPostingContext& ctx, bool bTransactionOutSide, QString& ErrorMessage,
                           const std::function<bool()>& run);

}  // namespace posting
