#pragma once
// A TCP relay of one test between the program and a database server, on 127.0.0.1: it forwards
// both ways, and when armed it breaks the next connection that sends COMMIT, either before
// forwarding it (the server undoes the transaction) or after the server answered it (the
// commit is made, the answer never reaches the program). Every connection after that passes.
// Statements are told apart in the stream as the client sends them: a short statement goes
// uncompressed also under the compressed protocol.

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace tarvik::test {

class TcpRelay {
public:
    enum class Cut { BeforeCommit, AfterCommitAnswer };

    TcpRelay(const QString& host, int port);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return m_port; }
    // The `nth` COMMIT from now is cut so (the ones before it pass).
    void arm(Cut cut, int nth = 1);
    // The first COMMIT from now for which `ending` answers true is cut so; `ending` runs on the
    // relay's thread while that COMMIT waits (see RowLockedIn).
    void arm(Cut cut, std::function<bool()> ending);
    // A COMMIT was cut since arm().
    bool fired() const { return m_fired; }
    // COMMITs sent through the relay so far.
    int commits() const { return m_commits; }

private:
    void Run();
    QString m_host;
    int m_serverPort;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_armed{0};  // 0 none, 1 before, 2 after the answer
    std::atomic<int> m_skip{0};   // COMMITs to pass before the one cut
    std::atomic<int> m_commits{0};
    std::atomic<bool> m_fired{false};
    std::function<bool()> m_ending;  // set while disarmed only
    std::thread m_thread;
};

class TestDatabase;
struct ServerParams;

// The test server's connection as the program reaches it through the relay.
ServerParams ThroughRelay(const TcpRelay& relay);

// For arm(): the document's row of the table is locked by a transaction not yet committed, so
// the COMMIT on its way ends the save, posting or delete of that document, not the reads of the
// program's lists. Asked without waiting (NOWAIT), on a session of the test's own.
std::function<bool()> RowLockedIn(const TestDatabase& db, const QString& table, const QString& voucherNO);

} // namespace tarvik::test
