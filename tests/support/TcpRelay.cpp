/*
 * One thread polls a loopback listener and both sockets of each accepted client, and copies what
 * arrives on one side to the other. Blocks from the client are searched for a COMMIT, and the
 * arming state decides whether such a block is passed on as usual or its connection is cut. The
 * test's thread sets that state through arm(), which writes m_armed last so that the relay's
 * thread finds the other values ready. A test gives the program the address from ThroughRelay,
 * arms the relay and later asks fired().
 */
#include "tests/support/TcpRelay.h"

#include "tests/support/TestDatabase.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace tarvik::test {
namespace {

int ConnectTo(const QString& host, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    // inet_pton reads numeric addresses and resolves no names, so localhost is replaced here.
    const QByteArray h = (host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : host).toLatin1();
    ::inet_pton(AF_INET, h.constData(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// One send may take only part of the block: if 60 of 100 bytes go out, data moves on by 60 and the
// loop sends the other 40. MSG_NOSIGNAL makes a write to a closed peer return an error where
// SIGPIPE could end the test process.
bool WriteAll(int fd, const char* data, ssize_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
        if (w <= 0) return false;
        data += w;
        n -= w;
    }
    return true;
}

struct TPair {
    int Client = -1, Server = -1;
};

} // namespace

TcpRelay::TcpRelay(const QString& host, int port) : m_host(host), m_serverPort(port) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0)
        throw std::runtime_error("the relay cannot listen");
    // The port was left at 0, so bind chose a free one, and getsockname tells which.
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { Run(); });
}

TcpRelay::~TcpRelay() {
    // Run checks the flag once a round. The listener is closed after the join because Run still
    // polls it until then.
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

void TcpRelay::arm(Cut cut, int nth) {
    m_fired = false;
    m_ending = nullptr;
    // With nth = 3 the count is 2, so Run passes two COMMITs and cuts the third.
    m_skip = nth - 1;
    m_armed = cut == Cut::BeforeCommit ? 1 : 2;
}

void TcpRelay::arm(Cut cut, std::function<bool()> ending) {
    m_fired = false;
    // Run reads this function only while m_armed is not 0, and it is not atomic, so an earlier cut
    // must have fired before the relay is armed again.
    m_ending = std::move(ending);
    m_skip = 0;
    m_armed = cut == Cut::BeforeCommit ? 1 : 2;
}

// The relay's thread forwards nothing while it waits for this answer, so the query goes straight
// to the server on its own connection. db is captured by reference and must outlive the armed
// relay.
std::function<bool()> RowLockedIn(const TestDatabase& db, const QString& table, const QString& voucherNO) {
    return [&db, table, voucherNO] {
        try {
            db.scalar(QStringLiteral("select VoucherNO from %1 where VoucherNO='%2' lock in share mode nowait")
                          .arg(table, voucherNO));
            return false;
        } catch (const std::exception&) {
            return true;  // the lock is held: the statement was refused at once
        }
    };
}

void TcpRelay::Run() {
    std::vector<TPair> pairs;
    static const QByteArray kCommit = QByteArray("\x03") + "COMMIT";
    char buffer[65536];
    const auto drop = [](TPair& p) {
        ::close(p.Client);
        ::close(p.Server);
        p.Client = p.Server = -1;
    };
    while (!m_stop) {
        std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
        for (const TPair& p : pairs) {
            fds.push_back({p.Client, POLLIN, 0});
            fds.push_back({p.Server, POLLIN, 0});
        }
        // The 50 ms limit lets an idle relay notice m_stop.
        if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client >= 0) {
                const int server = ConnectTo(m_host, m_serverPort);
                if (server < 0) ::close(client);
                else pairs.push_back({client, server});
            }
        }
        // fds[0] is the listener, so fds[k + 1] belongs to pairs[k / 2]: k = 2 is the client of
        // pairs[1] and k = 3 its server. A pair accepted in this round has no entry in fds until
        // the next.
        for (std::size_t k = 0; k + 1 < fds.size(); ++k) {
            TPair& p = pairs[k / 2];
            if (p.Client < 0 || !(fds[k + 1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const bool fromClient = k % 2 == 0;
            const int from = fromClient ? p.Client : p.Server, to = fromClient ? p.Server : p.Client;
            const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
            if (n <= 0) {
                drop(p);
                continue;
            }
            const bool commit = fromClient && QByteArray::fromRawData(buffer, n).contains(kCommit);
            if (commit) ++m_commits;
            const int armed = m_armed.load();
            // A COMMIT that is not the wanted one is forwarded and leaves the relay armed.
            if (commit && armed != 0 && (m_ending ? !m_ending() : m_skip-- > 0)) {
                if (!WriteAll(to, buffer, n)) drop(p);
                continue;
            }
            if (commit && armed != 0) {
                // Disarmed before the cut, so that later COMMITs pass.
                m_armed = 0;
                if (armed == 2 && WriteAll(to, buffer, n)) {
                    // The server's answer is read and kept from the client.
                    pollfd answer{p.Server, POLLIN, 0};
                    if (::poll(&answer, 1, 30000) > 0) (void)::recv(p.Server, buffer, sizeof buffer, 0);
                }
                m_fired = true;  // before the client can see the connection end
                drop(p);
                continue;
            }
            if (!WriteAll(to, buffer, n)) drop(p);
        }
        // Erasing inside the loop would shift pairs against fds, so dropped pairs stay until here,
        // marked by -1.
        std::erase_if(pairs, [](const TPair& p) { return p.Client < 0; });
    }
    for (TPair& p : pairs) drop(p);
}

ServerParams ThroughRelay(const TcpRelay& relay) {
    ServerParams through = serverParams();
    through.host = QStringLiteral("127.0.0.1");
    through.port = relay.port();
    return through;
}

} // namespace tarvik::test
