#pragma once
// The one database connection of a program part (TMyConnection).
//
// Every connection talks utf8mb4 with the compressed protocol and no local infile, and sets
// the session's sql_mode and REPEATABLE READ isolation right after connecting, so the rules of
// the system's SQL text hold on every workstation; it also learns then whether its server is
// a node of a cluster.
// Transactions are never nested: StartTransaction refuses while one is open. When the server
// aborts the open transaction (deadlock, a lock-wait time-out that rolled back, a lost
// connection) the connection refuses every statement until the caller calls Rollback().
//
// A session the server dropped (restarted, shut down, killed it) is replaced by the next
// statement, once, with the same parameters and session settings, so that an operator goes on
// when the server is back; opening it fails with an EMyError marked ReconnectFailed. Nothing
// is ever replayed inside a transaction: the statement that finds the session gone fails with
// 2006, the transaction is lost whole, and Rollback() opens the new session. Nor while a
// TMySessionHold lives: the caller keeps something in the session (a named lock, a changed
// session variable) that a new one would not have. A statement lost while the server worked
// on it runs again only when it reads; a change is reported (it may have been made).

#include <QString>
#include <functional>
#include <memory>

namespace tarvik::mysql {

struct TMyConnectionParams {
    QString Server;
    int Port = 3306;
    QString Username;
    QString Password;
    QString Database; // may be empty: no default database
    int ConnectTimeout = 15; // seconds
    // Seconds a statement may take before the client gives up. Far above the server's
    // lock-wait time-out (50 s by default) and above the longest DDL or dump statement.
    int ReadTimeout = 3600;
};

class TMyConnection {
public:
    TMyConnection();
    ~TMyConnection();
    TMyConnection(const TMyConnection&) = delete;
    TMyConnection& operator=(const TMyConnection&) = delete;

    // Closes any open connection, then connects and applies the session settings.
    // Throws EMyError (client numbers 2002, 2003, 1045, ... with the library's text).
    void Open(const TMyConnectionParams& params);
    // Closes; an open transaction is rolled back by the server and its rollback hooks run.
    // A closed connection is not opened again by a statement.
    void Close();
    bool Connected() const;
    const TMyConnectionParams& Params() const;

    // Runs one statement; a result set, if any, is discarded.
    void ExecSQL(const QString& sql);

    bool InTransaction() const;
    bool Aborted() const; // the server ended the transaction; only Rollback() is accepted
    void StartTransaction();
    // Commits, then runs the after-commit hooks in the order they were added. When the answer
    // to COMMIT is lost with the connection the EMyError is marked CommitInDoubt: the
    // transaction is over (Rollback() opens the new session) but whether it was made is not known.
    // A cluster node that is not ready answers 1047 (EMyError::NodeNotReady): nothing was made.
    void Commit();
    // Rolls back (also after an abort), drops the after-commit hooks, runs the rollback hooks.
    // After a lost session it tries to open a new one (a failure is left to the next statement).
    void Rollback();

    // Work that must wait for the outcome of the open transaction, e.g. deleting a file
    // whose row the transaction deletes. Outside a transaction an after-commit hook runs at
    // once and a rollback hook is dropped (there is nothing to roll back).
    void AddAfterCommitHook(std::function<void()> hook);
    void AddRollbackHook(std::function<void()> hook);

    // Of the last statement.
    quint64 AffectedRows() const;
    // Of the last caller's statement: the commit that follows an insert leaves it as it was.
    quint64 LastInsertId() const;
    QString ServerVersion() const;
    // The server replicates to a Galera cluster (its wsrep switch on, with a provider): locks
    // hold on that node only, and a transaction can be ended at commit by another node's.
    bool ClusterNode() const;
    // The server writes a binary log of statements (for replication): it refuses READ COMMITTED
    // for InnoDB writes. Read at connect; the program never changes the session's log format.
    bool LogsStatements() const;
    // Statements sent for callers (ExecSQL, queries, scripts, dumps); session set-up and
    // transaction control are not counted.
    quint64 StatementCount() const;
    // Rows the WHERE of the last caller's UPDATE matched, also those it left unchanged because
    // they already held the values; for other statements their affected rows. Transaction
    // control after the statement leaves it as it was.
    quint64 MatchedRows() const;
    // A number of its own for every successful Open in this program run: what a caller keeps
    // per session (such as the columns it read of a table) is read again on a new connection.
    quint64 SessionId() const;

    // The inside, known only to this folder's query, script and dump classes.
    struct Private;
    Private& Inside() { return *d; }

private:
    std::unique_ptr<Private> d;
};

// While it lives, a lost session is reported instead of replaced: its owner keeps state in the
// session that a new one would not have.
class TMySessionHold {
public:
    explicit TMySessionHold(TMyConnection& connection);
    ~TMySessionHold();
    TMySessionHold(const TMySessionHold&) = delete;
    TMySessionHold& operator=(const TMySessionHold&) = delete;

private:
    TMyConnection& m_connection;
};

} // namespace tarvik::mysql
