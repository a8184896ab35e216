// The purchase receipt summary, per-supplier summary and detail over saved and posted receipts:
// rows and totals by state and reversal button, the merged view, whose supplier a row shows,
// reversal colours, discount rates, what an operator may not see, and the drill-downs.

#include "PurchaseReportFixture.h"

#include "foundation/common/SqlText.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "masterdata/TFramePartnerFilter.h"

namespace purchase_receipt_report_test {

using namespace purchasereports;

namespace {

// The columns that tell where a summary row's goods lie and how many there are, shared by the
// three comparisons of the next test.
const QStringList kPlace = {"WarehouseCode", "PositionCode", "Quantity"};

TEST_F(PurchaseReports, SummaryCountsStatesAndReversalsThenLeavesThePairOutAtTheNextSearch) {
    SeedReceipts();
    TFrmShowPur_inHz* f = Open<TFrmShowPur_inHz>("cgrkhz");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chkHideOffset->isVisible());
    EXPECT_TRUE(f->chkHideOffset->isChecked());
    EXPECT_FALSE(f->chkNoGroupWhse->isChecked());
    // W1 holds 10.00 from PI01 less 4.00 from the reversal PI03. The receipt it reverses, PI02,
    // lies outside the default range, so only one half of the pair counts here.
    EXPECT_EQ(Rows(f, kPlace), (QStringList{"W1 - Main|P1 - Shelf|6.00", "W2 - Cold|P2 - Rack|8.00"}));
    EXPECT_EQ(Total(f, "PartNumber"), "Total(2)");
    EXPECT_EQ(Total(f, "Quantity"), "14.00");
    EXPECT_EQ(Total(f, "TCSize"), "1.40");

    f->FrameDateTimeSearch1->SetStatIndex(1);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    // State 1 drops the 2.00 of PI05 from W2, so 8.00 becomes 6.00; W1 doesn't change.
    EXPECT_EQ(Rows(f, kPlace), (QStringList{"W1 - Main|P1 - Shelf|6.00", "W2 - Cold|P2 - Rack|6.00"}));

    // The state goes back to 0 first, so that the only difference from the opening rows comes from
    // the reversal button: W2 is 8.00 again and W1 rises to 10.00.
    f->FrameDateTimeSearch1->SetStatIndex(0);
    // The button starts checked, and while it is checked the pair is counted. This click unchecks
    // it, and the search that follows leaves both halves out through the not in condition checked
    // below.
    QTest::mouseClick(f->chkHideOffset, Qt::LeftButton);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Rows(f, kPlace), (QStringList{"W1 - Main|P1 - Shelf|10.00", "W2 - Cold|P2 - Rack|8.00"}));
    EXPECT_TRUE(f->Query1.SQL.contains("pur_inhz.voucherno not in (select offsetedvoucherno from pur_inhz"));
}

TEST_F(PurchaseReports, MergedSummaryRowOpensADetailOfEveryPlace) {
    SeedReceipts();
    TFrmShowPur_inHz* f = Open<TFrmShowPur_inHz>("cgrkhz");
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->chkNoGroupWhse, Qt::LeftButton);
    // No refresh is pressed: the rows merge on the click itself. One row now stands for both
    // places, 6.00 + 8.00 = 14.00, with N/A where the warehouse and position were.
    EXPECT_EQ(Rows(f, {"PartNumber", "WarehouseCode", "PositionCode", "Quantity"}), QStringList{"A|N/A|N/A|14.00"});
    EXPECT_FALSE(f->Engine().FrameWarehouseFilter1->isVisible());
    DoubleClickRow(f, 0);
    ASSERT_EQ(Windows<TFrmShowPur_inMx>().size(), 1);
    TFrmShowPur_inMx* d = Windows<TFrmShowPur_inMx>().front();
    EXPECT_EQ(d->Conditions[20], "pur_in.PartNumber=\"A\"");
    // The merged row has no place of its own to pass on, so the detail's warehouse filter must be
    // empty; otherwise it would list fewer receipts than the 14.00 it was opened from.
    EXPECT_TRUE(d->Engine().FrameWarehouseFilter1->cboKF->KeyText().isEmpty());
    EXPECT_EQ(Rows(d, {"VoucherNO"}), (QStringList{"PI01", "PI03", "PI04", "PI05"}));
    EXPECT_EQ(Total(d, "Quantity"), "14.00");
}

TEST_F(PurchaseReports, SplitSummaryRowOpensTheDetailOfItsPlace) {
    SeedReceipts();
    TFrmShowPur_inHz* f = Open<TFrmShowPur_inHz>("cgrkhz");
    ASSERT_NE(f, nullptr);
    // Unlike the merged row, this one carries its place into the detail's filter, so only the
    // receipts of W2 and P2 are listed.
    DoubleClickRow(f, RowOf(f, "WarehouseCode", "W2"));
    ASSERT_EQ(Windows<TFrmShowPur_inMx>().size(), 1);
    TFrmShowPur_inMx* d = Windows<TFrmShowPur_inMx>().front();
    EXPECT_EQ(d->Engine().FrameWarehouseFilter1->cboHw->KeyText(), "P2");
    EXPECT_EQ(Rows(d, {"VoucherNO"}), (QStringList{"PI04", "PI05"}));
}

TEST_F(PurchaseReports, PerSupplierSummaryGroupsByTheGoodsOrTheReceiptsSupplier) {
    SeedReceipts();
    const QStringList fields = {"supplierno", "PartNumber", "Quantity"};
    TFrmShowGfwzhz* goods = Open<TFrmShowGfwzhz>("cggfwzhz");
    ASSERT_NE(goods, nullptr);
    // Grouped by the supplier of the goods, all receipts of A fall under S1, even those delivered
    // by S2.
    EXPECT_EQ(Rows(goods, fields), QStringList{"S1|A|14.00"});
    EXPECT_EQ(Total(goods, "CropName"), "Total(1)");

    // The setting is changed before a second window is opened; the same 14.00 is now divided by
    // the supplier on each receipt, 6.00 for S1 and 8.00 for S2.
    itemssuppliers = 1;
    TFrmShowGfwzhz* own = Open<TFrmShowGfwzhz>("cggfwzhz");
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->Engine().FrameSupplierFilter1->isVisible());
    EXPECT_EQ(Rows(own, fields), (QStringList{"S1|A|6.00", "S2|A|8.00"}));
    DoubleClickRow(own, RowOf(own, "supplierno", "S2"));
    ASSERT_EQ(Windows<TFrmShowPur_inMx>().size(), 1);
    TFrmShowPur_inMx* d = Windows<TFrmShowPur_inMx>().front();
    EXPECT_EQ(d->Conditions[20], "pur_in.PartNumber=\"A\"");
    // The goods travel as a condition but the supplier goes into the visible filter, where the
    // user can see and change it.
    EXPECT_EQ(d->Engine().FrameSupplierFilter1->edtGfdw->text(), "S2 - Rival works");
    EXPECT_EQ(Rows(d, {"VoucherNO", "SupplierNo"}), (QStringList{"PI04|S2", "PI05|S2"}));
}

TEST_F(PurchaseReports, DetailColoursThePairHidesItAtOnceAndShowsTheDiscountRateAsWorkedWith) {
    SeedReceipts();
    FormatDRFloat = 2;
    TFrmShowPur_inMx* f = Open<TFrmShowPur_inMx>("cgrkmx");
    ASSERT_NE(f, nullptr);
    // PI02 is outside the default range, so both halves of the pair are on screen only with all
    // dates.
    f->FrameDateTimeSearch1->SetDateRangeIndex(4);  // all dates
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Rows(f, {"VoucherNO"}), (QStringList{"PI01", "PI02", "PI03", "PI04", "PI05"}));
    // RowTextColor returns false for a row without a colour of its own, which is given here as
    // plain, so that an uncoloured row can't be taken for a black one.
    const auto colour = [f](const QString& no) {
        QColor c;
        return f->Engine().RowTextColor(RowOf(f, "VoucherNO", no), c) ? c.name() : QString("plain");
    };
    EXPECT_EQ(colour("PI03"), QColor(Qt::red).name());
    EXPECT_EQ(colour("PI02"), QColor(Qt::darkGreen).name());
    EXPECT_EQ(colour("PI01"), "plain");

    tarvik::data::TDataSet* ds = f->DataSource1();
    // The scope object keeps the dataset on the wanted record while the field is read, so it has
    // to live until DisplayText has returned.
    const auto rate = [&](const QString& no) {
        const tarvik::data::TDataSet::TRecordScope s(*ds, RowOf(f, "VoucherNO", no));
        return ds->FieldByName("DR").DisplayText();
    };
    // The flag is switched with no new search, so the text must be worked out when it is read.
    // With the flag on, the rate is what is left to pay, 100 - 10 = 90; with it off, it is the
    // discount itself, 10. PI04 has no discount and reads 100 or 0.
    bdrat = true;
    EXPECT_EQ(rate("PI01"), "90.00");
    EXPECT_EQ(rate("PI04"), "100.00");
    bdrat = false;
    EXPECT_EQ(rate("PI01"), "10.00");
    EXPECT_EQ(rate("PI04"), "0.00");

    // Here the click alone is enough: PI02 and PI03 leave the list at once and the count goes from
    // five to three.
    QTest::mouseClick(f->chkHideOffset, Qt::LeftButton);
    EXPECT_EQ(Rows(f, {"VoucherNO"}), (QStringList{"PI01", "PI04", "PI05"}));
    EXPECT_EQ(Total(f, "VoucherNO"), "Total(3)");
}

TEST_F(PurchaseReports, HiddenPricesIncludingTheForeignCurrencyPriceAndOneReadableWarehouse) {
    SeedReceipts();
    CurrentUser.HidePrice = 1;
    // The rights are set before the windows are opened, so their first search already runs under
    // them. Only the receipts of W1 are left.
    ReadableOnly({"W1"});
    TFrmShowPur_inMx* d = Open<TFrmShowPur_inMx>("cgrkmx");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Rows(d, {"VoucherNO", "WarehouseCode"}), (QStringList{"PI01|W1 - Main", "PI03|W1 - Main"}));
    const int row = RowOf(d, "VoucherNO", "PI01");
    tarvik::data::TDataSet* ds = d->DataSource1();
    const tarvik::data::TDataSet::TRecordScope s(*ds, row);
    for (const char* masked : {"TaxCostPrice", "NoTaxCostPrice", "FCNoTaxCostPrice", "Tax", "NoTaxAmount", "ActualAmount"})
        EXPECT_EQ(ds->FieldByName(masked).DisplayText(), "*****") << masked;
    // The discount and the tax rate are not treated as prices and stay readable, as does the
    // quantity.
    EXPECT_EQ(ds->FieldByName("DA").DisplayText(), "5.00");
    EXPECT_EQ(ds->FieldByName("DR").DisplayText(), "10.00");
    EXPECT_EQ(ds->FieldByName("TaxRate").DisplayText(), "0.13");
    EXPECT_EQ(ds->FieldByName("Quantity").DisplayText(), "10.00");
    // A masked column has an empty total, not stars, while the quantity still adds up to 10.00 -
    // 4.00 = 6.00.
    for (const char* empty : {"NoTaxAmount", "Tax", "ActualAmount"}) EXPECT_EQ(Total(d, empty), "") << empty;
    EXPECT_EQ(Total(d, "Quantity"), "6.00");
    EXPECT_EQ(Total(d, "DA"), "5.00");

    TFrmShowPur_inHz* s2 = Open<TFrmShowPur_inHz>("cgrkhz");
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(Rows(s2, {"WarehouseCode", "Quantity", "ActualAmount", "DA"}), QStringList{"W1 - Main|6.00|*****|5.00"});
}

TEST_F(PurchaseReports, OtherOwnersSuppliersAreMaskedAndTheSummaryNeedsTheDetailRight) {
    SeedReceipts();
    CurrentUser.ViewSelfSupplier = 1;
    itemssuppliers = 1;
    TFrmShowPur_inMx* d = Open<TFrmShowPur_inMx>("cgrkmx");
    ASSERT_NE(d, nullptr);
    // The receipts of the other owner's supplier are still listed; only the name is replaced by
    // stars.
    EXPECT_EQ(Rows(d, {"VoucherNO", "CropName"}),
              (QStringList{"PI01|Own works", "PI03|Own works", "PI04|***", "PI05|***"}));
    itemssuppliers = 0;

    CurrentUser.PurchaseInDetail = 0;
    TFrmShowPur_inHz* f = Open<TFrmShowPur_inHz>("cgrkhz");
    ASSERT_NE(f, nullptr);
    // The detail opened above is still there, so the check compares the number of windows before
    // and after the double click, not with zero.
    const qsizetype details = Windows<TFrmShowPur_inMx>().size();
    // The answerer must exist before the double click, since the refusal comes as a message that
    // has to be read and dismissed.
    MessageAnswerer answers;
    DoubleClickRow(f, 0);
    ASSERT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }, 5000));
    EXPECT_EQ(answers.Texts, QStringList{GetLangString("NoRightPlsContactAdmin")});
    EXPECT_EQ(Windows<TFrmShowPur_inMx>().size(), details);
}

TEST_F(PurchaseReports, DetailRowOpensTheReceiptInViewMode) {
    SeedReceipts();
    const TVoucherClassRow* row = VoucherClassFor(vtCGRKD, bmultwpinvoucher, bmultbatch);
    ASSERT_NE(row, nullptr);
    const QString name = QString::fromLatin1(row->ClassName);
    QStringList opened;
    // The function notes the command and number it was called with and returns no window, so the
    // test sees how the receipt would be opened without building an editor.
    RegisterVoucherEditor(name, [&opened](CMD cmd, const QString& no) {
        opened << QString("%1 %2").arg(int(cmd)).arg(no);
        return nullptr;
    });
    TFrmShowPur_inMx* f = Open<TFrmShowPur_inMx>("cgrkmx");
    ASSERT_NE(f, nullptr);
    DoubleClickRow(f, RowOf(f, "VoucherNO", "PI04"));
    // The registered function refers to the local list opened, so it is taken out before the test
    // ends and that list is gone.
    RegisterVoucherEditor(name, {});
    EXPECT_EQ(opened, QStringList{QString("%1 PI04").arg(int(CMD::cmdVIEW))});
}

}  // namespace

} // namespace purchase_receipt_report_test
