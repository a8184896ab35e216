/*
 * Runs HttpClient against a local test server and checks what a caller sees: the return value, the
 * kind of error, the status code, the body and the files on disk. The calls block until the
 * transfer ends, so the timing, cancel and nesting tests act from the progress callback or from a
 * second thread. Uploads are checked from the server's side, by taking the requests it recorded
 * and splitting them into their multipart parts. Settings such as the cancel flag, timeout and
 * callback are made on the client before the transfer starts.
 */
#include "TestHttpServer.h"
#include "platform/http/HttpClient.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace http_client_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Each test gets its own server, folder and client, so recorded requests and client settings do
// not carry over. Members are destroyed in reverse order, which ends the client before the server
// it talks to.
class HttpClientTest : public ::testing::Test {
protected:
    TestHttpServer server;
    QTemporaryDir dir;
    HttpClient http;

    QString Path(const QString& name) const { return dir.filePath(name); }

    // A file that cannot be opened reads as empty, so compare with non-empty content where the
    // file's existence matters.
    static QByteArray ReadFile(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The file is closed, and its data flushed, when the local object goes out of scope. A failed
    // assertion leaves just this helper, not the test that called it.
    static void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

} // namespace

TEST_F(HttpClientTest, GetIntoMemoryReturnsTheBody) {
    QByteArray body;
    ASSERT_TRUE(http.Get(server.Url("/text"), body)) << http.ErrorText().toStdString();
    EXPECT_EQ(body, "hello from the test server");
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(http.Error(), HttpError::None);
}

TEST_F(HttpClientTest, GetToFileWritesTheWholeBody) {
    ASSERT_TRUE(http.GetToFile(server.Url("/big?n=123456"), Path("big.bin")));
    const QByteArray bytes = ReadFile(Path("big.bin"));
    ASSERT_EQ(bytes.size(), 123456);
    EXPECT_EQ(bytes.at(27), 'b');
}

TEST_F(HttpClientTest, FailedGetToFileLeavesTheOldFileAndNoPartialFile) {
    WriteFile(Path("photo.jpg"), "old bytes");
    EXPECT_FALSE(http.GetToFile(server.Url("/missing"), Path("photo.jpg")));
    EXPECT_EQ(ReadFile(Path("photo.jpg")), "old bytes");
    // The listing would also show a partly written file under another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"photo.jpg"});
}

TEST_F(HttpClientTest, ErrorStatusFailsAndKeepsTheServersText) {
    QByteArray body;
    EXPECT_FALSE(http.Get(server.Url("/missing"), body));
    EXPECT_EQ(http.Error(), HttpError::Status);
    EXPECT_EQ(http.StatusCode(), 404);
    // The call returns false, yet the body is still filled, so callers can show the server's own
    // message.
    EXPECT_EQ(body, "not here");
}

TEST_F(HttpClientTest, RedirectIsFollowedOnlyWhenAsked) {
    QByteArray body;
    // Following is off by default, and the unfollowed 302 counts as a failure, not as an empty
    // success.
    EXPECT_FALSE(http.Get(server.Url("/redirect"), body));
    EXPECT_EQ(http.StatusCode(), 302);

    http.SetFollowRedirects(true);
    ASSERT_TRUE(http.Get(server.Url("/redirect"), body));
    EXPECT_EQ(body, "hello from the test server");
}

TEST_F(HttpClientTest, OnlyHttpAddressesAreFetched) {
    WriteFile(Path("local.txt"), "secret");
    QByteArray body;
    // The file exists and is readable, so the refusal comes from the address scheme alone.
    EXPECT_FALSE(http.Get("file://" + Path("local.txt"), body));
    EXPECT_EQ(http.Error(), HttpError::Network);
    EXPECT_TRUE(body.isEmpty());
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkError) {
    quint16 closedPort = 0;
    {
        // Port 0 lets the system pick a free port. The probe stops listening at the end of the
        // block, which leaves a port number where a connection is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    QByteArray body;
    EXPECT_FALSE(http.Get(QStringLiteral("http://127.0.0.1:%1/text").arg(closedPort), body));
    EXPECT_EQ(http.Error(), HttpError::Network);
    // No reply came, so there is no status to report; zero tells this apart from an error sent by
    // the server.
    EXPECT_EQ(http.StatusCode(), 0);
    EXPECT_FALSE(http.ErrorText().isEmpty());
}

TEST_F(HttpClientTest, PostFileSendsTheFileInTheCallersFieldUnderItsOwnName) {
    // The length is given because the data holds a zero byte. The line break followed by two
    // dashes resembles a multipart boundary and must pass through as plain content.
    QByteArray bytes("\xFF\xD8 picture\0bytes\r\n--not a boundary", 34);
    const QString name = QStringLiteral("照片 1.jpg");
    WriteFile(Path(name), bytes);

    QByteArray reply;
    ASSERT_TRUE(http.PostFile(server.Url("/upload"), "uploaded_file", Path(name), reply)) << http.ErrorText().toStdString();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    const auto parts = ParseMultipart(requests[0]);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "uploaded_file");
    // The part carries the bare file name in UTF-8, without the local folder.
    EXPECT_EQ(parts[0].fileName, name.toUtf8());
    EXPECT_EQ(parts[0].data, bytes);
    EXPECT_TRUE(parts[0].headers.contains("Content-Transfer-Encoding: 8bit"));
    EXPECT_EQ(reply, "{\"cFileUrl\":\"/files/" + name.toUtf8() + "\"}");
}

TEST_F(HttpClientTest, PostDataSendsTheBytesUnderThePartName) {
    const QByteArray bytes(70000, '\x89');
    QByteArray reply;
    ASSERT_TRUE(http.PostData(server.Url("/upload"), "uploaded_file", "1.png", bytes, reply));
    const auto parts = ParseMultipart(server.Requests().at(0));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "uploaded_file");
    EXPECT_EQ(parts[0].fileName, "1.png");
    EXPECT_EQ(parts[0].data, bytes);
}

TEST_F(HttpClientTest, PostOfAMissingFileFailsWithoutARequest) {
    QByteArray reply;
    EXPECT_FALSE(http.PostFile(server.Url("/upload"), "uploaded_file", Path("none.jpg"), reply));
    EXPECT_EQ(http.Error(), HttpError::File);
    // The missing file is noticed before anything reaches the server.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, ProgressClimbsToTheWholeDownload) {
    std::vector<std::pair<qint64, qint64>> seen;
    http.SetProgress([&](qint64 done, qint64 total) { seen.emplace_back(done, total); });
    QByteArray body;
    ASSERT_TRUE(http.Get(server.Url("/big?n=300000"), body));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(qint64(300000), qint64(300000)));
    // Equal neighbours are allowed: the count may stand still between two reports but must not
    // fall.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1].first, seen[i].first);
}

TEST_F(HttpClientTest, ProgressOfAPostCountsTheUploadedBytes) {
    qint64 lastDone = 0;
    qint64 lastTotal = 0;
    http.SetProgress([&](qint64 done, qint64 total) {
        lastDone = done;
        lastTotal = total;
    });
    QByteArray reply;
    ASSERT_TRUE(http.PostData(server.Url("/upload"), "uploaded_file", "1.jpg", QByteArray(200000, 'p'), reply));
    // The total is larger than the 200,000 data bytes because the multipart headers and boundaries
    // are counted too.
    EXPECT_GT(lastTotal, 200000);
    EXPECT_EQ(lastDone, lastTotal);
}

TEST_F(HttpClientTest, CancelFlagSetDuringProgressEndsTheTransfer) {
    std::atomic<bool> cancel{false};
    http.SetCancelFlag(&cancel);
    // The flag is set from within the transfer, on the thread that runs it, once 500 bytes have
    // arrived. The client has to notice it without outside help.
    http.SetProgress([&](qint64 done, qint64) {
        if (done >= 500) cancel = true;
    });
    QByteArray body;
    const auto start = Clock::now();
    EXPECT_FALSE(http.Get(server.Url("/trickle"), body));
    EXPECT_EQ(http.Error(), HttpError::Cancelled);
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_LT(body.size(), 10000000);
}

TEST_F(HttpClientTest, CancelEndsATransferToASilentServerWithinASecond) {
    std::atomic<bool> cancel{false};
    http.SetCancelFlag(&cancel);
    // With zero the timeout must not end the wait, or the error would be TimedOut instead of
    // Cancelled.
    http.SetTransferTimeout(0ms);
    Clock::time_point cancelledAt;
    std::thread canceller([&] {
        std::this_thread::sleep_for(300ms);
        cancelledAt = Clock::now();
        cancel = true;
    });
    QByteArray body;
    const bool ok = http.Get(server.Url("/silent"), body);
    // Taken before the join so that it measures the transfer alone. cancelledAt is written by the
    // other thread without a lock and may be read just after the join.
    const auto ended = Clock::now();
    canceller.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(http.Error(), HttpError::Cancelled);
    EXPECT_LT(ended - cancelledAt, 500ms);
}

TEST_F(HttpClientTest, SilentServerEndsTheTransferAfterTheTransferTimeout) {
    http.SetTransferTimeout(1s);
    QByteArray body;
    const auto start = Clock::now();
    EXPECT_FALSE(http.Get(server.Url("/silent"), body));
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(http.Error(), HttpError::TimedOut);
    // The lower bound catches a transfer that gives up too early, the upper one a timeout that is
    // noticed late.
    EXPECT_GE(elapsed, 1s);
    EXPECT_LT(elapsed, 1500ms);
}

TEST_F(HttpClientTest, TransferStartedDuringATransferOnTheSameThreadIsRefused) {
    bool nestedResult = true;
    HttpError nestedError = HttpError::None;
    bool nestedAsked = false;
    http.SetProgress([&](qint64, qint64) {
        // Progress is reported repeatedly, but the nested request is to be tried once. It uses a
        // separate client, which shows that the refusal depends on the thread and not on the
        // object.
        if (nestedAsked) return;
        nestedAsked = true;
        EXPECT_TRUE(HttpClient::TransferRunning());
        HttpClient nested;
        QByteArray nestedBody;
        nestedResult = nested.Get(server.Url("/text"), nestedBody);
        nestedError = nested.Error();
    });
    QByteArray body;
    ASSERT_TRUE(http.Get(server.Url("/big"), body));
    EXPECT_TRUE(nestedAsked);
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(nestedError, HttpError::Busy);
    EXPECT_EQ(body.size(), 300000);

    // The running mark has to be cleared when the outer transfer ends, or later requests on this
    // thread would be refused as Busy.
    EXPECT_FALSE(HttpClient::TransferRunning());
    HttpClient after;
    EXPECT_TRUE(after.Get(server.Url("/text"), body));
}

TEST_F(HttpClientTest, TransfersOnTwoThreadsRunTogether) {
    std::atomic<bool> stop{false};
    std::atomic<bool> started{false};
    std::thread background([&] {
        HttpClient other;
        other.SetCancelFlag(&stop);
        other.SetProgress([&](qint64, qint64) { started = true; });
        QByteArray body;
        other.Get(server.Url("/trickle"), body);
    });
    // Waits until the other transfer is under way, so that the two overlap; the deadline keeps a
    // failed start from hanging the test.
    const auto deadline = Clock::now() + 5s;
    while (!started && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
    QByteArray body;
    const bool ok = http.Get(server.Url("/text"), body);
    // The background transfer is ended by this flag, so it has to be set before the join. The
    // checks wait until after the join, since leaving the test with the thread still joinable
    // would terminate the program.
    stop = true;
    background.join();
    EXPECT_TRUE(started);
    EXPECT_TRUE(ok) << http.ErrorText().toStdString();
}

} // namespace http_client_test
