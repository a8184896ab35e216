#include "platform/mysql/MyConnection.h"

#include "platform/mysql/CommitInDoubt.h"

#include "platform/mysql/MyConnectionPrivate.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

#include <errmsg.h>
#include <mysqld_error.h>
#include <poll.h>

#include <cctype>
#include <utility>

namespace tarvik::mysql {
namespace {

constexpr const char* kIsolation = "SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ";

void RunHooks(std::vector<std::function<void()>>& hooks) {
    std::vector<std::function<void()>> pending;
    pending.swap(hooks);
    std::exception_ptr first;
    for (auto& hook : pending) {
        try {
            hook();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

// An UPDATE's information text reads "Rows matched: 1  Changed: 0  Warnings: 0".
quint64 MatchedRowsOf(const char* info, quint64 affected) {
    static const QByteArray kMatched("Rows matched: ");
    const QByteArray text(info ? info : "");
    const qsizetype at = text.indexOf(kMatched);
    if (at < 0) return affected;
    qsizetype end = at + kMatched.size();
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return text.mid(at + kMatched.size(), end - at - kMatched.size()).toULongLong();
}

quint64 gNextSessionId = 1;

// A statement that changes nothing, so that it may run again on a new session when the
// connection broke while it ran.
bool ReadsOnly(const QByteArray& sql) {
    const QByteArray head = sql.trimmed().left(9).toLower();
    for (const char* word : {"select", "show", "describe", "desc", "explain", "do"}) {
        const qsizetype n = qsizetype(qstrlen(word));
        if (head.startsWith(word) && (head.size() == n || !std::isalnum(static_cast<unsigned char>(head[n]))))
            return true;
    }
    return false;
}

constexpr const char* kGoneAway = "Server has gone away";

} // namespace

// The session rules every statement of the system is written for.
const char* const kSessionSqlMode =
    "SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'";

QString FromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

void TMyConnection::Private::CheckUsable() {
    if (!mysql && !reopenable) throw EMyTransactionError(QStringLiteral("The database connection is not open"));
    if (aborted)
        throw EMyTransactionError(QStringLiteral(
            "The server aborted the transaction; it must be rolled back before the next statement"));
    if (mysql && !lost && !PeerClosed()) return;
    lost = true;
    // What the server held for the session went with it: an open transaction is lost whole
    // (never re-run here, the caller rolls back and the operator repeats), and so is what a
    // caller keeps in the session. Otherwise a new session stands in for the old one.
    if (inTransaction) aborted = true;
    if (!MayReplace()) throw EMyError(CR_SERVER_GONE_ERROR, QString::fromLatin1(kGoneAway));
    Replace();
}

bool TMyConnection::Private::PeerClosed() const {
    const my_socket socket = mysql_get_socket(mysql);
    if (socket < 0) return false;
    // Between statements the server sends nothing: anything to read is its goodbye (an error
    // packet, the end of the stream).
    pollfd p{socket, POLLIN | POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void TMyConnection::Private::Replace() {
    Disconnect();
    try {
        Connect();
    } catch (const EMyError& e) {
        throw EMyError(e.ErrorCode(), e.Message(), QString(), true);
    }
}

void TMyConnection::Private::Fail(const QByteArray& sql) {
    const unsigned code = mysql_errno(mysql);
    const QString message = FromUtf8(mysql_error(mysql));
    if (IsLostConnection(code)) lost = true;
    if (inTransaction) {
        // A deadlock always rolls the whole transaction back; a lock-wait time-out only when
        // the server is configured so; a lost connection takes the transaction with it.
        if (code == ER_LOCK_DEADLOCK || IsLostConnection(code) ||
            (code == ER_LOCK_WAIT_TIMEOUT && rollbackOnTimeout))
            aborted = true;
    }
    Q_UNUSED(sql);
    throw EMyError(int(code), message);
}

void TMyConnection::Private::FinishPending() {
    if (TMyQuery* q = pending) q->ReadAnswer();  // never throws: a failure is kept for the query's Receive
}

void TMyConnection::Private::SendAhead(const QByteArray& sql, bool counted) {
    FinishPending();
    CheckUsable();
    if (counted) ++statementCount;
    if (mysql_send_query(mysql, sql.constData(), static_cast<unsigned long>(sql.size())) == 0) return;
    // Not sent: once more on a new session, when the old one is gone and may be replaced.
    if (!IsLostConnection(mysql_errno(mysql)) || !MayReplace()) Fail(sql);
    Replace();
    if (mysql_send_query(mysql, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) Fail(sql);
}

void TMyConnection::Private::ReadReply(const QByteArray& sql, bool counted) {
    if (mysql_read_query_result(mysql) != 0) {
        // Lost while the server worked on it: a read runs once more on a new session; a change
        // may have been made, so it is reported and the next statement opens the new session.
        if (!IsLostConnection(mysql_errno(mysql)) || !MayReplace() || !ReadsOnly(sql)) Fail(sql);
        Replace();
        if (mysql_send_query(mysql, sql.constData(), static_cast<unsigned long>(sql.size())) != 0 ||
            mysql_read_query_result(mysql) != 0)
            Fail(sql);
    }
    affectedRows = mysql_affected_rows(mysql);
    if (counted) {
        lastInsertId = mysql_insert_id(mysql);
        matchedRows = MatchedRowsOf(mysql_info(mysql), affectedRows);
    }
}

void TMyConnection::Private::Send(const QByteArray& sql, bool counted) {
    SendAhead(sql, counted);
    ReadReply(sql, counted);
}

void TMyConnection::Private::Disconnect() {
    FinishPending();
    if (mysql) {
        mysql_close(mysql);
        mysql = nullptr;
    }
    lost = false;
}

void TMyConnection::Private::EndTransaction(bool committed) {
    inTransaction = false;
    aborted = false;
    if (committed) {
        onRollback.clear();
        RunHooks(afterCommit);
    } else {
        afterCommit.clear();
        RunHooks(onRollback);
    }
}

TMyConnection::TMyConnection() : d(std::make_unique<Private>()) {}

TMyConnection::~TMyConnection() {
    try {
        Close();
    } catch (...) {
        // A rollback hook failing while the program shuts the connection down.
    }
}

void TMyConnection::Open(const TMyConnectionParams& params) {
    Close();
    d->params = params;
    d->Connect();
    d->reopenable = true;
}

void TMyConnection::Private::Connect() {
    connecting = true;
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{connecting};
    MYSQL* m = mysql_init(nullptr);
    if (!m) throw EMyError(CR_OUT_OF_MEMORY, QStringLiteral("Out of memory"));
    const unsigned connectTimeout = unsigned(params.ConnectTimeout);
    const unsigned readTimeout = unsigned(params.ReadTimeout);
    const my_bool off = 0;
    const unsigned infileOff = 0;
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_optionsv(m, MYSQL_OPT_COMPRESS, nullptr);
    mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_optionsv(m, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    mysql_optionsv(m, MYSQL_OPT_WRITE_TIMEOUT, &readTimeout);
    mysql_optionsv(m, MYSQL_OPT_LOCAL_INFILE, &infileOff);
    mysql_optionsv(m, MYSQL_OPT_RECONNECT, &off);
    const QByteArray host = params.Server.toUtf8(), user = params.Username.toUtf8(),
                     pass = params.Password.toUtf8(), db = params.Database.toUtf8();
    if (!mysql_real_connect(m, host.constData(), user.constData(), pass.constData(),
                            params.Database.isEmpty() ? nullptr : db.constData(),
                            unsigned(params.Port), nullptr, CLIENT_COMPRESS)) {
        const int code = int(mysql_errno(m));
        const QString message = FromUtf8(mysql_error(m));
        mysql_close(m);
        throw EMyError(code, message);
    }
    mysql = m;
    affectedRows = lastInsertId = matchedRows = 0;
    sessionId = gNextSessionId++;
    try {
        Send(kSessionSqlMode, false);
        Send(kIsolation, false);
        // A server built without cluster replication has no wsrep variables: they are looked
        // up by name.
        Send("SELECT @@innodb_rollback_on_timeout,(SELECT COUNT(*)=2 FROM information_schema.GLOBAL_VARIABLES WHERE "
                "(VARIABLE_NAME='WSREP_ON' AND VARIABLE_VALUE='ON') OR (VARIABLE_NAME='WSREP_PROVIDER' AND "
                "VARIABLE_VALUE NOT IN ('','none'))),@@log_bin=1 AND @@binlog_format='STATEMENT'",
                false);
        MYSQL_RES* res = mysql_store_result(m);
        if (res) {
            MYSQL_ROW row = mysql_fetch_row(res);
            rollbackOnTimeout = row && row[0] && QByteArray(row[0]) != "0";
            clusterNode = row && row[1] && QByteArray(row[1]) == "1";
            logsStatements = row && row[2] && QByteArray(row[2]) == "1";
            mysql_free_result(res);
        }
    } catch (...) {
        Disconnect();
        throw;
    }
}

void TMyConnection::Close() {
    d->reopenable = false;
    d->heldAfterCommit.clear();
    d->heldOnRollback.clear();
    const bool hadTransaction = d->inTransaction;
    d->Disconnect();
    if (hadTransaction) d->EndTransaction(false); // the server rolls back on disconnect
}

bool TMyConnection::Connected() const { return d->mysql && !d->lost; }
const TMyConnectionParams& TMyConnection::Params() const { return d->params; }

void TMyConnection::ExecSQL(const QString& sql) {
    d->Send(sql.toUtf8());
    if (MYSQL_RES* res = mysql_store_result(d->mysql)) mysql_free_result(res);
}

bool TMyConnection::InTransaction() const { return d->inTransaction; }
bool TMyConnection::Aborted() const { return d->aborted; }

void TMyConnection::StartTransaction() {
    d->CheckUsable();
    if (d->inTransaction)
        throw EMyTransactionError(QStringLiteral("A transaction is already open"));
    d->heldAfterCommit.clear();
    d->heldOnRollback.clear();
    d->Send("START TRANSACTION", false);
    d->inTransaction = true;
}

void TMyConnection::Commit() {
    d->CheckUsable();
    if (!d->inTransaction) throw EMyTransactionError(QStringLiteral("No transaction is open"));
    // A COMMIT that could not be sent was never made: the server undoes the transaction of a
    // session that went away. One sent whose answer was lost may have been made: that error is
    // marked CommitInDoubt, and the caller looks at what the transaction was to leave.
    d->SendAhead("COMMIT", false);
    try {
        d->ReadReply("COMMIT", false); // a failure here marks the transaction aborted when it is gone
    } catch (const EMyError& e) {
        // The hooks wait for the caller's look (CommitInDoubt.h).
        if (!CommitMayHaveBeenMade(e.ErrorCode(), d->clusterNode)) throw;
        d->heldAfterCommit = std::exchange(d->afterCommit, {});
        d->heldOnRollback = std::exchange(d->onRollback, {});
        throw EMyError(e.ErrorCode(), e.Message(), e.Statement(), false, true);
    }
    d->EndTransaction(true);
}

void CommitOutcomeFound(TMyConnection& connection, bool made) {
    auto& d = connection.Inside();
    auto afterCommit = std::exchange(d.heldAfterCommit, {});
    auto onRollback = std::exchange(d.heldOnRollback, {});
    RunHooks(made ? afterCommit : onRollback);
}

void TMyConnection::Rollback() {
    if (!d->inTransaction) throw EMyTransactionError(QStringLiteral("No transaction is open"));
    if (d->mysql && !d->lost) {
        const bool wasAborted = d->aborted;
        d->aborted = false;
        try {
            d->Send("ROLLBACK", false);
        } catch (const EMyError&) {
            // The transaction is over whatever ROLLBACK says: the server has already
            // undone an aborted one, and a connection lost now undoes it too.
            if (!wasAborted && !d->lost) {
                d->EndTransaction(false);
                throw;
            }
        }
    }
    const bool gone = !d->mysql || d->lost;
    d->inTransaction = false;
    d->aborted = false;
    // The transaction went with the session: a new session is ready for the operator to
    // repeat the work. When the server is not back yet, the next statement tries again.
    if (gone && d->MayReplace()) {
        try {
            d->Replace();
        } catch (const EMyError&) {
        }
    }
    d->EndTransaction(false);
}

TMySessionHold::TMySessionHold(TMyConnection& connection) : m_connection(connection) {
    ++m_connection.Inside().holds;
}

TMySessionHold::~TMySessionHold() { --m_connection.Inside().holds; }

void TMyConnection::AddAfterCommitHook(std::function<void()> hook) {
    if (d->inTransaction)
        d->afterCommit.push_back(std::move(hook));
    else
        hook();
}

void TMyConnection::AddRollbackHook(std::function<void()> hook) {
    if (d->inTransaction) d->onRollback.push_back(std::move(hook));
}

quint64 TMyConnection::AffectedRows() const { return d->affectedRows; }
quint64 TMyConnection::LastInsertId() const { return d->lastInsertId; }
QString TMyConnection::ServerVersion() const {
    return d->mysql ? FromUtf8(mysql_get_server_info(d->mysql)) : QString();
}
bool TMyConnection::ClusterNode() const { return d->clusterNode; }
bool TMyConnection::LogsStatements() const { return d->logsStatements; }
quint64 TMyConnection::StatementCount() const { return d->statementCount; }
quint64 TMyConnection::MatchedRows() const { return d->matchedRows; }
quint64 TMyConnection::SessionId() const { return d->sessionId; }

} // namespace tarvik::mysql
