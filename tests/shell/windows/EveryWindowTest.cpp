// Every window and dialog the program opens, in both languages, opened the way an operator
// opens it: each action of the main window that has a window (its menu item or tool button),
// the lock button, and every message box or dialog shown on the way. A window joins this test by
// registering its action target; nothing here names the windows.

#include "WindowInspector.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/LocalSettings.h"
#include "platform/ini/TMemIniFile.h"
#include "posting/AccountOpening.h"
#include "posting/CurrentPostingContext.h"
#include "posting/StockTake.h"
#include "shell/ActionRegistry.h"
#include "shell/PeriodActions.h"
#include "shell/ProgramStart.h"
#include "shell/ProgramModules.h"
#include "shell/StartUp.h"
#include "shell/TFrmLogin.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmConnections.h"
#include "shell/TFrmPassword.h"
#include "shell/TFrmUser.h"
#include "tests/support/LeaveWindow.h"
#include "tests/support/ShellTestSupport.h"
#include "tests/support/WindowShot.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace every_window_test {

namespace {

using namespace shelltest;

// Actions that end the run instead of opening a window.
const QSet<QString> kLeavesTheProgram = {QStringLiteral("update")};

class EveryWindow : public ProgramFolderTest, public ::testing::WithParamInterface<const char*> {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    std::unique_ptr<TStartUp> start;
    std::unique_ptr<TWindowInspector> inspector;
    TStartProgram startProgram;
    QSet<QWidget*> seen;
    int shots = 0;

    void SetUp() override {
        UseFolder(dir, QString::fromLatin1(GetParam()));
        InitProgramModules();
        RegisterShellActions();
        // A process the main window starts (the data manager's "-dm") runs here, in this
        // process, as its entry would, so its window is looked at like every other.
        startProgram = StartProgramHook();
        StartProgramHook() = [](const QString&, const QStringList& AArguments) {
            return AArguments == QStringList{QStringLiteral("-dm")} && RunDataManager() == 0;
        };
        WhenModal<TFrmLogin>([](TFrmLogin* login) { QTest::keyClick(login->EdtPassWord, Qt::Key_Return); });
        start = std::make_unique<TStartUp>();
        ASSERT_TRUE(start->Run());
        bAskExit = true;  // the exit action asks, and is answered No
        MakeInspector();
    }
    void MakeInspector() {
        QHash<QString, QString> keys;
        const TMemIniFile lang(GetLanguageFileName());
        for (const QString& key : lang.ReadSection(QStringLiteral("strings")))
            keys.insert(key, lang.ReadString(QStringLiteral("strings"), key, QString()));
        inspector = std::make_unique<TWindowInspector>(IsChinese(), keys);
    }
    void TearDown() override {
        start.reset();
        StartProgramHook() = startProgram;
        RemovePeriodActions();
        CurrentUser = RecUSER{};
        ProgramFolderTest::TearDown();
    }

    bool IsChinese() const { return QString::fromLatin1(GetParam()).startsWith(QLatin1String("CHINESE")); }

    void Look(QWidget* AWindow, const QString& AHow) {
        // As the operator sees it: after the window has laid itself out.
        QCoreApplication::sendPostedEvents();
        inspector->Inspect(AWindow, AHow);
        tarvik::test::SaveWindowShot(AWindow, QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(GetParam()))
                                                  .arg(++shots, 3, 10, QLatin1Char('0'))
                                                  .arg(QString::fromLatin1(AWindow->metaObject()->className())));
    }

    // Runs what the operator does and looks at every window that shows on the way: modal ones
    // as they become active, the others once the action returned. Each is left again.
    void Open(const QString& AHow, const std::function<void()>& AAct) {
        const QSet<QWidget*> before = VisibleWindows();
        const QList<QMdiSubWindow*> children = FrmMain->MdiArea->subWindowList();
        QTimer poll;
        poll.setInterval(25);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || seen.contains(modal)) return;
            seen.insert(modal);
            Look(modal, AHow);
            LeaveWindow(modal);
        });
        poll.start();
        AAct();
        QTest::qWait(50);
        poll.stop();
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList()) {
            if (children.contains(sub) || !sub->widget()) continue;
            Look(sub->widget(), AHow);
            sub->close();
        }
        for (QWidget* w : VisibleWindows())
            if (!before.contains(w) && !seen.contains(w)) {
                seen.insert(w);
                Look(w, AHow);
                LeaveWindow(w);
            }
        seen.clear();
    }

    static QSet<QWidget*> VisibleWindows() {
        QSet<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QMenu*>(w) && !(w->windowFlags() & Qt::ToolTip) && w != FrmMain)
                windows.insert(w);
        return windows;
    }

    // Every action the main window offers, in menu order. A developer looking at a few windows
    // names their actions in TARVIK_WINDOW_ACTIONS ("ckd,ckdgl"); a normal run opens them all.
    // TARVIK_WINDOW_SHARD "k/n" keeps every n-th of them from the k-th on, so that n runs side
    // by side open them all between them.
    static QStringList OfferedActions(const std::function<bool(const TActionDesc&)>& AWhich = {}) {
        const QStringList only = qEnvironmentVariable("TARVIK_WINDOW_ACTIONS").split(QLatin1Char(','), Qt::SkipEmptyParts);
        int shard = 0, shards = 1;
        Shard(shard, shards);
        QStringList names;
        int index = 0;
        for (const TActionDesc& d : MainActionTable())
            if (FrmMain->Action(d.Name) && !kLeavesTheProgram.contains(d.Name) && (!AWhich || AWhich(d))
                && (only.isEmpty() || only.contains(d.Name)) && index++ % shards == shard)
                names << d.Name;
        return names;
    }

    // The part of the windows this run opens (TARVIK_WINDOW_SHARD "k/n"); all of them without it.
    static void Shard(int& AShard, int& AShards) {
        const QStringList parts = qEnvironmentVariable("TARVIK_WINDOW_SHARD").split(QLatin1Char('/'));
        bool ok1 = false, ok2 = false;
        const int k = parts.value(0).toInt(&ok1), n = parts.value(1).toInt(&ok2);
        if (parts.size() == 2 && ok1 && ok2 && n > 0 && k >= 0 && k < n) {
            AShard = k;
            AShards = n;
        }
    }

    void OpenEach(const QStringList& ANames) {
        for (const QString& name : ANames) {
            QAction* action = FrmMain->Action(name);
            if (!action->isEnabled()) continue;
            Open(QStringLiteral("action ") + name, [action] { action->trigger(); });
            ASSERT_TRUE(FrmMain && FrmMain->isVisible()) << "the main window closed after " << name.toStdString();
        }
    }

    void Report() {
        const QStringList& f = inspector->Findings();
        EXPECT_TRUE(f.isEmpty()) << f.size() << " findings under " << GetParam() << ":\n"
                                 << f.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_P(EveryWindow, IsLargeEnoughForItsControlsAndSpeaksTheChosenLanguage) {
    Look(FrmMain, QStringLiteral("the main window"));
    // The books are open for the business month, so the month-end windows open.
    TPostingContext ctx = PostingContextFromCurrentSettings(DM->dmglobal);
    QString message;
    ASSERT_TRUE(posting::MakeBill(ctx, BusinessDateTime.date().year(), BusinessDateTime.date().month(), message))
        << message.toStdString();
    OpenEach(OfferedActions());
    auto* lock = FrmMain->findChild<QToolButton*>(QStringLiteral("TBLOCK"));
    ASSERT_NE(lock, nullptr);
    int shard = 0, shards = 1;
    Shard(shard, shards);
    if (shard == 0) Open(QStringLiteral("the lock button"), [lock] { QTest::mouseClick(lock, Qt::LeftButton); });
    // With the month counted, the stock-take windows open as well.
    ASSERT_TRUE(posting::GenStockTakeTable(ctx, BusinessDateTime, false, message)) << message.toStdString();
    OpenEach(OfferedActions([](const TActionDesc& d) { return d.Menu == TMenuGroup::pdgl; }));
    Report();
}

// The windows of the start, before and beside the main window: the account-set chooser and its
// editor, the amount upgrade, the sign-in and the password change; with a server that does not
// answer, the error and the connection form.
class EveryStartUpWindow : public EveryWindow {
protected:
    QStringList looked;

    void SetUp() override {
        UseFolder(dir, QString::fromLatin1(GetParam()));
        InitProgramModules();
        RegisterShellActions();
        MakeInspector();
    }

    // Looks at every modal window as it becomes active and then answers it with `AAnswer`
    // (from the event loop, so that the windows it opens are looked at as well).
    std::unique_ptr<QTimer> LookAtEachModal(const std::function<void(QWidget*)>& AAnswer) {
        auto poll = std::make_unique<QTimer>();
        poll->setInterval(25);
        QObject::connect(poll.get(), &QTimer::timeout, [this, AAnswer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || seen.contains(modal)) return;
            seen.insert(modal);
            looked << QString::fromLatin1(modal->metaObject()->className());
            Look(modal, QStringLiteral("the start"));
            QTimer::singleShot(0, modal, [modal, AAnswer] { AAnswer(modal); });
        });
        poll->start();
        return poll;
    }
};

TEST_P(EveryStartUpWindow, AreLargeEnoughAndSpeakTheChosenLanguage) {
    dir.writeFile("stock.ini", (StockIniFor(db.name()) + QStringLiteral("MoreConnections=1\n")).toUtf8());
    db.exec("alter table wz modify `UnitPrice` double");  // an account set of an older release
    auto poll = LookAtEachModal([](QWidget* AWindow) {
        if (auto* chooser = qobject_cast<TFrmConnections*>(AWindow)) {
            chooser->Action_Edit->trigger();  // the account-set editor, cancelled
            QTest::mouseClick(chooser->BitBtn1, Qt::LeftButton);
            return;
        }
        LeaveWindow(AWindow);
    });
    start = std::make_unique<TStartUp>();
    ASSERT_TRUE(start->Run());
    FrmMain->Action(QStringLiteral("optinfo"))->trigger();
    auto* users = qobject_cast<TFrmUser*>(FrmMain->MdiArea->activeSubWindow()->widget());
    ASSERT_NE(users, nullptr);
    QTest::mouseClick(users->Button2, Qt::LeftButton);
    QTest::qWait(100);
    poll.reset();
    for (const char* window : {"TFrmConnections", "TFrmModiDoubleToDecimal", "TFrmLogin", "TFrmChangePasswd"})
        EXPECT_TRUE(looked.contains(QLatin1String(window))) << window << " was not shown; shown: "
                                                            << looked.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(looked.size(), 5) << "the account-set editor was not shown: " << looked.join(QLatin1Char(' ')).toStdString();
    Report();
}

TEST_P(EveryStartUpWindow, OfAServerThatDoesNotAnswerAreLargeEnoughAndSpeakTheChosenLanguage) {
    // Nothing listens on port 1 of this machine: the connection is refused at once.
    QString ini = StockIniFor(db.name());
    ini.replace(QRegularExpression(QStringLiteral("port=\\d+")), QStringLiteral("port=1"));
    dir.writeFile("stock.ini", ini.toUtf8());
    auto poll = LookAtEachModal([](QWidget* AWindow) { LeaveWindow(AWindow); });
    start = std::make_unique<TStartUp>();
    EXPECT_FALSE(start->Run());  // the connection form was cancelled
    poll.reset();
    EXPECT_TRUE(looked.contains(QStringLiteral("QMessageBox"))) << looked.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(looked.contains(QStringLiteral("TFrmConnectMySQLDB"))) << looked.join(QLatin1Char(' ')).toStdString();
    Report();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EveryStartUpWindow, ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(BothLanguages, EveryWindow, ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace

} // namespace every_window_test
