/*
 * Takes a month through its close into the next one, and back again. Open enters one opening row
 * and opens the books; Close skips the count and carries the month over at BusinessDateTime, so At
 * has to set a time inside that month first. One test closes on a second thread while another
 * connection holds a posting open.
 */
#include "PeriodsTestSupport.h"

#include <thread>

namespace periods_carry_over_test {

using namespace postingtest;
using namespace posting;

namespace {

class CarryOverTest : public PeriodsTest {
protected:
    // The assert leaves only this helper when the opening fails; the calling test goes on.
    void Open(int y, int m) {
        AddOpening("G1", "A", "P3", 10, 2);
        QString err;
        ASSERT_TRUE(MakeBill(Ctx(), y, m, err)) << err.toStdString();
    }
    // Skipping the count also stamps the period as booked, so CarryOver can follow without a
    // profit and loss posting. When the first call fails the second is not run and err keeps its
    // message.
    bool Close(QString& err) { return GenStockTakeTable(Ctx(), BusinessDateTime, true, err) && CarryOver(Ctx(), err); }
};

}  // namespace

TEST_F(CarryOverTest, DecemberCarriesIntoJanuaryWithEveryNonZeroBalance) {
    Open(2024, 12);
    // G2 has no quantity but an amount of 0.01 and must be carried; G3 is zero in both and must
    // not appear in 202501.
    db.exec("insert into `202412` (PartNumber,WarehouseCode,PositionCode,FirstAmount,FinalAmount) values ('G2','A','P3',0.01,0.01),('G3','A','P3',0,0)");
    At(2024, 12, 31, 22);
    QString err;
    ASSERT_TRUE(Close(err)) << err.toStdString();
    EXPECT_EQ(Rows("select PartNumber,round(FirstQuantity,2),round(FirstAmount,2),round(FinalQuantity,2) from `202501` order by 1"),
              "G1|10.00|20.00|10.00\nG2|0.00|0.01|0.00");
    EXPECT_EQ(Rows("select System_Year,System_Month,CarryoverDate from pdate order by 1,2"), "2024|12|2024-12-31 22:00:00\n2025|1|");
    EXPECT_FALSE(CarryOver(Ctx(), err));  // the month is no longer current
}

TEST_F(CarryOverTest, AnUncountedMonthIsRefusedAndTemplatesRunAsOneStatementEach) {
    Open(2024, 5);
    At(2024, 5, 31, 22);
    QString err;
    EXPECT_FALSE(CarryOver(Ctx(), err));
    EXPECT_EQ(err, GetLangString("StockTakeNotPosted"));
    // A trigger body holds ";": it must reach the server as one statement; "%S" counts too.
    dir.writeFile("deridez_after_ins_tr.sql",
                  "CREATE TRIGGER `%s_ai` AFTER INSERT ON `%S`\nFOR EACH ROW BEGIN\n  SET @carried = ifnull(@carried,0) + 1;\n  SET @last = NEW.PartNumber;\nEND\n");
    // The month carried into is 202406, which replaces both placeholders, so the trigger is looked
    // up as 202406_ai.
    ASSERT_TRUE(Close(err)) << err.toStdString();
    EXPECT_EQ(Value("select count(*) from information_schema.TRIGGERS where TRIGGER_SCHEMA=database() and TRIGGER_NAME='202406_ai'"), "1");
}

TEST_F(CarryOverTest, APostingDuringTheCarryOverWaitsAndIsRefusedAfterIt) {
    Open(2024, 5);
    At(2024, 5, 31, 22);
    AddStockIn("R1", "2024-05-31", {{"G1", "A", "P3", 4, 1}});
    TWorkstation other(db.name());
    TPostingContext otherCtx{other.Conn, other.User, {}, nullptr};
    // The other workstation is posting: it holds its shared lock on the period row.
    other.Conn.StartTransaction();
    QString otherErr;
    ASSERT_TRUE(CanKeepingAccount(other.Conn, BusinessDateTime, otherErr, false));
    QString err;
    bool ok = false;
    std::thread closing([&] { ok = Close(err); });
    // Gives the closing thread time to reach the period row, where it waits until the commit below
    // releases the shared lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    other.Conn.ExecSQL("update `202405` set InStockingQuantity=4,InStockingAmount=4,FinalQuantity=14,FinalAmount=24 where PartNumber='G1'");
    other.Conn.ExecSQL("update rkdhz set KeepingAccountDate='2024-05-31 22:00:00' where VoucherNO='R1'");
    other.Conn.Commit();
    // ok and err belong to the closing thread until this join.
    closing.join();
    ASSERT_TRUE(ok) << err.toStdString();
    // Nothing posted is lost: the posting is in the carried balance.
    EXPECT_EQ(Value("select round(FirstQuantity,2) from `202406` where PartNumber='G1'"), "14.00");
    // A posting that comes after the month was closed is refused.
    AddStockIn("R2", "2024-05-31", {{"G1", "A", "P3", 1, 1}});
    EXPECT_FALSE(TPosting(otherCtx).KeepingAccount_RKD("R2", otherErr));
    // Only R2 is left unstamped; R1 got its date by hand above.
    EXPECT_EQ(Value("select count(*) from rkdhz where KeepingAccountDate is null"), "1");
}

TEST_F(CarryOverTest, UndoTakesBackPointsAndKeepsOpeningBatches) {
    // Has to come before Open, since the opening makes the batch of G1 that is counted at the end.
    db.exec("update wz set PickMode=1 where PartNumber='G1';"
            "insert into customer (CustomerNO,CropName,UsePoints,PointsOnHand) values ('K1','Kim',1,50)");
    Open(2024, 5);
    db.exec("insert into xsdhz (VoucherNO,CustomerNo,SaleDate,KeepingAccountDate,IncPoints) values ('S1','K1','2024-05-20','2024-05-20 10:00:00',30)");
    QString err;
    ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 5, true, err)) << err.toStdString();
    // 50 points less the 30 that S1 gave.
    EXPECT_EQ(Value("select PointsOnHand from customer"), "20");
    EXPECT_EQ(Value("select count(*) from kcmx"), "1");
    EXPECT_EQ(Value("select KeepingAccountDate from xsdhz"), "NULL");
}

} // namespace periods_carry_over_test
