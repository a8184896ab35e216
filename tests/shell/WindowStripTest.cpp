// The strip of window tabs as the operator meets it: a picker run as a dialog from a window
// of the main window is no window of the strip, and leaves no tab behind once answered.

#include "tests/support/SignedInFixture.h"
#include "documents/periods/TFrmFirst.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "masterdata/TFrmGetWZ.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using namespace shelltest;

class WindowStrip : public SignedIn {};

// Every tab names an open window of the main window's area, and each has one.
void ExpectOneTabPerWindow() {
    EXPECT_EQ(FrmMain->TabCtrlWindows->count(), FrmMain->MdiArea->subWindowList().size());
    EXPECT_EQ(FrmMain->tsTabHandls.size(), FrmMain->TabCtrlWindows->count());
}

TEST_F(WindowStrip, TheGoodsPickerOfTheOpeningStockLeavesNoTabBehind) {
    // A warehouse with one position, as the operator enters them before the opening stock.
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Depot');"
            "insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P01','Shelf')");
    DM->LoadWarehouse(true);
    DM->LoadPosition(true);
    auto* first = OpenWindowFromMenu<TFrmFirst>("jczlsz", "first");
    ASSERT_NE(first, nullptr);
    const int tabs = FrmMain->TabCtrlWindows->count();
    ExpectOneTabPerWindow();

    QTreeWidget* tree = first->TreeView1;
    const auto found = tree->findItems("P01", Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());

    bool pickerShown = false;
    int tabsWhilePicking = -1;
    WhenModal<TFrmGetWZ>([&](TFrmGetWZ* picker) {
        pickerShown = true;
        QApplication::setActiveWindow(picker);
        QApplication::processEvents();
        tabsWhilePicking = FrmMain->TabCtrlWindows->count();
        picker->reject();  // the operator gives up the choice
    });
    QTest::mouseClick(first->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return pickerShown && !QApplication::activeModalWidget(); }, 20000));
    QApplication::processEvents();

    EXPECT_EQ(tabsWhilePicking, tabs);
    EXPECT_EQ(FrmMain->TabCtrlWindows->count(), tabs);
    ExpectOneTabPerWindow();
    // The opening stock's own tab still closes its window.
    const int own = FrmMain->TabCtrlWindows->currentIndex();
    auto* close = qobject_cast<QAbstractButton*>(FrmMain->TabCtrlWindows->tabButton(own, QTabBar::RightSide));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return FrmMain->TabCtrlWindows->count() == tabs - 1; }, 5000));
    ExpectOneTabPerWindow();
}

} // namespace
