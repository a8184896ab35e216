// The bill-of-materials explosion of the stock-in editor: the b.o.m. button opens the dialog,
// the operator enters an assembly and a quantity, opens or leaves closed its sub-assemblies,
// and the components come in as lines filled by the editor; the dialog driven without showing.

#include "StockInFixture.h"

#include "datamodule/DMCategory.h"
#include "documents/framework/TFrmBomSplit.h"
#include "documents/inventory/StockColumns.h"
#include "foundation/language/Language.h"
#include "masterdata/TBOMTreeWidget.h"
#include "tests/support/WindowShot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItemIterator>

namespace stockintest {
namespace stock_in_bom_split_test {
namespace {

// Drives the stock-in editor's assembly explosion against a small stored bill of materials and
// checks the lines left in the grid. SetUp stores goods and bills, loads the caches and opens a
// new document. Explode clicks the button and works the modal dialog from a timer, since the click
// does not return until the dialog is closed; Column then reads the grid back. One test uses the
// dialog without showing it, and a second fixture compares its texts in each language.
class StockInBOM : public StockInNew {
protected:
    void SetUp() override {
        StockInNew::SetUp();
        // S: C1 x 2 and the sub-assembly S2 x 1 (an ordinary part, not a tool), S2: C3 x 4;
        // L1 and L2 contain each other.
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,step) values ('S','Cart','pcs',50,0),"
                "('C1','Wheel','pcs',3,0),('S2','Axle set','set',10,1),('C3','Bearing','pcs',0.5,0),"
                "('L1','Loop one','pcs',1,0),('L2','Loop two','pcs',1,0)");
        db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,'S','C1',2),(2,'S','S2',1),"
                "(1,'S2','C3',4),(1,'L1','L2',1),(1,'L2','L1',1)");
        // The rows went straight into the database, so goods and bills are loaded again before the
        // editor opens and looks them up.
        DM->LoadWz(true);
        LoadBomCache(*DM, true);
        OpenNew();
    }

    // Returns the first node in tree order whose goods carry the code, or null. The iterator also
    // visits closed branches, which is how C3 is found below a closed S2.
    static QTreeWidgetItem* Node(TFrmBomSplit* d, const QString& code) {
        for (QTreeWidgetItemIterator it(d->TreeView1); *it; ++it)
            if (const Goods* goods = d->TreeView1->NodeGoods(*it); goods && goods->PartNumber == code) return *it;
        return nullptr;
    }
    // Clicks the b.o.m. button and works the dialog as an operator: the assembly, the
    // quantity, the sub-assembly opened or not, the memo link, then OK (or Cancel).
    void Explode(const QString& part, const QString& qty, bool openS2, bool link, bool ok = true,
                 const std::function<void(TFrmBomSplit*)>& look = {}) {
        bool shown = false;
        QPointer<QTimer> answer = new QTimer;
        answer->setInterval(20);
        QObject::connect(answer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<TFrmBomSplit*>(QApplication::activeModalWidget());
            // Until the dialog is up, or while another modal window is in front, the tick does
            // nothing and the timer tries again.
            if (!d || !d->isVisible()) return;
            // Stopped before the first input, because typing can open a message box with its own
            // event loop and the dialog is to be worked only once.
            answer->stop();
            shown = true;
            QTest::keyClicks(d->EdtPartNumber, part);
            // Moving the focus leaves the part field, and selecting everything makes the typed
            // quantity replace what stands there.
            d->EdtQuantity->setFocus();
            d->EdtQuantity->selectAll();
            QTest::keyClicks(d->EdtQuantity, qty);
            // Looked up only after part and quantity are entered, since the tree is built from
            // them. For an assembly without S2, such as L1, the step is skipped.
            if (QTreeWidgetItem* s2 = Node(d, "S2"); s2 && openS2) {
                // The operator picks the sub-assembly and opens it with the right arrow key.
                QTest::mouseClick(d->TreeView1->viewport(), Qt::LeftButton, {},
                                  d->TreeView1->visualItemRect(s2).center());
                // The arrow key acts on the current item, so the click must have made S2 current
                // first.
                EXPECT_EQ(d->TreeView1->currentItem(), s2);
                QTest::keyClick(d->TreeView1, Qt::Key_Right);
                EXPECT_TRUE(s2->isExpanded());
            }
            // A click toggles, so it is made only when the state differs. It lands near the left
            // edge, on the indicator, because the middle of a wide check box can lie outside the
            // part that reacts.
            if (d->chkLinkMemo->isChecked() != link)
                QTest::mouseClick(d->chkLinkMemo, Qt::LeftButton, {}, QPoint(4, d->chkLinkMemo->height() / 2));
            // Runs after all input and before the closing click, while the dialog and its tree
            // still exist.
            if (look) look(d);
            QTest::mouseClick(ok ? d->BitBtn1 : d->BitBtn2, Qt::LeftButton);
        });
        // Started before the click below, which blocks until the dialog is closed.
        answer->start();
        ASSERT_TRUE(f->btnBOMSplit->isVisible());
        Click(f->btnBOMSplit);
        delete answer;
        // Without this check, a button that opens nothing would satisfy the tests that expect no
        // new lines.
        ASSERT_TRUE(shown);
    }
    // Starts below the header row and includes the empty row after the lines, so expected lists
    // end with an empty string.
    QStringList Column(int col) const {
        QStringList cells;
        for (int r = 1; r < g->RowCount(); ++r) cells << g->Cells(col, r);
        return cells;
    }
};

// Three carts need 3 x 2 = 6 wheels and 3 x 1 = 3 axle sets. S2 stays closed and therefore comes
// in as a line itself, without its bearings.
TEST_F(StockInBOM, ALeftClosedSubAssemblyIsOneLine) {
    Explode("S", "3", false, false, true, [](TFrmBomSplit* d) {
        // The first level shows; the sub-assembly's own components wait below it.
        ASSERT_TRUE(d->TreeView1->topLevelItem(0));
        EXPECT_TRUE(d->TreeView1->topLevelItem(0)->isExpanded());
        // The quantity below the closed node is already worked out: 3 carts x 1 axle set x 4
        // bearings = 12.
        EXPECT_DOUBLE_EQ(d->TreeView1->NodeGoods(Node(d, "C3"))->Quantity, 12);
    });
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({"C1", "S2", ""}));
    EXPECT_EQ(Column(rkdcol::Quantity), QStringList({"6.00", "3.00", ""}));
    EXPECT_EQ(Column(rkdcol::Name), QStringList({"Wheel", "Axle set", ""})) << "the editor filled the lines";
    // 6 wheels at 3 each.
    EXPECT_EQ(g->Cells(rkdcol::Amount, 1), "18.00");
}

// Opening S2 puts its components in its place, so C3 comes in and S2 does not. The second run
// finds both parts in the grid and adds to their rows: 6 + 6 = 12 wheels and 12 + 12 = 24
// bearings, with the amount following as 12 x 3 = 36.
TEST_F(StockInBOM, AnOpenedSubAssemblyGivesItsComponentsAndASecondExplosionAddsUp) {
    Explode("S", "3", true, true);
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({"C1", "C3", ""}));
    EXPECT_EQ(Column(rkdcol::Quantity), QStringList({"6.00", "12.00", ""}));
    EXPECT_EQ(Column(rkdcol::Memo), QStringList({"S", "S", ""}));
    Explode("S", "3", true, true);
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({"C1", "C3", ""}));
    EXPECT_EQ(Column(rkdcol::Quantity), QStringList({"12.00", "24.00", ""}));
    EXPECT_EQ(Column(rkdcol::Memo), QStringList({"S", "S", ""})) << "the assembly stands once in each memo";
    EXPECT_EQ(g->Cells(rkdcol::Amount, 1), "36.00") << "leaving the quantity recomputed the first line";
}

// The first run enters everything and then cancels. The second confirms with OK, but C1 has no
// bill rows, so its tree is the root alone.
TEST_F(StockInBOM, CancelAndAnItemWithoutABillAddNothing) {
    Explode("S", "3", false, false, false);
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({""}));
    Explode("C1", "2", false, false);
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({""})) << "a tree of one node is no line";
}

TEST_F(StockInBOM, TheMemoLinkSurvivesReopeningTheDialog) {
    Explode("S", "1", false, true, false);
    bool checked = false;
    Explode("S", "1", false, true, false, [&](TFrmBomSplit* d) { checked = d->chkLinkMemo->isChecked(); });
    EXPECT_TRUE(checked);
    Explode("S", "1", false, false, false);
    Explode("S", "1", false, false, false, [&](TFrmBomSplit* d) { checked = d->chkLinkMemo->isChecked(); });
    EXPECT_FALSE(checked);
}

TEST_F(StockInBOM, ALoopIsReportedAndThePartialTreeStays) {
    QString message;
    // Set up before the dialog opens, because the loop message appears while the timer handler is
    // still typing into it.
    const auto answerLoop = AnswerBox(&message);
    int nodes = 0;
    Explode("L1", "1", false, false, false, [&](TFrmBomSplit* d) {
        for (QTreeWidgetItemIterator it(d->TreeView1); *it; ++it) ++nodes;
    });
    EXPECT_TRUE(message.contains("L1")) << message.toStdString();
    EXPECT_EQ(message, QString(GetLangString("bomloop")).replace("%s", "L1"));
    // L1 and its component L2 at least: the branch is cut where L1 comes round again, and what was
    // built before stays.
    EXPECT_GE(nodes, 2);
}

// The purchase editors drive the dialog without showing it.
TEST_F(StockInBOM, DrivenWithoutShowingTheTreeFollowsTheQuantity) {
    TFrmBomSplit d(f);
    d.EdtPartNumber->setText("S");
    d.EdtQuantity->setText("2");
    // Without an operator at the keyboard the test calls the change handler itself once both
    // fields are set.
    d.EdtQuantityChange();
    ASSERT_EQ(d.TreeView1->topLevelItemCount(), 1);
    EXPECT_TRUE(d.TreeView1->topLevelItem(0)->isExpanded());
    // Two carts with two wheels each.
    EXPECT_DOUBLE_EQ(d.TreeView1->NodeGoods(Node(&d, "C1"))->Quantity, 4);
    EXPECT_FALSE(Node(&d, "S2")->isExpanded());
    d.btnExpandALLClick();
    EXPECT_TRUE(Node(&d, "S2")->isExpanded());
    d.btnCollapseALLClick();
    EXPECT_FALSE(Node(&d, "S2")->isExpanded());
    // Collapsing everything closes the nodes below the root but leaves the root open, the same
    // state as after the tree is built.
    EXPECT_TRUE(d.TreeView1->topLevelItem(0)->isExpanded()) << "the first level stays";
    d.EdtQuantity->setText("x");
    d.EdtQuantityChange();
    EXPECT_DOUBLE_EQ(d.TreeView1->NodeGoods(d.TreeView1->topLevelItem(0))->Quantity, 1) << "no number counts 1";
}

// The dialog as an operator sees it, in both languages.
class StockInBOMLook : public StockIn, public ::testing::WithParamInterface<const char*> {
protected:
    // Based on StockIn and not on StockInNew, so the language is chosen first and the test stores
    // its own goods and opens the editor itself.
    void SetUp() override { SetUpInLanguage(GetParam()); }
};

TEST_P(StockInBOMLook, ShowsItsTextsInTheLanguage) {
    db.exec("insert into wz (PartNumber,Name,Unit,step) values ('S','Cart','pcs',0),('C1','Wheel','pcs',0)");
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,'S','C1',2)");
    DM->LoadWz(true);
    LoadBomCache(*DM, true);
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    QString caption, link;
    QPointer<QTimer> answer = new QTimer;
    answer->setInterval(20);
    QObject::connect(answer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TFrmBomSplit*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        answer->stop();
        QTest::keyClicks(d->EdtPartNumber, "S");
        QTest::mouseClick(d->EdtQuantity, Qt::LeftButton);
        d->EdtQuantity->selectAll();
        QTest::keyClicks(d->EdtQuantity, "3");
        QTest::mouseClick(d->btnExpandALL, Qt::LeftButton);
        // The texts are copied out here, while the dialog is open, and compared after it has
        // closed.
        caption = d->windowTitle();
        link = d->chkLinkMemo->text();
        // The language is part of the file name, so the second run does not overwrite the picture
        // of the first.
        tarvik::test::SaveWindowShot(d, QStringLiteral("TFrmBomSplit_") + GetParam());
        // Cancelled, so the editor shot taken afterwards shows the grid without exploded lines.
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    answer->start();
    Click(f->btnBOMSplit);
    delete answer;
    EXPECT_EQ(caption, ReadLangString("FrmBomSplit", "Caption", "?"));
    EXPECT_EQ(link, ReadLangString("FrmBomSplit", "chkLinkMemo.Caption", "?"));
    tarvik::test::SaveWindowShot(FrmMain, QStringLiteral("TFrmIN_lines_") + GetParam());
    f->Discard();
}

INSTANTIATE_TEST_SUITE_P(Languages, StockInBOMLook, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace stock_in_bom_split_test
} // namespace stockintest
