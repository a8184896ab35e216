// The modules the program wires together at start-up and sign-in: message-box captions,
// report texts and list printing from the language files, the background update check with
// its notice in the main window, and the posting settings taken from the account set.

#include "tests/support/SignedInFixture.h"
#include "datamodule/files/UpdateCheck.h"
#include "foundation/lists/DataExchange.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/report/ReportTexts.h"
#include "platform/ui/MessageBox.h"
#include "posting/CurrentPostingContext.h"
#include "shell/PeriodActions.h"
#include "shell/ProgramModules.h"
#include "tests/datamodule/files/FileServiceServer.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHostAddress>
#include <QTcpServer>

namespace program_wiring_test {

namespace {

using namespace shelltest;

// Checks what the program connects at start-up and at sign-in, in three fixtures. The first calls
// InitProgramModules without signing in and compares the captions, report texts and list hooks it
// installs. The second prepares the update servers and switches, signs in, and watches the
// background check through the notice panel and the server's requests. The third puts settings
// rows in the account set before the sign-in and reads them back from the posting context. Much of
// this state is global to the process, so the first two put it back when a test ends.
class ProgramModules : public ProgramFolderTest {
protected:
    tarvik::test::TempProgramDir dir{QString()};
    void SetUp() override { UseFolder(dir, "ENGLISH"); }
    void TearDown() override {
        // These lookups and the menu builder belong to the process, not to the fixture, and would
        // otherwise still be set in later tests.
        tarvik::ui::SetCaptionLookup({});
        tarvik::report::SetTextLookup({});
        TBaseDataForm::ReportMenuBuilder() = nullptr;
        RemovePeriodActions();
        ProgramFolderTest::TearDown();
    }
};

TEST_F(ProgramModules, StartUpGivesBoxesAndReportsTheLanguageTextsAndListsTheirTemplateMenu) {
    // With an empty text the comparisons below would say little about the language file.
    ASSERT_FALSE(GetLangString("MTError").isEmpty());
    // Before the wiring the caption is the bare key, so the same call below shows the difference
    // InitProgramModules makes.
    EXPECT_EQ(tarvik::ui::CaptionText(tarvik::ui::TMsgCaption::Error), "MTError");
    EXPECT_FALSE(TBaseDataForm::ReportMenuBuilder());

    InitProgramModules();

    EXPECT_EQ(tarvik::ui::CaptionText(tarvik::ui::TMsgCaption::Error), GetLangString("MTError"));
    EXPECT_EQ(tarvik::ui::CaptionText(tarvik::ui::TMsgCaption::Warning), GetLangString("MTWarn"));
    EXPECT_EQ(tarvik::report::Text("MTInformation", "fallback"), GetLangString("MTInformation"));
    // A key the language file lacks must give the caller's fallback, not the key or an empty text.
    EXPECT_EQ(tarvik::report::Text("no.such.key", "fallback"), "fallback");
    EXPECT_TRUE(TBaseDataForm::ReportMenuBuilder());
    // The lists and editors offer import once the wizard is installed.
    EXPECT_TRUE(static_cast<bool>(DataExchange().ImportFromExcel));
    EXPECT_TRUE(static_cast<bool>(DataExchange().ImportToGrid));
    // TearDown does not reset the import functions, so they are emptied here.
    DataExchange() = TDataExchange();
}

QByteArray VersionList(const char* version) {
    return QByteArray("<?xml version=\"1.0\"?><update><tarvikqvt><version>") + version +
           "</version></tarvikqvt></update>";
}

// Signed in with the update servers set before the start.
class UpdateCheckAfterSignIn : public SignedIn {
protected:
    // Servers and ini file must be ready before SignedIn::SetUp, since the check starts in the
    // course of it. bAskExit=0 keeps the exit command from stopping at a question, which the
    // closing test relies on.
    void SignInAskingServers(const QStringList& servers, bool remind) {
        UpdateServerList = servers;
        dir.writeFile("stock.ini", (StockIniFor(db.name()) + QString("[switch]\nbAutoRemindUpdate=%1\nbAskExit=0\n")
                                                                 .arg(remind ? 1 : 0))
                                       .toUtf8());
        SignedIn::SetUp();
    }
    // Empty on purpose: the server's address is known first in the test body, which then signs in
    // through SignInAskingServers.
    void SetUp() override {}
    void TearDown() override {
        SignedIn::TearDown();
        UpdateServerList.clear();
        bAutoRemindUpdate = true;
        bAskExit = true;
    }
};

TEST_F(UpdateCheckAfterSignIn, ANewerReleaseShowsTheNoticePanelOfTheMainWindow) {
    FileServiceServer server;
    server.SetVersionXml(VersionList("99.0.0.0"));
    SignInAskingServers({server.Base()}, true);
    ASSERT_NE(start->UpdateCheck, nullptr);
    EXPECT_TRUE(WaitFor([&] { return FrmMain->PanelUpdateNotice->isVisible(); }, 30000));
    EXPECT_TRUE(FrmMain->chkAutoRemindUpdate->isChecked());
}

TEST_F(UpdateCheckAfterSignIn, TheSameReleaseShowsNoNoticeAndASwitchedOffReminderAsksNoServer) {
    const struct {
        const char* published;
        bool remind;
        size_t requests;
    } cases[] = {{"0.0.0.0", true, 1}, {"99.0.0.0", false, 0}};
    for (const auto& c : cases) {
        FileServiceServer server;
        server.SetVersionXml(VersionList(c.published));
        SignInAskingServers({server.Base()}, c.remind);
        // With the reminder off there may be no check to wait for.
        if (start->UpdateCheck) {
            ASSERT_TRUE(WaitFor([&] { return start->UpdateCheck->isFinished(); }, 30000));
        }
        // Leaves time for a notice that is still on its way after the check has finished; without
        // it the panel could be read too early.
        QTest::qWait(100);
        EXPECT_FALSE(FrmMain->PanelUpdateNotice->isVisible()) << c.published;
        EXPECT_EQ(server.Requests().size(), c.requests) << c.published;
        // Ends the program so that the next case signs in afresh; the fixture's TearDown runs this
        // once more after the last case.
        SignedIn::TearDown();
    }
}

TEST_F(UpdateCheckAfterSignIn, ClosingTheMainWindowEndsPromptlyWhileTheServerNeverAnswers) {
    QTcpServer silent;  // accepts the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    SignInAskingServers({QString("http://127.0.0.1:%1").arg(silent.serverPort())}, true);
    ASSERT_NE(start->UpdateCheck, nullptr);
    // Closing starts after the check has connected, so it really is waiting for an answer at that
    // moment.
    ASSERT_TRUE(WaitFor([&] { return silent.hasPendingConnections(); }, 10000));

    QElapsedTimer closing;
    closing.start();
    QTest::keyClick(FrmMain, Qt::Key_X, Qt::AltModifier);  // the exit command's shortcut
    EXPECT_FALSE(FrmMain->isVisible());
    // Part of the measured time: destroying the start-up object must not wait for the hanging
    // request.
    start.reset();  // the program's end
    EXPECT_LT(closing.elapsed(), 1000);
}

class PostingSettingsAtSignIn : public SignedIn {
protected:
    void SetUp() override {
        // Inserted before the sign-in, which takes the settings from the account set. One switch
        // is 0 and the other 1, so both directions are checked.
        db.exec("insert into settings (k,v) values (\"FormatQtyFloat\",4),(\"FormatPriceFloat\",3),"
                "(\"FormatAmountFloat\",1),(\"bchangeprice\",0),(\"bAutoCusPrice\",1),(\"UseMoney\",100),"
                "(\"GetPoints\",5)");
        SignedIn::SetUp();
    }
};

TEST_F(PostingSettingsAtSignIn, PostingWorksWithTheAccountSetsOptionsAndTheSignedInOperator) {
    const TPostingContext ctx = PostingContextFromCurrentSettings(DM->dmglobal);
    // The same address: the context refers to the data module's connection and does not open one
    // of its own.
    EXPECT_EQ(&ctx.Conn, &DM->dmglobal);
    EXPECT_EQ(ctx.User.UserName, "Administrator");
    EXPECT_EQ(ctx.Settings.FormatQtyFloat, 4);
    EXPECT_EQ(ctx.Settings.FormatPriceFloat, 3);
    EXPECT_EQ(ctx.Settings.FormatAmountFloat, 1);
    EXPECT_FALSE(ctx.Settings.bchangeprice);
    EXPECT_TRUE(ctx.Settings.bAutoCusPrice);
    EXPECT_EQ(ctx.Settings.UseMoney, 100);
    EXPECT_EQ(ctx.Settings.GetPoints, 5);
    EXPECT_EQ(ctx.Settings.FormatDRFloat, 2);  // no row: the default
    // Has no row above either, so it is compared with the program's current value, not with a
    // fixed one.
    EXPECT_EQ(ctx.Settings.bReminderKATime, bReminderKATime);
    EXPECT_EQ(ctx.Ui, nullptr);
}

} // namespace

} // namespace program_wiring_test
