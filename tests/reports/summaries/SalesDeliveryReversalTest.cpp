// The delivery summary by customer over deliveries saved by the writer and posted by the
// dispatcher, one of them reversed: opened from its dialog with the default sums, each
// customer's sums equal the posted lines, and the reversal button taken up hides the pair.

#include "tests/reports/sales/SalesDeliveryFixture.h"
#include "tests/reports/summaries/SummaryRuns.h"

namespace sales_delivery_reversal_test {

using namespace salesreports;
using namespace summaryruns;

namespace {

class DeliverySummaryReversal : public SalesReports {
protected:
    // D1 to K1 (A 10, B 5), D2 to K2 (A 3), D3 to K1 (B 2), D4 reversing D2.
    void SetUp() override {
        SalesReports::SetUp();
        Stock("RK01", "A", 50, 6);
        Stock("RK02", "B", 50, 4);
        Deliver("D1", thisMonth, "K1", {{"A", 10, 10, "W1", "P1", 0.13}, {"B", 5, 8, "W1", "P1", 0.13}});
        Deliver("D2", thisMonth, "K2", {{"A", 3, 10, "W1", "P1", 0.13}});
        Deliver("D3", thisMonth, "K1", {{"B", 2, 8, "W1", "P1", 0.13}});
        Deliver("D4", thisMonth, "K2", {{"A", -3, 10, "W1", "P1", 0.13}}, {}, "D2");
    }
    // Per customer the amount, tax, amount with tax, cost and profit of the posted lines of the
    // deliveries not named (cents), sorted.
    QStringList Posted(const QString& AWithout = "''") {
        QStringList rows;
        for (const QStringList& r :
             db.rows("select h.CustomerNO,sum(l.NoTaxAmount),sum(l.Tax),sum(l.ActualAmount),sum(l.CostAmount),"
                     "sum(l.NoTaxAmount-l.CostAmount) from xsd l join xsdhz h on l.VoucherNO=h.VoucherNO "
                     "where h.KeepingAccountDate is not null and h.VoucherNO not in (" +
                     AWithout + ") group by h.CustomerNO"))
            rows << QStringList{r[0], QString::number(r[1].toDouble(), 'f', 2), QString::number(r[2].toDouble(), 'f', 2),
                                QString::number(r[3].toDouble(), 'f', 2), QString::number(r[4].toDouble(), 'f', 2),
                                QString::number(r[5].toDouble(), 'f', 2)}
                        .join('|');
        rows.sort();
        return rows;
    }
};

const QStringList kSums = {"CustomerNO", "NoTaxAmount", "Tax", "ActualAmount", "CostAmount", "profit"};

TEST_F(DeliverySummaryReversal, ByCustomerTheSumsEqualThePostedLinesAndTheButtonUpHidesThePair) {
    // The dialog from the menu with its default sums; the customer ticked, OK.
    RunSummaryDialog("xsfx", "xsckflhz", [&](TSummaryDialog* d) {
        EXPECT_EQ(TBaseFLSearchForm::Ticked(d->chklstSumFields), (QList<int>{2, 3, 4, 5, 6, 7}));
        TickItems(d->chklstGroupFields, {13});
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    const QList<Tfrmshowsaleflhz*> views = Windows<Tfrmshowsaleflhz>();
    ASSERT_EQ(views.size(), 1);
    Tfrmshowsaleflhz* v = views.first();

    // Reversal button down: K2's delivery and its reversal both count and cancel out.
    EXPECT_TRUE(v->chkHideOffset->isChecked());
    const QStringList all = Posted();
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(all.last().startsWith("K2|0.00|0.00|0.00|"));
    EXPECT_EQ(ValueRows(v, kSums), all);

    // Button up and searched: the pair is left out, K2 is gone and K1 is as before.
    QTest::mouseClick(v->chkHideOffset, Qt::LeftButton);
    EXPECT_FALSE(v->chkHideOffset->isChecked());
    QTest::mouseClick(v->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(ValueRows(v, kSums), Posted("'D2','D4'"));
    EXPECT_EQ(ValueRows(v, {"CustomerNO"}), QStringList{"K1"});
    // The totals row follows: K1's amount alone, 100 + 40 + 16.
    EXPECT_EQ(TotalText(v, "NoTaxAmount").remove(',').toDouble(), 156.0);
}

}  // namespace

} // namespace sales_delivery_reversal_test
