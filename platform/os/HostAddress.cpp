/*
 * Resolves host names under a time limit and measures how long a TCP connection takes to open. The
 * lookup blocks, so it runs on a detached thread that passes its answer through a promise, while
 * the caller waits on the future.
 */
#include "platform/os/HostAddress.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <future>
#include <memory>
#include <thread>

namespace {

QString SystemLookupIPv4(const QString& hostName) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (hostName.isEmpty() || getaddrinfo(hostName.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return {};
    // Owns the result list, so it is freed on both returns below.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(list->ai_addr);
    if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) return {};
    return QString::fromLatin1(text);
}

} // namespace

QString GetHostIP(const QString& hostName, std::chrono::milliseconds timeout, HostLookup lookup) {
    if (!lookup) lookup = SystemLookupIPv4;
    // The promise lives as long as the lookup thread, which may outlast this call.
    auto answer = std::make_shared<std::promise<QString>>();
    std::future<QString> result = answer->get_future();
    // Everything is captured by value, because the thread may still be running after the caller's
    // variables are gone.
    std::thread([answer, lookup = std::move(lookup), hostName] { answer->set_value(lookup(hostName)); }).detach();
    if (result.wait_for(timeout) != std::future_status::ready) return kUnresolvedIP;
    const QString ip = result.get();
    return ip.isEmpty() ? kUnresolvedIP : ip;
}

int TcpRoundTripMs(const QString& host, quint16 port, std::chrono::milliseconds timeout) {
    QTcpSocket socket;
    QElapsedTimer clock;
    // Started before connectToHost, so the figure includes resolving the name when host is not a
    // numeric address.
    clock.start();
    socket.connectToHost(host, port);
    if (!socket.waitForConnected(static_cast<int>(timeout.count()))) return -1;
    const auto elapsed = static_cast<int>(clock.elapsed());
    socket.abort();
    return elapsed;
}
