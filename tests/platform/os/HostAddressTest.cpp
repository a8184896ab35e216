/*
 * Checks looking up the address of a host name within a time limit and timing a connection to a
 * port. The timeout cases pass in a resolver of their own and the port cases use sockets on the
 * loopback address, so neither needs a name server.
 */
#include "platform/os/HostAddress.h"

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace host_address_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(GetHostIP, LocalhostResolvesToTheLoopbackAddress) {
    EXPECT_EQ(GetHostIP("localhost"), "127.0.0.1");
    EXPECT_EQ(GetHostIP("127.0.0.1"), "127.0.0.1");
}

TEST(GetHostIP, NameThatCannotResolveGivesTheUnresolvedAddress) {
    // A label longer than 63 characters fails in the resolver before any query is sent.
    const QString invalid = QString(64, 'a') + ".invalid";
    EXPECT_EQ(GetHostIP(invalid), "0.0.0.0");
    EXPECT_EQ(GetHostIP(QString()), "0.0.0.0");
}

TEST(GetHostIP, SlowResolverCountsAsUnresolvedAfterTheTimeout) {
    const auto slow = [](const QString&) {
        std::this_thread::sleep_for(1500ms);
        return QStringLiteral("10.1.2.3");
    };
    const auto start = Clock::now();
    // The resolver needs 1500 ms against a limit of 200 ms. Returning in under 700 ms shows that
    // the call stops waiting, not that it waits and then drops a late answer.
    EXPECT_EQ(GetHostIP("update.example", 200ms, slow), "0.0.0.0");
    EXPECT_LT(Clock::now() - start, 700ms);
}

TEST(GetHostIP, AnswerWithinTheTimeoutIsTaken) {
    const auto quick = [](const QString& name) { return name == "update.example" ? QStringLiteral("10.1.2.3") : QString(); };
    EXPECT_EQ(GetHostIP("update.example", 2s, quick), "10.1.2.3");
}

TEST(TcpRoundTripMs, ListeningPortAnswersAndClosedPortDoesNot) {
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    const int time = TcpRoundTripMs("127.0.0.1", listening.serverPort(), 2s);
    EXPECT_GE(time, 0);
    EXPECT_LT(time, 2000);

    quint16 closedPort = 0;
    {
        // Port 0 lets the system pick a free port. The probe's destructor closes it at the end of
        // this block, so a connection to it should find no listener.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    EXPECT_EQ(TcpRoundTripMs("127.0.0.1", closedPort, 2s), -1);
}

} // namespace host_address_test
