/*
 * Probes the connection with a trivial statement and reopens it if that shows the session is gone.
 */
#include "shell/ConnectionRecovery.h"

#include "platform/mysql/MyError.h"

void ReopenIfLost(tarvik::mysql::TMyConnection& Connection) {
    if (Connection.Connected()) {
        try {
            if (Connection.Aborted()) Connection.Rollback();
            Connection.ExecSQL(QStringLiteral("do 1"));
            return;
        } catch (const tarvik::mysql::EMyException&) {
            if (Connection.Connected()) throw;  // answered, with an error of its own
        }
    }
    // A copy, so Open does not read parameters it may be replacing.
    const tarvik::mysql::TMyConnectionParams params = Connection.Params();
    Connection.Open(params);
}
