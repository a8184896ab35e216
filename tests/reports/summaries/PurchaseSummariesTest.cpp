// The purchase order and receipt summaries over documents saved by the writers and posted by
// the dispatcher: the dialogs from the menu with their defaults, every grouping, the sums by
// supplier against the posted documents, the supplier switch, the price mask and the
// warehouse rights.

#include "tests/reports/purchase/PurchaseReportFixture.h"
#include "tests/reports/summaries/SummaryRuns.h"

#include <QComboBox>
#include <QTemporaryDir>

namespace purchase_summaries_test {

using namespace purchasereports;
using namespace summaryruns;

namespace {

class PurchaseSummaries : public PurchaseReports {
protected:
    void SetUp() override {
        PurchaseReports::SetUp();
        // Last month's receipt is posted before anything of this month.
        SeedReceipts();
        SeedOrders();
    }
    void TearDown() override {
        itemssuppliers = 0;
        PurchaseReports::TearDown();
    }
    // The posted documents' sums by the header's supplier, as "supplier|no tax|tax|with tax".
    QStringList Posted(const char* ALines, const char* AHeader, const QString& AMore = {}) {
        QStringList rows;
        for (const QStringList& r :
             db.rows(QString("select h.SupplierNo,round(sum(l.NoTaxAmount),2),round(sum(l.Tax),2),round(sum(l.ActualAmount),2) "
                             "from %1 l join %2 h on l.VoucherNO=h.VoucherNO where h.KeepingAccountDate is not null %3 "
                             "group by h.SupplierNo")
                         .arg(ALines, AHeader, AMore)))
            rows << QString("%1|%2|%3|%4")
                        .arg(r[0])
                        .arg(r[1].toDouble(), 0, 'f', 2)
                        .arg(r[2].toDouble(), 0, 'f', 2)
                        .arg(r[3].toDouble(), 0, 'f', 2);
        rows.sort();
        return rows;
    }
};

TEST_F(PurchaseSummaries, EachDialogOpensFromItsMenuWithItsDefaults) {
    for (const char* action : {"cgdhflhz", "cgrkflhz"}) {
        SCOPED_TRACE(action);
        RunSummaryDialog("cgfx", action, [&](TSummaryDialog* d) {
            EXPECT_EQ(TBaseFLSearchForm::Ticked(d->chklstSumFields), QList<int>({2, 3, 4}));
            EXPECT_EQ(d->chklstGroupFields->count(), QString(action) == "cgdhflhz" ? 23 : 27);
            EXPECT_EQ(d->ComboBox1->currentIndex(), 0);
        });
    }
}

TEST_F(PurchaseSummaries, PurchaseOrderDeliversEveryColumnForEveryGrouping) {
    RunMemberTable(TfrmPurchaseorderflhz::Member());
}
TEST_F(PurchaseSummaries, PurchaseReceiptDeliversEveryColumnForEveryGrouping) { RunMemberTable(Tfrmpur_inflhz::Member()); }

// Grouped by the document's supplier, the three amounts equal the posted documents'.
TEST_F(PurchaseSummaries, BySupplierTheAmountsEqualThePostedDocuments) {
    itemssuppliers = 1;
    const QStringList fields = {"SupplierNo", "NoTaxAmount", "Tax", "ActualAmount"};
    auto* orders = OpenSummaryView(TfrmPurchaseorderflhz::Member(), {16}, {2, 3, 4});
    ASSERT_NE(orders, nullptr);
    orders->FrameDateTimeSearch1->SetStatIndex(1);
    QTest::mouseClick(orders->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(ValueRows(orders, fields), Posted("purchaseorder", "purchaseorderhz"));
    EXPECT_EQ(ShownColumns(orders), QStringList({"SupplierNo", "CropName", "NoTaxAmount", "Tax", "ActualAmount"}));
    // Receipts this month with the reversal button down: the reversing PI03 counts.
    auto* receipts = OpenSummaryView(Tfrmpur_inflhz::Member(), {16}, {2, 3, 4});
    ASSERT_NE(receipts, nullptr);
    receipts->FrameDateTimeSearch1->SetStatIndex(1);
    QTest::mouseClick(receipts->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(ValueRows(receipts, fields),
              Posted("pur_in", "pur_inhz", QString("and h.WarehouseInDate>='%1'").arg(thisMonth.toString("yyyy-MM-dd"))));
    // The goods' supplier: everything is S1's.
    itemssuppliers = 0;
    auto* goods = OpenSummaryView(Tfrmpur_inflhz::Member(), {16}, {2, 3, 4});
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(ValueRows(goods, {"SupplierNo"}), QStringList{"S1"});
}

TEST_F(PurchaseSummaries, HidePriceMasksTheThreeAmountsAndTheirTotals) {
    CurrentUser.HidePrice = 1;
    for (const TSummaryMember* m : {&TfrmPurchaseorderflhz::Member(), &Tfrmpur_inflhz::Member()}) {
        auto* v = OpenSummaryView(*m, {3}, {0, 1, 2, 3, 4});
        ASSERT_NE(v, nullptr);
        for (const char* f : {"NoTaxAmount", "Tax", "ActualAmount"}) {
            for (const QString& r : ShownRows(v, {f})) EXPECT_EQ(r, "*****") << f;
            EXPECT_EQ(TotalText(v, f), "") << f;
        }
        for (const char* f : {"Quantity", "DA"})
            for (const QString& r : ShownRows(v, {f})) EXPECT_NE(r, "*****") << f;
        EXPECT_NE(TotalText(v, "Quantity"), "");
        v->close();
    }
}

TEST_F(PurchaseSummaries, WithoutReadableWarehousesTheReceiptsAreEmptyAndTheOrdersFull) {
    ReadableOnly({});
    auto* receipts = OpenSummaryView(Tfrmpur_inflhz::Member(), {3}, {0});
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(receipts->Query1.RecordCount(), 0);
    auto* orders = OpenSummaryView(TfrmPurchaseorderflhz::Member(), {3}, {0});
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(ValueRows(orders, {"PartNumber", "Quantity"}), QStringList{"A|16.00"});
}

// An operator limited to department D1: the order and receipt summaries opened from their menu
// and grouped by document show D1's order and receipt (Ann's) and none of D2's (Bob's). Before,
// both summaries counted D2's documents too.
TEST_F(PurchaseSummaries, EachSummaryKeepsTheRowsOfTheOperatorsDepartment) {
    db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Buying'),('D2','Works')");
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1'),('E2','Bob','D2')");
    SaveOrder("PO11", thisMonth, "S1", {{"A", 3}}, "D1", "E1");
    SaveOrder("PO12", thisMonth, "S1", {{"A", 4}}, "D2", "E2");
    for (const char* no : {"PO11", "PO12"}) Post(no, QDateTime(thisMonth, QTime(9, 0)), vtCGDHD);
    SaveReceipt("PI21", thisMonth, "S1", {{"A", 1, 5, "W1", "P1"}}, {}, "D1", "E1");
    SaveReceipt("PI22", thisMonth, "S1", {{"A", 2, 5, "W1", "P1"}}, {}, "D2", "E2");
    for (const char* no : {"PI21", "PI22"}) Post(no, QDateTime(thisMonth, QTime(9, 30)), vtCGRKD);
    ReadableDepartmentsOnly({"D1"});
    ExpectOwnSummaryRowsOnly({
        {"cgfx", "cgdhflhz", 1, "VoucherNO", "PO11", "PO12"},
        {"cgfx", "cgrkflhz", 0, "VoucherNO", "PI21", "PI22"},
    });
}

TEST_F(PurchaseSummaries, TheViewsPrintWithTheirTemplatesInBothLanguages) {
    QTemporaryDir out;
    PrintViewsInBothLanguages(
        {{&TfrmPurchaseorderflhz::Member(), {3}}, {&Tfrmpur_inflhz::Member(), {3}}},
        [this](const char* ALanguage, const QString& ASection) { UseShippedTemplate(ALanguage, ASection); },
        [](TBaseDataViewForm* v, const QString& APdf) { return PrintedText(v, APdf); }, out.path());
}

}  // namespace

} // namespace purchase_summaries_test
