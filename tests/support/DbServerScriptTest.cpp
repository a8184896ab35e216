// scripts/dbserver keeps a data folder's port across restarts, so that a program still running
// and the stock.ini written for it find the server again; when another program has taken the
// port meanwhile it takes a new one and says so.

#include "tests/support/OwnServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tarvik::test;

namespace {

// Another program listening on the port for as long as it lives.
class PortHolder {
public:
    explicit PortHolder(int port) : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        listening = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 1) == 0;
    }
    ~PortHolder() { ::close(fd); }
    int fd;
    bool listening = false;
};

} // namespace

TEST(DbServerScript, ARestartKeepsTheFoldersPortUnlessAnotherProgramTookIt) {
    OwnServer server;
    const int first = server.start().port;
    ASSERT_GT(first, 0);
    server.stop();
    EXPECT_EQ(server.start().port, first);
    EXPECT_EQ(server.lastMessages(), QString());
    server.stop();

    PortHolder other(first);
    ASSERT_TRUE(other.listening);
    const int moved = server.start().port;
    EXPECT_NE(moved, first);
    EXPECT_GT(moved, 0);
    EXPECT_TRUE(server.lastMessages().contains(QString("port %1 is taken").arg(first))) << server.lastMessages().toStdString();
    EXPECT_TRUE(server.lastMessages().contains(QString("port %1").arg(moved))) << server.lastMessages().toStdString();
}
