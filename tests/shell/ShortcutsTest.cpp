// The shortcuts of the main window open their windows, offscreen, with real key presses.

#include "tests/support/SignedInFixture.h"
#include "shell/ActionRegistry.h"
#include "shell/TFrmAskExit.h"
#include "shell/TfrmExp.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "foundation/forms/TBaseMDIChildForm.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

// A small page class stands in as the window behind one menu action, and the fixture registers it
// before the main window is built. The test then presses F9, Ctrl+1 and Alt+X in turn and waits
// after each for its effect: a separate window, a new tab, and the exit question, which it
// cancels.
class TFrmShortcutPage : public TBaseMDIChildForm {
    Q_OBJECT
public:
    TFrmShortcutPage() { setWindowTitle("基础资料"); }
};

namespace {

using namespace shelltest;

class Shortcuts : public SignedIn {
protected:
    void RegisterTargets() override {
        // FrmMain does not exist yet at this point; the lambda reads it only when the action runs.
        RegisterActionTarget("nav_jczl", [] {
            FrmMain->ShowMDIChild(&TFrmShortcutPage::staticMetaObject, [](QWidget*) { return new TFrmShortcutPage; });
        });
    }
    void TearDown() override {
        // The registration is not tied to the fixture object, so it is taken back here.
        UnregisterActionTarget("nav_jczl");
        SignedIn::TearDown();
    }
};

TEST_F(Shortcuts, KeysOpenTheirWindowsAndOnlyRegisteredActionsAreOffered) {
    ASSERT_NE(FrmMain->Action("exp"), nullptr);
    EXPECT_EQ(FrmMain->Action("quotation"), nullptr);  // its window is not part of the program yet
    EXPECT_FALSE(FrmMain->TopMenu("cgfx")->menuAction()->isVisible());  // nothing registered in it
    EXPECT_TRUE(FrmMain->TopMenu("help")->menuAction()->isVisible());

    QTest::keyClick(FrmMain, Qt::Key_F9);
    ASSERT_TRUE(WaitFor([] { return frmExp && frmExp->isVisible(); }, 5000));
    frmExp->close();
    // Closing the other window may leave the main one inactive, and the next shortcut needs it
    // active.
    FrmMain->activateWindow();
    QApplication::setActiveWindow(FrmMain);

    QTest::keyClick(FrmMain, Qt::Key_1, Qt::ControlModifier);
    // A count of 1 also shows that the F9 window left no tab behind.
    ASSERT_TRUE(WaitFor([] { return FrmMain->TabCtrlWindows->count() == 1; }, 5000));
    EXPECT_EQ(FrmMain->TabCtrlWindows->tabText(0), "基础资料    ");

    if (qEnvironmentVariableIsSet("TARVIK_SCREENSHOT")) {
        QTest::qWait(300);
        FrmMain->grab().save(qEnvironmentVariable("TARVIK_SCREENSHOT"));
    }

    bool asked = false;
    WhenModal<TFrmAskExit>([&](TFrmAskExit* ask) {
        asked = true;
        QTest::mouseClick(ask->btnCancel, Qt::LeftButton);
    });
    QTest::keyClick(FrmMain, Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return asked; }, 5000));
    EXPECT_TRUE(FrmMain->isVisible());  // cancelled: the program goes on
}

} // namespace

#include "ShortcutsTest.moc"
