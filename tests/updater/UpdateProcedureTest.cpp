/*
 * Runs the whole update procedure, without a window, against two local servers and a temporary
 * program folder. The base fixture installs an old program, publishes a release on both servers
 * and records what the updater tells its view; Run builds an updater, chooses the server and
 * performs the update. One derived fixture takes update.sql out of the release to test lists,
 * archives, templates and started scripts; the other keeps it and checks the schemas of real test
 * databases. A test changes what the servers hold before calling Run, then judges the outcome, the
 * notices, the requests received and the files left in the folder.
 */
#include "updater/TUpdater.h"

#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/StockIni.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"
#include "tests/updater/SchemaSnapshot.h"
#include "tests/updater/TestRelease.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace update_procedure_test {

namespace {

using namespace tarvik::updater;
using tarvik::test::HostLookupServer;
using tarvik::test::SchemaSnapshot;
using tarvik::test::TestDatabase;
using tarvik::test::TestRelease;

// Takes the place of the window: it keeps the texts in the order they come and never blocks.
// OnProcess lets a test step in while the update is running, as the updater calls ProcessMessages
// during its work.
class RecordingView : public TUpdateView {
public:
    void ShowState(const QString& text) override { States << text; }
    void ProcessMessages() override {
        if (OnProcess) OnProcess();
    }
    // False stands for the operator's cancel, so a test never loops on the question.
    bool AskRetry(const QString& text) override {
        Asked << text;
        return false;
    }
    void Notify(TNoticeKind kind, const QString& text) override {
        Kinds << kind;
        Notices << text;
    }
    QStringList States, Asked, Notices;
    QList<TNoticeKind> Kinds;
    std::function<void()> OnProcess;
};

// Each argument replaces the leftmost "%s" still in the text, so the arguments go in reading
// order. The text needs at least as many "%s" as there are arguments, since indexOf gives -1 when
// none is left.
QString Text(const QString& key, const QStringList& args = {}) {
    QString text = GetLangString(key);
    for (const QString& arg : args) text.replace(text.indexOf(QLatin1String("%s")), 2, arg);
    return text;
}

// Members are destroyed in reverse order, so the updater goes before the view and the servers it
// was given. Keep m_updater last.
class UpdateProcedure : public ::testing::Test {
protected:
    // own.fr3 is also in the published templates with other content, which lets a test see whether
    // the operator's copy survives.
    void SetUp() override {
        SetExePath(m_dir.path());
        m_dir.writeFile(QStringLiteral("Lang/Lang.ini"), "[Default]\nLanguage=ENGLISH\n");
        m_dir.writeFile(QStringLiteral("TarvikQvt"), "the installed program");
        m_dir.writeFile(QStringLiteral("report/CHINESE_SIMPLIFIED/own.fr3"), "the operator's template");
        m_release.Publish(m_domestic);
        m_release.Publish(m_overseas);
    }
    // The program folder is a global setting; it is reset so that the next test doesn't inherit a
    // folder that is about to be deleted.
    void TearDown() override { SetExePath(QString()); }

    TUpdaterParams Params() const {
        return m_release.Params(m_dir.path(), m_domestic, m_overseas);
    }
    // ChangeServer comes first because it reads the version lists that Update works from. The
    // updater is kept after the run, so a test can still ask it for its versions and results; a
    // second Run replaces it.
    TUpdateOutcome Run(TServerChoice choice = TServerChoice::Domestic) {
        m_updater = std::make_unique<TUpdater>(Params(), m_view);
        m_updater->ChangeServer(choice);
        return m_updater->Update();
    }
    QString File(const QString& name) const { return m_dir.file(name); }
    // The placeholder keeps a file that can't be read apart from an empty one.
    QByteArray Read(const QString& name) const {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Tells whether either server was asked for the file, even if it had none to give. The slash
    // matters: without it a request for r_tarvikqvt.rar would also count as one for tarvikqvt.rar.
    bool Fetched(const QByteArray& file) const {
        for (const HostLookupServer* server : {&m_domestic, &m_overseas})
            for (const QByteArray& target : server->Requests())
                if (target.endsWith("/" + file)) return true;
        return false;
    }
    bool ProgramReplaced() const { return Read(QStringLiteral("TarvikQvt")) == TestRelease::kMarker; }

    tarvik::test::TempProgramDir m_dir;
    HostLookupServer m_domestic;
    HostLookupServer m_overseas;
    TestRelease m_release;
    RecordingView m_view;
    std::unique_ptr<TUpdater> m_updater;
};

// Without update.sql: what reaches the account sets has tests of its own below.
class UpdateVariants : public UpdateProcedure {
protected:
    // The base class has already published the release with update.sql at index 1, so both servers
    // need the shorter archive and its newly signed list put over it.
    void SetUp() override {
        UpdateProcedure::SetUp();
        m_release.Program.erase(m_release.Program.begin() + 1);
        m_release.Publish(m_domestic);
        m_release.Publish(m_overseas);
    }
};

// Each case spoils one thing in a published release and names the expected last notice. The
// signature cases must stop before the archive is requested; the others have a properly signed
// list, so they get as far as asking for the archive.
TEST_F(UpdateVariants, AnUnverifiedListOrArchiveInstallsAndStartsNothing) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<QString()> message;
        bool archiveFetched;
    };
    const QByteArray program = m_release.ProgramArchive();
    const QByteArray list = TestRelease::VersionXmlFor(TestRelease::kVersion, program);
    const QString name = QStringLiteral("update_demo_utf8/version.xml");
    const auto onBoth = [this](const std::function<void(HostLookupServer&)>& change) {
        change(m_domestic);
        change(m_overseas);
    };
    const Case cases[] = {
        {"signature missing",
         [&] { onBoth([](HostLookupServer& s) { s.Remove("/update_demo_utf8/version.xml.sig"); }); },
         [&] { return Text("SignatureMissing", {name}); }, false},
        {"signature damaged",
         [&] {
             QByteArray sig = m_release.Sign(list);
             // One changed bit leaves the signature at its proper length, so the refusal comes
             // from verifying it and not from its size.
             sig[3] = char(sig[3] ^ 0x40);
             onBoth([&](HostLookupServer& s) { s.Put("/update_demo_utf8/version.xml.sig", sig); });
         },
         [&] { return Text("SignatureInvalid", {name}); }, false},
        {"another key",
         [&] {
             // This signature is well formed and made over a list, but by a key pair other than
             // the one whose public key the updater holds.
             onBoth([&](HostLookupServer& s) {
                 s.Put("/update_demo_utf8/version.xml.sig", TestRelease::SignWithOtherKey(list));
             });
         },
         [&] { return Text("SignatureInvalid", {name}); }, false},
        {"wrong SHA256",
         [&] {
             // The CRC is that of the archive and the list is signed, so only the comparison of
             // the SHA-256 can stop the update here. Only the domestic server is changed, as Run
             // asks that one by default.
             const QByteArray wrong = TestRelease::VersionXml(TestRelease::kVersion,
                                                              QString::number(tarvik::test::PublishedCrcOf(program)),
                                                              tarvik::test::Sha256Of(program + "x"));
             m_release.PutList(m_domestic, "update_demo_utf8", wrong);
         },
         [] { return Text("DigestError", {"tarvikqvt.rar"}); }, true},
        {"missing SHA256",
         [&] {
             // A list without the digest must stop the update just as a wrong digest does; a
             // fitting CRC is not enough.
             m_release.PutList(m_domestic, "update_demo_utf8",
                                 TestRelease::VersionXml(TestRelease::kVersion,
                                                         QString::number(tarvik::test::PublishedCrcOf(program)), {}));
         },
         [] { return Text("DigestMissing", {"tarvikqvt.rar"}); }, true},
        {"CRC mismatch",
         [&] {
             m_release.PutList(m_domestic, "update_demo_utf8",
                                 TestRelease::VersionXml(TestRelease::kVersion, "12345", tarvik::test::Sha256Of(program)));
         },
         [] { return QStringLiteral("CRC Error."); }, true},
        {"archive missing",
         [&] { m_domestic.Remove("/update_demo_utf8/tarvikqvt.rar"); },
         [] { return Text("NoUpdateFile", {"tarvikqvt.rar", "domestic.test"}); }, true},
        {"archive cut short",
         [&] { m_domestic.CutShort("/update_demo_utf8/tarvikqvt.rar"); },
         [] { return Text("NoUpdateFile", {"tarvikqvt.rar", "domestic.test"}); }, true},
    };
    // The order within the loop matters. Publishing first puts back what the case before took
    // away, and prepare comes after it, or the fresh release would overwrite the change. The
    // requests and the view are cleared so that each case sees its own alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_release.Publish(m_domestic);
        m_release.Publish(m_overseas);
        m_domestic.ClearRequests();
        m_overseas.ClearRequests();
        m_view = RecordingView();
        c.prepare();
        EXPECT_EQ(Run(), TUpdateOutcome::Stopped);
        // With no notice at all, value(-1) gives an empty string, so the check fails with a
        // message where last() would end the test program.
        EXPECT_EQ(m_view.Notices.value(m_view.Notices.size() - 1), c.message());
        EXPECT_EQ(m_view.Kinds.value(m_view.Kinds.size() - 1), TNoticeKind::Error);
        EXPECT_EQ(Fetched("tarvikqvt.rar"), c.archiveFetched);
        EXPECT_FALSE(ProgramReplaced());
        // The scripts themselves show whether the archive was unpacked, their traces whether one
        // was started.
        for (const char* file : {"update.sh", "up", "update.sh.trace", "up.trace"})
            EXPECT_FALSE(QFileInfo::exists(File(file))) << file;
    }
}

// With no program list on either server, the notice must name both hosts in the order they are
// asked, which is overseas first in English.
TEST_F(UpdateVariants, BothServersSilentNamesTheListAndTheServers) {
    for (HostLookupServer* s : {&m_domestic, &m_overseas})
        for (const char* path : {"/update_demo_utf8/version.xml", "/report/version.xml"}) s->Remove(path);
    EXPECT_EQ(Run(TServerChoice::Automatic), TUpdateOutcome::Stopped);
    EXPECT_TRUE(m_updater->ServerVer.isEmpty());
    ASSERT_FALSE(m_view.Notices.isEmpty());
    EXPECT_EQ(m_view.Notices.last(),
              Text("NoUpdateFile", {"update_demo_utf8/version.xml", "overseas.test, domestic.test"}));
    EXPECT_FALSE(Fetched("tarvikqvt.rar"));
}

TEST_F(UpdateVariants, AListCutShortIsReadFromTheNextServer) {
    // English orders the overseas server first.
    m_overseas.CutShort("/update_demo_utf8/version.xml");
    // No Update is run: ChangeServer alone reads the lists. Both servers stay in ServerList
    // although the first one's list was unusable, and the request seen by the domestic server
    // shows where the version came from.
    m_updater = std::make_unique<TUpdater>(Params(), m_view);
    m_updater->ChangeServer(TServerChoice::Automatic);
    EXPECT_EQ(m_updater->ServerList().size(), 2);
    EXPECT_EQ(m_updater->ServerVer, TestRelease::kVersion);
    EXPECT_TRUE(m_updater->ProgramList().Verified);
    EXPECT_TRUE(m_domestic.Requests().contains("/update_demo_utf8/version.xml"));
}

// The release brings two templates: new.fr3 is added, while own.fr3 already exists and must keep
// the operator's content.
TEST_F(UpdateVariants, AReleaseIsInstalledWithItsTemplatesAndStarted) {
    EXPECT_EQ(Run(), TUpdateOutcome::Succeeded);
    EXPECT_EQ(m_view.Notices, QStringList({Text("UpdSucc")}));
    EXPECT_TRUE(ProgramReplaced());
    EXPECT_EQ(Read("report/CHINESE_SIMPLIFIED/new.fr3"), "new template");
    EXPECT_EQ(Read("report/CHINESE_SIMPLIFIED/own.fr3"), "the operator's template");
    // The started scripts run on their own, so their traces may appear only after Update has
    // returned.
    EXPECT_TRUE(tarvik::test::WaitForFile(File("update.sh.trace")));
    EXPECT_TRUE(tarvik::test::WaitForFile(File("up.trace")));
    EXPECT_EQ(m_updater->FileVer, QString());  // the marker is no program file
}

TEST_F(UpdateVariants, AReportPackageIsKeptOnlyWithItsDigest) {
    // Kept from before and published: unpacked again without being fetched.
    m_dir.writeFile(QStringLiteral("r_tarvikqvt.rar"), m_release.ReportPackage());
    EXPECT_EQ(Run(), TUpdateOutcome::Succeeded);
    EXPECT_FALSE(Fetched("r_tarvikqvt.rar"));
    EXPECT_EQ(Read("report/CHINESE_SIMPLIFIED/new.fr3"), "new template");

    // A package whose digest differs from the signed one: never unpacked, the program still is.
    QFile::remove(File("report/CHINESE_SIMPLIFIED/new.fr3"));
    QFile::remove(File("r_tarvikqvt.rar"));
    const QByteArray report = m_release.ReportPackage();
    // The CRC fits and only the digest belongs to other bytes. A refused report package gives a
    // notice but, unlike a refused program archive, doesn't stop the update.
    m_release.PutList(m_domestic, "report",
                      TestRelease::VersionXml(TestRelease::kVersion, QString::number(tarvik::test::PublishedCrcOf(report)),
                                              tarvik::test::Sha256Of(report + "!")));
    m_view = RecordingView();
    EXPECT_EQ(Run(), TUpdateOutcome::Succeeded);
    EXPECT_TRUE(Fetched("r_tarvikqvt.rar"));
    EXPECT_FALSE(QFileInfo::exists(File("report/CHINESE_SIMPLIFIED/new.fr3")));
    EXPECT_TRUE(m_view.Notices.contains(Text("DigestError", {"r_tarvikqvt.rar"})));
    EXPECT_TRUE(ProgramReplaced());
}

TEST_F(UpdateVariants, TheMainProgramRunningAsksAndCancelFetchesNothing) {
    const QString program = File(Params().ProcessName);
    // A copy of sleep under the expected process name, in the program folder, plays the running
    // main program. It runs for 30 seconds at most and is killed before the results are checked.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QProcess running;
    running.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    m_domestic.ClearRequests();
    const TUpdateOutcome outcome = Run();
    running.kill();
    running.waitForFinished();
    EXPECT_EQ(outcome, TUpdateOutcome::Stopped);
    // The question is asked once, and the view's false ends the update before either archive is
    // requested.
    EXPECT_EQ(m_view.Asked, QStringList({Text("CloseProgram")}));
    EXPECT_FALSE(Fetched("tarvikqvt.rar"));
    EXPECT_FALSE(Fetched("r_tarvikqvt.rar"));
    EXPECT_FALSE(ProgramReplaced());
}

TEST_F(UpdateVariants, ADamagedOrEscapingArchiveLeavesTheInstallation) {
    QByteArray damaged = m_release.ProgramArchive();
    damaged.truncate(damaged.size() / 2);
    const QByteArray escaping = tarvik::test::ZipOf(
        {{"TarvikQvt", TestRelease::kMarker, 0100000, 0755, {}}, {"../escaped", "x", 0100000, 0644, {}}});
    // Each archive gets a signed list with its own values, so signature, CRC and digest all fit
    // and only the unpacking can refuse it. In the second archive a good TarvikQvt comes before
    // the entry that points outside the folder, so the test also shows that nothing is installed
    // from an archive that fails at a later entry.
    for (const QByteArray& archive : {damaged, escaping}) {
        m_domestic.Put("/update_demo_utf8/tarvikqvt.rar", archive);
        m_release.PutList(m_domestic, "update_demo_utf8", TestRelease::VersionXmlFor(TestRelease::kVersion, archive));
        m_view = RecordingView();
        EXPECT_EQ(Run(), TUpdateOutcome::Stopped);
        ASSERT_FALSE(m_view.Notices.isEmpty());
        // The notice ends with a reason the test doesn't know, so only the part before the first
        // colon is compared.
        EXPECT_TRUE(m_view.Notices.last().startsWith(Text("UnpackError", {"tarvikqvt.rar", ""}).section(':', 0, 0)))
            << m_view.Notices.last().toStdString();
        EXPECT_FALSE(ProgramReplaced());
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(File("../escaped")).absoluteFilePath()));
        EXPECT_FALSE(QFileInfo::exists(File("up")));
    }
}

// The release holds the main program alone, while an update.sh lies in the folder from before.
// Only scripts that came with this release may be started, so the last check waits its full five
// seconds for a trace that must not appear.
TEST_F(UpdateVariants, AnEarlierReleasesScriptIsNotStartedAgain) {
    m_release.Program = {{QStringLiteral("TarvikQvt"), TestRelease::kMarker, 0100000, 0755, {}}};
    m_release.Publish(m_domestic);
    m_dir.writeFile(QStringLiteral("update.sh"), "echo ran >> \"$(dirname \"$0\")/update.sh.trace\"\n");
    EXPECT_EQ(Run(), TUpdateOutcome::Succeeded);
    EXPECT_TRUE(ProgramReplaced());
    EXPECT_FALSE(tarvik::test::WaitForFile(File("update.sh.trace")));
}

// The account sets: an older one and a second one.
class UpdateAccountSets : public UpdateProcedure {
protected:
    // ConnCount=1 announces one set besides the first. The second argument is either empty or a
    // whole [Database1] section, which has to follow that line.
    void WriteStockIni(const QString& second) {
        m_dir.writeFile(QStringLiteral("stock.ini"),
                        (tarvik::test::StockIniFor(m_first.name()) + QStringLiteral("ConnCount=1\n") + second).toUtf8());
    }
    // The same settings as for a first set; only the section name differs.
    QString SecondSet(const TestDatabase& db) const {
        return tarvik::test::StockIniFor(db.name()).replace(QStringLiteral("[Database]"), QStringLiteral("[Database1]"));
    }
    void MakeOlder(const TestDatabase& db) const {
        db.exec(tarvik::test::TestFolderFile(QStringLiteral("OlderSet.sql")));
    }
    // m_first is made older by the tests, while m_fresh is never changed and serves as the schema
    // an upgrade has to reach.
    TestDatabase m_first;
    TestDatabase m_fresh;
};

// The release here still carries update.sql, so an unchanged schema means that the script was held
// back, not that there was none.
TEST_F(UpdateAccountSets, AnArchiveFailingItsDigestRunsNoStatement) {
    MakeOlder(m_first);
    WriteStockIni(QString());
    const QStringList before = SchemaSnapshot(m_first);
    const QByteArray program = m_release.ProgramArchive();
    m_release.PutList(m_domestic, "update_demo_utf8",
                      TestRelease::VersionXml(TestRelease::kVersion, QString::number(tarvik::test::PublishedCrcOf(program)),
                                              tarvik::test::Sha256Of("another archive")));
    EXPECT_EQ(Run(), TUpdateOutcome::Stopped);
    EXPECT_EQ(SchemaSnapshot(m_first), before);
    EXPECT_TRUE(m_updater->SetResults().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(File("update.sql")));
}

TEST_F(UpdateAccountSets, AnUnreachableSetIsReportedAndTheFirstUpgraded) {
    MakeOlder(m_first);
    // The second set points to a port where no database is expected to answer. Its failure must
    // neither undo nor hide the upgrade of the first, and the program is replaced all the same.
    WriteStockIni(QStringLiteral("[Database1]\nhost=127.0.0.1\nport=1\nUserName=x\nDatabaseName=gone\n"));
    EXPECT_EQ(Run(), TUpdateOutcome::NotAllSets);
    ASSERT_EQ(m_updater->SetResults().size(), 2);
    EXPECT_EQ(m_updater->SetResults()[0].Outcome, TUpgradeOutcome::Upgraded);
    EXPECT_EQ(m_updater->SetResults()[1].Outcome, TUpgradeOutcome::Skipped);
    EXPECT_EQ(SchemaSnapshot(m_first), SchemaSnapshot(m_fresh));
    ASSERT_EQ(m_view.Notices.size(), 1);
    EXPECT_TRUE(m_view.Notices[0].startsWith(Text("UpdNotAllSets")));
    EXPECT_TRUE(m_view.Notices[0].contains(Text("UpdSetUpgraded", {"Database", m_first.name()})));
    // The reason is taken from the result, because its wording comes from the failed connection.
    EXPECT_TRUE(m_view.Notices[0].contains(
        Text("UpdSetSkipped", {"Database1", "gone", m_updater->SetResults()[1].Reason})));
    EXPECT_TRUE(ProgramReplaced());
}

TEST_F(UpdateAccountSets, CancelDuringTheScriptUpgradesNoFurtherSet) {
    const TestDatabase second;
    MakeOlder(m_first);
    MakeOlder(second);
    WriteStockIni(SecondSet(second));
    const QStringList secondBefore = SchemaSnapshot(second);
    int statements = 0;
    // The hook counts only calls made while the state names the first set, and sets the abort flag
    // on the third, so the cancel falls inside that set's script. The state check comes first in
    // the condition; calls before the script leave the counter alone.
    m_view.OnProcess = [&] {
        if (!m_view.States.isEmpty() && m_view.States.last().startsWith(Text("upddb", {m_first.name()})) &&
            ++statements == 3)
            m_updater->AbortTransfer = true;
    };
    EXPECT_EQ(Run(), TUpdateOutcome::Cancelled);
    // A single result shows that the second set was not even begun; its unchanged schema confirms
    // it.
    ASSERT_EQ(m_updater->SetResults().size(), 1);
    EXPECT_EQ(m_updater->SetResults()[0].Outcome, TUpgradeOutcome::Cancelled);
    EXPECT_EQ(SchemaSnapshot(second), secondBefore);
    EXPECT_FALSE(m_view.Notices.contains(Text("UpdSucc")));
    EXPECT_FALSE(tarvik::test::WaitForFile(File("update.sh.trace")));
}

} // namespace

} // namespace update_procedure_test
