#pragma once
// A transaction whose COMMIT went out and whose answer was lost with the connection (the
// server or the cluster node died, the network dropped) may have been made or not. The save
// and the posting then do not say "not stored": they let the connection open its new session
// (once, as for any lost session), read what the transaction was to leave (the document as it
// was to be stored, the posting's stamp on its header) and tell the operator which it was.
// On a cluster the read first waits until the node has applied every commit the cluster made
// (wsrep_sync_wait), so that a commit of the dead node that reached the others is seen.

#include "platform/mysql/MyConnection.h"

#include <QString>
#include <exception>
#include <functional>

namespace commit_outcome {

enum class TOutcome { Made, NotMade, Unknown };

// How long a server that cannot be reached yet (restarting, a cluster node not ready, the
// proxy between nodes) is asked again before the outcome is reported as not known.
constexpr int kWaitMs = 20000;

// The failure is a COMMIT whose answer was lost (EMyError::CommitInDoubt).
bool IsInDoubt(const std::exception& e);

// Ends the transaction left open on `conn` and runs `made` on a new session: it reads and
// answers whether what the transaction was to leave is there. Unknown when the server could
// not be asked within kWaitMs, or the read failed; `failure` then holds the translated error.
// Made or not, the transaction's after-commit or rollback hooks run then; unknown, neither
// (a file whose row may still be there is kept).
TOutcome Resolve(tarvik::mysql::TMyConnection& conn, const std::function<bool()>& made, QString& failure);

// The messages of the three outcomes: language keys taking the document's number (not known:
// the number and the error).
struct TOutcomeKeys {
    const char* Made;
    const char* NotMade;
    const char* Unknown;
};

// Resolve, saying the outcome in ErrorMessage with `keys` and `voucherNO`. True when made.
bool ResolveSaying(tarvik::mysql::TMyConnection& conn, const std::function<bool()>& made, const TOutcomeKeys& keys,
                   const QString& voucherNO, QString& ErrorMessage);

// What a posting puts on its document's header, or an un-posting takes off it: the operator's
// name (KAName) and the business time (KeepingAccountDate, in the fixed format).
struct TPostingStamp {
    QString HeaderTable;
    QString VoucherNO;
    QString Name;
    QString When;
    bool Puts = true;  // false: an un-posting, and Name and When are the stamp it took off
};

// After a lost COMMIT answer of a posting or an un-posting: made when the header carries the
// stamp (a posting) or no longer carries it (an un-posting). True when made; ErrorMessage is
// "commitposted", "commitnotposted" or "commitpostunknown" (un-posting: "commitunposted",
// "commitnotunposted", "commitunpostunknown") with the document's number.
bool ResolveStamp(tarvik::mysql::TMyConnection& conn, const TPostingStamp& stamp, QString& ErrorMessage);

} // namespace commit_outcome
