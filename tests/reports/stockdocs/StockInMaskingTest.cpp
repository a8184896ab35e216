// What the stock-in reports keep from an operator: warehouses he may not read, prices, other
// owners' suppliers; and whose supplier a line shows.

#include "StockInReportFixture.h"

#include "masterdata/TFramePartnerFilter.h"

namespace stock_in_masking_test {

using namespace stockinreports;

namespace {

// Gives the current operator restricted rights, opens the stock-in windows from the menu and
// compares the rows and totals they show. Rights and settings are set before a window is opened,
// and a window is opened anew after a change. TearDown clears the two flags the tests set on the
// shared CurrentUser, also when an ASSERT ended the test early.
class StockInReportRights : public StockInReports {
protected:
    void TearDown() override {
        CurrentUser.HidePrice = 0;
        CurrentUser.ViewSelfSupplier = 0;
        StockInReports::TearDown();
    }
};

TEST_F(StockInReportRights, HiddenPricesAndOneReadableWarehouse) {
    SeedExamples();
    CurrentUser.HidePrice = 1;
    ReadableOnly({"W1"});
    TFrmShowRkhz* s = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(s, nullptr);
    // W1 holds RK001 with 10 and RK003 with -4, which makes 6.00. A masked amount shows stars in
    // its row but leaves its total empty, while quantities stay readable in both places.
    EXPECT_EQ(Rows(s, {"WarehouseCode", "Quantity", "Amount"}), QStringList{"W1 - Main|6.00|*****"});
    EXPECT_EQ(Total(s, "Amount"), "");
    EXPECT_EQ(Total(s, "Quantity"), "6.00");
    TFrmShowRkmx* d = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Rows(d, {"VoucherNO", "UnitPrice", "Amount"}), (QStringList{"RK001|*****|*****", "RK003|*****|*****"}));
    EXPECT_EQ(Total(d, "Amount"), "");
    EXPECT_EQ(Total(d, "Quantity"), "6.00");
}

TEST_F(StockInReportRights, NoReadableWarehouseGivesNoRows) {
    SeedExamples();
    // An empty list of readable warehouses has to mean none at all, not "no restriction".
    ReadableOnly({});
    TFrmShowRkhz* s = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Rows(s, {"PartNumber"}).isEmpty());
    TFrmShowRkmx* d = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Rows(d, {"VoucherNO"}).isEmpty());
}

TEST_F(StockInReportRights, SuppliersOfOtherOwnersAreMaskedAndTheHeadersSupplierFollowsTheSetting) {
    db.exec("insert into gfdw (SupplierNo,CropName,owner) values ('S1','Own works','Administrator'),"
            "('S2','Rival works','someone')");
    db.exec("update wz set SupplierNo='S1' where PartNumber='A'");
    db.exec("insert into wz (PartNumber,Name,Unit,SupplierNo) values ('B','Nut','pcs','S2')");
    // The suppliers were inserted by SQL behind the data module, so they are loaded again before a
    // window shows them.
    DM->LoadSupplier(true);
    // This test does not call SeedExamples, so it makes the month's row and table itself before
    // the first Save.
    db.exec(QString("insert into pdate (System_Year,System_Month) values (%1,%2)")
                .arg(thisMonth.year())
                .arg(thisMonth.month()));
    posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(thisMonth), 50);
    // Goods and header disagree on purpose: RK011 has goods A of S1 under header S2, and RK012 has
    // goods B of S2 under header S1. The supplier shown therefore tells which of the two was used.
    Save("RK011", thisMonth, "A", 1, 5, "W1", "P1", {}, "S2");
    Save("RK012", thisMonth, "B", 2, 5, "W1", "P1", {}, "S1");
    CurrentUser.ViewSelfSupplier = 1;

    TFrmShowRkmx* d = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(d, nullptr);
    // Here the supplier comes from the goods. For another owner's supplier only the name is
    // masked; the number S2 stays.
    EXPECT_EQ(Rows(d, {"VoucherNO", "SupplierNo", "CropName"}), (QStringList{"RK011|S1|Own works", "RK012|S2|***"}));

    // With this setting at 1 the detail takes the supplier from the header, so the two rows swap
    // suppliers and the mask moves to RK011.
    itemssuppliers = 1;
    TFrmShowRkmx* own = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Rows(own, {"VoucherNO", "SupplierNo", "CropName"}), (QStringList{"RK011|S2|***", "RK012|S1|Own works"}));
    // The supplier filter compares the header's supplier.
    TSelectorEdit* edit = own->Engine().FrameSupplierFilter1->edtGfdw;
    edit->setText("S1 - Own works");
    own->DoFilter();
    // RK011 also belongs to S1, but only through its goods, so its absence shows that the filter
    // does not look there.
    EXPECT_EQ(Rows(own, {"VoucherNO"}), QStringList{"RK012"});
    EXPECT_TRUE(own->Engine().FrameSupplierFilter1->isVisible());

    TFrmShowRkhz* s = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->Engine().FrameSupplierFilter1->isVisible());
    // The summary keeps to the supplier of the goods although the setting is still 1, and it
    // offers no supplier filter.
    EXPECT_EQ(Rows(s, {"PartNumber", "supplierno"}), (QStringList{"A|S1", "B|S2"}));
}

}  // namespace

} // namespace stock_in_masking_test
