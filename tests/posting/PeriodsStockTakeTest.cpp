/*
 * Generates the stock-taking of May and checks the costs it settles, the documents and moments it
 * refuses and its wait for a running posting. SetUp opens the books with two parts at different
 * positions and sets the business time to 21:00. The count moment is an hour earlier, which leaves
 * room for documents on either side of it.
 */
#include "PeriodsTestSupport.h"

#include <thread>

namespace periods_stock_take_test {

using namespace postingtest;
using namespace posting;

namespace {

class StockTake : public PeriodsTest {
protected:
    void SetUp() override {
        PeriodsTest::SetUp();
        AddOpening("G1", "A", "P2", 10, 2);
        AddOpening("G2", "A", "P3", 10, 2);
        QString err;
        ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
        At(2024, 5, 31, 21);
    }
    QDateTime Moment() const { return QDateTime(QDate(2024, 5, 31), QTime(20, 0)); }
};

}  // namespace

TEST_F(StockTake, MonthlyAverageRecostsTheMonthsIssues) {
    // The price makes the received amount 100; with the opening 20 that is 120 for 40 units, or
    // 3.00 each.
    AddStockIn("R1", "2024-05-10", {{"G1", "A", "P2", 30, 100.0 / 30}});
    AddStockOut("C1", "2024-05-11", {{"G1", "A", "P2", 15, 0}});
    QString err;
    ASSERT_TRUE(ws->Posting().KeepingAccount_RKD("R1", err)) << err.toStdString();
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKD("C1", err)) << err.toStdString();
    db.exec("update `202405` set SaleQuantity=5 where PartNumber='G1'");  // a delivery's share
    ASSERT_TRUE(GenStockTakeTable(Ctx(), Moment(), false, err)) << err.toStdString();
    // The 15 issued cost 45 and the 5 sold cost 15, and 40 - 15 - 5 = 20 units remain at 60. The
    // generation works out the final figures itself, as the sale quantity was set without touching
    // them.
    EXPECT_EQ(Rows("select round(UnitPrice,2),round(OutStockingAmount,2),round(SaleAmount,2),round(FinalQuantity,2),round(FinalAmount,2),round(BillQuantity,2),round(ActualAmount,2) from `202405` where PartNumber='G1'"),
              "3.00|45.00|15.00|20.00|60.00|20.00|60.00");
    EXPECT_EQ(Rows("select round(UnitPrice,2),round(TotalAmount,2) from ckd join ckdhz using (VoucherNO)"), "3.00|45.00");
    EXPECT_EQ(Rows("select StocktakingDate,KeepingAccountDate,VoucherNO_Profit from pdate"), "2024-05-31 20:00:00||");
    EXPECT_FALSE(GenStockTakeTable(Ctx(), Moment(), false, err));
    EXPECT_EQ(err, GetLangString("InStockTaking"));
}

// Date is that of an unposted stock-in, Skip goes to the generation as its third argument, and
// Refused is the expected outcome.
struct TUnpostedCase {
    const char* Date;
    bool Skip;
    bool Refused;
};
class StockTakeUnposted : public StockTake, public ::testing::WithParamInterface<TUnpostedCase> {};

TEST_P(StockTakeUnposted, UnpostedDocumentsBeforeTheMomentRefuseUnlessTheCountIsSkipped) {
    AddStockIn("R1", GetParam().Date, {{"G2", "A", "P3", 1, 1}});
    QString err;
    EXPECT_EQ(GenStockTakeTable(Ctx(), Moment(), GetParam().Skip, err), !GetParam().Refused);
    if (GetParam().Refused) {
        const QString cr(QChar(13));
        // The one unposted document is a stock-in; carriage returns fill the remaining places of
        // the message.
        EXPECT_EQ(err, FormatLang("HaveVoucherNotKA", {1, GetLangString("rkd"), cr, cr, cr, cr, cr, cr, cr}));
        EXPECT_EQ(Rows("select * from pdate"), "2024|5|||||");
    } else {
        // Skipping the count stamps the period as booked at once; otherwise that date waits for
        // the profit and loss posting.
        EXPECT_EQ(Value("select KeepingAccountDate is not null from pdate"), GetParam().Skip ? "1" : "0");
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, StockTakeUnposted,
                         ::testing::Values(TUnpostedCase{"2024-05-31 19:59:00", false, true},
                                           TUnpostedCase{"2024-05-31 20:01:00", false, false},
                                           TUnpostedCase{"2024-05-31 19:59:00", true, false}));

TEST_F(StockTake, AMomentOutsideTheBusinessMonthIsRefused) {
    QString err;
    EXPECT_FALSE(GenStockTakeTable(Ctx(), QDateTime(QDate(2024, 4, 30), QTime(20, 0)), false, err));
    EXPECT_EQ(err, GetLangString("StockTakeDateNotInPeriod"));
    EXPECT_EQ(Rows("select * from pdate"), "2024|5|||||");
}

TEST_F(StockTake, GenerationWaitsForAPostingThatHoldsItsLocksAndThenCountsIt) {
    // R1 is dated before the moment. Until the other connection commits its stamp it counts as
    // unposted, so a generation that did not wait would be refused.
    AddStockIn("R1", "2024-05-10", {{"G2", "A", "P3", 4, 1}});
    TWorkstation other(db.name());
    // The other workstation's posting is under way: its shared lock on the period row is held.
    other.Conn.StartTransaction();
    QString otherErr;
    ASSERT_TRUE(CanKeepingAccount(other.Conn, BusinessDateTime, otherErr, false));
    other.Conn.ExecSQL("update rkdhz set KeepingAccountDate='2024-05-31 20:30:00' where VoucherNO='R1'");
    // Leaves the final quantity alone: the 14 expected below is the generation's own 10 + 4.
    other.Conn.ExecSQL("update `202405` set InStockingQuantity=4,InStockingAmount=4 where PartNumber='G2'");
    QString err;
    bool ok = false;
    std::thread generation([&] { ok = GenStockTakeTable(Ctx(), Moment(), false, err); });
    // Time enough for the generation to reach the lock; had it not been held there, the date read
    // next could already be set.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(Value("select StocktakingDate is null from pdate"), "1");  // still waiting
    other.Conn.Commit();
    generation.join();
    ASSERT_TRUE(ok) << err.toStdString();
    EXPECT_EQ(Value("select round(BillQuantity,2) from `202405` where PartNumber='G2'"), "14.00");
    // A posting after it is refused: the month is in stock-taking.
    AddStockIn("R2", "2024-05-31", {{"G2", "A", "P3", 1, 1}});
    TPostingContext otherCtx{other.Conn, other.User, {}, nullptr};
    EXPECT_FALSE(TPosting(otherCtx).KeepingAccount_RKD("R2", otherErr));
    EXPECT_EQ(otherErr, GetLangString("InStockTaking"));
}

} // namespace periods_stock_take_test
