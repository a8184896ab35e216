/*
 * Serialises period operations per database in two layers: a MySQL named lock excludes other
 * sessions on the same server, then a row in periodclaim excludes other nodes, which do not see
 * that lock. TPeriodLock takes both in its constructor and gives them back in reverse order in its
 * destructor. RunUnderPeriodLock holds it around the caller's work and repeats that work on a
 * conflict. Inside such work, LockCurrentPeriod reads the newest period, and FailPeriodOperation
 * turns an exception into either a message or another attempt.
 */
#include "posting/PeriodLock.h"

#include "datamodule/ConflictRetry.h"
#include "datamodule/DMErrors.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"
#include "platform/mysql/MyError.h"
#include "posting/InboundPosting.h"
#include "posting/MonthTable.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"
#include "posting/PostingTurn.h"

#include <QElapsedTimer>
#include <chrono>
#include <thread>

using tarvik::mysql::TMyQuery;

namespace posting {

namespace period_lock {

// Yields an SQL expression, not a name: it must be spliced in unquoted so that the server
// evaluates database().
QString LockName() { return QStringLiteral("concat('tarvik.periods.',database())"); }

} // namespace period_lock

// Also an SQL expression. The closing '#' ends the port, so the prefix db1:330# does not match a
// holder db1:3306#57.
QString NodePrefix() { return QStringLiteral("concat(@@hostname,':',@@port,'#')"); }

void CreatePeriodClaimTable(TMyConnection& conn) {
    // CREATE TABLE commits implicitly in MySQL, so it is issued only when the table is missing.
    if (IsTableExist(conn, QStringLiteral("periodclaim"))) return;
    conn.ExecSQL(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS `periodclaim` (`AccountSet` varchar(64) NOT NULL DEFAULT '', `Holder` varchar(128) NOT NULL "
        "DEFAULT '', `ClaimedAt` datetime DEFAULT NULL, PRIMARY KEY (`AccountSet`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
        "COLLATE=utf8mb4_general_ci"));
}

// The clock starts before get_lock, so both waits share waitSeconds: with 10, a named lock
// obtained after 4 seconds leaves about 6 for the claim.
TPeriodLock::TPeriodLock(TMyConnection& c, int waitSeconds, int leaseSeconds) : conn(c) {
    QElapsedTimer waited;
    waited.start();
    locked = Scalar(conn, QStringLiteral("select get_lock(%1,%2)").arg(period_lock::LockName(), QString::number(waitSeconds)))
                 .value_or(QStringLiteral("0")) == QStringLiteral("1");
    if (!locked) return;
    hold.emplace(conn);
    try {
        holder = Scalar(conn, QStringLiteral("select concat(%1,connection_id())").arg(NodePrefix())).value_or(QString());
        CreatePeriodClaimTable(conn);
        // The account set's row, made once; two nodes making it at once meet as a conflict.
        conflict_retry::RetryConflicts(conn, [&] {
            conn.ExecSQL(QStringLiteral("insert ignore into periodclaim (AccountSet) values (database())"));
        });
        for (;;) {
            if (Claim(leaseSeconds)) {
                acquired = true;
                return;
            }
            if (waited.elapsed() >= qint64(waitSeconds) * 1000) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the named lock must be released
        // here.
        Scalar(conn, QStringLiteral("select release_lock(%1)").arg(period_lock::LockName()));
        throw;
    }
    Scalar(conn, QStringLiteral("select release_lock(%1)").arg(period_lock::LockName()));
    locked = false;
    hold.reset();
}

bool TPeriodLock::Claim(int leaseSeconds) {
    // Committed on its own (no transaction is open): on a cluster the claim is certified
    // before any work of the operation begins.
    return conflict_retry::RetryConflicts(conn, [&] {
        // A claim with this node's prefix may be taken over because its session no longer holds
        // the named lock, which we now have. Another node's claim must outlive its lease: with 600
        // seconds, one made at 10:00:00 can be taken from 10:10:01.
        conn.ExecSQL(QStringLiteral("update periodclaim set Holder=%1,ClaimedAt=now() where AccountSet=database() and "
                                    "(Holder='' or left(Holder,char_length(%2))=%2 or ClaimedAt is null or "
                                    "ClaimedAt<now()-interval %3 second)")
                         .arg(SqlStr(holder), NodePrefix(), QString::number(leaseSeconds)));
        return conn.AffectedRows() == 1;
    });
}

// Matching the holder leaves the row alone if another node took it over after the lease ran out.
void TPeriodLock::Unclaim() {
    conflict_retry::RetryConflicts(conn, [&] {
        conn.ExecSQL(QStringLiteral("update periodclaim set Holder='',ClaimedAt=null where AccountSet=database() and Holder=%1")
                         .arg(SqlStr(holder)));
    });
}

TPeriodLock::~TPeriodLock() {
    if (!locked) return;
    try {
        // Rolled back first, so that the unclaim does not join a transaction left open by the
        // work.
        if (conn.InTransaction()) conn.Rollback();
        if (acquired) Unclaim();
    } catch (...) {
        // A claim not given back lapses with the named lock on this node and with the lease on
        // the others.
    }
    try {
        Scalar(conn, QStringLiteral("select release_lock(%1)").arg(period_lock::LockName()));
    } catch (...) {
        // A lost connection releases its named locks on the server.
    }
}

bool RunUnderPeriodLock(TMyConnection& conn, QString& ErrorMessage, const std::function<bool()>& work) {
    try {
        TPeriodLock lock(conn);
        if (!lock.Acquired()) {
            ErrorMessage = PeriodBusyText();
            return false;
        }
        // Claimed only under the period claim, never before it (PostingTurn.h).
        TPostingTurn turn(conn);
        // The work may run several times, so each run must start afresh and keep no state from a
        // failed one.
        return conflict_retry::RetryConflicts(
            conn,
            [&] {
                ErrorMessage.clear();
                return work();
            },
            nullptr, &turn);
    } catch (const tarvik::mysql::EMyException& e) {
        ErrorMessage = ShowDbError(e);
        return false;
    }
}

TCurrentPeriod LockCurrentPeriod(TMyConnection& conn) {
    TMyQuery q(conn);
    QString sql = QStringLiteral(
        "select System_Year,System_Month,StocktakingDate,KeepingAccountDate,CarryoverDate,"
        "ifnull(VoucherNO_Profit,''),ifnull(VoucherNO_Loss,'') from pdate "
        "order by system_year desc,system_month desc limit 0,1");
    // Without a transaction the row lock would end with the statement, so it is requested only
    // inside one.
    if (conn.InTransaction()) sql += QStringLiteral(" for update");
    q.Open(sql);
    TCurrentPeriod p;
    if (q.RecordCount() == 0) return p;
    p.Exists = true;
    p.Year = int(q.Value(0, 0).AsInteger());
    p.Month = int(q.Value(0, 1).AsInteger());
    p.StockTaking = !q.Value(0, 2).IsNull();
    p.StockTakePosted = !q.Value(0, 3).IsNull();
    p.CarriedOver = !q.Value(0, 4).IsNull();
    p.VoucherNO_Profit = q.Value(0, 5).AsString();
    p.VoucherNO_Loss = q.Value(0, 6).AsString();
    return p;
}

// Call only from a catch block: the bare throw below rethrows the exception being handled.
bool FailPeriodOperation(TMyConnection& conn, const std::exception& e, QString& ErrorMessage,
                         const std::function<void()>& cleanup) {
    try {
        if (conn.InTransaction()) conn.Rollback();
        if (cleanup) cleanup();
    } catch (const tarvik::mysql::EMyException&) {
        // The error of the operation is the one that counts.
    }
    // A conflict must leave as an exception to reach RetryConflicts; returning false would end the
    // operation.
    if (conflict_retry::IsConflict(e)) throw;
    ErrorMessage = ShowDbError(e);
    return false;
}

QString PeriodBusyText() { return GetLangString(QStringLiteral("PeriodOperationBusy")); }

QString FixedDateTime(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"));
}

}  // namespace posting
