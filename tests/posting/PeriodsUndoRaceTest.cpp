#include "PeriodsTestSupport.h"

#include <atomic>
#include <thread>

namespace periods_undo_race_test {

using namespace postingtest;
using namespace posting;

// Another workstation is posting a stock-in of a lot into the month being undone. The undo
// waits for that posting's commit and then takes it back whole: nothing of it is left half
// undone in the month table, the batches or the stamps.
TEST_F(PeriodsTest, UndoWaitsForAPostingInProgressAndThenTakesItBackWhole) {
    db.exec("update wz set PickMode=1 where PartNumber='G1'");
    AddOpening("G1", "A", "P3", 10, 2, -1, "L1");
    QString err;
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    At(2024, 5, 20);
    AddStockIn("R1", "2024-05-20", {{"G1", "A", "P3", 4, 1, "LotNO='L2'"}});

    TWorkstation other(db.name());
    TPostingContext otherCtx{other.Conn, other.User, {}, nullptr};
    other.Conn.StartTransaction();
    QString otherErr;
    ASSERT_TRUE(TPosting(otherCtx).KeepingAccount_RKD("R1", otherErr, false, true)) << otherErr.toStdString();

    std::atomic<bool> done{false};
    bool ok = false;
    std::thread undo([&] {
        ok = UnCarryOver(Ctx(), 2024, 5, true, err);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(done);  // the posting holds the period row
    other.Conn.Commit();
    undo.join();
    ASSERT_TRUE(ok) << err.toStdString();

    EXPECT_EQ(Value("select KeepingAccountDate from rkdhz where VoucherNO='R1'"), "NULL");
    EXPECT_EQ(Rows("select LotNo,round(Quantity,2) from kcmx order by id"), "L1|10.00");
    EXPECT_EQ(Rows("select round(InStockingQuantity,2),round(FinalQuantity,2),round(FinalAmount,2) from `202405` where PartNumber='G1'"),
              "0.00|10.00|20.00");
}

} // namespace periods_undo_race_test
