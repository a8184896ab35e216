#pragma once
// A small HTTP server on 127.0.0.1 for the updater's tests: the host lookup page and the files
// of a release. Answers GET requests from a table of targets and bodies (404 for any other),
// one connection at a time on its own thread, and records every target asked for.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace tarvik::test {

class HostLookupServer {
public:
    explicit HostLookupServer(QMap<QByteArray, QByteArray> answers = {});
    ~HostLookupServer();
    HostLookupServer(const HostLookupServer&) = delete;
    HostLookupServer& operator=(const HostLookupServer&) = delete;

    QString Base() const;  // http://127.0.0.1:<port>/
    quint16 Port() const { return quint16(m_port); }

    void Put(const QByteArray& target, const QByteArray& body);
    void Remove(const QByteArray& target);
    // The target's answer announces its whole length but the connection closes after half of it.
    void CutShort(const QByteArray& target);
    QList<QByteArray> Requests() const;
    void ClearRequests();

private:
    void Serve();

    mutable std::mutex m_mutex;
    QMap<QByteArray, QByteArray> m_answers;
    QList<QByteArray> m_cut;
    QList<QByteArray> m_requests;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace tarvik::test
