// The stock-take profit and loss detail before and after posting, and the sign normalisation
// of shortages: stored once, nothing written when nothing needs it, no wait behind a posting.

#include "StockLedgerFixture.h"

#include "tests/support/ServerConnection.h"

#include <QElapsedTimer>

namespace stock_take_test {

using namespace stockledgers;

namespace {

const QStringList kDifference = {"PartNumber", "BillQuantity", "ActualQuantity", "ProfitAndLossQuantity",
                                 "ProfitAndLossAmount"};

TEST_F(StockLedgers, StockTakeDifferencesAreComputedWhileOpenAndStoredAfterPosting) {
    SeedBooks();
    CountMarch();
    TFrmShowyqmx* f = OpenFromMenu<TFrmShowyqmx>("yqmx", "pdgl");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FrameDateTimeSearch1->DateRangeIndex(), 202503);
    EXPECT_TRUE(f->FbInStockTaking);
    EXPECT_EQ(Rows(f, kDifference), QStringList{"A|50.00|47.00|-3.00|-3.00"});
    PostMarchCount();
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_FALSE(f->FbInStockTaking);
    EXPECT_EQ(Rows(f, kDifference), QStringList{"A|50.00|47.00|-3.00|-3.00"});
    EXPECT_EQ(Total(f, "ProfitAndLossQuantity"), "-3.00");
}

TEST_F(StockLedgers, AShortageStoredPositiveIsTurnedOnceAndASearchWithNothingToFixNeverWaits) {
    SeedBooks();
    CountMarch();
    PostMarchCount();
    db.exec("update `202503` set ProfitAndLossQuantity=3,ProfitAndLossAmount=3 where PartNumber='A'");
    TFrmShowKCMX* f = OpenFromMenu<TFrmShowKCMX>("kcmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(db.rows("select round(ProfitAndLossQuantity,2),round(ProfitAndLossAmount,2) from `202503` where "
                      "PartNumber='A'")
                  .value(0)
                  .join('|'),
              "-3.00|-3.00");
    EXPECT_EQ(Rows(f, {"PartNumber", "ProfitAndLossQuantity", "FinalQuantity"}), QStringList{"A|-3.00|47.00"});

    // Another workstation's posting holds the month's row of A: a search with nothing to fix
    // neither writes nor waits.
    tarvik::mysql::TMyConnection other;
    other.Open(tarvik::test::connectionParams(db.name()));
    other.StartTransaction();
    other.ExecSQL("update `202503` set InStockingQuantity=InStockingQuantity where PartNumber='A'");
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(Rows(f, {"PartNumber", "ProfitAndLossQuantity"}), QStringList{"A|-3.00"});
    other.Rollback();
}

}  // namespace

} // namespace stock_take_test
