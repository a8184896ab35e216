#pragma once
// Inside of TMyConnection, shared with the query and dump classes of this folder only.

#include "platform/mysql/MyConnection.h"

#include <QByteArray>
#include <mysql.h>
#include <vector>

namespace tarvik::mysql {

struct TMyConnection::Private {
    MYSQL* mysql = nullptr;
    TMyConnectionParams params;
    bool inTransaction = false;
    bool aborted = false;
    bool lost = false;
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

    // Sends one statement. Counted statements are the callers'; set-up and transaction
    // control pass counted=false. Throws EMyError, marking an aborted transaction first.
    void Send(const QByteArray& sql, bool counted = true);
    void CheckUsable() const;
    [[noreturn]] void Fail(const QByteArray& sql);
    void Disconnect();
    void EndTransaction(bool committed);
};

QString FromUtf8(const char* text);

// The session's sql_mode statement, sent after connecting and again after a restore.
extern const char* const kSessionSqlMode;

} // namespace tarvik::mysql
