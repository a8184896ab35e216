// The background update check against version lists served on 127.0.0.1.

#include "FileServiceServer.h"
#include "datamodule/files/UpdateCheck.h"
#include "foundation/common/LocalSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace update_check_test {

namespace {

// Only the version text varies; the CRC value stays the same in every list, so it cannot be what
// decides a case.
QByteArray VersionList(const char* version) {
    return QByteArray("<?xml version=\"1.0\"?><update><tarvikqvt><CRCValue>12</CRCValue><version>") + version +
           "</version></tarvikqvt></update>";
}

class UpdateCheckTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QObject mainWindow;
    int notices = 0;

    // The switch is a global that one test turns off, so it is put back on both before and after
    // each test.
    void SetUp() override { bAutoRemindUpdate = true; }
    void TearDown() override { bAutoRemindUpdate = true; }

    TUpdateThread::TParams Params(const QStringList& servers, const QString& local) {
        TUpdateThread::TParams p;
        p.Servers = servers;
        p.LocalVersion = local;
        p.VersionFile = dir.filePath("version.xml");
        p.ConnectTimeout = std::chrono::seconds(2);
        p.TransferTimeout = std::chrono::seconds(5);
        return p;
    }
    // Runs a check to its end, keeping the main thread's loop going for the notice.
    void RunCheck(const QStringList& servers, const QString& local) {
        // The window is the notice's receiver, and the notice itself only counts, so a test reads
        // the outcome from the counter.
        TUpdateThread thread(Params(servers, local), &mainWindow, [this] { ++notices; });
        thread.start();
        while (!thread.wait(10)) QCoreApplication::processEvents();
        // A notice queued just before the thread ended may have missed the loop above; this last
        // pass delivers it.
        QCoreApplication::processEvents();
    }
};

TEST_F(UpdateCheckTest, ANewerPublishedVersionIsAnnouncedAndAnOlderOneIsNot) {
    FileServiceServer server;
    const struct {
        const char* published;
        const char* local;
        int notices;
    } cases[] = {
        {"1.2.10.0", "1.2.3.4", 1},
        {"2.0.0.0", "1.10.0.0", 1},
        {"1.9.0.0", "1.10.0.0", 0},
        {"1.2.3.4", "1.2.3.4", 0},
    };
    for (const auto& c : cases) {
        notices = 0;
        server.SetVersionXml(VersionList(c.published));
        RunCheck({server.Base()}, c.local);
        EXPECT_EQ(notices, c.notices) << c.published << " against " << c.local;
    }
    // The file holds the last case's list although that case gave no notice, so a delivered list
    // replaces the former one even when nothing is newer.
    QFile list(dir.filePath("version.xml"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), VersionList("1.2.3.4"));
}

TEST_F(UpdateCheckTest, TheFirstServerThatDeliversDecides) {
    FileServiceServer first, second;
    second.SetVersionXml(VersionList("3.0.0.0"));
    RunCheck({"http://127.0.0.1:1", first.Base(), second.Base()}, "2.0.0.0");
    EXPECT_EQ(notices, 1);

    notices = 0;
    first.SetVersionXml(VersionList("2.0.0.0"));
    // The second server was already asked in the run above, so its count is compared with this
    // value and not with zero.
    const auto secondAsked = second.Requests().size();
    RunCheck({first.Base(), second.Base()}, "2.0.0.0");
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(second.Requests().size(), secondAsked);
}

TEST_F(UpdateCheckTest, SwitchedOffItAsksNothingAndKeepsTheList) {
    FileServiceServer server;
    server.SetVersionXml(VersionList("9.0.0.0"));
    QFile old(dir.filePath("version.xml"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    bAutoRemindUpdate = false;
    RunCheck({server.Base()}, "1.0.0.0");
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(server.Requests().empty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "previous");
}

TEST_F(UpdateCheckTest, TheProgramClosesWithinASecondWhileTheServerNeverAnswers) {
    // Accepts connections (the system completes them) and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    auto params = Params({QString("http://127.0.0.1:%1").arg(silent.serverPort())}, "1.0.0.0");
    // Both limits lie far above the one second allowed below, so a request that merely timed out
    // could not pass the test.
    params.ConnectTimeout = std::chrono::seconds(30);
    params.TransferTimeout = std::chrono::seconds(60);
    auto thread = std::make_unique<TUpdateThread>(params, &mainWindow, [this] { ++notices; });
    thread->start();
    // Gives the thread time to get into its request, so that the shut-down meets a check under
    // way.
    QThread::msleep(300);
    QElapsedTimer closing;
    closing.start();
    thread.reset();  // shut-down: request the end and wait
    EXPECT_LT(closing.elapsed(), 1000);
    EXPECT_EQ(notices, 0);
}

TEST_F(UpdateCheckTest, NoNoticeRunsAfterTheMainWindowIsGone) {
    FileServiceServer server;
    server.SetVersionXml(VersionList("9.0.0.0"));
    auto window = std::make_unique<QObject>();
    TUpdateThread thread(Params({server.Base()}, "1.0.0.0"), window.get(), [this] { ++notices; });
    // The window goes before the thread starts, so the outcome does not hang on timing; the
    // counter belongs to the fixture and would still record a stray notice.
    window.reset();
    thread.start();
    ASSERT_TRUE(thread.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(notices, 0);
}

} // namespace

} // namespace update_check_test
