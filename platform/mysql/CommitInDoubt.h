#pragma once
// A COMMIT whose outcome is open (EMyError::CommitInDoubt): which answers leave it open, and
// the transaction's hooks, which wait until the caller has looked at what it was to leave.
//
// The answer to COMMIT lost with the connection: the server may have made the commit before
// the session went. So is a cluster node's "error during COMMIT" (1180): the node lost the
// cluster while it replicated the transaction, which the other nodes may have committed. Not
// so a node that is not ready (1047: it took no statement), a deadlock or a failed
// certification (1213: undone), nor 1180 of a single server (an engine's failure, rolled back).

namespace tarvik::mysql {

class TMyConnection;

// COMMIT went out and this error came back instead of its answer: whether the commit may still
// have been made.
bool CommitMayHaveBeenMade(int errorCode, bool clusterNode);

// The caller looked at what the transaction in doubt was to leave: made, its after-commit
// hooks run (a deleted row's file goes); not made, its rollback hooks. Until then neither runs,
// also not at the Rollback() that opens the new session; the next transaction or Close drops
// what was never settled. Nothing held, nothing runs.
void CommitOutcomeFound(TMyConnection& connection, bool made);

} // namespace tarvik::mysql
