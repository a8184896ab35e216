#pragma once
// A MariaDB server of one test's own, started and stopped by scripts/dbserver in a temporary
// folder, for tests that stop the server under a running program while the suite's shared
// server keeps serving every other test.

#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>

namespace tarvik::test {

class OwnServer {
public:
    OwnServer();
    ~OwnServer();  // stops the server
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    // `scripts/dbserver start` on the folder; fails the calling test when it does not start.
    // What the script told on its error output is kept (lastMessages).
    ServerParams start();
    void stop();
    QString folder() const { return m_dir.path(); }
    const QString& lastMessages() const { return m_messages; }

private:
    QString run(const QString& command);
    QTemporaryDir m_dir;
    QString m_messages;
    bool m_started = false;
};

} // namespace tarvik::test
