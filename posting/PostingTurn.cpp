#include "posting/PostingTurn.h"

#include "posting/MonthTable.h"
#include "posting/PeriodLock.h"
#include "posting/PostingLookups.h"
#include "platform/mysql/MyError.h"

#include <QElapsedTimer>
#include <chrono>
#include <thread>

namespace posting {

namespace {

// Local to the node: of the claimers on one node only one at a time goes on to claim the row,
// and a holder on this node whose connection ended has let it go.
QString LockName() { return QStringLiteral("concat('tarvik.postingturn.',database())"); }

QString Me() { return QStringLiteral("concat(%1,connection_id())").arg(NodePrefix()); }

constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr int kNoSuchTable = 1146;

}  // namespace

void CreatePostingTurnTable(TMyConnection& conn) {
    if (IsTableExist(conn, QStringLiteral("postingturn"))) return;
    conn.ExecSQL(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS `postingturn` (`id` int(11) NOT NULL DEFAULT 1, `Holder` varchar(128) NOT NULL DEFAULT '', "
        "`ClaimedAt` datetime DEFAULT NULL, PRIMARY KEY (`id`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci"));
}

TPostingTurn::TPostingTurn(TMyConnection& c, int* t, int leaseSeconds) : conn(c), taken(t), lease(leaseSeconds) {}

TPostingTurn::~TPostingTurn() {
    if (!locked) return;
    try {
        if (conn.InTransaction()) conn.Rollback();
        if (claimed) GiveBack();
    } catch (...) {
        // A turn not given back lapses with the named lock on this node and with the lease on
        // the others.
    }
    try {
        Scalar(conn, QStringLiteral("select release_lock(%1)").arg(LockName()));
    } catch (...) {
        // A lost connection releases its named locks on the server.
    }
}

void TPostingTurn::BeforeRun(int attempt) {
    if (claimed || conn.InTransaction() || !conn.ClusterNode()) return;
    if (attempt == kTurnAfterRuns + 1 && Claim()) return;
    WaitWhileHeld();
}

bool TPostingTurn::Claim() {
    // A period operation holding the turn posts on its own connection: those postings run
    // under its turn.
    if (Scalar(conn, QStringLiteral("select is_used_lock(%1)<=>connection_id()").arg(LockName())) == QStringLiteral("1"))
        return false;
    QElapsedTimer waited;
    waited.start();
    CreatePostingTurnTable(conn);
    locked = Scalar(conn, QStringLiteral("select get_lock(%1,%2)").arg(LockName(), QString::number(lease)))
                 .value_or(QString()) == QStringLiteral("1");
    if (!locked) return false;
    hold.emplace(conn);
    try {
        // The row, made once; two nodes making it at once meet as a conflict.
        conflict_retry::RetryConflicts(conn, [&] { conn.ExecSQL(QStringLiteral("insert ignore into postingturn (id) values (1)")); });
        for (;;) {
            // Committed on its own: on a cluster it is certified before the next run begins. With
            // the named lock held here, a turn held on this node is a dead holder's.
            const bool won = conflict_retry::RetryConflicts(conn, [&] {
                conn.ExecSQL(QStringLiteral("update postingturn set Holder=%1,ClaimedAt=now() where id=1 and (Holder='' or "
                                            "left(Holder,char_length(%2))=%2 or ClaimedAt is null or "
                                            "ClaimedAt<now()-interval %3 second)")
                                 .arg(Me(), NodePrefix(), QString::number(lease)));
                return conn.MatchedRows() == 1;
            });
            if (won) {
                claimed = true;
                if (taken) ++*taken;
                return true;
            }
            if (waited.elapsed() >= qint64(lease) * 1000) break;
            std::this_thread::sleep_for(kPoll);
        }
    } catch (...) {
        Scalar(conn, QStringLiteral("select release_lock(%1)").arg(LockName()));
        locked = false;
        hold.reset();
        throw;
    }
    Scalar(conn, QStringLiteral("select release_lock(%1)").arg(LockName()));
    locked = false;
    hold.reset();
    return false;
}

void TPostingTurn::WaitWhileHeld() {
    // Held by another: not this connection, within the lease, and on this node only while the
    // holder's connection still holds the named lock.
    const QString held = QStringLiteral(
                             "select ifnull(Holder<>%1 and ClaimedAt>=now()-interval %2 second and "
                             "(left(Holder,char_length(%3))<>%3 or is_used_lock(%4)<=>cast(substring_index(Holder,'#',-1) as unsigned)),0) "
                             "from postingturn where id=1 and Holder<>''")
                             .arg(Me(), QString::number(lease), NodePrefix(), LockName());
    QElapsedTimer waited;
    waited.start();
    try {
        while (Scalar(conn, held) == QStringLiteral("1") && waited.elapsed() < qint64(lease) * 1000) std::this_thread::sleep_for(kPoll);
    } catch (const tarvik::mysql::EMyError& e) {
        // An account set without the table has had no turn claimed yet (the first claim makes it).
        if (e.ErrorCode() != kNoSuchTable) throw;
    }
}

void TPostingTurn::GiveBack() {
    conflict_retry::RetryConflicts(conn, [&] {
        conn.ExecSQL(QStringLiteral("update postingturn set Holder='',ClaimedAt=null where id=1 and Holder=%1").arg(Me()));
    });
}

}  // namespace posting
