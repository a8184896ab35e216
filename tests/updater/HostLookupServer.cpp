/*
 * Runs a minimal HTTP server on the loopback interface for tests. The constructor opens the
 * listening socket and starts a thread in Serve, which takes one connection at a time, records the
 * target and answers from m_answers. Tests may change or read the tables meanwhile, since m_mutex
 * guards them.
 */
#include "tests/updater/HostLookupServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvik::test {

HostLookupServer::HostLookupServer(QMap<QByteArray, QByteArray> answers) : m_answers(std::move(answers)) {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reports for Base and Port.
    // Servers in one test therefore do not collide.
    addr.sin_port = 0;
    ::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    ::listen(m_socket, 8);
    // Started last, because Serve uses the listening socket at once.
    m_thread = std::thread([this] { Serve(); });
}

// Serve sees m_stop after at most 100 ms when idle. The join must come before the close, or the
// thread could poll a closed descriptor.
HostLookupServer::~HostLookupServer() {
    m_stop = true;
    m_thread.join();
    ::close(m_socket);
}

QString HostLookupServer::Base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

void HostLookupServer::Put(const QByteArray& target, const QByteArray& body) {
    const std::lock_guard lock(m_mutex);
    m_answers[target] = body;
    // A new body is sent whole again; removeAll is needed because CutShort may have added the
    // target more than once.
    m_cut.removeAll(target);
}

void HostLookupServer::Remove(const QByteArray& target) {
    const std::lock_guard lock(m_mutex);
    m_answers.remove(target);
}

void HostLookupServer::CutShort(const QByteArray& target) {
    const std::lock_guard lock(m_mutex);
    m_cut.append(target);
}

QList<QByteArray> HostLookupServer::Requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void HostLookupServer::ClearRequests() {
    const std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void HostLookupServer::Serve() {
    while (!m_stop) {
        pollfd p{m_socket, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0) continue;
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, n);
        }
        // "GET /a HTTP/1.1" splits into three parts, and the second is the target. A connection
        // closed without data gives an empty target, which is recorded too.
        const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
        const QByteArray target = line.size() > 1 ? line[1] : QByteArray();
        QByteArray answer;
        // Held until the connection is closed. The target is recorded before the answer goes out,
        // so a client that has its answer finds the request in Requests.
        const std::unique_lock lock(m_mutex);
        m_requests.append(target);
        if (m_answers.contains(target)) {
            const QByteArray& body = m_answers[target];
            // The length is that of the whole body even when cut: for 10 bytes it says 10 and 5
            // follow.
            answer = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" +
                     (m_cut.contains(target) ? body.left(body.size() / 2) : body);
        } else {
            answer = "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
        }
        ::send(client, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        ::close(client);
    }
}

} // namespace tarvik::test
