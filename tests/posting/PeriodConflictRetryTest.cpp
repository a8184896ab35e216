// Postings and period operations the server ends with 1213 (a deadlock here; on a cluster also
// a failed certification) run again from their start within the one operator action; only a
// conflict of every run reaches the operator, and nothing of the runs is left.

#include "PeriodsTestSupport.h"
#include "datamodule/ConflictRetry.h"
#include "tests/support/DeadlockProbe.h"

#include <thread>

namespace period_conflict_retry_test {

using namespace postingtest;
using namespace posting;

namespace {

class PeriodConflictRetryTest : public PeriodsTest {
protected:
    // The opening's pdate insert is ended with 1213 on its first `failing` runs (all when < 0).
    void FailOpenings(int failing) {
        db.exec(QString("create table probe_runs (id int auto_increment primary key) engine=MyISAM;"
                        "create trigger pdate_conflict before insert on pdate for each row begin "
                        "insert into probe_runs () values (); "
                        "if %1 < 0 or (select count(*) from probe_runs) <= %1 then "
                        "signal sqlstate '40001' set mysql_errno=1213, message_text='Deadlock found when trying to get lock; try restarting transaction'; "
                        "end if; end").arg(failing));
    }
    int Runs() { return Value("select count(*) from probe_runs").toInt(); }
};

TEST_F(PeriodConflictRetryTest, AnOpeningEndedByConflictsRunsAgainAndOpens) {
    AddOpening("G1", "A", "P3", 10, 2);
    FailOpenings(2);
    QString err;
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    EXPECT_EQ(Runs(), 3);
    EXPECT_EQ(Rows("select PartNumber,round(FirstQuantity,2) from `202405`"), "G1|10.00");
    EXPECT_EQ(Rows("select System_Year,System_Month from pdate"), "2024|5");
    EXPECT_EQ(Value("select Holder from periodclaim"), "");
}

TEST_F(PeriodConflictRetryTest, AnOpeningThatAlwaysMeetsAConflictReportsItAndLeavesNothing) {
    AddOpening("G1", "A", "P3", 10, 2);
    FailOpenings(-1);
    QString err;
    EXPECT_FALSE(MakeBill(Ctx(), 2024, 5, err));
    EXPECT_EQ(Runs(), conflict_retry::kConflictAttempts);
    EXPECT_TRUE(err.contains("1213")) << err.toStdString();
    EXPECT_FALSE(IsTableExist(ws->Conn, "202405"));
    EXPECT_EQ(Value("select count(*) from pdate"), "0");
    EXPECT_FALSE(ws->Conn.InTransaction());
    EXPECT_EQ(Value("select Holder from periodclaim"), "");
}

// A real deadlock: making its missing balance row the posting takes a row another connection
// then asks for, and waits at its header stamp for a row that connection holds. The server ends the
// posting, which runs again once the other connection has committed.
class PostingConflictRetryTest : public PostingTest {};

TEST_F(PostingConflictRetryTest, APostingEndedByARealDeadlockIsRunAgainAndPostedOnce) {
    AddRkd("R1", {{"G1", "A", "P3", 10, 2}});
    tarvik::test::DeadlockProbe probe(db, "before insert on `202405` for each row", "before update on rkdhz for each row");
    probe.Arm();
    QString err;
    bool ok = false;
    std::thread post([&] { ok = PostRkd("R1", err); });
    EXPECT_NO_THROW(probe.Spring());
    post.join();
    ASSERT_TRUE(ok) << err.toStdString();
    EXPECT_GE(ws->Ctx->DeadlockRetries, 1);
    EXPECT_EQ(Row("G1", "A", "P3"), "2.00|10.00|20.00|10.00|20.00");
}

}  // namespace

} // namespace period_conflict_retry_test
