// With the menu bar and the tool bar both hidden the main window has no title bar: the empty
// part of the tab panel moves it and maximises or restores it. Offscreen, real mouse events.

#include "tests/support/SignedInFixture.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "foundation/forms/TBaseMDIChildForm.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

class TFrmCaptionLessPage : public TBaseMDIChildForm {
    Q_OBJECT
public:
    TFrmCaptionLessPage() { setWindowTitle(QStringLiteral("基础资料")); }
};

namespace {

using namespace shelltest;

class CaptionLess : public SignedIn {
protected:
    void SetUp() override {
        dir.writeFile("stock.ini",
                      (StockIniFor(db.name()) + "[switch]\nHideMenuBar=1\nHideNavToolBar=1\n").toUtf8());
        SignedIn::SetUp();
        if (HasFatalFailure()) return;
        FrmMain->ShowMDIChild(&TFrmCaptionLessPage::staticMetaObject,
                              [](QWidget*) { return new TFrmCaptionLessPage; });
        ASSERT_TRUE(WaitFor([] { return FrmMain->TabCtrlWindows->count() == 1; }, 5000));
    }
    // A point of the tab panel right of the tabs.
    static QPoint EmptyTabPanel() {
        const QPoint p(FrmMain->TabCtrlWindows->width() - 30, FrmMain->TabCtrlWindows->height() / 2);
        EXPECT_EQ(FrmMain->TabCtrlWindows->tabAt(p), -1);
        return p;
    }
    static void Drag(const QPoint& from, const QPoint& by) {
        QWidget* strip = FrmMain->TabCtrlWindows;
        // One move: the test's pointer positions are relative to the strip, which moves along.
        QTest::mousePress(strip, Qt::LeftButton, {}, from);
        QTest::mouseMove(strip, from + by);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, from + by);
        QTest::qWait(50);
    }
};

TEST_F(CaptionLess, TheTabPanelMovesAndMaximisesTheWindowUntilABarIsShownAgain) {
    EXPECT_TRUE(FrmMain->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(FrmMain->PanelWin->isVisible());
    EXPECT_TRUE(FrmMain->PanelWinIcon->isVisible());
    EXPECT_FALSE(FrmMain->ControlBar1->isVisible());
    ASSERT_TRUE(FrmMain->isMaximized());

    // Maximised, the window stays where it is.
    const QPoint at = EmptyTabPanel();
    const QPoint maximisedPos = FrmMain->pos();
    Drag(at, {40, 25});
    EXPECT_EQ(FrmMain->pos(), maximisedPos);

    // A double click on the panel restores it (the tab stays open); then it follows the pointer.
    QTest::mouseDClick(FrmMain->TabCtrlWindows, Qt::LeftButton, {}, at);
    ASSERT_TRUE(WaitFor([] { return !FrmMain->isMaximized(); }, 5000));
    EXPECT_EQ(FrmMain->TabCtrlWindows->count(), 1);
    QTest::qWait(50);
    const QPoint normalPos = FrmMain->pos();
    Drag(EmptyTabPanel(), {40, 25});
    EXPECT_EQ(FrmMain->pos(), normalPos + QPoint(40, 25));
    // A press on a tab selects it and moves nothing.
    const QPoint moved = FrmMain->pos();
    Drag(FrmMain->TabCtrlWindows->tabRect(0).center(), {15, 15});
    EXPECT_EQ(FrmMain->pos(), moved);
    EXPECT_EQ(FrmMain->TabCtrlWindows->count(), 1);

    // The maximise picture maximises again.
    QTest::mouseClick(FrmMain->ImageMax, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return FrmMain->isMaximized(); }, 5000));
    QTest::mouseClick(FrmMain->ImageMax, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !FrmMain->isMaximized(); }, 5000));

    // The panel's context menu shows the menu bar again: the title bar returns, the window
    // pictures go, the tab panel no longer drags, and the choice is kept for the next start.
    // (The offscreen platform makes no context-menu event of a right click; it is sent as the
    // window system sends it.)
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(1, 1), FrmMain->PanelWinIcon->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(FrmMain->PanelWinIcon, &rightClick);
    ASSERT_TRUE(WaitFor([] { return FrmMain->PopupMenuBar->isVisible(); }, 5000));
    QAction* menuBarItem = FrmMain->PopupMenuBar->findChild<QAction*>("MenuItemMenuBar");
    ASSERT_NE(menuBarItem, nullptr);
    EXPECT_FALSE(menuBarItem->isChecked());
    QTest::mouseClick(FrmMain->PopupMenuBar, Qt::LeftButton, {},
                      FrmMain->PopupMenuBar->actionGeometry(menuBarItem).center());
    ASSERT_TRUE(WaitFor([] { return !(FrmMain->windowFlags() & Qt::FramelessWindowHint); }, 5000));
    EXPECT_FALSE(FrmMain->PanelWin->isVisible());
    EXPECT_FALSE(FrmMain->PanelWinIcon->isVisible());
    EXPECT_TRUE(FrmMain->menuBar()->isVisible());
    EXPECT_FALSE(IniReadBool(StockIniFileName(), "switch", "HideMenuBar", true));
    const QPoint framedPos = FrmMain->pos();
    Drag(EmptyTabPanel(), {40, 25});
    EXPECT_EQ(FrmMain->pos(), framedPos);
}

} // namespace

#include "CaptionLessTest.moc"
