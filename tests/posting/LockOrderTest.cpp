// Postings and the other work of a second workstation meeting on the same rows: each waits for
// the other in the one lock order instead of deadlocking, and a posting the server keeps ending
// with a deadlock is run again and at last reported as the data module reports database errors.

#include "OutboundTestSupport.h"

#include "datamodule/ConflictRetry.h"
#include "datamodule/DM.h"
#include "posting/PostingTransaction.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace lock_order_test {

using namespace postingtest;
using namespace std::chrono_literals;

namespace {

class LockOrderTest : public OutboundTest {
protected:
    // A second workstation's own statements, in a transaction it keeps open.
    std::unique_ptr<TWorkstation> other;
    void SetUp() override {
        OutboundTest::SetUp();
        other = std::make_unique<TWorkstation>(db.name());
        // A posting that waited on a lock this long is stuck, not queued.
        ws->Conn.ExecSQL("set session innodb_lock_wait_timeout=10");
        other->Conn.ExecSQL("set session innodb_lock_wait_timeout=10");
    }
    void TearDown() override {
        if (other && other->Conn.InTransaction()) other->Conn.Rollback();
        other.reset();
        OutboundTest::TearDown();
    }
    // Runs `post` on the first workstation in a thread; answers when it has ended.
    struct TPostingThread {
        std::atomic<bool> done{false};
        bool ok = false;
        QString err;
        std::thread thread;
        ~TPostingThread() {
            if (thread.joinable()) thread.join();
        }
    };
    void Start(TPostingThread& t, const std::function<bool(TPosting&, QString&)>& post) {
        t.thread = std::thread([this, &t, post] {
            TPosting p = ws->Posting();
            t.ok = post(p, t.err);
            t.done = true;
        });
    }
};

// The stock-out finds its layers without locking the stock-in that another workstation is
// posting at the same position (its header is locked while it waits for the balance rows).
TEST_F(LockOrderTest, StockOutDoesNotWaitForTheHeaderOfAStockInBeingPosted) {
    AddOpening("G1", "A", "P0", 3, 2);
    SetBalance("G1", "A", "P0", 3, 6);
    AddRkd("R0", {{"G1", "A", "P0", 5, 3}});
    QString err;
    ASSERT_TRUE(PostRkd("R0", err)) << err.toStdString();
    AddRkd("R1", {{"G1", "A", "P0", 5, 4}});
    AddCkd("C1", {{"G1", "A", "P0", 4, 0}});
    other->Conn.StartTransaction();
    other->Conn.ExecSQL("select KeepingAccountDate from rkdhz where VoucherNO='R1' for update");
    EXPECT_TRUE(PostCkd("C1", err)) << err.toStdString();
    other->Conn.Rollback();
    // 3 from the opening stock at 2.00, 1 from R0 at 3.00.
    EXPECT_EQ(OutRow("G1", "A", "P0"), "3.00|4.00|12.00|4.00|9.00");
    EXPECT_EQ(ws->Ctx->DeadlockRetries, 0);
}

// A stock-in that writes the goods' cost price locks the goods row before the balance rows:
// a save holding the goods row for its foreign key keeps the stock-in waiting, and the save's
// own wait for the balance row no longer closes a cycle.
TEST_F(LockOrderTest, StockInWaitsForTheGoodsRowBeforeItTakesTheBalanceRows) {
    SetBalance("G1", "A", "P3", 10, 50);
    AddRkd("R1", {{"G1", "A", "P3", 10, 7}});
    other->Conn.StartTransaction();
    other->Conn.ExecSQL("insert into ckdhz (VoucherNO) values ('C9')");
    other->Conn.ExecSQL("insert into ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode) values ('C9',1,'G1','A','P3')");
    TPostingThread t;
    Start(t, [](TPosting& p, QString& e) { return p.KeepingAccount_RKD("R1", e); });
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(t.done);
    other->Conn.ExecSQL("select FinalQuantity from `202405` where PartNumber='G1' and WarehouseCode='A' and PositionCode='P3' for update");
    other->Conn.Commit();
    t.thread.join();
    EXPECT_TRUE(t.ok) << t.err.toStdString();
    EXPECT_EQ(ws->Ctx->DeadlockRetries, 0);
    EXPECT_EQ(Row("G1", "A", "P3"), "6.00|20.00|120.00|10.00|70.00");
    EXPECT_EQ(Value("select round(UnitPrice,2) from wz where PartNumber='G1'"), "7.00");
}

// A posting that waits for a carry-over locks the period row by its key and does not keep the
// carry-over from adding the next month; once it is done the posting reads the newest period
// again and is refused for it.
TEST_F(LockOrderTest, PostingWaitingForACarryOverGetsThePeriodRefusal) {
    AddRkd("R1", {{"G1", "A", "P3", 10, 2}});
    db.exec("update pdate set StocktakingDate='2024-05-31',KeepingAccountDate='2024-05-31' where System_Month=5");
    other->Conn.StartTransaction();
    other->Conn.ExecSQL("select * from pdate order by system_year desc,system_month desc limit 0,1 for update");
    TPostingThread t;
    Start(t, [](TPosting& p, QString& e) { return p.KeepingAccount_RKD("R1", e); });
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(t.done);
    other->Conn.ExecSQL("update pdate set CarryoverDate='2024-05-31' where System_Year=2024 and System_Month=5");
    other->Conn.ExecSQL("insert into pdate (System_Year,System_Month) values (2024,6)");
    other->Conn.Commit();
    t.thread.join();
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.err, FormatLang("IsOverStockTakeAndCarryover"));
    EXPECT_EQ(ws->Ctx->DeadlockRetries, 0);
    EXPECT_EQ(Value("select KeepingAccountDate from rkdhz where VoucherNO='R1'"), "NULL");
}

// The goods' cost price is written once at the end: the last line of each goods wins, and the
// profit rate follows it.
TEST_F(LockOrderTest, GoodsCostPriceIsTheLastLineOfEachGoods) {
    AddRkd("R1", {{"G1", "A", "P3", 10, 2}, {"G3", "A", "P3", 200, 5}, {"G1", "A", "P0", 5, 4}, {"G3", "A", "P4", 1, 8}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err)) << err.toStdString();
    // G3: the planned-price position leaves the cost price of the line before it.
    EXPECT_EQ(Value("select concat(round(UnitPrice,2),'|',round(ProfitRate,2)) from wz where PartNumber='G1'"), "4.00|0.00");
    EXPECT_EQ(Value("select concat(round(UnitPrice,2),'|',round(ProfitRate,2)) from wz where PartNumber='G3'"), "5.00|50.00");
}

// Two transfers between the same two positions in opposite directions, at once: the missing
// balance rows are created alone and the rows locked in one order, so both post.
TEST_F(LockOrderTest, OppositeTransfersOfOneGoodsPostTogether) {
    SetBalance("G1", "A", "P3", 100, 300);
    SetBalance("G1", "B", "P3", 100, 300);
    TWorkstation& a = *ws;
    for (int round = 0; round < 6; ++round) {
        for (const auto& [no, from, to] : {std::tuple{"T%1a", "A", "B"}, std::tuple{"T%1b", "B", "A"}}) {
            const QString n = QString(no).arg(round);
            db.exec(QString("insert into dhdhz (VoucherNO,TransferDate) values ('%1','2024-05-15');"
                            "insert into dhd (VoucherNO,NO,PartNumber,Quantity,SourceWarehouse,SourcePosition,TargetWarehouse,TargetPosition) "
                            "values ('%1',1,'G1',1,'%2','P3','%3','P3')").arg(n, from, to));
        }
        TPostingThread t;
        Start(t, [round](TPosting& p, QString& e) { return p.KeepingAccount_DHD(QString("T%1a").arg(round), e); });
        QString err;
        EXPECT_TRUE(other->Posting().KeepingAccount_DHD(QString("T%1b").arg(round), err)) << err.toStdString();
        t.thread.join();
        EXPECT_TRUE(t.ok) << t.err.toStdString();
    }
    EXPECT_EQ(a.Ctx->DeadlockRetries + other->Ctx->DeadlockRetries, 0);
    EXPECT_EQ(Value("select group_concat(round(FinalQuantity,2) order by WarehouseCode) from `202405` where PartNumber='G1'"), "100.00,100.00");
}

// The server ends the posting with a deadlock on every run: it is run again a few times and
// then reported as the data module reports a database error; nothing of it remains.
TEST_F(LockOrderTest, PostingThatAlwaysMeetsADeadlockReportsItAfterItsRetries) {
    AddRkd("R1", {{"G1", "A", "P3", 10, 2}});
    db.exec("create trigger rkdhz_deadlock before update on rkdhz for each row "
            "if new.KeepingAccountDate is not null then "
            "signal sqlstate '40001' set mysql_errno=1213, message_text='Deadlock found when trying to get lock; try restarting transaction'; "
            "end if");
    TDM dm;
    ws->Ctx->DataModule = &dm;
    QString err;
    EXPECT_FALSE(PostRkd("R1", err));
    ws->Ctx->DataModule = nullptr;
    EXPECT_EQ(err, "ERROR 1213: Deadlock found when trying to get lock; try restarting transaction");
    EXPECT_EQ(ws->Ctx->DeadlockRetries, conflict_retry::kConflictAttempts - 1);
    EXPECT_FALSE(ws->Conn.InTransaction());
    EXPECT_EQ(Row("G1", "A", "P3"), "none");
    EXPECT_EQ(Value("select concat(round(UnitPrice,2),'|',ifnull(KeepingAccountDate,'-')) from wz,rkdhz where PartNumber='G1' and VoucherNO='R1'"), "1.00|-");
    // Posted once the server lets it.
    db.exec("drop trigger rkdhz_deadlock");
    EXPECT_TRUE(PostRkd("R1", err)) << err.toStdString();
    EXPECT_EQ(Row("G1", "A", "P3"), "2.00|10.00|20.00|10.00|20.00");
}

}  // namespace

} // namespace lock_order_test
