// The sales per customer and goods and the sales summary per goods over posted deliveries:
// rows by reversal button, sums equal to the posted lines, group rates from the group's sums,
// and the drill-downs into the detail.

#include "SalesDeliveryFixture.h"

#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFramePartnerFilter.h"

namespace sales_summary_test {

using namespace salesreports;

namespace {

class SalesSummaries : public SalesReports {
protected:
    // D1 to K1 (A 10, B 5), D2 to K2 (A 3), D3 to K1 (B 2), D4 reversing D2.
    void SeedCustomers() {
        Stock("RK01", "A", 50, 6);
        Stock("RK02", "B", 50, 4);
        Deliver("D1", thisMonth, "K1", {{"A", 10, 10, "W1", "P1", 0.13}, {"B", 5, 8, "W1", "P1", 0.13}});
        Deliver("D2", thisMonth, "K2", {{"A", 3, 10, "W1", "P1", 0.13}});
        Deliver("D3", thisMonth, "K1", {{"B", 2, 8, "W1", "P1", 0.13}});
        Deliver("D4", thisMonth, "K2", {{"A", -3, 10, "W1", "P1", 0.13}}, {}, "D2");
    }
};

TEST_F(SalesSummaries, PerCustomerRowsFollowTheReversalButtonAndEqualThePostedLines) {
    SeedCustomers();
    TFrmShowxskhwzhz* f = Open<TFrmShowxskhwzhz>("xskfwzhz");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chkHideOffset->isChecked());
    EXPECT_EQ(Rows(f, {"customerno", "PartNumber", "Quantity"}),
              (QStringList{"K1|A|10.00", "K1|B|7.00", "K2|A|"}));  // a zero shows blank

    QTest::mouseClick(f->chkHideOffset, Qt::LeftButton);
    Refresh(f);
    EXPECT_EQ(Rows(f, {"customerno", "PartNumber"}), (QStringList{"K1|A", "K1|B"}));
    // Each row is the sum of the posted lines of its customer and goods.
    for (const QString part : {"A", "B"}) {
        const int row = RowOf(f, "PartNumber", part);
        ASSERT_GE(row, 0);
        tarvik::data::TDataSet* ds = f->DataSource1();
        const tarvik::data::TDataSet::TRecordScope s(*ds, row);
        const QString sums = Scalar(QString(
            "select concat_ws('|',sum(Quantity),sum(NoTaxAmount),sum(Tax),sum(ActualAmount),sum(CostAmount),"
            "sum(NoTaxAmount-CostAmount)) from xsd join xsdhz on xsd.VoucherNO=xsdhz.VoucherNO where "
            "xsdhz.CustomerNo='K1' and xsd.PartNumber='%1' and xsdhz.KeepingAccountDate is not null").arg(part));
        QStringList shown;
        for (const char* field : {"Quantity", "NoTaxAmount", "tax", "ActualAmount", "CostAmount", "Profit"})
            shown << QString::number(ds->FieldByName(field).AsFloat(), 'f', 4);
        QStringList posted;
        for (const QString& v : sums.split('|')) posted << QString::number(v.toDouble(), 'f', 4);
        EXPECT_EQ(shown, posted) << part.toStdString();
    }
    EXPECT_GT(Scalar("select sum(CostAmount) from xsd where VoucherNO='D1'").toDouble(), 0);
    EXPECT_EQ(Total(f, "CustomerName"), "Total(2)");
    EXPECT_EQ(Total(f, "Quantity"), "17.00");
    EXPECT_EQ(Total(f, "NoTaxAmount"), "156.00");
    EXPECT_EQ(Total(f, "CostAmount"), "88.00");
    EXPECT_EQ(Total(f, "Profit"), "68.00");
    EXPECT_EQ(Total(f, "ProfitRate"), "");

    DoubleClickRow(f, RowOf(f, "PartNumber", "B"));
    ASSERT_EQ(Windows<TFrmShowSaleMx>().size(), 1);
    TFrmShowSaleMx* d = Windows<TFrmShowSaleMx>().front();
    EXPECT_EQ(d->Conditions[20], "xsd.PartNumber=\"B\"");
    EXPECT_EQ(d->Engine().FrameCustomerFilter1->edtCustomer->text(), "K1 - First buyer");
    EXPECT_EQ(Rows(d, {"VoucherNO", "PartNumber", "CustomerNO"}), (QStringList{"D1|B|K1", "D3|B|K1"}));
}

TEST_F(SalesSummaries, TheGroupRateIsTheGroupsProfitOverItsAmount) {
    // 100 at 10 % from W1 and 900 at 30 % from W2 give 28 %, not 20 %.
    Stock("RK01", "A", 10, 9, "W1", "P1");
    Stock("RK02", "A", 90, 7, "W2", "P2");
    Deliver("D1", thisMonth, "K1", {{"A", 10, 10, "W1", "P1"}, {"A", 90, 10, "W2", "P2"}});
    TFrmShowSaleMx* d = Open<TFrmShowSaleMx>("xsckmx");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Rows(d, {"WarehouseCode", "NoTaxAmount", "CostAmount", "profit", "ProfitRate"}),
              (QStringList{"W1 - Main|100.00|90.00|10.00|10.00", "W2 - Cold|900.00|630.00|270.00|30.00"}));

    TFrmShowSaleHz* s = Open<TFrmShowSaleHz>("xsckhz");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Rows(s, {"WarehouseCode", "ProfitRate"}), (QStringList{"W1 - Main|10.00", "W2 - Cold|30.00"}));
    QTest::mouseClick(s->chkNoGroupWhse, Qt::LeftButton);
    EXPECT_EQ(Rows(s, {"PartNumber", "WarehouseCode", "NoTaxAmount", "CostAmount", "Profit", "ProfitRate"}),
              QStringList{"A|N/A|1,000.00|720.00|280.00|28.00"});
    EXPECT_EQ(Total(s, "Profit"), "280.00");
}

}  // namespace

} // namespace sales_summary_test
