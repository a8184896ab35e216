// A save the server ends with 1213 (a deadlock here; on a cluster also a failed certification)
// is run again from its start within the one save, and only a conflict of every run reaches the
// operator. In the caller's transaction the error goes on to the caller.

#include "tests/datamodule/storage/KindCases.h"
#include "tests/datamodule/storage/StorageTestSupport.h"
#include "tests/support/DeadlockProbe.h"

#include "datamodule/ConflictRetry.h"

#include <thread>

namespace save_conflict_retry_test {

using namespace storagetest;

namespace {

class SaveConflictRetry : public StorageTest {};

TEST_F(SaveConflictRetry, ASaveEndedByARealDeadlockIsRunAgainAndStoredOnce) {
    tarvik::test::DeadlockProbe probe(db, "before insert on rkdhz for each row", "before insert on rkd for each row");
    const qint64 deadlocks = probe.ServerDeadlocks();
    probe.Arm();
    QString error;
    bool ok = false;
    std::thread save([&] { ok = st->SaveRKD(SampleRKD("DL-1", "saved", ""), true, error, false); });
    EXPECT_NO_THROW(probe.Spring());
    save.join();
    EXPECT_TRUE(ok) << error.toStdString();
    EXPECT_GT(probe.ServerDeadlocks(), deadlocks);
    EXPECT_EQ(Scalar("select n from probe_rows where id=1"), "2");  // the rival's and the save's last run
    EXPECT_EQ(Scalar("select count(*) from rkdhz where VoucherNO='DL-1'"), "1");
    EXPECT_EQ(Scalar("select count(*) from rkd where VoucherNO='DL-1'"), "2");
    EXPECT_FALSE(dm->dmglobal.InTransaction());
}

// The server keeps ending the save: after every allowed run the operator sees the translated
// error, and nothing of the save is stored. In the caller's transaction the first one ends it.
TEST_F(SaveConflictRetry, ASaveThatAlwaysMeetsAConflictReportsItAfterItsRuns) {
    db.exec("create table probe_runs (id int auto_increment primary key) engine=MyISAM;"
            "create trigger rkd_conflict before insert on rkd for each row begin insert into probe_runs () values (); "
            "signal sqlstate '40001' set mysql_errno=1213, message_text='Deadlock found when trying to get lock; try restarting transaction'; end");
    QString error;
    EXPECT_FALSE(st->SaveRKD(SampleRKD("DL-2", "never", ""), true, error, false));
    EXPECT_EQ(Scalar("select count(*) from probe_runs"), QString::number(conflict_retry::kConflictAttempts));
    EXPECT_TRUE(error.contains("1213")) << error.toStdString();
    EXPECT_EQ(Scalar("select count(*) from rkdhz where VoucherNO='DL-2'"), "0");
    EXPECT_FALSE(dm->dmglobal.InTransaction());

    db.exec("delete from probe_runs");
    dm->dmglobal.StartTransaction();
    EXPECT_THROW(st->SaveRKD(SampleRKD("DL-2", "never", ""), true, error, true), tarvik::mysql::EMyError);
    EXPECT_TRUE(dm->dmglobal.Aborted());
    dm->dmglobal.Rollback();
    EXPECT_EQ(Scalar("select count(*) from probe_runs"), "1");
}

}  // namespace

} // namespace save_conflict_retry_test
