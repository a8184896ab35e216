/*
 * Drives the real update window in each of two languages, against local servers and a temporary
 * program folder. The fixture sets the language and publishes a release; a test may spoil the
 * servers or the parameters, then shows the form, which asks the servers by itself, and reads its
 * labels and buttons. Clicks, keys and menu actions go through the same handlers as an operator's.
 * Because a click on Start returns only when the update is over, timers watch the window and
 * answer message boxes in the meantime. The tests also save pictures of the window and check that
 * texts fit.
 */
#include "updater/forms/TFrmUpdate.h"

#include "foundation/controls/TKeyComboBox.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/StockIni.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WindowShot.h"
#include "tests/updater/SchemaSnapshot.h"
#include "tests/updater/TestRelease.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QAction>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace update_window_test {

namespace {

using tarvik::test::HostLookupServer;
using tarvik::test::SchemaSnapshot;
using tarvik::test::TestDatabase;
using tarvik::test::TestRelease;

// Answers every message box that comes up with the given button and records its text.
class MessageBoxes {
public:
    // A modal box keeps the test's own code from going on until it is closed, but timers still
    // fire in its event loop. The object must therefore exist before the click that may bring up a
    // box.
    explicit MessageBoxes(QMessageBox::StandardButton answer) : m_answer(answer) {
        // The lambda uses this object without a context object; that holds because the timer is a
        // member and ends with it.
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            Texts << box->text();
            Captions << box->windowTitle();
            // A box without the wanted button is answered with Ok, so it has to have at least one
            // of the two.
            box->button(box->button(m_answer) ? m_answer : QMessageBox::Ok)->click();
        });
        m_poll.start(20);
    }
    QStringList Texts, Captions;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_poll;
};

// A text of the language file with each "%s" replaced by the next argument.
QString Text(const QString& key, const QStringList& args = {}) {
    QString text = GetLangString(key);
    // The leftmost "%s" is replaced each time, so the arguments must come in the order of the
    // text.
    for (const QString& arg : args) text.replace(text.indexOf(QLatin1String("%s")), 2, arg);
    return text;
}

// Whether a label shows its whole text inside the window: it lies within the window, and a
// wrapping label is tall enough for its text at its width, any other as wide as each line.
bool ShowsWholly(const QWidget& window, const QLabel& label) {
    // Mapping the label's corner to the window makes this work for labels nested in other widgets.
    if (!window.rect().contains(QRect(label.mapTo(&window, QPoint(0, 0)), label.size()))) return false;
    if (label.wordWrap()) return label.heightForWidth(label.width()) <= label.height();
    // The margin lies inside the contents rectangle on both sides: a width of 200 with a margin of
    // 4 leaves 192 for the text.
    const int room = label.contentsRect().width() - 2 * label.margin();
    for (const QString& line : label.text().split(QLatin1Char('\n')))
        if (label.fontMetrics().horizontalAdvance(line) > room) return false;
    return true;
}

// The parameter is a language name as Lang.ini holds it; each test runs once for every value given
// at the end.
class UpdateWindow : public ::testing::TestWithParam<const char*> {
protected:
    // The order matters: the folder and Lang.ini must be in place before the strings are dropped,
    // so that the next lookup reads this run's language and not the one cached by the run before.
    // The caption lookup is set so that message boxes get their titles from the same language
    // file.
    void SetUp() override {
        SetExePath(m_dir.path());
        m_dir.writeFile(QStringLiteral("Lang/Lang.ini"), QByteArray("[Default]\nLanguage=") + GetParam() + "\n");
        InvalidateLanguageStrings();
        tarvik::ui::SetCaptionLookup([](const QString& key) { return GetLangString(key); });
        m_dir.writeFile(QStringLiteral("TarvikQvt"), QByteArray("\x01TarvikFileVersion=1.0.0.0\0", 27));
        m_dir.writeFile(QStringLiteral("report/CHINESE_SIMPLIFIED/own.fr3"), "the operator's template");
        m_release.Publish(m_domestic);
        m_release.Publish(m_overseas);
    }
    // Both settings are global, so they are cleared before the folder of this test disappears.
    void TearDown() override {
        tarvik::ui::SetCaptionLookup({});
        SetExePath(QString());
    }
    tarvik::updater::TUpdaterParams Params() const {
        return m_release.Params(m_dir.path(), m_domestic, m_overseas);
    }
    QByteArray Read(const QString& name) const {
        QFile f(m_dir.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Gives one picture name per view and language, such as FrmUpdate_versions_ENGLISH, so the two
    // runs don't overwrite each other.
    QString Shot(const char* what) const { return QStringLiteral("FrmUpdate_%1_%2").arg(what, GetParam()); }

    tarvik::test::TempProgramDir m_dir;
    HostLookupServer m_domestic;
    HostLookupServer m_overseas;
    TestRelease m_release;
};

// The full path of a good update through the window. The first account set is older and the second
// already new, so the script must bring the one up to date and leave the other equal to a fresh
// set.
TEST_P(UpdateWindow, StartInstallsTheReleaseUpgradesEverySetAndCloses) {
    const TestDatabase first;
    const TestDatabase second;
    const TestDatabase fresh;
    first.exec(tarvik::test::TestFolderFile(QStringLiteral("OlderSet.sql")));
    m_dir.writeFile(QStringLiteral("stock.ini"),
                    (tarvik::test::StockIniFor(first.name()) + QStringLiteral("ConnCount=1\n") +
                     tarvik::test::StockIniFor(second.name()).replace(QStringLiteral("[Database]"),
                                                                      QStringLiteral("[Database1]")))
                        .toUtf8());

    TFrmUpdate form(Params());
    QString opened;
    // Replaces the opening of a web address, so that no browser starts and the address can be
    // checked.
    form.OpenAddress = [&](const QString& address) {
        opened = address;
        return true;
    };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), ReadLangString("FrmUpdate", "Caption", QString()));
    EXPECT_EQ(form.lbCurVersion->text(), "1.0.0.0");
    EXPECT_EQ(form.lbServerVer->text(), TestRelease::kVersion);
    EXPECT_TRUE(form.btnUpdate->isEnabled());
    // Only the end is compared, as the report tells about the servers before it.
    EXPECT_TRUE(form.lbReport->text().endsWith(Text("UpdReady", {TestRelease::kVersion})));
    EXPECT_TRUE(ShowsWholly(form, *form.lbReport));
    EXPECT_EQ(form.cboServer->count(), 3);
    // Index 0 is the automatic choice, which is why both servers are in the list.
    EXPECT_EQ(form.cboServer->currentIndex(), 0);
    EXPECT_FALSE(form.AbortButton->isEnabled());
    EXPECT_EQ(form.Updater().ServerList().size(), 2);
    EXPECT_TRUE(form.MainMenu1->findChild<QMenu*>(QStringLiteral("LanguageMenu")));
    tarvik::test::SaveWindowShot(&form, Shot("versions"));

    QTest::mouseClick(form.Label3, Qt::LeftButton);
    EXPECT_TRUE(opened.endsWith(QStringLiteral("/upd_his_tarvikqvt.html"))) << opened.toStdString();
    EXPECT_TRUE(opened.startsWith(form.Updater().ServerList().first()));

    // These are filled by the timer below while the update runs, since the end state of the window
    // no longer shows them.
    QStringList statuses;
    bool abortEnabled = false;
    bool shot = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Once seen enabled, it stays noted, because the button's state changes again during the
        // update.
        abortEnabled = abortEnabled || form.AbortButton->isEnabled();
        // The "|| true" makes this a single attempt: shot becomes true whatever the saving
        // returns. The picture is taken while the status names the second set and the bar has
        // moved past 10.
        if (!shot && form.ProgressBar1->value() > 10 && form.StatusBar1Panel0->text().contains(second.name()))
            shot = tarvik::test::SaveWindowShot(&form, Shot("upgrading")) || true;
        const QString status = form.StatusBar2Panel0->text();
        // A status is kept only when it differs from the one before, so the many samples of one
        // text count once.
        if (statuses.isEmpty() || statuses.last() != status) statuses << status;
    });
    watch.start(1);
    // Must stand before the click: the success message comes up inside it and would otherwise wait
    // for an answer.
    MessageBoxes boxes(QMessageBox::Ok);
    QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
    watch.stop();

    // Exactly one box may have appeared; a question or an error along the way would add a text and
    // fail here.
    EXPECT_EQ(boxes.Texts, QStringList({GetLangString("UpdSucc")}));
    EXPECT_EQ(boxes.Captions, QStringList({GetLangString("MTInformation")}));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(abortEnabled);
    EXPECT_EQ(Read("TarvikQvt"), TestRelease::kMarker);
    EXPECT_EQ(Read("report/CHINESE_SIMPLIFIED/new.fr3"), "new template");
    EXPECT_EQ(Read("report/CHINESE_SIMPLIFIED/own.fr3"), "the operator's template");
    EXPECT_EQ(SchemaSnapshot(first), SchemaSnapshot(fresh));
    EXPECT_EQ(SchemaSnapshot(second), SchemaSnapshot(fresh));
    ASSERT_EQ(form.Updater().SetResults().size(), 2);
    // The scripts outlive the window's update call, so their traces are waited for.
    EXPECT_TRUE(tarvik::test::WaitForFile(m_dir.file(QStringLiteral("update.sh.trace"))));
    EXPECT_TRUE(tarvik::test::WaitForFile(m_dir.file(QStringLiteral("up.trace"))));
    // The statements showed as their first lines, at most 100 characters.
    bool statementShown = false;
    for (const QString& s : statuses) {
        EXPECT_LE(s.size(), 100);
        statementShown = statementShown || s.startsWith(QStringLiteral("ALTER"), Qt::CaseInsensitive) ||
                         s.startsWith(QStringLiteral("CREATE"), Qt::CaseInsensitive);
    }
    // Without this the length check above could pass although no statement was ever seen.
    EXPECT_TRUE(statementShown);
}

TEST_P(UpdateWindow, AnUnsignedListIsRefusedInTheReportAndStartStaysOff) {
    // Done before the form is built, so that its first questions already meet lists without
    // signatures.
    for (HostLookupServer* s : {&m_domestic, &m_overseas}) s->Remove("/update_demo_utf8/version.xml.sig");
    TFrmUpdate form(Params());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.lbServerVer->text().isEmpty());
    tarvik::test::SaveWindowShot(&form, Shot("unsigned"));
    const QString refused = Text("SignatureMissing", {QStringLiteral("update_demo_utf8/version.xml")});
    // Both servers give the same answer, yet the report must name each with its own.
    for (const QString& server :
         {Text("UpdDomesticServer", {"domestic.test"}), Text("UpdOverseasServer", {"overseas.test"})}) {
        EXPECT_TRUE(form.lbReport->text().contains(Text("UpdServerAnswer", {server, refused})))
            << form.lbReport->text().toStdString();
    }
    EXPECT_TRUE(form.lbReport->text().endsWith(Text("UpdNoRelease")));
    EXPECT_TRUE(ShowsWholly(form, *form.lbReport));
    // Start stays off: a click asks nothing and installs nothing.
    MessageBoxes boxes(QMessageBox::Ok);
    // The button is disabled, so the click must have no effect; the checks after it show no box
    // and the window still open.
    QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.Texts.isEmpty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.btnUpdate->isEnabled());
    // The server choice stays usable, so the operator can try another server without reopening the
    // window.
    EXPECT_TRUE(form.cboServer->isEnabled());
    EXPECT_FALSE(form.AbortButton->isEnabled());
    // The installed file begins with byte 1 and the published marker with a letter, so one byte
    // tells which of them is there.
    EXPECT_EQ(Read("TarvikQvt").left(1), "\x01");
}

// No update server to be had: the window says in its language what it does, which servers it
// asked and what each answered (each named once), and that nothing can be installed; every text
// shows whole inside it, Start stays off and the history says there is none.
TEST_P(UpdateWindow, WithoutAServerItSaysWhoWasAskedAndWhatAnswered) {
    // The system picks a free port, which is closed again at once. Its number is then one where
    // nobody is listening, and a connection is refused instead of waiting for a time-out.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    struct Case {
        const char* name;
        std::function<void(tarvik::updater::TUpdaterParams&)> prepare;
        std::function<QString()> answer;
    };
    // The cases fail at three successive steps: finding the address, connecting, and getting the
    // file. The first two change the parameters, the last changes the servers.
    const Case cases[] = {
        {"names not resolved", [](auto& p) { p.Lookup = [](const QString&) { return QString(); }; },
         [] { return Text("UpdNotResolved"); }},
        {"nobody listening",
         [&](auto& p) {
             p.Domestic.Port = closedPort;
             p.Overseas.Port = closedPort;
         },
         [] { return Text("UpdNoConnection"); }},
        {"no release published",
         [this](auto&) {
             for (HostLookupServer* s : {&m_domestic, &m_overseas}) s->Remove("/update_demo_utf8/version.xml");
         },
         [] { return Text("UpdHttpStatus", {QStringLiteral("404")}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarvik::updater::TUpdaterParams params = Params();
        // The form takes its parameters when it is built, so the case has to change them before
        // that.
        c.prepare(params);
        TFrmUpdate form(params);
        QStringList opened;
        form.OpenAddress = [&](const QString& address) {
            opened << address;
            return true;
        };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Turns a case name into part of a file name: "nobody listening" becomes nobody_listening.
        tarvik::test::SaveWindowShot(&form, Shot(QByteArray(c.name).replace(' ', '_').constData()));

        EXPECT_EQ(form.windowTitle(), ReadLangString("FrmUpdate", "Caption", QString()));
        EXPECT_TRUE(form.windowTitle().startsWith(ReadLangString("FrmMain", "Caption", QString())));
        EXPECT_EQ(form.lbIntro->text(), ReadLangString("FrmUpdate", "lbIntro.Caption", QString()));
        EXPECT_EQ(form.lbCurVersion->text(), "1.0.0.0");
        EXPECT_TRUE(form.lbServerVer->text().isEmpty());
        EXPECT_FALSE(form.btnUpdate->isEnabled());
        // The interface language orders the servers: the domestic one first under Chinese.
        QStringList servers{Text("UpdOverseasServer", {"overseas.test"}), Text("UpdDomesticServer", {"domestic.test"})};
        // The expected order starts as the English one and is turned round for Chinese.
        if (QLatin1String(GetParam()) == QLatin1String("CHINESE_SIMPLIFIED")) std::swap(servers[0], servers[1]);
        const QStringList expected{Text("UpdAsked"), Text("UpdServerAnswer", {servers[0], c.answer()}),
                                   Text("UpdServerAnswer", {servers[1], c.answer()}), Text("UpdNoRelease")};
        // Comparing the whole list proves that there are exactly four lines: the opening, one for
        // each server, and the closing.
        EXPECT_EQ(form.lbReport->text().split(QLatin1Char('\n')), expected);
        EXPECT_EQ(form.StatusBar1Panel0->text(), Text("UpdNoReleaseState"));
        // All visible labels are checked, so one added to the form later is covered without a
        // change here. The inner texts are technical details that an operator should not be shown.
        for (QLabel* label : form.findChildren<QLabel*>()) {
            if (!label->isVisible()) continue;
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_TRUE(ShowsWholly(form, *label)) << label->text().toStdString();
            for (const char* technical : {"0.0.0.0", "http", "MsRoundTripTime"})
                EXPECT_FALSE(label->text().contains(QLatin1String(technical))) << label->text().toStdString();
        }
        // A button narrower than its size hint would cut its caption in one of the languages.
        EXPECT_GE(form.btnUpdate->width(), form.btnUpdate->sizeHint().width());

        {
            // The block ends the watcher before the keys below. The first click meets a disabled
            // button and the second asks for the history, so a single text in the list shows that
            // only the latter brought up a box.
            MessageBoxes boxes(QMessageBox::Ok);
            QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
            QTest::mouseClick(form.Label3, Qt::LeftButton);
            EXPECT_EQ(boxes.Texts, QStringList({Text("UpdNoHistory")}));
            EXPECT_EQ(boxes.Captions, QStringList({GetLangString("MTInformation")}));
        }
        // The history message takes the place of opening an address, as no server was found to
        // open it from.
        EXPECT_TRUE(opened.isEmpty());

        // The domestic server alone: it alone is named.
        form.cboServer->setFocus();
        // Moves the choice from index 0 to 1, the domestic server, which makes the form ask again
        // at once.
        QTest::keyClick(form.cboServer, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(form.lbReport->text().split(QLatin1Char('\n')),
                  QStringList({Text("UpdAsked"),
                               Text("UpdServerAnswer", {Text("UpdDomesticServer", {"domestic.test"}), c.answer()}),
                               Text("UpdNoRelease")}));
        EXPECT_FALSE(form.btnUpdate->isEnabled());
        EXPECT_TRUE(ShowsWholly(form, *form.lbReport));
        // Puts back the lists that a case may have removed, so that each case starts from a
        // complete release.
        m_release.Publish(m_domestic);
        m_release.Publish(m_overseas);
    }
}

// Shows that a choice is acted on at once and that leaving through the menu also stops a transfer.
TEST_P(UpdateWindow, ChoosingAServerAsksOnlyItAndFileExitCloses) {
    TFrmUpdate form(Params());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Opening the window has already asked both servers in automatic mode. Without clearing here,
    // the overseas server's list of requests could not be empty below.
    m_domestic.ClearRequests();
    m_overseas.ClearRequests();
    form.cboServer->setFocus();
    QTest::keyClick(form.cboServer, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(form.cboServer->currentIndex(), 1);
    EXPECT_EQ(form.Updater().ServerList().size(), 1);
    EXPECT_FALSE(m_domestic.Requests().isEmpty());
    EXPECT_TRUE(m_overseas.Requests().isEmpty());
    EXPECT_EQ(form.lbServerVer->text(), TestRelease::kVersion);

    // Closing the window is not enough: the flag must be set too, as it is what tells the updater
    // to stop.
    form.N1->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Updater().AbortTransfer);
}

// The language menu switches the window's texts, the server choice's items and the report at once.
TEST_P(UpdateWindow, AnotherLanguageRetellsTheReport) {
    tarvik::updater::TUpdaterParams params = Params();
    // No name resolves, so each server has an answer to tell and the report has its four lines
    // without any wait for a connection.
    params.Lookup = [](const QString&) { return QString(); };
    TFrmUpdate form(params);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Picks the language that is not the current one, so the switch is tested in both directions.
    const QString other = QLatin1String(GetParam()) == QLatin1String("ENGLISH") ? "CHINESE_SIMPLIFIED" : "ENGLISH";
    // The menu's actions carry the language name as object name, which finds the item whatever its
    // visible text is.
    auto* item = form.MainMenu1->findChild<QAction*>(other);
    ASSERT_TRUE(item);
    item->trigger();
    QApplication::processEvents();
    // Checked first and with an assertion, because the expected texts below are read in the
    // language now set.
    ASSERT_EQ(GetLanguageName(), other);
    EXPECT_EQ(form.lbIntro->text(), ReadLangString("FrmUpdate", "lbIntro.Caption", QString()));
    // The language file keeps the items in one string separated by commas; the first part belongs
    // to index 0.
    EXPECT_EQ(form.cboServer->itemText(0),
              ReadLangString("FrmUpdate", "cboServer.Items", QString()).section(QLatin1Char(','), 0, 0));
    const QStringList report = form.lbReport->text().split(QLatin1Char('\n'));
    // Must hold before first and last are read; the two lines between them are the servers'
    // answers.
    ASSERT_EQ(report.size(), 4);
    EXPECT_EQ(report.first(), Text("UpdAsked"));
    EXPECT_EQ(report.last(), Text("UpdNoRelease"));
    EXPECT_FALSE(form.btnUpdate->isEnabled());
    EXPECT_TRUE(ShowsWholly(form, *form.lbReport));
}

// The five tests above run once for each name, ten runs in all. AnotherLanguageRetellsTheReport
// switches between just these two, so a third language would need a change there.
INSTANTIATE_TEST_SUITE_P(Languages, UpdateWindow, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace update_window_test
