#pragma once
// Connection parameters of the private test server for the program's own MariaDB layer.
// Header only: the test or benchmark that includes it links platform_mysql itself.

#include "platform/mysql/MyConnection.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>
#include <atomic>
#include <unistd.h>

namespace tarvik::test {

// A server (a test's own), in the given database (may be empty).
inline tarvik::mysql::TMyConnectionParams connectionParams(const ServerParams& server, const QString& database) {
    tarvik::mysql::TMyConnectionParams p;
    p.Server = server.host;
    p.Port = server.port;
    p.Username = server.user;
    p.Password = server.password;
    p.Database = database;
    return p;
}

// The private server, in the given database (may be empty). On a test cluster
// (TARVIK_TEST_DB_PORTS names its nodes' ports) every connection goes to the next node, so that
// the workstations of a test are on different nodes; processes forked by a test take their turn
// from their process id.
inline tarvik::mysql::TMyConnectionParams connectionParams(const QString& database) {
    tarvik::mysql::TMyConnectionParams p = connectionParams(serverParams(), database);
    const QStringList nodes = qEnvironmentVariable("TARVIK_TEST_DB_PORTS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!nodes.isEmpty()) {
        static std::atomic<int> turn{0};
        p.Port = nodes[(turn++ + int(::getpid())) % nodes.size()].toInt();
    }
    return p;
}

} // namespace tarvik::test
