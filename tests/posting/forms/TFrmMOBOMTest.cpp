/*
 * Opens the material window for a production order or a job assignment and compares its list with
 * the state of the tree beside it. The list follows the tree: an expanded part gives way to its
 * components, and a part needed in several places is summed into one row. Tests therefore call
 * ShowMOBOM, show the window, change the tree by mouse or key and read the grid back as short
 * strings. The fixture opens a data module on the test database for the windows to work on.
 * Further tests cover the export hook, a bill that contains itself and the saved width of the
 * tree.
 */
#include "tests/posting/MaterialTestSupport.h"

#include "datamodule/DM.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/lists/DataExchange.h"
#include "platform/ini/TMemIniFile.h"
#include "posting/forms/TFrmMOBOM.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace t_frm_mobom_test {

using namespace materialtest;

namespace {

class MOBOMDialog : public MaterialTest {
protected:
    std::unique_ptr<TDM> dm;
    void SetUp() override {
        MaterialTest::SetUp();
        // Gives the needed quantities the two decimals the tests compare, as in 20.00. The issued
        // column does not follow it and shows 4.00000000.
        FormatQtyFloat = 2;
        dm = std::make_unique<TDM>();
        dm->dmglobal.Open(tarvik::test::connectionParams(db.name()));
    }
    void TearDown() override {
        // The data module goes first, so its connection does not outlast what the base fixture set
        // up.
        dm.reset();
        MaterialTest::TearDown();
    }
    // One line for part X with just the remaining quantity filled in, as the needs are counted
    // from that: 10 remaining X need 20 M and 10 S.
    static ASCDHD Order(double remaining) {
        ASCDHD a;
        a.SCDHDHZ.VoucherNo = "MO1";
        RecPROD l;
        l.PartNumber = "X";
        l.RemainingQuantity = remaining;
        a.SCDHDS.push_back(l);
        return a;
    }
    // Column 1, 8 and 10 of every data row: "part:needed:issued".
    static QStringList Grid(const TFrmMOBOM& f) {
        QStringList rows;
        // Row 0 holds the titles. An empty list still has one blank data row, which reads as "::".
        for (int r = 1; r < f.sgBOM->RowCount(); ++r)
            rows << f.sgBOM->Cells(1, r) + ":" + f.sgBOM->Cells(8, r) + ":" + f.sgBOM->Cells(10, r);
        return rows;
    }
    static QTreeWidgetItem* Item(const TFrmMOBOM& f, const QString& prefix) {
        // Node texts start with the part number in brackets. Passing the closing bracket too keeps
        // "[S]" from matching a longer number that begins with S.
        const auto found = f.TreeViewBOM->findItems(prefix, Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Clicks the node and toggles it with the arrow key, as an operator does.
    static void Toggle(TFrmMOBOM& f, const QString& prefix, Qt::Key key) {
        QTreeWidgetItem* item = Item(f, prefix);
        ASSERT_NE(item, nullptr);
        // The click makes the node current, since the arrow keys act on the current item: Right
        // expands it and Left collapses it.
        QTest::mouseClick(f.TreeViewBOM->viewport(), Qt::LeftButton, {}, f.TreeViewBOM->visualItemRect(item).center());
        QTest::keyClick(f.TreeViewBOM, key);
    }
};

TEST_F(MOBOMDialog, AProductionOrderOpensWithItsFirstLevelCounted) {
    // Issues 4 M against MO1, the voucher number Order() uses, so the M row shows 4 issued while S
    // and T stay blank.
    Issue("C1", 1, "M", 4, "MO1");
    TFrmMOBOM f(*dm);
    f.ShowMOBOM(Order(10), 6);
    f.show();
    EXPECT_EQ(Grid(f), (QStringList{"M:20.00:4.00000000", "S:10.00:", "T:1.00:"}));
    // One value for each of the columns 0 to 10; column 8 is the need, 9 the scrap rate and 10 the
    // issued quantity.
    const QStringList row1{"1", "M", "Steel", "ST", "rolled", "", "", "kg", "20.00", "10", "4.00000000"};
    for (int c = 0; c < 11; ++c) EXPECT_EQ(f.sgBOM->Cells(c, 1), row1[c]) << c;
    EXPECT_EQ(f.sgBOM->Columns()->Items(0)->Title()->Caption(), "No.");
    EXPECT_EQ(f.sgBOM->Columns()->Items(1)->Title()->Caption(), "Part number");
    EXPECT_EQ(f.sgBOM->Columns()->Items(9)->Title()->Caption(), "Scrap rate (%)");
    EXPECT_EQ(f.sgBOM->Columns()->Items(10)->Title()->Caption(), "Issued");
    EXPECT_EQ(f.sgBOM->Columns()->Items(0)->Alignment(), taCenter);
    EXPECT_EQ(f.sgBOM->Columns()->Items(9)->Alignment(), taRightJustify);
    EXPECT_EQ(f.VoucherNo(), "MO1");
    EXPECT_EQ(f.VoucherType(), 6);
}

// The Excel button is offered where the program installed the grid export and hands it the
// list on screen; without the export the button is not shown.
TEST_F(MOBOMDialog, TheExcelButtonExportsTheListWhereTheExportIsInstalled) {
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed" : "not installed");
        QList<QWidget*> exported;
        QStringList rows;
        // DataExchange() is shared by the whole program. The copy is put back at the end of each
        // round, because the hook installed below refers to locals of this round and must not be
        // called after them.
        const TDataExchange saved = DataExchange();
        if (installed)
            DataExchange().ExportGridsToFile = [&](const QList<QWidget*>& AGrids, TImpStringgrid* ATotals) {
                exported = AGrids;
                EXPECT_EQ(ATotals, nullptr);
                if (auto* g = qobject_cast<TImpStringgrid*>(AGrids.value(0)))
                    for (int r = 1; r < g->RowCount(); ++r) rows << g->Cells(1, r);
            };
        {
            // The inner block destroys the window before the hook is taken away again.
            TFrmMOBOM f(*dm);
            f.ShowMOBOM(Order(10), 6);
            f.show();
            // Asked after show(), as a child of a hidden window never counts as visible.
            EXPECT_EQ(f.btnExcel->isVisible(), installed);
            if (installed) {
                EXPECT_TRUE(f.btnExcel->isEnabled());
                QTest::mouseClick(f.btnExcel, Qt::LeftButton);
                EXPECT_EQ(exported, QList<QWidget*>{f.sgBOM});
                EXPECT_EQ(rows, (QStringList{"M", "S", "T"}));
            }
        }
        DataExchange() = saved;
    }
}

TEST_F(MOBOMDialog, ExpandingAndCollapsingANodeByHandRebuildsTheList) {
    TFrmMOBOM f(*dm);
    f.ShowMOBOM(Order(10), 6);
    f.show();
    Toggle(f, "[S]", Qt::Key_Right);
    // The 10 S give way to their components, 30 M and 10 N. The 30 join the 20 M that X needs
    // directly, which makes 50.
    EXPECT_EQ(Grid(f), (QStringList{"M:50.00:", "N:10.00:", "T:1.00:"}));
    Toggle(f, "[S]", Qt::Key_Left);
    EXPECT_EQ(Grid(f), (QStringList{"M:20.00:", "S:10.00:", "T:1.00:"}));
}

TEST_F(MOBOMDialog, TheTreeButtonsRebuildTheListOnce) {
    TFrmMOBOM f(*dm);
    f.ShowMOBOM(Order(10), 6);
    f.show();
    struct Case {
        QPushButton* button;
        QStringList rows;
    };
    // The steps build on each other in one window. The second collapse puts the tree back to
    // closed, so the level 1 button has to open X by itself.
    const Case cases[] = {
        {f.btnCollapseAll, {"::"}},  // one empty data row
        {f.btnExpandAll, {"M:50.00:", "N:10.00:", "T:1.00:"}},
        {f.btnCollapseAll, {"::"}},
        {f.btnExpandLevel1, {"M:20.00:", "S:10.00:", "T:1.00:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(Grid(f), c.rows);
        // S is open just after "expand all", recognised by N in the second row. The size is tested
        // first because the collapsed list has one row and no rows[1].
        EXPECT_EQ(Item(f, "[S]")->isExpanded(), c.rows.size() == 3 && c.rows[1].startsWith("N"));
    }
}

TEST_F(MOBOMDialog, AJobAssignmentShowsNothingUntilTheOperatorExpands) {
    ASCPGD job;
    job.SCPGDHZ.VoucherNo = "J1";
    RecSCPGD l;
    l.PartNumber = "X";
    // For a job the line's Quantity counts: 3 X need 6 M and 3 S, while T stays at 1 as it does
    // for 10 X.
    l.Quantity = 3;
    job.SCPGDS.push_back(l);
    TFrmMOBOM f(*dm);
    f.ShowMOBOM(job, 14);
    f.show();
    // The tree starts with X collapsed, so the list is blank until the node is opened.
    EXPECT_EQ(Grid(f), QStringList{"::"});
    Toggle(f, "[X]", Qt::Key_Right);
    EXPECT_EQ(Grid(f), (QStringList{"M:6.00:", "S:3.00:", "T:1.00:"}));
}

TEST_F(MOBOMDialog, ALoopingBillIsReportedOnceAndTheRestIsShown) {
    // X already contains S, so putting X into S closes the loop X, S, X.
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (3,'S','X',1)");
    QString shown;
    // Armed before ShowMOBOM, which blocks while the message is up. It fires a single time, so a
    // second message would find nobody to answer it and the test would hang.
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    TFrmMOBOM f(*dm);
    f.ShowMOBOM(Order(1), 6);
    EXPECT_EQ(shown, QString(GetLangString("bomloop")).replace("%s", "X"));
    EXPECT_NE(Item(f, "[X]"), nullptr);
}

TEST_F(MOBOMDialog, TheTreeWidthIsRestoredAndAChangeIsWrittenBack) {
    // Written before the window is made, so that there is a width to restore.
    dir.writeFile("ColWidth.ini", "[FrmMOBOM]\nTreeViewBOM.Width=300\n");
    {
        TFrmMOBOM f(*dm);
        f.ShowMOBOM(Order(1), 6);
        f.show();
        // The splitter's sizes can be relied on once the window has been laid out on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(f.Splitter->sizes().value(0), 300);
        // Handle 1 lies between the first two panes; Qt keeps handle 0 hidden. Dragging it 40
        // pixels to the right turns 300 into 340.
        QWidget* handle = f.Splitter->handle(1);
        const QPoint at = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        QTest::mouseMove(handle, at + QPoint(40, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(40, 0));
        EXPECT_EQ(f.Splitter->sizes().value(0), 340);
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    }
    // Read from the file after the window is gone. The default of 0 makes a missing entry fail the
    // test.
    EXPECT_EQ(TMemIniFile(dir.file("ColWidth.ini")).ReadInteger("FrmMOBOM", "TreeViewBOM.Width", 0), 340);
}

}  // namespace

} // namespace t_frm_mobom_test
