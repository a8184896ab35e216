// The three ways the main program hands over to the update program: the update menu item, the
// update notice's Yes, and the sign-in that meets a database older than the program.

#include "datamodule/files/UpdateCheck.h"
#include "shell/ActionRegistry.h"
#include "shell/ProgramModules.h"
#include "shell/StartUp.h"
#include "shell/TFrmAskExit.h"
#include "shell/TFrmLogin.h"
#include "shell/TFrmMain.h"
#include "shell/UpdateProgram.h"
#include "foundation/common/LangFormat.h"
#include "platform/os/FileVersion.h"
#include "tests/datamodule/files/FileServiceServer.h"
#include "tests/shell/OperatorsTestSupport.h"
#include "tests/support/SignedInFixture.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace update_program_start_test {

namespace {

using namespace shelltest;

// Records every modal window that comes up and closes it.
class ModalRecorder {
public:
    ModalRecorder() {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            Shown << QString::fromLatin1(w->metaObject()->className());
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        });
        m_poll.start(10);
    }
    QStringList Shown;

private:
    QTimer m_poll;
};

QByteArray VersionList(const QString& version) {
    return "<?xml version=\"1.0\"?><update><tarvikqvt><version>" + version.toUtf8() + "</version></tarvikqvt></update>";
}

// A release newer than any build of the program is on the update server.
const QString kNewRelease = QStringLiteral("99.0.0.0");

// The question before installing the new release.
QString InstallQuestion() {
    const QString local = GetFileVersion(QCoreApplication::applicationFilePath());
    return FormatLangText(GetLangString("updask"), {kNewRelease, local.isEmpty() ? QStringLiteral("-") : local});
}

class UpdateProgramStart : public SignedIn, public OperatorsDriving {
protected:
    FileServiceServer m_server;

    void SetUp() override {
        m_server.SetVersionXml(VersionList(kNewRelease));
        UpdateServerList = {m_server.Base()};
        SetStartUpdateProgramHook([this](const QString& program) {
            m_started << program;
            return m_startSucceeds;
        });
    }
    void TearDown() override {
        SignedIn::TearDown();
        SetStartUpdateProgramHook({});
        UpdateServerList.clear();
        bAskExit = true;
    }
    // The operators window in its edit state: closing it asks whether to save.
    static TFrmUser* EditingWindow() {
        TFrmUser* w = OpenUsers();
        if (!w) return nullptr;
        SelectUser(w, "Administrator");
        Click(w, w->ActionEdit);
        return w->Editing() ? w : nullptr;
    }
    QStringList m_started;
    bool m_startSucceeds = true;
};

// The notice panel appears only for a newer release the check found: its Yes hands over at once.
TEST_F(UpdateProgramStart, TheNoticesYesStartsItAndClosesWithoutTheExitQuestion) {
    SignedIn::SetUp();
    bAskExit = true;  // the operator's exit question is on
    ModalRecorder modals;
    FrmMain->ShowUpdateNotice();
    QTest::mouseClick(FrmMain->PanelUpdateNotice->findChild<QPushButton*>(QStringLiteral("btnUpdate")), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !FrmMain->isVisible(); }, 5000));
    EXPECT_EQ(m_started, QStringList({GetExePath() + QStringLiteral("TarvikUp")}));
    EXPECT_TRUE(modals.Shown.isEmpty()) << modals.Shown.join(' ').toStdString();
}

// Help > Update asks the update server first. Without a release to install, or when the
// operator says no, nothing closes: the open window keeps what is being entered.
TEST_F(UpdateProgramStart, TheMenuClosesNothingWithoutAReleaseOrWhenTheOperatorSaysNo) {
    SignedIn::SetUp();
    const QString local = GetFileVersion(QCoreApplication::applicationFilePath());
    const QString same = local.isEmpty() ? QStringLiteral("0.0.0.0") : local;
    FileServiceServer empty;  // answers, but publishes no version list
    const struct {
        const char* name;
        QStringList servers;
        QByteArray list;
        QString text;
    } cases[] = {
        {"no server answers", {QStringLiteral("http://127.0.0.1:1")}, {}, GetLangString("updnorelease")},
        {"no version list", {empty.Base()}, {}, GetLangString("updnorelease")},
        {"the same release", {m_server.Base()}, VersionList(same), FormatLangText(GetLangString("updnotnewer"), {local, same})},
        {"a new release, the operator says no",
         {QStringLiteral("http://127.0.0.1:1"), m_server.Base()},
         VersionList(kNewRelease),
         InstallQuestion()},
    };
    TFrmUser* w = EditingWindow();
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateServerList = c.servers;
        m_server.SetVersionXml(c.list);
        MessageAnswerer answer(QMessageBox::No);
        ClickMenuItem(QStringLiteral("help"), QStringLiteral("update"));
        ASSERT_TRUE(WaitFor([&] { return !answer.Texts.isEmpty(); }, 30000));
        QTest::qWait(50);
        EXPECT_EQ(answer.Texts, QStringList({c.text}));
        EXPECT_TRUE(FrmMain->isVisible());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->Editing());
        EXPECT_TRUE(m_started.isEmpty());
    }
}

// Yes closes the windows as the operator's close does: the editor asks to save, and its Cancel
// stops the update with everything still open. Once every window is closed the update program
// starts and the program ends without the exit question.
TEST_F(UpdateProgramStart, YesClosesTheWindowsAsACloseDoesAndOnlyThenStartsTheUpdateProgram) {
    SignedIn::SetUp();
    bAskExit = true;
    // Any exit question that came up would be recorded and refused.
    QStringList exitQuestions;
    QTimer exitWatch;
    QObject::connect(&exitWatch, &QTimer::timeout, [&] {
        auto* ask = qobject_cast<TFrmAskExit*>(QApplication::activeModalWidget());
        if (!ask || !ask->isVisible()) return;
        exitQuestions << ask->lbInfo->text();
        ask->reject();
    });
    exitWatch.start(20);
    TFrmUser* w = EditingWindow();
    ASSERT_NE(w, nullptr);
    {
        MessageAnswerer answer({QMessageBox::Yes, QMessageBox::Cancel, QMessageBox::Ok});
        ClickMenuItem(QStringLiteral("help"), QStringLiteral("update"));
        ASSERT_TRUE(WaitFor([&] { return answer.Texts.size() == 3; }, 30000));
        EXPECT_EQ(answer.Texts[0], InstallQuestion());
        EXPECT_EQ(answer.Texts[1], GetLangString("AskSave"));
        EXPECT_EQ(answer.Texts[2], GetLangString("updnotclosed"));
    }
    EXPECT_TRUE(m_started.isEmpty());
    EXPECT_TRUE(FrmMain->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Editing());

    const QPointer<TFrmUser> editor(w);
    MessageAnswerer answer({QMessageBox::Yes, QMessageBox::No});
    ClickMenuItem(QStringLiteral("help"), QStringLiteral("update"));
    ASSERT_TRUE(WaitFor([] { return !FrmMain->isVisible(); }, 30000));
    EXPECT_EQ(answer.Texts, QStringList({InstallQuestion(), GetLangString("AskSave")}));
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    EXPECT_EQ(m_started, QStringList({GetExePath() + QStringLiteral("TarvikUp")}));
    EXPECT_TRUE(exitQuestions.isEmpty());
}

// Closing the main window closes its windows first, each as it closes by itself: an editor whose
// save question is cancelled keeps the program open and the editor as it was.
TEST_F(UpdateProgramStart, ClosingTheMainWindowStopsWhereAnEditorsSaveQuestionIsCancelled) {
    SignedIn::SetUp();
    bAskExit = false;
    TFrmUser* w = EditingWindow();
    ASSERT_NE(w, nullptr);
    {
        MessageAnswerer answer({QMessageBox::Cancel});
        FrmMain->close();
        ASSERT_TRUE(WaitFor([&] { return answer.Texts.size() == 1; }, 30000));
        EXPECT_EQ(answer.Texts[0], GetLangString("AskSave"));
    }
    QTest::qWait(50);
    EXPECT_TRUE(FrmMain->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Editing());
    EXPECT_TRUE(m_started.isEmpty());
}

// The update program that cannot be started (missing, not executable) leaves the main program
// running, and the operator is told which program failed.
TEST_F(UpdateProgramStart, AFailedStartKeepsTheProgramRunningAndSaysSo) {
    const struct {
        const char* way;
        std::function<void()> act;
    } ways[] = {
        {"menu", [] { ClickMenuItem(QStringLiteral("help"), QStringLiteral("update")); }},
        {"notice",
         [] {
             FrmMain->ShowUpdateNotice();
             QTest::mouseClick(FrmMain->PanelUpdateNotice->findChild<QPushButton*>(QStringLiteral("btnUpdate")),
                               Qt::LeftButton);
         }},
    };
    m_startSucceeds = false;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        SignedIn::SetUp();
        m_started.clear();
        // The menu's question is answered Yes; the notice asks nothing.
        MessageAnswerer answer({QMessageBox::Yes, QMessageBox::Ok});
        const QString failed = FormatLangText(GetLangString("updstartfailed"), {GetExePath() + QStringLiteral("TarvikUp")});
        w.act();
        ASSERT_TRUE(WaitFor([&] { return answer.Texts.contains(failed); }, 30000));
        QTest::qWait(50);
        EXPECT_TRUE(FrmMain->isVisible());
        EXPECT_EQ(m_started.size(), 1);
        EXPECT_EQ(answer.Texts.last(), failed);
        SignedIn::TearDown();
    }
}

// The real start, through the program folder: the update program is started as a process of its
// own; a missing file or one that cannot run is a failed start, never a file handed to the desktop.
class UpdateProgramInTheFolder : public SignedIn {
protected:
    FileServiceServer server;
    void SetUp() override {
        server.SetVersionXml(VersionList(kNewRelease));
        UpdateServerList = {server.Base()};
        SignedIn::SetUp();
    }
    void TearDown() override {
        SignedIn::TearDown();
        UpdateServerList.clear();
        bAskExit = true;
    }
};

TEST_F(UpdateProgramInTheFolder, OnlyAStartedUpdateProgramEndsTheMainProgram) {
    const struct {
        const char* name;
        QByteArray content;  // empty: no update program in the folder
        bool executable;
        bool starts;
    } cases[] = {
        {"missing", {}, false, false},
        {"not executable", "#!/bin/sh\ntouch \"$0-started\"\n", false, false},
        {"runs", "#!/bin/sh\ntouch \"$0-started\"\n", true, true},
    };
    const QString program = GetExePath() + QStringLiteral("TarvikUp");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(program);
        QFile::remove(program + QStringLiteral("-started"));
        if (!c.content.isEmpty()) {
            dir.writeFile(QStringLiteral("TarvikUp"), c.content);
            QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
            if (c.executable) permissions |= QFileDevice::ExeOwner;
            QFile::setPermissions(program, permissions);
        }
        ASSERT_TRUE(FrmMain->isVisible());
        // The operator agrees to install the release the server publishes.
        MessageAnswerer answer({QMessageBox::Yes, QMessageBox::Ok});
        if (c.starts) {
            ClickMenuItem(QStringLiteral("help"), QStringLiteral("update"));
            EXPECT_TRUE(WaitFor([] { return !FrmMain->isVisible(); }, 30000));
            EXPECT_TRUE(WaitFor([&] { return QFile::exists(program + QStringLiteral("-started")); }, 5000));
            EXPECT_EQ(answer.Texts.size(), 1);  // the question alone
        } else {
            ClickMenuItem(QStringLiteral("help"), QStringLiteral("update"));
            ASSERT_TRUE(WaitFor([&] { return answer.Texts.size() == 2; }, 30000));
            QTest::qWait(100);
            EXPECT_TRUE(FrmMain->isVisible());
            EXPECT_EQ(answer.Texts[1], FormatLangText(GetLangString("updstartfailed"), {program}));
            EXPECT_TRUE(answer.Texts[1].contains(program));
        }
    }
}

// An account set whose operator table lacks a column the sign-in reads.
class NeedUpdateAtSignIn : public ProgramFolderTest {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    QStringList started;
    bool startSucceeds = true;

    void SetUp() override {
        db.exec(QStringLiteral("alter table user drop column poLimit"));
        UseFolder(dir, QStringLiteral("ENGLISH"));
        InitProgramModules();
        RegisterShellActions();
        SetStartUpdateProgramHook([this](const QString& program) {
            started << program;
            return startSucceeds;
        });
    }
    void TearDown() override {
        SetStartUpdateProgramHook({});
        CurrentUser = RecUSER{};
        ProgramFolderTest::TearDown();
    }
};

TEST_F(NeedUpdateAtSignIn, NoKeepsTheDialogAndYesStartsTheUpdateProgramAndEndsTheProgram) {
    QStringList texts, captions;
    bool noPreselected = false, stayedOpen = false, cancelled = false;
    QStringList startedAfterNo;
    WhenModal<TFrmLogin>([&](TFrmLogin* login) {
        const auto answer = [&](QMessageBox::StandardButton button) {
            WhenModal<QMessageBox>([&, button](QMessageBox* box) {
                texts << box->text();
                captions << box->windowTitle();
                noPreselected = box->defaultButton() == box->button(QMessageBox::No);
                box->button(button)->click();
            });
        };
        answer(QMessageBox::No);
        QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
        stayedOpen = login->isVisible();
        startedAfterNo = started;
        answer(QMessageBox::Yes);
        QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
        cancelled = !login->isVisible() && login->result() == QDialog::Rejected;
    });

    TStartUp start;
    EXPECT_FALSE(start.Run());

    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(GetLangString("needupd") + " (")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("poLimit")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(")"));
    EXPECT_EQ(captions[0], GetLangString("MTInformation"));
    EXPECT_TRUE(noPreselected);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(startedAfterNo.isEmpty());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(started, QStringList({GetExePath() + QStringLiteral("TarvikUp")}));
}

TEST_F(NeedUpdateAtSignIn, YesWithAnUpdateProgramThatCannotStartSaysSoAndKeepsTheDialog) {
    startSucceeds = false;
    QStringList texts;
    bool stayedOpen = false;
    WhenModal<TFrmLogin>([&](TFrmLogin* login) {
        WhenModal<QMessageBox>([&](QMessageBox* question) {
            texts << question->text();
            WhenModal<QMessageBox>([&](QMessageBox* failure) {
                texts << failure->text();
                failure->accept();
            });
            question->button(QMessageBox::Yes)->click();
        });
        QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
        stayedOpen = login->isVisible();
        login->reject();
    });

    TStartUp start;
    EXPECT_FALSE(start.Run());

    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(GetLangString("needupd")));
    EXPECT_EQ(texts[1], FormatLangText(GetLangString("updstartfailed"), {GetExePath() + QStringLiteral("TarvikUp")}));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(started.size(), 1);
}

} // namespace

} // namespace update_program_start_test
