// What the three views hide from an operator: prices, encrypted goods, partners he does not
// own, and documents of warehouses and departments he may not read.

#include "SummaryFixture.h"
#include "SummaryRuns.h"

namespace masking_test {

using namespace summarytest;

namespace {

// Seeds matched pairs, one supplier and one customer owned by Administrator and one of each owned
// by someone else, then checks which cells and rows the summary views give an operator with
// limited rights. Most tests set flags in the shared CurrentUser, open a view on chosen group and
// sum positions, and compare its text with literal rows. Masked cells keep their row and show
// stars, while warehouse and department rights remove whole documents. Rights are set after the
// documents are saved and posted, and before the view searches.
class SummaryMasking : public Summaries {
protected:
    void SetUp() override {
        StartIn("ENGLISH");
        SeedExamples();
        db.exec("insert into gfdw (SupplierNo,CropName,owner) values ('G1','Own works','Administrator'),"
                "('G2','Other works','someone')");
        db.exec("insert into customer (CustomerNO,CropName,owner) values ('C1','Own buyer','Administrator'),"
                "('C2','Other buyer','someone')");
        // S is encrypted and belongs to G2, the supplier of another owner, so one goods record
        // serves both the goods mask and the supplier mask.
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,encrypt,SupplierNo) values "
                "('S','Secret','pcs',2,1,'G2')");
        db.exec("update wz set SupplierNo='G1' where PartNumber='A'");
        // The document names G2 as well, so S has a foreign supplier whether a view reads it from
        // the document or from the goods.
        Save("RK010", thisMonth, "S", 3, 2, "W1", "P1", {}, "G2");
        Post("RK010", QDateTime(thisMonth, QTime(0, 0, 2)));
    }
    void TearDown() override {
        // CurrentUser outlives the fixture, so a flag left set would mask cells in the tests that
        // run next.
        CurrentUser.HidePrice = CurrentUser.HideEncryptGoods = 0;
        CurrentUser.ViewSelfSupplier = CurrentUser.ViewSelfCustomer = 0;
        Summaries::TearDown();
    }
    // Saves and posts a one-line transfer of goods A; the header total equals the line quantity,
    // and the transferist stays empty unless a test needs a person.
    void Transfer(const QString& no, double qty, const QString& from, const QString& fromPos, const QString& to,
                  const QString& toPos, const QString& transferist = {}) {
        ADHD d;
        d.DHDHZ.VoucherNO = no;
        d.DHDHZ.TransferistNO = transferist;
        d.DHDHZ.TransferDate = thisMonth.toString("yyyy-MM-dd");
        d.DHDHZ.OperatDate = thisMonth.toString("yyyy-MM-dd") + " 09:00:00";
        d.DHDHZ._Operator = "Administrator";
        d.DHDHZ.TotalQuantity = qty;
        RecDHD l;
        l.VoucherNO = no;
        l.NO = 1;
        l.PartNumber = "A";
        l.Quantity = qty;
        l.SourceWarehouse = from;
        l.SourcePosition = fromPos;
        l.TargetWarehouse = to;
        l.TargetPosition = toPos;
        d.DHDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        // A failed assertion leaves only this helper, before the posting, and the calling test
        // goes on.
        ASSERT_TRUE(storage.SaveDHD(d, true, error)) << error.toStdString();
        Post(no, QDateTime(thisMonth, QTime(9, 30)), vtDHD);
    }
};

TEST_F(SummaryMasking, HiddenPricesShowTheMaskWithAnEmptyTotalAndQuantitiesStayVisible) {
    CurrentUser.HidePrice = 1;
    auto* v = OpenView(Tfrmrkflhz::Member(), {4}, {0, 1});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Rows(v, {"PartNumber", "Quantity", "Amount"}),
              QStringList({"A|12.00|" + TBaseDataForm::MaskText, "S|3.00|" + TBaseDataForm::MaskText}));
    // A hidden price leaves the total blank instead of starred, while the quantities still add up:
    // 12 + 3 = 15.
    EXPECT_EQ(Total(v, "Amount"), "");
    EXPECT_EQ(Total(v, "Quantity"), QLocale().toString(15.0, 'f', 2));
}

TEST_F(SummaryMasking, EncryptedGoodsAndOtherOwnersSuppliersReadStarsInTheStockInView) {
    CurrentUser.HideEncryptGoods = 1;
    CurrentUser.ViewSelfSupplier = 1;
    // With 1 the supplier comes from the stock-in document, not from the goods; with 0, A would
    // show its goods supplier G1.
    itemssuppliers = 1;
    auto* v = OpenView(Tfrmrkflhz::Member(), {4, 16}, {1});
    ASSERT_NE(v, nullptr);
    // RK001, RK003 and RK004 have no supplier of their own: nothing to hide.
    EXPECT_EQ(Rows(v, {"PartNumber", "GoodsName", "CropName"}), QStringList({"A|Bolt|", "S|***|***"}));
}

TEST_F(SummaryMasking, TheStockOutViewHidesOtherOwnersCustomersAndSuppliers) {
    CurrentUser.ViewSelfSupplier = 1;
    CurrentUser.ViewSelfCustomer = 1;
    SaveStockOut("CK001", thisMonth, {{"A", 1}}, "C1");
    SaveStockOut("CK002", thisMonth, {{"A", 1}}, "C2");
    // No customer is given here, so that cell stays empty and is not starred; the supplier is
    // masked because S belongs to G2.
    SaveStockOut("CK003", thisMonth, {{"S", 1}});
    auto* v = OpenView(Tfrmckflhz::Member(), {0, 2, 14, 15}, {0});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Rows(v, {"VoucherNO", "customerName", "SupplierName"}),
              QStringList({"CK001|Own buyer|Own works", "CK002|***|Own works", "CK003||***"}));
}

TEST_F(SummaryMasking, TheTransferViewHidesEverySupplierNotOwnedByTheOperator) {
    CurrentUser.ViewSelfSupplier = 1;
    // A's supplier changes hands, so the only row must lose its supplier name and keep its
    // quantity.
    db.exec("update gfdw set owner='someone' where SupplierNo='G1'");
    Transfer("DH001", 2, "W1", "P1", "W2", "P2");
    auto* v = OpenView(Tfrmdhflhz::Member(), {2, 16}, {0});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Rows(v, {"PartNumber", "SupplierName", "Quantity"}), QStringList({"A|***|2.00"}));
}

TEST_F(SummaryMasking, AnOperatorReadingOneWarehouseSeesTransfersIntoItButNotStockInsElsewhere) {
    MessageAnswerer answers;
    Transfer("DH001", 2, "W2", "P2", "W1", "P1");
    // Both ends of DH002 lie in W2, so reading W1 gives no claim to it, while DH001 qualifies
    // through its target alone.
    Transfer("DH002", 1, "W2", "P2", "W2", "P2");
    ReadableOnly({"W1"});
    auto* t = OpenView(Tfrmdhflhz::Member(), {0}, {0});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Values(t, {"VoucherNO", "Quantity"}), QStringList({"DH001|2"}));
    auto* s = OpenView(Tfrmrkflhz::Member(), {11}, {0});
    ASSERT_NE(s, nullptr);
    // 9 of the 15 units stocked in went to W1; the other 6 must not appear.
    EXPECT_EQ(Values(s, {"WarehouseCode", "Quantity"}), QStringList({"W1|9"}));
    // No readable warehouse at all: an empty summary.
    ReadableOnly({});
    // The view is already open, so the refresh has to apply the new rights, and without raising a
    // message.
    QTest::mouseClick(s->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(s->DataSource1()->RecordCount(), 0);
    EXPECT_EQ(answers.Texts, QStringList());
}

// An operator limited to department D1: the stock-in, stock-out and transfer summaries opened
// from their menu and grouped by document show the documents of Ann (D1) and none of Bob's
// (D2), all in W1. Before, every summary counted Bob's documents too.
TEST_F(SummaryMasking, AnOperatorOfOneDepartmentSeesOnlyItsPeoplesDocuments) {
    db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Works'),('D2','Paint')");
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1'),('E2','Bob','D2')");
    Save("RK101", thisMonth, "A", 2, 5, "W1", "P1", {}, {}, {}, "E1");
    Save("RK102", thisMonth, "A", 3, 5, "W1", "P1", {}, {}, {}, "E2");
    for (const char* no : {"RK101", "RK102"}) Post(no, QDateTime(thisMonth, QTime(7, 30)));
    SaveStockOut("CK101", thisMonth, {{"A", 1}}, {}, "E1");
    SaveStockOut("CK102", thisMonth, {{"A", 1}}, {}, "E2");
    Transfer("DH101", 1, "W1", "P1", "W2", "P2", "E1");
    Transfer("DH102", 1, "W1", "P1", "W2", "P2", "E2");
    ReadableDepartmentsOnly({"D1"});
    // Each entry gives the menu, the action, the group position, the column to read, the value
    // that must appear and the one that must not.
    summaryruns::ExpectOwnSummaryRowsOnly({
        {"kcsjfx", "rkflhz", 0, "VoucherNO", "RK101", "RK102"},
        {"kcsjfx", "ckflhz", 0, "VoucherNO", "CK101", "CK102"},
        {"kcsjfx", "dhflhz", 0, "VoucherNO", "DH101", "DH102"},
    });
}

}  // namespace

} // namespace masking_test
