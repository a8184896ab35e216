#pragma once
// A small HTTP server on 127.0.0.1 for the host lookup tests: answers GET requests from a
// table of targets and bodies (404 for any other), on its own thread.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <atomic>
#include <thread>

namespace tarvik::test {

class HostLookupServer {
public:
    explicit HostLookupServer(QMap<QByteArray, QByteArray> answers);
    ~HostLookupServer();
    HostLookupServer(const HostLookupServer&) = delete;
    HostLookupServer& operator=(const HostLookupServer&) = delete;

    QString Base() const;  // http://127.0.0.1:<port>/

private:
    void Serve();

    QMap<QByteArray, QByteArray> m_answers;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace tarvik::test
