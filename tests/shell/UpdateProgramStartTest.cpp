// The three ways the main program hands over to the update program: the update menu item, the
// update notice's Yes, and the sign-in that meets a database older than the program.

#include "shell/ActionRegistry.h"
#include "shell/ProgramModules.h"
#include "shell/StartUp.h"
#include "shell/TFrmLogin.h"
#include "shell/TFrmMain.h"
#include "shell/UpdateProgram.h"
#include "foundation/common/LangFormat.h"
#include "tests/support/SignedInFixture.h"

#include <QMessageBox>
#include <QPushButton>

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

class UpdateProgramStart : public SignedIn {
protected:
    void SetUp() override {
        SetStartUpdateProgramHook([this](const QString& program) {
            m_started << program;
            return m_startSucceeds;
        });
    }
    void TearDown() override {
        SignedIn::TearDown();
        SetStartUpdateProgramHook({});
        bAskExit = true;
    }
    QStringList m_started;
    bool m_startSucceeds = true;
};

TEST_F(UpdateProgramStart, TheMenuItemAndTheNoticesYesStartItAndCloseWithoutTheExitQuestion) {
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
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        SignedIn::SetUp();
        bAskExit = true;  // the operator's exit question is on
        m_started.clear();
        ModalRecorder modals;
        w.act();
        ASSERT_TRUE(WaitFor([] { return !FrmMain->isVisible(); }, 5000));
        EXPECT_EQ(m_started, QStringList({GetExePath() + QStringLiteral("TarvikUp")}));
        EXPECT_TRUE(modals.Shown.isEmpty()) << modals.Shown.join(' ').toStdString();
        SignedIn::TearDown();
    }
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
        QStringList texts;
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            texts << box->text();
            box->accept();
        });
        w.act();
        QTest::qWait(50);
        EXPECT_TRUE(FrmMain->isVisible());
        EXPECT_EQ(m_started.size(), 1);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0], FormatLangText(GetLangString("updstartfailed"), {GetExePath() + QStringLiteral("TarvikUp")}));
        SignedIn::TearDown();
    }
}

// The real start, through the program folder: the update program is started as a process of its
// own; a missing file or one that cannot run is a failed start, never a file handed to the desktop.
class UpdateProgramInTheFolder : public SignedIn {
protected:
    void TearDown() override {
        SignedIn::TearDown();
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
        if (c.starts) {
            ModalRecorder modals;
            ClickMenuItem(QStringLiteral("help"), QStringLiteral("update"));
            EXPECT_TRUE(WaitFor([] { return !FrmMain->isVisible(); }, 5000));
            EXPECT_TRUE(WaitFor([&] { return QFile::exists(program + QStringLiteral("-started")); }, 5000));
            EXPECT_TRUE(modals.Shown.isEmpty()) << modals.Shown.join(' ').toStdString();
        } else {
            QStringList texts;
            WhenModal<QMessageBox>([&](QMessageBox* box) {
                texts << box->text();
                box->accept();
            });
            ClickMenuItem(QStringLiteral("help"), QStringLiteral("update"));
            QTest::qWait(100);
            EXPECT_TRUE(FrmMain->isVisible());
            ASSERT_EQ(texts.size(), 1);
            EXPECT_EQ(texts[0], FormatLangText(GetLangString("updstartfailed"), {program}));
            EXPECT_TRUE(texts[0].contains(program));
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
