/*
 * Books the differences between counted and book stock and checks the documents, the month table
 * and the period row that result. SetUp stops with May in stock-taking and the counted figures
 * equal to the books; Counted then changes them for a position, and PostProfitAndLoss turns the
 * differences into a stock-in and a stock-out. A refusal has to leave none of this behind.
 */
#include "PeriodsTestSupport.h"

namespace periods_profit_loss_test {

using namespace postingtest;
using namespace posting;

namespace {

class ProfitLoss : public PeriodsTest {
protected:
    void SetUp() override {
        PeriodsTest::SetUp();
        db.exec("update hw set PriceMode=3 where PositionCode='P2'");
        AddOpening("G1", "A", "P3", 10, 2);
        AddOpening("G1", "A", "P0", 10, 2);
        QString err;
        ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
        At(2024, 5, 31, 21);
        ASSERT_TRUE(GenStockTakeTable(Ctx(), BusinessDateTime, false, err)) << err.toStdString();
    }
    // Takes the counted totals, not differences, and sets every row at the position.
    void Counted(const QString& pos, double qty, double amount) {
        db.exec(QString("update `202405` set ActualQuantity=%1,ActualAmount=%2 where PositionCode='%3'").arg(qty).arg(amount).arg(pos));
    }
    bool Post(QString& err) {
        QString P, L;
        return PostProfitAndLoss(Ctx(), err, P, L);
    }
};

}  // namespace

TEST(ProfitLossStatements, LinesGoInStatementsOfAtMostFiveHundred) {
    EXPECT_EQ(ProfitLossStatementSizes(1200), (std::vector<int>{500, 500, 200}));
    // Exactly 500 lines fill one statement and no empty one follows; no lines give no statement.
    EXPECT_EQ(ProfitLossStatementSizes(500), (std::vector<int>{500}));
    EXPECT_EQ(ProfitLossStatementSizes(1), (std::vector<int>{1}));
    EXPECT_TRUE(ProfitLossStatementSizes(0).empty());
}

TEST_F(ProfitLoss, SurplusesAndShortagesArePostedAndThePeriodIsClosed) {
    // The books hold 10 for 20.00, so 2 more units come with 4.00 more, which is the unit price of
    // 2.00.
    Counted("P3", 12, 24);  // surplus 2 at 2.00
    Counted("P0", 7, 14);   // shortage 3
    QString err, P, L;
    std::vector<int> items;
    TProfitLossSteps steps;
    // Each finished step reports its number, so the list shows that all five ran once and in
    // order.
    steps.Finished = [&](int item, const QString&, int) { items.push_back(item); };
    ASSERT_TRUE(PostProfitAndLoss(Ctx(), err, P, L, steps)) << err.toStdString();
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(P, "202405310001");
    EXPECT_EQ(Rows("select round(Quantity,2),round(UnitPrice,2),round(Amount,2),lotNO from rkd"), "2.00|2.00|4.00|" + P);
    EXPECT_EQ(Rows("select PositionCode,round(ProfitAndLossQuantity,2),round(FinalQuantity,2) from `202405` order by 1"), "P0|-3.00|7.00\nP3|2.00|12.00");
    EXPECT_EQ(Rows("select VoucherNO_Profit,VoucherNO_Loss,KeepingAccountDate from pdate"), P + "|" + L + "|2024-05-31 21:00:00");
}

TEST_F(ProfitLoss, AnAmountOnlyDifferenceAtAFifoPositionIsNotBooked) {
    // The quantity agrees with the books and only the amount differs, 25 against 20, which gives
    // this position no line.
    Counted("P0", 10, 25);
    Counted("P3", 10, 25);  // moving average: a quantity-0 line of the amount
    QString err;
    ASSERT_TRUE(Post(err)) << err.toStdString();
    EXPECT_EQ(Rows("select PositionCode,round(Quantity,2),round(UnitPrice,2),round(Amount,2) from rkd"), "P3|0.00|0.00|5.00");
}

TEST_F(ProfitLoss, NoDifferencesCloseThePeriodWithoutDocuments) {
    QString err;
    ASSERT_TRUE(Post(err)) << err.toStdString();
    EXPECT_EQ(Rows("select VoucherNO_Profit,VoucherNO_Loss,KeepingAccountDate is not null from pdate"), "||1");
    // The counts are joined as text, not added: one digit for each table.
    EXPECT_EQ(Value("select count(*) from rkdhz") + Value("select count(*) from ckdhz"), "00");
}

TEST_F(ProfitLoss, ARefusedPostingLeavesNoDocumentAndThePeriodInStockTaking) {
    // The surplus has nothing against it, yet its document has to go as well when the shortage is
    // refused.
    Counted("P3", 12, 24);
    Counted("P0", 7, 14);
    ws->User.KeepingAccountsOfOutBill = 0;  // the shortage cannot be posted
    QString err;
    EXPECT_FALSE(Post(err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(Value("select count(*) from rkdhz") + Value("select count(*) from ckdhz") + Value("select count(*) from rkd"), "000");
    EXPECT_TRUE(IsInStockTaking(ws->Conn, 2024, 5));
    // A booked surplus and shortage would add up to 2 - 3 = -1.
    EXPECT_EQ(Value("select round(sum(ProfitAndLossQuantity),2) from `202405`"), "0.00");
}

TEST_F(ProfitLoss, TwelveHundredSurplusesGiveOneStockInWithEveryLine) {
    QString values;
    for (int i = 0; i < 1200; ++i) values += QString("%1('X%2','X%2',1,0)").arg(i ? "," : "").arg(i);
    db.exec("insert into wz (PartNumber,Name,UnitPrice,PickMode) values " + values);
    QString rows;
    // Rows put in after the generation have no book quantity, so each counted 1 is a surplus of 1.
    for (int i = 0; i < 1200; ++i) rows += QString("%1('X%2','A','P3',1,1)").arg(i ? "," : "").arg(i);
    db.exec("insert into `202405` (PartNumber,WarehouseCode,PositionCode,ActualQuantity,ActualAmount) values " + rows);
    QString err;
    ASSERT_TRUE(Post(err)) << err.toStdString();
    // The 1200 lines span three statements, and the line numbers must run on from one to the next.
    EXPECT_EQ(Value("select concat(count(*),'|',min(NO),'|',max(NO)) from rkd"), "1200|1|1200");
    EXPECT_EQ(Value("select round(sum(ProfitAndLossQuantity),2) from `202405`"), "1200.00");
}

TEST_F(ProfitLoss, RefusedOutsideStockTaking) {
    QString err;
    // The first posting closes the period although it books nothing, so the second finds no
    // stock-taking.
    ASSERT_TRUE(Post(err));
    EXPECT_FALSE(Post(err));
    EXPECT_EQ(err, GetLangString("NotInStockTake"));
}

} // namespace periods_profit_loss_test
