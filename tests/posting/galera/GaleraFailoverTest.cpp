// Six workstations post sixty stock-ins each through the proxy in front of the cluster (one node
// writes, two stand by), and the writing node is killed with SIGKILL while they post. Each
// workstation does what its operator would: a posting that did not go through for the
// connection's sake is posted again after a pause, until the program answers true. Nothing is
// lost or doubled: every document is posted once, and the stock is the sum of the documents.
// The longest time in which no workstation could post is printed. It runs last in its binary:
// the cluster has two nodes left after it.

#include "../PostingTestSupport.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace galera_failover_test {

using namespace postingtest;

namespace {

constexpr int kWorkstations = 6;
constexpr int kDocuments = 60;

class GaleraFailover : public PostingTest {};

TEST_F(GaleraFailover, TheActiveNodeKilledWhileSixWorkstationsPostLosesAndDoublesNothing) {
    const QString proxy = qEnvironmentVariable("TARVIK_TEST_DB_PROXY_PORT");
    const QString cluster = qEnvironmentVariable("TARVIK_TEST_GALERA_DIR");
    if (proxy.isEmpty()) GTEST_SKIP() << "haproxy is not installed (scripts/setup installs it)";
    ASSERT_FALSE(cluster.isEmpty());
    // From here on the test's own statements go through the proxy too.
    qputenv("TARVIK_TEST_DB_PORT", proxy.toLatin1());

    for (int w = 0; w < kWorkstations; ++w)
        for (int k = 0; k < kDocuments; ++k)
            AddRkd(QString("W%1-%2").arg(w).arg(k, 2, 10, QChar('0')),
                   {{k % 2 ? "G1" : "G2", "A", "P3", double(1 + (w + k) % 3), 2}});

    using clock = std::chrono::steady_clock;
    std::mutex lock;
    std::vector<clock::time_point> postedAt;
    std::vector<QString> failures;
    std::set<QString> said;  // what the workstations were told when a posting did not go through
    std::atomic<int> posted{0}, repeats{0}, inDoubt{0};
    const auto started = clock::now();
    std::vector<std::thread> stations;
    for (int w = 0; w < kWorkstations; ++w) {
        stations.emplace_back([&, w] {
            // Its own connection, through the proxy.
            tarvik::mysql::TMyConnection conn;
            try {
                conn.Open(tarvik::test::connectionParams(tarvik::test::serverParams(), db.name()));
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> hold(lock);
                failures.push_back(QString("workstation %1: %2").arg(QString::number(w), QString::fromUtf8(e.what())));
                return;
            }
            RecUSER user = PostingOperator();
            TPostingContext ctx{conn, user, {}, nullptr};
            for (int k = 0; k < kDocuments; ++k) {
                const QString no = QString("W%1-%2").arg(w).arg(k, 2, 10, QChar('0'));
                for (int attempt = 1;; ++attempt) {
                    QString err;
                    const bool ok = TPosting(ctx).KeepingAccount_RKD(no, err);
                    if (ok) {
                        if (!err.isEmpty()) ++inDoubt;
                        std::lock_guard<std::mutex> hold(lock);
                        postedAt.push_back(clock::now());
                        ++posted;
                        break;
                    }
                    // The operator repeats a posting that did not go through. Told "already
                    // posted" then, the program had hidden that the first one went through.
                    const bool refused = err == "'" + no + "'" + GetLangString("VoucherKeepedAccount");
                    {
                        std::lock_guard<std::mutex> hold(lock);
                        said.insert(err.left(120));
                    }
                    if (refused || attempt > 200 || clock::now() - started > std::chrono::minutes(5)) {
                        std::lock_guard<std::mutex> hold(lock);
                        failures.push_back(no + ": " + err);
                        break;
                    }
                    ++repeats;
                    QThread::msleep(250);
                }
            }
        });
    }
    // The writing node dies once a third of the documents are posted.
    while (posted < kWorkstations * kDocuments / 3 && clock::now() - started < std::chrono::minutes(5))
        QThread::msleep(5);
    QFile pidFile(cluster + "/node1/mysqld.pid");
    const pid_t node1 = pidFile.open(QIODevice::ReadOnly) ? pid_t(pidFile.readAll().trimmed().toInt()) : 0;
    const auto killedAt = clock::now();
    EXPECT_TRUE(node1 > 0 && ::kill(node1, SIGKILL) == 0) << "node 1 was not killed";
    for (auto& t : stations) t.join();

    EXPECT_TRUE(failures.empty()) << failures.front().toStdString() << " (" << failures.size() << " in all)";
    EXPECT_EQ(posted.load(), kWorkstations * kDocuments);
    double gap = 0;
    std::sort(postedAt.begin(), postedAt.end());
    for (std::size_t i = 1; i < postedAt.size(); ++i)
        if (postedAt[i] > killedAt)
            gap = std::max(gap, std::chrono::duration<double>(postedAt[i] - std::max(postedAt[i - 1], killedAt)).count());
    std::printf("[ galera   ] active node killed: no posting for %.1f s; %d postings repeated, %d found posted after "
                "a lost commit answer\n", gap, repeats.load(), inDoubt.load());

    for (const QString& text : said) std::printf("[ galera   ] told: %s\n", text.toUtf8().constData());

    EXPECT_EQ(Value("select count(*) from rkdhz where KeepingAccountDate is null"), "0");
    EXPECT_EQ(Value("select count(*) from rkdhz"), QString::number(kWorkstations * kDocuments));
    // Every document moved its stock once.
    for (const char* part : {"G1", "G2"}) {
        const QString in = Value(QString("select round(sum(Quantity),2) from rkd where PartNumber='%1'").arg(part));
        EXPECT_EQ(Value(QString("select round(FinalQuantity,2) from `202405` where PartNumber='%1' and "
                                "WarehouseCode='A' and PositionCode='P3'").arg(part)),
                  in)
            << part;
    }
}

}  // namespace

} // namespace galera_failover_test
