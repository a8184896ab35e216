#pragma once
// Inside of TMyConnection, shared with the query and dump classes of this folder only.

#include "platform/mysql/MyConnection.h"

#include <QByteArray>
#include <mysql.h>
#include <vector>

namespace tarvik::mysql {

class TMyQuery;

struct TMyConnection::Private {
    MYSQL* mysql = nullptr;
    TMyConnectionParams params;
    bool inTransaction = false;
    bool aborted = false;
    bool lost = false;
    // Opened by the caller and not closed since: a session the server dropped may be replaced.
    bool reopenable = false;
    int holds = 0;  // TMySessionHold objects alive: the caller keeps state in this session
    bool connecting = false;  // the session settings are being applied
    bool rollbackOnTimeout = false; // the server's innodb_rollback_on_timeout
    bool clusterNode = false;       // the server replicates to a Galera cluster
    bool logsStatements = false;    // binary log on, in STATEMENT format
    quint64 affectedRows = 0;
    quint64 lastInsertId = 0;
    quint64 statementCount = 0;
    quint64 matchedRows = 0;
    quint64 sessionId = 0;
    std::vector<std::function<void()>> afterCommit;
    std::vector<std::function<void()>> onRollback;
    // The hooks of a transaction whose COMMIT is in doubt, until the caller found its outcome
    // (CommitOutcomeFound); the next transaction or Close drops them.
    std::vector<std::function<void()>> heldAfterCommit;
    std::vector<std::function<void()>> heldOnRollback;
    // A query sent ahead (TMyQuery::Send) whose result is still on the wire; the next
    // statement on the connection reads it into that query first.
    TMyQuery* pending = nullptr;

    // Sends one statement. Counted statements are the callers'; set-up and transaction
    // control pass counted=false. Throws EMyError, marking an aborted transaction first.
    void Send(const QByteArray& sql, bool counted = true);
    // Send in two halves: the statement goes out, and later its reply (not its rows) is read.
    void SendAhead(const QByteArray& sql, bool counted = true);
    void ReadReply(const QByteArray& sql, bool counted = true);
    // Reads the answer of the query sent ahead, if any, into that query; what fails there is
    // kept for it, not thrown at the statement that came next.
    void FinishPending();
    // Before a statement: a session the server dropped is replaced when nothing of the
    // caller's lives in it; otherwise, or when it is not open, the statement is refused.
    void CheckUsable();
    [[noreturn]] void Fail(const QByteArray& sql);
    void Disconnect();
    void EndTransaction(bool committed);
    // Connects with params and applies the session settings.
    void Connect();
    // The server's end closed (shut down, restarted, killed the session) while nothing was asked.
    bool PeerClosed() const;
    bool MayReplace() const { return reopenable && !connecting && !inTransaction && holds == 0; }
    // Opens the connection again; a failure throws the connect error marked ReconnectFailed.
    void Replace();
};

// Numbers that say the session is gone: client 2006/2013, server killed or shut down, and a
// cluster node's "not ready" (its session is no use: a new one may reach a ready node).
bool IsLostConnection(unsigned code);
// A cluster node's answer that it is not ready for work (1047).
bool IsNodeNotReady(unsigned code);

QString FromUtf8(const char* text);

// The session's sql_mode statement, sent after connecting and again after a restore.
extern const char* const kSessionSqlMode;

} // namespace tarvik::mysql
