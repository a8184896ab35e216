#include "PeriodsTestSupport.h"

namespace periods_undo_balance_test {

using namespace postingtest;
using namespace posting;

namespace {

struct TBalanceCase {
    const char* Name;
    bool Carried;  // the month was opened by a carry-over, else by the opening of the books
};

class UndoToBeginning : public PeriodsTest, public ::testing::WithParamInterface<TBalanceCase> {};

// A receipt at a moving-average position moves the unit cost from 2 to 3. Back at the month's
// beginning the row holds the cost it opened with, so an issue posted then costs 5 x 2, and the
// row the receipt opened at another position is gone.
TEST_P(UndoToBeginning, TheMonthOpensAgainWithItsOwnUnitCostAndRows) {
    AddOpening("G1", "A", "P3", 10, 2);
    QString err;
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    QString T = "202405";
    At(2024, 5, 20);
    if (GetParam().Carried) {
        At(2024, 5, 31, 22);
        ASSERT_TRUE(GenStockTakeTable(Ctx(), BusinessDateTime, true, err) && CarryOver(Ctx(), err)) << err.toStdString();
        At(2024, 6, 10);
        T = "202406";
    }
    const QString day = BusinessDateTime.date().toString("yyyy-MM-dd");
    AddStockIn("R1", day, {{"G1", "A", "P3", 10, 4}, {"G1", "B", "P3", 1, 4}});
    ASSERT_TRUE(ws->Posting().KeepingAccount_RKD("R1", err)) << err.toStdString();
    ASSERT_EQ(Rows(QString("select round(UnitPrice,2) from `%1` where WarehouseCode='A'").arg(T)), "3.00");

    const QDate month = BusinessDateTime.date();
    ASSERT_TRUE(UnCarryOver(Ctx(), month.year(), month.month(), true, err)) << err.toStdString();
    EXPECT_EQ(Rows(QString("select WarehouseCode,round(UnitPrice,2),round(FinalQuantity,2),round(FinalAmount,2) from `%1` order by 1").arg(T)),
              GetParam().Carried ? "A|2.00|10.00|20.00" : "A|2.00|10.00|20.00\nB|0.00|0.00|0.00");

    AddStockOut("C1", day, {{"G1", "A", "P3", 5, 0}});
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKD("C1", err)) << err.toStdString();
    EXPECT_EQ(Value("select round(Amount,2) from ckd where VoucherNO='C1'"), "10.00");
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoToBeginning,
                         ::testing::Values(TBalanceCase{"OpeningMonth", false}, TBalanceCase{"CarriedMonth", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

} // namespace periods_undo_balance_test
