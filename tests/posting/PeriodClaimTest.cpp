// The period lock is a named server lock and the account set's period claim row: two
// workstations never run period operations at once, a dead holder's claim lapses (at once on
// its own node, after the lease on another one), and two openings or two carry-overs started
// together leave exactly one run and the month table with its rows. On a cluster (label galera)
// the two workstations are on two nodes.

#include "PeriodsTestSupport.h"
#include "posting/MonthTable.h"
#include "posting/PostingLookups.h"

#include <array>
#include <barrier>
#include <chrono>
#include <thread>

namespace period_claim_test {

using namespace postingtest;
using namespace posting;

namespace {

class PeriodClaimTest : public PeriodsTest {
protected:
    QString Claim() { return Value("select concat(Holder='','|',ClaimedAt is null) from periodclaim where AccountSet=database()"); }
    QString NodeOf(TWorkstation& w) { return *Scalar(w.Conn, "select concat(@@hostname,':',@@port,'#')"); }

    // Two workstations run `operation` at once, the second `delayMs` later; the number that ran
    // and the refusals of the others.
    std::pair<int, QStringList> Twice(int delayMs, const std::function<bool(TPostingContext&, QString&)>& operation) {
        std::array<std::unique_ptr<TWorkstation>, 2> stations{std::make_unique<TWorkstation>(db.name()),
                                                            std::make_unique<TWorkstation>(db.name())};
        std::array<bool, 2> ok{};
        std::array<QString, 2> err;
        std::barrier start(2);
        std::array<std::thread, 2> threads;
        for (int i = 0; i < 2; ++i)
            threads[i] = std::thread([&, i] {
                start.arrive_and_wait();
                if (i == 1) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                ok[i] = operation(*stations[i]->Ctx, err[i]);
            });
        for (auto& t : threads) t.join();
        QStringList refusals;
        for (int i = 0; i < 2; ++i)
            if (!ok[i]) refusals << err[i];
        return {int(ok[0]) + int(ok[1]), refusals};
    }
};

TEST_F(PeriodClaimTest, AnotherWorkstationWaitsForTheLockAndHasItOnceGivenBack) {
    TWorkstation other(db.name());
    {
        TPeriodLock held(ws->Conn);
        ASSERT_TRUE(held.Acquired());
        EXPECT_EQ(Claim(), "0|0");
        const auto started = std::chrono::steady_clock::now();
        TPeriodLock refused(other.Conn, 1);
        EXPECT_FALSE(refused.Acquired());
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
    }
    EXPECT_EQ(Claim(), "1|1");
    TPeriodLock later(other.Conn, 1);
    EXPECT_TRUE(later.Acquired());
}

// A claim row another holder left: a holder on this workstation's node is dead when the named
// lock is free, so its claim lapses at once; a holder on another node is trusted for the lease.
TEST_F(PeriodClaimTest, ALeftClaimLapsesOnItsNodeAtOnceAndElsewhereAfterTheLease) {
    { TPeriodLock made(ws->Conn); }  // the account set's row
    struct Case {
        const char* name;
        bool sameNode;
        int ageSeconds;
        bool acquired;
    };
    for (const Case& c : {Case{"dead holder on this node", true, 0, true},
                          Case{"holder on another node within the lease", false, 50, false},
                          Case{"holder on another node past the lease", false, 61, true}}) {
        SCOPED_TRACE(c.name);
        const QString holder = c.sameNode ? NodeOf(*ws) + "999999" : QString("elsewhere:3306#7");
        db.exec(QString("update periodclaim set Holder='%1',ClaimedAt=now()-interval %2 second").arg(holder).arg(c.ageSeconds));
        {
            TPeriodLock lock(ws->Conn, 1, 60);
            EXPECT_EQ(lock.Acquired(), c.acquired);
        }
        EXPECT_EQ(Value("select Holder<>'' from periodclaim"), c.acquired ? "0" : "1");
    }
}

// An account set made before the claims existed gets the table at its first period operation.
TEST_F(PeriodClaimTest, AnAccountSetWithoutTheClaimsTableGetsIt) {
    db.exec("delete from pdate; drop table periodclaim");
    // On a cluster the workstation's node applies the drop a moment after the test's node: the
    // set the workstation meets is the one without the table.
    for (int i = 0; i < 200 && IsTableExist(ws->Conn, "periodclaim"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(IsTableExist(ws->Conn, "periodclaim"));
    AddOpening("G1", "A", "P3", 10, 2);
    QString err;
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    EXPECT_EQ(Claim(), "1|1");
}

// Started together over a sweep of start delays, exactly one opening runs; the other gets the
// period refusal, and the month table keeps the rows of the one that ran.
TEST_F(PeriodClaimTest, TwoOpeningsStartedTogetherLeaveOneRunAndTheRows) {
    AddOpening("G1", "A", "P3", 10, 2);
    AddOpening("G2", "A", "P0", 4, 5, -1, "L1");
    for (int delay = 0; delay <= 16; delay += 2) {
        SCOPED_TRACE(QString("delay %1 ms").arg(delay).toStdString());
        db.exec("delete from pdate; delete from kcmx; drop table if exists `202405`");
        const auto [ran, refusals] = Twice(delay, [](TPostingContext& c, QString& e) { return MakeBill(c, 2024, 5, e); });
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(refusals, QStringList{GetLangString("NowStateMakedBill")});
        EXPECT_EQ(Rows("select PartNumber,round(FirstQuantity,2) from `202405` order by 1"), "G1|10.00\nG2|4.00");
        EXPECT_EQ(Rows("select System_Year,System_Month from pdate"), "2024|5");
    }
}

TEST_F(PeriodClaimTest, TwoCarryOversStartedTogetherLeaveOneRunAndTheRows) {
    AddOpening("G1", "A", "P3", 10, 2);
    QString err;
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    At(2024, 5, 31, 22);
    ASSERT_TRUE(GenStockTakeTable(Ctx(), BusinessDateTime, true, err)) << err.toStdString();
    for (int delay = 0; delay <= 16; delay += 2) {
        SCOPED_TRACE(QString("delay %1 ms").arg(delay).toStdString());
        db.exec("delete from pdate where System_Month=6; update pdate set CarryoverDate=null; drop table if exists `202406`");
        const auto [ran, refusals] = Twice(delay, [](TPostingContext& c, QString& e) { return CarryOver(c, e); });
        EXPECT_EQ(ran, 1);
        ASSERT_EQ(refusals.size(), 1);
        EXPECT_EQ(refusals[0], GetLangString("IsOverStockTakeAndCarryover"));
        EXPECT_EQ(Rows("select PartNumber,round(FirstQuantity,2) from `202406`"), "G1|10.00");
        EXPECT_EQ(Rows("select System_Year,System_Month from pdate order by 1,2"), "2024|5\n2024|6");
    }
}

}  // namespace

} // namespace period_claim_test
