// Windows opened from the menu one after another, as an operator works through the day: a
// window opened, or brought back with its tab, leaves the windows already open as they are.
// None of them runs its query again, and none but the one that was in front is put away and
// shown again, so that opening a window costs the same however many are open.

#include "tests/support/SignedInFixture.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "foundation/forms/TBaseMDIChildForm.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/DataSet.h"
#include "shell/ProgramModules.h"

#include <QPointer>
#include <QSet>
#include <QPushButton>
#include <string>
#include <vector>

namespace open_windows_test {

namespace {

using namespace shelltest;

class OpenWindows : public SignedIn {
protected:
    void SetUp() override {
        UseFolder(dir, Language());
        InitProgramModules();
        RegisterShellActions();
        StartSignedIn(start);
        ASSERT_NE(FrmMain, nullptr);
    }

    // An open list and the records its grid showed when it was last looked at.
    struct TOpenList {
        QPointer<TBaseDataForm> Form;
        QString Action;
        quint64 Rows = 0;
    };
    std::vector<TOpenList> Lists;

    static TBaseDataForm* ActiveList() {
        QMdiSubWindow* sub = FrmMain->MdiArea->activeSubWindow();
        return sub ? qobject_cast<TBaseDataForm*>(sub->widget()) : nullptr;
    }

    // Clicks the menu item and waits for its window: a new one in the area, shown, active,
    // with its tab selected and its rows loaded.
    TBaseDataForm* Open(const QString& AMenu, const QString& AAction) {
        const qsizetype before = FrmMain->MdiArea->subWindowList().size();
        ClickMenuItem(AMenu, AAction);
        TBaseDataForm* w = nullptr;
        const bool opened = WaitFor([&] {
            w = ActiveList();
            return FrmMain->MdiArea->subWindowList().size() == before + 1 && w && w->isVisible() &&
                   w->DataSource1() && w->DataSource1()->Active() &&
                   FrmMain->TabCtrlWindows->currentIndex() == FrmMain->TabCtrlWindows->count() - 1;
        });
        EXPECT_TRUE(opened) << AAction.toStdString();
        RunEventLoop(50);
        return opened ? w : nullptr;
    }

    // Counts the windows put away (hidden) while a window opens: the area restores the window
    // that was in front, and no other.
    class THideCounter : public QObject {
    public:
        QSet<QObject*> Hidden;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Hide) Hidden.insert(watched);
            return false;
        }
    };
    THideCounter HideCounter;

    // The lists whose records were dropped and loaded again since they were last looked at.
    std::string Reloaded() {
        QStringList reloaded;
        for (TOpenList& l : Lists) {
            if (!l.Form) {
                reloaded << l.Action + QStringLiteral(" (closed)");
                continue;
            }
            const quint64 rows = l.Form->DataSource1()->RowsSerial();
            if (rows != l.Rows) reloaded << l.Action;
            l.Rows = rows;
        }
        return reloaded.join(QStringLiteral(", ")).toStdString();
    }
};

TEST_F(OpenWindows, OpeningOrSelectingAWindowRerunsNoQueryOfTheWindowsOpen) {
    const std::pair<const char*, const char*> items[] = {
        {"jczlsz", "Gfdw"},     {"jczlsz", "customer"}, {"jczlsz", "bmyg"},    {"jczlsz", "kfwf"},
        {"jczlsz", "wzwf"},     {"crkgl", "cgrkdgl"},   {"crkgl", "xsckdgl"}, {"kcsjfx", "sskc"},
    };
    for (const auto& [menu, action] : items) {
        HideCounter.Hidden.clear();
        TBaseDataForm* w = Open(QLatin1String(menu), QLatin1String(action));
        ASSERT_NE(w, nullptr) << action;
        EXPECT_EQ(Reloaded(), "") << "opening " << action;
        EXPECT_LE(HideCounter.Hidden.size(), 1) << "opening " << action;
        w->installEventFilter(&HideCounter);
        Lists.push_back({w, QLatin1String(action), w->DataSource1()->RowsSerial()});
    }
    ASSERT_EQ(FrmMain->TabCtrlWindows->count(), int(Lists.size()));

    // Back to each window with its tab: the window comes to the front as the operator left it,
    // without a statement sent.
    QTabBar* tabs = FrmMain->TabCtrlWindows;
    for (int i = 0; i < tabs->count(); ++i) {
        const quint64 statements = DM->dmglobal.StatementCount();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        ASSERT_TRUE(WaitFor([&] { return ActiveList() == Lists[size_t(i)].Form; }, 5000)) << i;
        RunEventLoop(50);
        EXPECT_EQ(DM->dmglobal.StatementCount(), statements) << "selecting " << Lists[size_t(i)].Action.toStdString();
        EXPECT_EQ(Reloaded(), "") << "selecting " << Lists[size_t(i)].Action.toStdString();
    }

    // The refresh button still runs the query of its own window, and of no other.
    TBaseDataForm* active = ActiveList();
    ASSERT_NE(active, nullptr);
    QTest::mouseClick(active->btnRefresh, Qt::LeftButton);
    RunEventLoop(50);
    QStringList refreshed;
    for (const TOpenList& l : Lists)
        if (l.Form == active) refreshed << l.Action;
    EXPECT_EQ(Reloaded(), refreshed.join(QStringLiteral(", ")).toStdString());
}

} // namespace

} // namespace open_windows_test
