// The accounting-period windows reached from the main window's menus: offered to the
// Administrator, guarded by the period check, and opened as windows of their own.

#include "tests/support/SignedInFixture.h"
#include "posting/forms/TFrmJzxy.h"
#include "posting/forms/TFrmPeriod.h"
#include "shell/PeriodActions.h"
#include "shell/PeriodServices.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableWidget>

namespace period_actions_test {

namespace {

using namespace shelltest;

// Reaches the accounting-period windows by menu and by key and checks what comes up. The period
// actions are installed before the sign-in and removed after the program has ended, so they are in
// place as long as the main window lives. Modal windows are handled by a function registered
// before the menu item or key is used; it records what it saw and closes the window, and the test
// waits for that record.
class PeriodActions : public SignedIn {
protected:
    void SetUp() override {
        InstallPeriodActions();
        SignedIn::SetUp();
    }
    void TearDown() override {
        SignedIn::TearDown();
        RemovePeriodActions();
    }
};

TEST_F(PeriodActions, MonthEndActionsAreOfferedToTheAdministratorInTheirMenus) {
    EXPECT_NE(PeriodUndo(), nullptr);
    const struct {
        const char* action;
        const char* menu;
    } table[] = {{"jxcxtkz", "jczlsz"}, {"AdjustDateTime", "jczlsz"}, {"PeriodInfo", "jczlsz"},
                 {"genpdb", "pdgl"},    {"yqjz", "pdgl"},             {"jzxy", "pdgl"},
                 {"uncarryover", "help"}};
    // Refreshes the actions, so that the visible and enabled states read below are current.
    FrmMain->UpdateActions();
    for (const auto& row : table) {
        QAction* a = FrmMain->Action(row.action);
        ASSERT_NE(a, nullptr) << row.action;
        EXPECT_TRUE(a->isVisible()) << row.action;
        EXPECT_TRUE(a->isEnabled()) << row.action;
        QMenu* menu = FrmMain->TopMenu(row.menu);
        ASSERT_NE(menu, nullptr) << row.menu;
        EXPECT_TRUE(menu->actions().contains(a)) << row.action << " in " << row.menu;
        // An action that is visible itself still cannot be reached if its top menu is hidden.
        EXPECT_TRUE(menu->menuAction()->isVisible()) << row.menu;
    }
}

TEST_F(PeriodActions, CarryOverBeforeTheBooksAreOpenedSaysSoAndOpensNothing) {
    // Whatever window comes first is recorded and closed by its own key.
    QString shown;
    bool carryOverShown = false;
    // Waits for a plain QDialog because both possible outcomes, the message box and the carry-over
    // window, derive from it.
    WhenModal<QDialog>([&](QDialog* d) {
        carryOverShown = qobject_cast<TFrmJzxy*>(d) != nullptr;
        if (auto* box = qobject_cast<QMessageBox*>(d)) shown = box->text();
        QTest::keyClick(d, carryOverShown ? Qt::Key_Escape : Qt::Key_Return);
    });
    ClickMenuItem("pdgl", "jzxy");
    // Ends on either outcome, so a wrong window fails the comparison below instead of running into
    // the timeout.
    ASSERT_TRUE(WaitFor([&] { return carryOverShown || !shown.isEmpty(); }, 10000));
    EXPECT_EQ(shown, GetLangString("NotMakedBill"));
    EXPECT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    EXPECT_FALSE(carryOverShown);
}

TEST_F(PeriodActions, F11ShowsThePeriodListAsAWindowWithTheNewestPeriodSelected) {
    db.exec("insert into pdate (System_Year,System_Month) values (2024,3),(2024,4)");
    bool wasWindow = false;
    // -1 means not shown yet; the wait below ends once the row count is filled in.
    int rows = -1, selected = -1;
    WhenModal<TFrmPeriod>([&](TFrmPeriod* f) {
        // A child inside the main window's area would not count as a window of its own.
        wasWindow = f->isWindow() && f->isModal();
        rows = f->DBGrid1->rowCount();
        selected = f->DBGrid1->currentRow();
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QTest::keyClick(FrmMain, Qt::Key_F11);
    ASSERT_TRUE(WaitFor([&] { return rows >= 0; }, 10000));
    EXPECT_TRUE(wasWindow);
    EXPECT_EQ(rows, 2);
    // Rows count from 0, so with 2024/3 and 2024/4 the newest period is row 1.
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
}

} // namespace

} // namespace period_actions_test
