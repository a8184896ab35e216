// The transfer reports (which side an operator reading one warehouse sees, source and target
// chosen together, encrypted goods) and the stock-out summaries by drawer and department (the
// department tree, the drill-downs into the stock-out detail, the category rule), over
// documents saved by the writers and posted; every stock-document window of an operator limited
// to one warehouse and one department; then every stock-document window printed through its
// shipped template in both languages.

#include "StockInReportFixture.h"

#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "reports/stockdocs/TFrmShowCkhz.h"
#include "reports/stockdocs/TFrmShowCkmx.h"
#include "reports/stockdocs/TFrmShowDhmx.h"
#include "reports/stockdocs/TFrmShowGrlyhz.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace transfer_and_drawer_report_test {

using namespace stockinreports;

namespace {

class StockDocSets : public StockInReports {
protected:
    void SetUp() override {}
    void Start(const char* ALanguage) {
        StartIn(ALanguage);
        db.exec(QString("insert into pdate (System_Year,System_Month) values (%1,%2)")
                    .arg(thisMonth.year())
                    .arg(thisMonth.month()));
        posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(thisMonth), 50);
        db.exec("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (5,1,'Fasteners','/1/5/')");
        db.exec("update wz set I_CATG_ID=5 where PartNumber='A'");
        // Moving average cost: a line drawn from two receipts stays one line.
        db.exec("update hw set PriceMode=3");
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,encrypt) values ('S','Secret','pcs',2,1)");
        db.exec("insert into bm (DepartmentNO,DepartmentName,DepartmentPNO) values ('D1','Works',''),('D2','Assembly','D1')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1'),('E2','Bob','D2'),"
                "('E3','Cid','')");
        Save("RK020", thisMonth, "A", 100, 5, "W1", "P1");
        Save("RK021", thisMonth, "A", 100, 5, "W2", "P2");
        Save("RK022", thisMonth, "S", 50, 2, "W1", "P1");
        for (const char* no : {"RK020", "RK021", "RK022"}) Post(no, QDateTime(thisMonth, QTime(7, 0)));
    }
    void Transfer(const QString& no, const QString& part, double qty, const QString& from, const QString& fromPos,
                  const QString& to, const QString& toPos, const QString& transferist = {}) {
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
        l.PartNumber = part;
        l.Quantity = qty;
        l.SourceWarehouse = from;
        l.SourcePosition = fromPos;
        l.TargetWarehouse = to;
        l.TargetPosition = toPos;
        d.DHDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveDHD(d, true, error)) << error.toStdString();
        Post(no, QDateTime(thisMonth, QTime(9, 30)), vtDHD);
    }
    void Drawn(const QString& no, const QString& part, double qty, const QString& drawer,
               const QString& reversed = {}) {
        SaveStockOut(no, thisMonth, {{part, qty}}, {}, drawer, reversed);
    }
    void SeedTransfers() {
        Transfer("DH001", "A", 3, "W1", "P1", "W2", "P2");
        Transfer("DH002", "A", 2, "W2", "P2", "W1", "P1");
        Transfer("DH003", "S", 1, "W1", "P1", "W2", "P2");
    }
    void SeedDrawn() {
        Drawn("CK011", "A", 1, "E1");
        Drawn("CK012", "A", 2, "E2");
        Drawn("CK013", "A", 3, "E3");
        Drawn("CK014", "A", 4, "");
        // S (cost 2) has no category; CK011 and its reversal CK016 are both counted by category
        // (posting prices the lines at cost: E1 draws 5 + 2 - 5).
        Drawn("CK015", "S", 1, "E1");
        Drawn("CK016", "A", -1, "E1", "CK011");
    }
    void TearDown() override {
        CurrentUser.HideEncryptGoods = 0;
        StockInReports::TearDown();
    }
    static QTreeWidgetItem* Child(QTreeWidgetItem* node, const QString& text) {
        for (int i = 0; i < node->childCount(); ++i)
            if (node->child(i)->text(0) == text) return node->child(i);
        return nullptr;
    }
};

TEST_F(StockDocSets, TransfersShowTheReadableSideAndBothChosenSides) {
    Start("ENGLISH");
    SeedTransfers();
    ReadableOnly({"W1"});
    CurrentUser.HideEncryptGoods = 1;
    TFrmShowDhmx* d = OpenFromMenu<TFrmShowDhmx>("dhmx");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Rows(d, {"VoucherNO", "GoodsName"}), (QStringList{"DH001|Bolt", "DH002|Bolt", "DH003|***"}));
    TFrmShowDrhz* in = OpenFromMenu<TFrmShowDrhz>("drhz");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(Rows(in, {"PartNumber", "Name", "Quantity", "TargetWarehouse"}), QStringList{"A|Bolt|2.00|W1 - Main"});
    TFrmShowdchz* out = OpenFromMenu<TFrmShowdchz>("dhhz");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Rows(out, {"PartNumber", "Name", "Quantity", "SourceWarehouse"}),
              (QStringList{"A|Bolt|3.00|W1 - Main", "S|***|1.00|W1 - Main"}));
    EXPECT_EQ(Rows(out, {"Specification"}).size(), 2);
    // Source W1 and target W2 together: only the transfers between those two.
    TFrmShowDhmx* both = OpenFromMenu<TFrmShowDhmx>("dhmx");
    ReadableOnly({"W1", "W2"});
    QTest::mouseClick(both->btnRefresh, Qt::LeftButton);
    both->Engine().FrameWarehouseFilter1->cboKF->SetKeyText("W1");
    both->Engine().FrameWarehouseFilter1->cboKFChange(both->Engine().FrameWarehouseFilter1->cboKF);
    both->Engine().FrameWarehouseFilter2->cboKF->SetKeyText("W2");
    both->Engine().FrameWarehouseFilter2->cboKFChange(both->Engine().FrameWarehouseFilter2->cboKF);
    EXPECT_EQ(Rows(both, {"VoucherNO"}), (QStringList{"DH001", "DH003"}));
    EXPECT_EQ(both->Engine().FrameWarehouseFilter1->lbWarehouse->text(), "Source warehouse");
    EXPECT_EQ(both->Engine().FrameWarehouseFilter2->lbWarehouse->text(), "Target warehouse");
}

// Positions of the same code in two warehouses: each position of a transfer's row reads with
// the name it has in its own warehouse, the target position under the target warehouse.
TEST_F(StockDocSets, EachPositionOfATransferReadsUnderItsOwnWarehouse) {
    Start("ENGLISH");
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W2','P1','Dock')");
    DM->LoadPosition(true);
    Transfer("DH010", "A", 3, "W1", "P1", "W2", "P1");
    Transfer("DH011", "A", 1, "W2", "P1", "W1", "P1");
    TFrmShowDhmx* d = OpenFromMenu<TFrmShowDhmx>("dhmx");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Rows(d, {"VoucherNO", "SourceWarehouse", "SourcePosition", "TargetWarehouse", "TargetPosition"}),
              (QStringList{"DH010|W1 - Main|P1 - Shelf|W2 - Cold|P1 - Dock",
                           "DH011|W2 - Cold|P1 - Dock|W1 - Main|P1 - Shelf"}));
}

// An encrypted goods item reads "***" under HideEncryptGoods in the transfer detail and in
// both transfer summaries, and by its name without that right.
TEST_F(StockDocSets, AnEncryptedGoodsItemIsMaskedInEveryTransferWindow) {
    Start("ENGLISH");
    Save("RK023", thisMonth, "S", 10, 2, "W2", "P2");
    Post("RK023", QDateTime(thisMonth, QTime(7, 0)));
    Transfer("DH003", "S", 1, "W1", "P1", "W2", "P2");
    Transfer("DH004", "S", 2, "W2", "P2", "W1", "P1");
    ReadableOnly({"W1"});
    for (const int hide : {1, 0}) {
        SCOPED_TRACE(hide);
        CurrentUser.HideEncryptGoods = hide;
        const QString name = hide ? "***" : "Secret";
        TFrmShowDhmx* d = OpenFromMenu<TFrmShowDhmx>("dhmx");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Rows(d, {"VoucherNO", "GoodsName"}), (QStringList{"DH003|" + name, "DH004|" + name}));
        TFrmShowDrhz* in = OpenFromMenu<TFrmShowDrhz>("drhz");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(Rows(in, {"PartNumber", "Name", "Quantity"}), QStringList{"S|" + name + "|2.00"});
        TFrmShowdchz* out = OpenFromMenu<TFrmShowdchz>("dhhz");
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(Rows(out, {"PartNumber", "Name", "Quantity"}), QStringList{"S|" + name + "|1.00"});
    }
}

TEST_F(StockDocSets, DrawerSummaryByDepartmentTreeAndItsDrillDowns) {
    Start("ENGLISH");
    SeedDrawn();
    TFrmShowGrlyhz* f = OpenFromMenu<TFrmShowGrlyhz>("grlyhz");
    ASSERT_NE(f, nullptr);
    // No filter frames: no empty filter line and nothing to fold.
    EXPECT_FALSE(f->PanelTop->isVisible());
    EXPECT_FALSE(f->FrameDateTimeSearch1->btnMoreFilter->isVisible());
    const QStringList fields{"WorkingNO", "DepartmentNO", "Amount"};
    EXPECT_EQ(Rows(f, fields), (QStringList{"E1|D1|2.00", "E2|D2|10.00", "E3||15.00", "||20.00"}))
        << Rows(f, fields).join(';').toStdString();
    QTreeWidgetItem* root = f->TreeView1->topLevelItem(0);
    root->setExpanded(true);
    QTreeWidgetItem* works = Child(root, "[D1]Works");
    ASSERT_NE(works, nullptr);
    f->TreeView1->setCurrentItem(works);
    EXPECT_EQ(Rows(f, {"WorkingNO"}), QStringList{"E1"});
    f->TreeView1->setCurrentItem(root);
    QTest::mouseClick(f->btnContainChild, Qt::LeftButton);
    EXPECT_EQ(Rows(f, {"WorkingNO"}), (QStringList{"", "E3"}));
    QTest::mouseClick(f->btnContainChild, Qt::LeftButton);

    DoubleClickRow(f, RowOf(f, "WorkingNO", "E1"));
    ASSERT_EQ(Windows<TFrmShowCkmx>().size(), 1);
    TFrmShowCkmx* d = Windows<TFrmShowCkmx>().back();
    EXPECT_TRUE(d->Conditions[20].isEmpty());
    EXPECT_EQ(d->Engine().FrameDepartmentFilter1->cboDepartment->KeyText(), "D1");
    EXPECT_EQ(d->Engine().FrameDepartmentFilter1->cboEmployee->KeyText(), "E1");
    EXPECT_EQ(Rows(d, {"VoucherNO"}), (QStringList{"CK011", "CK015", "CK016"}));

    FrmMain->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
    DoubleClickRow(f, RowOf(f, "WorkingNO", ""));
    ASSERT_EQ(Windows<TFrmShowCkmx>().size(), 2);
    TFrmShowCkmx* all = Windows<TFrmShowCkmx>().back();
    EXPECT_TRUE(all->Engine().FrameDepartmentFilter1->cboDepartment->KeyText().isEmpty());
    EXPECT_EQ(Rows(all, {"VoucherNO"}).size(), 6);
}

TEST_F(StockDocSets, CategoryAndDepartmentGoodsSummaries) {
    Start("ENGLISH");
    SeedDrawn();
    TFrmshowbmflhz* c = OpenFromMenu<TFrmshowbmflhz>("bmflhz");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->chkHideOffset->isVisible());
    // S (no category) is not counted; CK011 and its reversal CK016 both are (a zero amount
    // shows empty).
    EXPECT_EQ(Rows(c, {"C_CATG_NAME", "DepartmentNO", "Amount"}),
              (QStringList{"Fasteners|D1|", "Fasteners|D2|10.00", "Fasteners||15.00", "Fasteners||20.00"}));
    TFrmShowBmwzhz* g = OpenFromMenu<TFrmShowBmwzhz>("bmwzhz");
    ASSERT_NE(g, nullptr);
    DoubleClickRow(g, RowOf(g, "DepartmentNO", "D2"));
    ASSERT_EQ(Windows<TFrmShowCkmx>().size(), 1);
    TFrmShowCkmx* d = Windows<TFrmShowCkmx>().back();
    EXPECT_EQ(d->Conditions[20], "ckd.PartNumber=\"A\"");
    EXPECT_EQ(d->Engine().FrameDepartmentFilter1->cboDepartment->KeyText(), "D2");
    EXPECT_EQ(Rows(d, {"VoucherNO"}), QStringList{"CK012"});
}

// Where the windows' rules leave it open: the drawer summaries read only the lines of the
// readable warehouses, like the detail they open; both transfer summaries mask the supplier of
// another owner.
TEST_F(StockDocSets, DrawerSummariesReadTheReadableWarehousesAndTransferSummariesMaskOtherOwnersSuppliers) {
    Start("ENGLISH");
    db.exec("insert into gfdw (SupplierNo,CropName,owner) values ('S1','Own works','Administrator'),"
            "('S2','Rival works','someone')");
    db.exec("update wz set SupplierNo='S2' where PartNumber='A'");
    db.exec("update wz set SupplierNo='S1' where PartNumber='S'");
    DM->LoadSupplier(true);
    SeedTransfers();
    Drawn("CK011", "A", 1, "E1");
    // E1 draws 2 from W2/P2 as well.
    {
        ACKD d;
        d.CKDHZ.VoucherNO = "CK012";
        d.CKDHZ.WarehouseOutDate = thisMonth.toString("yyyy-MM-dd");
        d.CKDHZ.OperatDate = d.CKDHZ.WarehouseOutDate + " 10:00:00";
        d.CKDHZ._Operator = "Administrator";
        d.CKDHZ.DrawerNO = "E1";
        RecCKD l;
        l.VoucherNO = "CK012";
        l.No = 1;
        l.PartNumber = "A";
        l.UnitPrice = 5;
        l.Quantity = 2;
        l.Amount = 10;
        l.WarehouseCode = "W2";
        l.PositionCode = "P2";
        d.CKDHZ.TotalQuantity = 2;
        d.CKDHZ.TotalAmount = 10;
        d.CKDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveCKD(d, true, error, false)) << error.toStdString();
        Post("CK012", QDateTime(thisMonth, QTime(11, 0)), vtCKD);
    }

    CurrentUser.ViewSelfSupplier = 1;
    ReadableOnly({"W1", "W2"});
    TFrmShowDrhz* in = OpenFromMenu<TFrmShowDrhz>("drhz");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(Rows(in, {"PartNumber", "TargetWarehouse", "CropName"}),
              (QStringList{"A|W1 - Main|***", "A|W2 - Cold|***",
                           "S|W2 - Cold|Own works"}));
    TFrmShowdchz* out = OpenFromMenu<TFrmShowdchz>("dhhz");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Rows(out, {"PartNumber", "SourceWarehouse", "CropName"}),
              (QStringList{"A|W1 - Main|***", "A|W2 - Cold|***", "S|W1 - Main|Own works"}));
    CurrentUser.ViewSelfSupplier = 0;

    ReadableOnly({"W1"});
    TFrmShowGrlyhz* drawers = OpenFromMenu<TFrmShowGrlyhz>("grlyhz");
    ASSERT_NE(drawers, nullptr);
    EXPECT_EQ(Rows(drawers, {"WorkingNO", "Amount"}), QStringList{"E1|5.00"});
    TFrmshowbmflhz* categories = OpenFromMenu<TFrmshowbmflhz>("bmflhz");
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(Rows(categories, {"C_CATG_NAME", "DepartmentNO", "Amount"}), QStringList{"Fasteners|D1|5.00"});
    TFrmShowBmwzhz* goods = OpenFromMenu<TFrmShowBmwzhz>("bmwzhz");
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(Rows(goods, {"DepartmentNO", "PartNumber", "Quantity"}), QStringList{"D1|A|1.00"});
}

// An operator limited to warehouse W1 and department D1: every stock-in, stock-out and transfer
// window opened from its menu item shows the rows of the documents of his department's people
// (Ann of D1: goods B) and none of the documents of Bob of D2 (goods N), all in W1. Before,
// every window listed Bob's documents beside Ann's and summed them into its totals.
TEST_F(StockDocSets, EveryWindowKeepsTheRowsOfTheOperatorsDepartment) {
    Start("ENGLISH");
    db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,I_CATG_ID) values ('B','Bracket','pcs',5,5),"
            "('N','Nut','pcs',5,5)");
    Save("RK101", thisMonth, "B", 10, 5, "W1", "P1", {}, {}, {}, "E1");
    Save("RK102", thisMonth, "N", 10, 5, "W1", "P1", {}, {}, {}, "E2");
    for (const char* no : {"RK101", "RK102"}) Post(no, QDateTime(thisMonth, QTime(7, 30)));
    Drawn("CK101", "B", 1, "E1");
    Drawn("CK102", "N", 1, "E2");
    // Out of W1 and back into it, by each department's person.
    Transfer("DH101", "B", 3, "W1", "P1", "W2", "P2", "E1");
    Transfer("DH102", "N", 3, "W1", "P1", "W2", "P2", "E2");
    Transfer("DH103", "B", 1, "W2", "P2", "W1", "P1", "E1");
    Transfer("DH104", "N", 1, "W2", "P2", "W1", "P1", "E2");
    ReadableOnly({"W1"});
    ReadableDepartmentsOnly({"D1"});
    ExpectOwnRowsOnly({
        {"rkmx", [this] { return OpenFromMenu<TFrmShowRkmx>("rkmx"); }, "VoucherNO", "RK101", "RK102"},
        {"rkhz", [this] { return OpenFromMenu<TFrmShowRkhz>("rkhz"); }, "PartNumber", "B", "N"},
        {"ckmx", [this] { return OpenFromMenu<TFrmShowCkmx>("ckmx"); }, "VoucherNO", "CK101", "CK102"},
        {"ckhz", [this] { return OpenFromMenu<TFrmShowCkhz>("ckhz"); }, "PartNumber", "B", "N"},
        {"grlyhz", [this] { return OpenFromMenu<TFrmShowGrlyhz>("grlyhz"); }, "WorkingNO", "E1", "E2"},
        {"bmflhz", [this] { return OpenFromMenu<TFrmshowbmflhz>("bmflhz"); }, "DepartmentNO", "D1", "D2"},
        {"bmwzhz", [this] { return OpenFromMenu<TFrmShowBmwzhz>("bmwzhz"); }, "PartNumber", "B", "N"},
        {"dhmx", [this] { return OpenFromMenu<TFrmShowDhmx>("dhmx"); }, "VoucherNO", "DH101", "DH102"},
        {"dhhz", [this] { return OpenFromMenu<TFrmShowdchz>("dhhz"); }, "PartNumber", "B", "N"},
        {"drhz", [this] { return OpenFromMenu<TFrmShowDrhz>("drhz"); }, "PartNumber", "B", "N"},
    });
}

// Each window opened through its action on its default filter, exported through its shipped
// template: the caption, a row and the totals row.
class StockDocPrint : public StockDocSets, public ::testing::WithParamInterface<const char*> {};

TEST_P(StockDocPrint, EveryWindowPrintsItsCaptionARowAndTheTotals) {
    Start(GetParam());
    SeedTransfers();
    SeedDrawn();
    QTemporaryDir out;
    struct {
        const char* Action;
        const char* Section;
        const char* Row;  // a pattern of a row's line
    } windows[] = {
        {"ckmx", "FrmShowCkmx", R"(CK012\s+\S+\s+A\s+Bolt)"},
        {"ckhz", "FrmShowCkhz", R"(^\s*A\s+Bolt\s+pcs\s+9\.00)"},
        {"dhmx", "FrmShowDhmx", R"(DH001\s+\S+\s+A\s+Bolt)"},
        {"drhz", "FrmShowDrhz", R"(^\s*A\s+Bolt\s+pcs\s+3\.00\s+15\.00\s*W2)"},
        {"dhhz", "FrmShowdchz", R"(^\s*A\s+Bolt\s+pcs\s+3\.00\s+15\.00\s*W1)"},
        {"grlyhz", "FrmShowGrlyhz", R"(E2\s+Bob\s+10\.00)"},
        {"bmflhz", "Frmshowbmflhz", R"(Fasteners\s+D2\s+\S+\s+10\.00)"},
        {"bmwzhz", "FrmShowBmwzhz", R"(D2\s+\S+\s+A\s+Bolt\s+pcs\s+2\.00\s+10\.00)"},
    };
    const QString total = QRegularExpression::escape(GetLangString("Total")) + R"(\(\d+\))";
    for (const auto& w : windows) {
        UseShippedTemplate(GetParam(), w.Section);
        const qsizetype before = FrmMain->MdiArea->subWindowList().size();
        ClickMenuItem("kcsjfx", w.Action);
        ASSERT_TRUE(WaitFor([&] { return FrmMain->MdiArea->subWindowList().size() > before; }, 10000)) << w.Action;
        auto* f = qobject_cast<TBaseDataViewForm*>(FrmMain->MdiArea->subWindowList().back()->widget());
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Section(), w.Section);
        const QString text = PrintedText(f, out.filePath(f->Section() + ".pdf"));
        EXPECT_TRUE(text.contains(f->windowTitle())) << w.Section << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(w.Row, QRegularExpression::MultilineOption)))
            << w.Section << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(total))) << w.Section;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, StockDocPrint, ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

} // namespace transfer_and_drawer_report_test
