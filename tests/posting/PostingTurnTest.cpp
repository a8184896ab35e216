// The posting turn. On one server it adds not one statement and never waits. On a cluster
// (label galera, the workstations on different nodes) a run waits while another node's
// workstation holds the turn and claims it once given back; a left turn lapses at once on its
// holder's node and elsewhere after the lease; a period operation's own postings run under its
// turn.

#include "PostingTestSupport.h"
#include "datamodule/ConflictRetry.h"
#include "posting/PeriodLock.h"
#include "posting/PostingLookups.h"
#include "posting/PostingTurn.h"

#include <chrono>
#include <memory>
#include <thread>

namespace posting_turn_test {

using namespace postingtest;
using namespace posting;

namespace {

using Clock = std::chrono::steady_clock;

class PostingTurnTest : public PostingTest {
protected:
    // The workstation's server is a cluster node exactly when the test runs on the test cluster.
    bool Cluster() {
        EXPECT_EQ(ws->Conn.ClusterNode(), !qEnvironmentVariableIsEmpty("TARVIK_TEST_DB_PORTS"));
        return ws->Conn.ClusterNode();
    }
    QString Holder() { return Value("select Holder from postingturn where id=1"); }
    QString NodeOf(TWorkstation& w) { return *Scalar(w.Conn, "select concat(@@hostname,':',@@port,'#')"); }
    void SetHolder(const QString& holder, int ageSeconds) {
        db.exec(QString("insert into postingturn (id,Holder,ClaimedAt) values (1,'%1',now()-interval %2 second) "
                        "on duplicate key update Holder=values(Holder),ClaimedAt=values(ClaimedAt)")
                    .arg(holder)
                    .arg(ageSeconds));
    }
    // The milliseconds turn.BeforeRun(attempt) took.
    static qint64 MsBefore(TPostingTurn& turn, int attempt) {
        const auto started = Clock::now();
        turn.BeforeRun(attempt);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    }
};

TEST_F(PostingTurnTest, OnOneServerTheTurnAddsNoStatementAndNeverWaits) {
    if (Cluster()) GTEST_SKIP() << "a cluster";
    SetHolder("elsewhere:3306#7", 0);
    TPostingTurn turn(ws->Conn);
    const quint64 before = ws->Conn.StatementCount();
    for (int attempt = 1; attempt <= conflict_retry::kConflictAttempts; ++attempt) EXPECT_LT(MsBefore(turn, attempt), 100);
    EXPECT_EQ(ws->Conn.StatementCount(), before);
    EXPECT_FALSE(turn.Claimed());
}

TEST_F(PostingTurnTest, ARunWaitsWhileAnotherNodeHoldsTheTurnAndClaimsItOnceGivenBack) {
    if (!Cluster()) GTEST_SKIP() << "one server";
    TWorkstation a(db.name()), b(db.name());
    ASSERT_NE(NodeOf(a), NodeOf(b));
    // Reads that see what the other node committed, so that the test does not race the cluster.
    b.Conn.ExecSQL("set session wsrep_sync_wait=1");
    int takenA = 0, takenB = 0;
    auto held = std::make_unique<TPostingTurn>(a.Conn, &takenA);
    EXPECT_LT(MsBefore(*held, 1), 1000);  // nobody holds it: the first run starts at once
    held->BeforeRun(kTurnAfterRuns + 1);
    ASSERT_TRUE(held->Claimed());
    EXPECT_EQ(Holder(), NodeOf(a) + *Scalar(a.Conn, "select connection_id()"));
    qint64 waitedMs = 0;
    std::thread waiter([&] {
        TPostingTurn turn(b.Conn);
        waitedMs = MsBefore(turn, 1);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    held.reset();  // the holder's posting ended: the turn is given back
    waiter.join();
    EXPECT_GE(waitedMs, 700);
    EXPECT_LT(waitedMs, 10000);
    EXPECT_EQ(takenA, 1);
    EXPECT_EQ(Holder(), "");
    TPostingTurn next(b.Conn, &takenB);
    EXPECT_LT(MsBefore(next, kTurnAfterRuns + 1), 1000);
    EXPECT_TRUE(next.Claimed());
    EXPECT_EQ(takenB, 1);
}

// A turn another holder left: a holder on this node is dead when its connection no longer holds
// the turn's named lock, so its turn lapses at once; a holder on another node is trusted for
// the lease (2 s here), during which runs and claims wait.
TEST_F(PostingTurnTest, ALeftTurnLapsesOnItsNodeAtOnceAndElsewhereAfterTheLease) {
    if (!Cluster()) GTEST_SKIP() << "one server";
    ws->Conn.ExecSQL("set session wsrep_sync_wait=1");
    struct Case {
        const char* name;
        bool sameNode;
        int ageSeconds;
        bool waits;
    };
    for (const Case& c : {Case{"dead holder on this node", true, 0, false},
                          Case{"holder on another node within the lease", false, 0, true},
                          Case{"holder on another node past the lease", false, 3, false}}) {
        SCOPED_TRACE(c.name);
        const QString holder = c.sameNode ? NodeOf(*ws) + "999999" : QString("elsewhere:3306#7");
        SetHolder(holder, c.ageSeconds);
        {
            TPostingTurn run(ws->Conn, nullptr, 2);
            const qint64 waited = MsBefore(run, 1);
            if (c.waits) EXPECT_GE(waited, 1500);
            else EXPECT_LT(waited, 1000);
        }
        // A claim waits as a run does (then the turn has lapsed, or it is given up); where
        // nothing is waited for it wins at once.
        SetHolder(holder, c.ageSeconds);
        TPostingTurn claim(ws->Conn, nullptr, 2);
        const qint64 claimed = MsBefore(claim, kTurnAfterRuns + 1);
        if (c.waits) {
            EXPECT_GE(claimed, 1500);
        } else {
            EXPECT_LT(claimed, 1000);
            EXPECT_TRUE(claim.Claimed());
            EXPECT_NE(Holder(), holder);
        }
    }
}

// A period operation that holds the turn posts on its own connection: those postings neither
// wait for it nor claim it, and it stays the operation's until the operation ends.
TEST_F(PostingTurnTest, APeriodOperationsOwnPostingsRunUnderItsTurn) {
    if (!Cluster()) GTEST_SKIP() << "one server";
    TPostingTurn operation(ws->Conn);
    operation.BeforeRun(kTurnAfterRuns + 1);
    ASSERT_TRUE(operation.Claimed());
    const QString holder = Holder();
    {
        TPostingTurn own(ws->Conn);
        EXPECT_LT(MsBefore(own, 1), 1000);
        EXPECT_LT(MsBefore(own, kTurnAfterRuns + 1), 1000);
        EXPECT_FALSE(own.Claimed());
    }
    EXPECT_EQ(Holder(), holder);
}

}  // namespace

} // namespace posting_turn_test
