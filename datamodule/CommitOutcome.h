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
TOutcome Resolve(tarvik::mysql::TMyConnection& conn, const std::function<bool()>& made, QString& failure);

} // namespace commit_outcome
