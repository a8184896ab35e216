#pragma once
// Failures of the database layer. Every one derives from EMyException, so callers can catch
// the layer's failures as one class and the error translator can still tell them apart:
// EMyError is what the server or the client library reported (with its number and text);
// the others are refusals and misuse detected by the layer itself.

#include <QString>
#include <stdexcept>

namespace tarvik::mysql {

class EMyException : public std::runtime_error {
public:
    explicit EMyException(const QString& message);
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// An error of the server or the client library: ErrorCode() is its number (1062 duplicate
// key, 1213 deadlock, 2002/2003 cannot connect, 2006/2013 connection lost, ...) and
// Message() its text exactly as reported. A script run adds the failing statement.
// ReconnectFailed(): the connection had been lost and opening it again failed with this error.
// CommitInDoubt(): COMMIT went out and its answer was lost with the connection: the server may
// have made the commit or not, and only a look at what the transaction was to leave tells.
class EMyError : public EMyException {
public:
    EMyError(int errorCode, const QString& message, const QString& statement = QString(),
             bool reconnectFailed = false, bool commitInDoubt = false);
    int ErrorCode() const { return m_errorCode; }
    const QString& Statement() const { return m_statement; }
    bool ReconnectFailed() const { return m_reconnectFailed; }
    bool CommitInDoubt() const { return m_commitInDoubt; }
    // The server's end of the connection is gone (2006, 2013, killed, shut down), or the node
    // of a cluster that took the session is not ready for work (NodeNotReady).
    bool LostConnection() const;
    // A node of a Galera cluster that accepts connections but is not (yet, or no longer) a
    // synced member of the primary component answers 1047 to everything: like a server that
    // is starting, it is asked again later, on a new session.
    bool NodeNotReady() const;

private:
    int m_errorCode;
    QString m_statement;
    bool m_reconnectFailed;
    bool m_commitInDoubt;
};

// The connection refused an operation: a transaction is already open, none is open, or the
// server aborted the transaction and the caller has not rolled back yet; also "not connected".
class EMyTransactionError : public EMyException {
public:
    using EMyException::EMyException;
};

// A column name or row number that the result does not have, or a value that is no number.
class EMyFieldError : public EMyException {
public:
    using EMyException::EMyException;
};

// A dump or script file that cannot be read or written.
class EMyFileError : public EMyException {
public:
    using EMyException::EMyException;
};

} // namespace tarvik::mysql
