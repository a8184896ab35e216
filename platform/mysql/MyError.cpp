/*
 * Classifies error numbers of the server and the client library. IsLostConnection includes the
 * codes of IsNodeNotReady, and CommitMayHaveBeenMade takes those out again.
 */
#include "platform/mysql/MyError.h"

#include "platform/mysql/CommitInDoubt.h"
#include "platform/mysql/MyConnectionPrivate.h"

#include <errmsg.h>
#include <mysqld_error.h>

namespace tarvik::mysql {

EMyException::EMyException(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

EMyError::EMyError(int errorCode, const QString& message, const QString& statement, bool reconnectFailed,
                   bool commitInDoubt)
    : EMyException(message), m_errorCode(errorCode), m_statement(statement), m_reconnectFailed(reconnectFailed),
      m_commitInDoubt(commitInDoubt) {}

bool EMyError::LostConnection() const { return IsLostConnection(unsigned(m_errorCode)); }
bool EMyError::NodeNotReady() const { return IsNodeNotReady(unsigned(m_errorCode)); }

// A lost connection leaves the outcome open, except for 1047, where the node refused the COMMIT
// without running it. So 2013 gives true and 1047 false; 1180 gives true just for a cluster node,
// and a deadlock, 1213, gives false.
bool CommitMayHaveBeenMade(int errorCode, bool clusterNode) {
    const auto code = unsigned(errorCode);
    if (IsLostConnection(code)) return !IsNodeNotReady(code);
    return clusterNode && code == ER_ERROR_DURING_COMMIT;
}

bool IsNodeNotReady(unsigned code) {
    // "WSREP has not yet prepared node for application use": the node is joining, donating
    // its state, or has lost the primary component.
    return code == ER_UNKNOWN_COM_ERROR;
}

bool IsLostConnection(unsigned code) {
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == ER_CONNECTION_KILLED ||
           code == ER_SERVER_SHUTDOWN || IsNodeNotReady(code);
}

} // namespace tarvik::mysql
