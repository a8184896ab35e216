#pragma once
// The transaction every posting runs in: its own one (refused while another is open), or the
// caller's with bTransactionOutSide. A refusal or a database error rolls back what the posting
// did. Its own transaction runs at READ COMMITTED (LockOrder.h gives the order of its locks); a
// posting that the server ends with 1213 (a deadlock, or on a cluster a failed certification)
// is rolled back and run again from the start after a random pause, up to
// conflict_retry::kConflictAttempts times within the one operator action (ConflictRetry.h); on
// a cluster a posting ended so again and again claims the turn to run alone (PostingTurn.h).
// Only when every run ended so does the operator see the error.

#include "foundation/common/VoucherType.h"
#include "posting/PostingContext.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>

namespace posting {

// The stamp a posting leaves on its document's header: the operator's name (KAName) and the
// business time (KeepingAccountDate, `When` in the fixed format). An un-posting (`Puts` false)
// fills in the stamp it takes off (`Name` and `When`) while it runs.
struct TPostedStamp {
    TVoucherType Type = vtNoType;
    QString VoucherNO;
    QString When;
    bool Puts = true;
    QString Name{};  // an un-posting's; a posting's is the operator's
};

// `run` answers false with ErrorMessage on a refusal; database errors (EMyException) become
// the message of the failure. With `stamp`, a posting in its own transaction whose COMMIT
// answer was lost looks on the new session whether its header carries the stamp
// (datamodule/CommitOutcome.h): posted, it answers true with "commitposted" in ErrorMessage; not
// posted, false with "commitnotposted"; not known, false with "commitpostunknown". An
// un-posting looks whether the stamp is gone: "commitunposted", "commitnotunposted",
// "commitunpostunknown".
bool RunPostingTransaction(TPostingContext& ctx, bool bTransactionOutSide, QString& ErrorMessage,
                           const std::function<bool()>& run, const TPostedStamp* stamp = nullptr);

// What a stock posting checks and locks first inside its transaction, in this order: the period
// admits posting at the business date (its row shared, PeriodCheck.h), the business month's
// stock table exists, the operator's writeable warehouses, the document's header locked and not
// posted, the document it reverses posted. False with the refusal in ErrorMessage.
struct TStockPostingStart {
    QString MonthTable, Writable, OffsetedVoucherNO;
    QString DocDate;  // the document's own date as an SQL text, for its lines' copies
};
bool StartStockPosting(TPostingContext& ctx, TVoucherType type, const QString& voucherNO, const QDateTime& businessDate,
                       bool bInStockTaking, TStockPostingStart& start, QString& ErrorMessage);

// The text the operator sees for a database failure of a posting: the data module's error
// translator when the context names one, else the error's own text.
QString PostingErrorText(const TPostingContext& ctx, const std::exception& e);

}  // namespace posting
