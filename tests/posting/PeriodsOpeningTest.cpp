/*
 * Opens the books with MakeBill and checks what it writes, what it refuses and what a refusal
 * leaves behind. Opening rows go in through AddOpening, and one call turns them into the month
 * table, the batches and the period row together. The last test runs two openings on separate
 * connections at once, of which exactly one may succeed.
 */
#include "PeriodsTestSupport.h"

#include <thread>

namespace periods_opening_test {

using namespace postingtest;
using namespace posting;

TEST_F(PeriodsTest, OpeningTurnsOpeningStockIntoTheFirstMonthBatchesAndPeriod) {
    // Two lots of one part at one position make a single month row with unit cost (10 + 20) / 10 =
    // 3.00, while kcmx keeps a row for each lot.
    AddOpening("G2", "A", "P0", 5, 2, -1, "L1");
    AddOpening("G2", "A", "P0", 5, 4, -1, "L2");
    AddOpening("G1", "A", "P3", 10, 2, 0);    // amount 0: becomes 20
    AddOpening("G3", "A", "P3", 10, 0, 25);   // unit cost 0: becomes 2.50
    AddOpening("G3", "A", "P0", 0, 3);        // quantity 0: deleted
    QString err;
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    EXPECT_EQ(Rows("select PartNumber,PositionCode,round(UnitPrice,2),round(FirstQuantity,2),round(FirstAmount,2),round(FinalQuantity,2),round(FinalAmount,2) from `202405` order by 1,2"),
              "G1|P3|2.00|10.00|20.00|10.00|20.00\nG2|P0|3.00|10.00|30.00|10.00|30.00\nG3|P3|2.50|10.00|25.00|10.00|25.00");
    EXPECT_EQ(Rows("select LotNo,round(Quantity,2),StockingDate from kcmx order by LotNo"),
              "L1|5.00|2024-05-01 00:00:01\nL2|5.00|2024-05-01 00:00:01");
    EXPECT_EQ(Rows("select * from pdate"), "2024|5|||||");
    // Five rows were entered and the one with quantity 0 is gone, which leaves four.
    EXPECT_EQ(Value("select count(*) from qckc where DateTime='2024-05-01 00:00:01' and QuantityOut=0 and ServerTimeOfKA is not null"), "4");
}

struct TOpeningCheckCase {
    double Amount;
    bool Passes;
};
class OpeningCheck : public PeriodsTest, public ::testing::WithParamInterface<TOpeningCheckCase> {};

TEST_P(OpeningCheck, AmountMustMatchQuantityTimesUnitCostWithinOneCent) {
    // Ten at 2.00 make 20.00. An amount of 20.1 is 0.01 a unit away and passes; 20.5 is 0.05 a
    // unit away and is refused.
    AddOpening("G1", "A", "P3", 10, 2, GetParam().Amount);
    AddOpening("G3", "A", "P0", 0, 3);
    QString err;
    EXPECT_EQ(MakeBill(Ctx(), 2024, 5, err), GetParam().Passes);
    if (GetParam().Passes) return;
    EXPECT_EQ(err, FormatLang("initialdataerror", {1}) + QChar(13) + "G1");
    EXPECT_EQ(Value("select count(*) from qckc"), "2");  // the clean-up is rolled back too
    EXPECT_EQ(Value("select count(*) from pdate"), "0");
    EXPECT_FALSE(IsTableExist(ws->Conn, "202405"));
}
INSTANTIATE_TEST_SUITE_P(Cases, OpeningCheck, ::testing::Values(TOpeningCheckCase{20.5, false}, TOpeningCheckCase{20.1, true}));

TEST_F(PeriodsTest, BatchesAddingUpToZeroOpenWithUnitCostZero) {
    AddOpening("G1", "A", "P3", 5, 2);
    // Stored with amount -10, so quantity and amount both add up to 0 and there is no quantity to
    // divide by for a unit cost.
    AddOpening("G1", "A", "P3", -5, 2);
    QString err;
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    EXPECT_EQ(Value("select concat(round(UnitPrice,2),'|',round(FinalQuantity,2)) from `202405`"), "0.00|0.00");
}

TEST_F(PeriodsTest, OpeningRefusesAnOpenTransactionAndOpenBooks) {
    AddOpening("G1", "A", "P3", 10, 2);
    QString err;
    ws->Conn.StartTransaction();
    EXPECT_FALSE(MakeBill(Ctx(), 2024, 5, err));
    EXPECT_EQ(err, GetLangString("InTransaction"));
    ws->Conn.Rollback();
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err));
    // A row entered by hand, which would be lost if the refused opening made or filled the table
    // again.
    db.exec("insert into `202405` (PartNumber,WarehouseCode,PositionCode,FinalQuantity) values ('G3','A','P0',7)");
    EXPECT_FALSE(MakeBill(Ctx(), 2024, 5, err));
    EXPECT_EQ(err, GetLangString("NowStateMakedBill"));
    EXPECT_EQ(Value("select round(FinalQuantity,2) from `202405` where PartNumber='G3'"), "7.00");
}

TEST_F(PeriodsTest, TwoOpeningsAtOnceTheSecondRefusesAndKeepsTheFirstMonthTable) {
    AddOpening("G1", "A", "P3", 10, 2);
    TWorkstation other(db.name());
    TPostingContext otherCtx{other.Conn, other.User, {}, nullptr};
    QString err1, err2;
    bool ok1 = false, ok2 = false;
    std::thread first([&] { ok1 = MakeBill(Ctx(), 2024, 5, err1); });
    // The months differ so that each opening has a table of its own and the loser's can be checked
    // for removal.
    std::thread second([&] { ok2 = MakeBill(otherCtx, 2024, 6, err2); });
    first.join();
    second.join();
    ASSERT_NE(ok1, ok2) << err1.toStdString() << err2.toStdString();
    // Either thread may win, so the checks from here on follow ok1 instead of a fixed order.
    EXPECT_EQ(ok1 ? err2 : err1, GetLangString("NowStateMakedBill"));
    const QString opened = ok1 ? "202405" : "202406", refused = ok1 ? "202406" : "202405";
    EXPECT_EQ(Value("select count(*) from pdate"), "1");
    EXPECT_EQ(Value(QString("select round(FinalQuantity,2) from `%1`").arg(opened)), "10.00");
    EXPECT_FALSE(IsTableExist(ws->Conn, refused));
}

} // namespace periods_opening_test
