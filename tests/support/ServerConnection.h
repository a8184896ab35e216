#pragma once
// Connection parameters of the private test server for the program's own MariaDB layer.
// Header only: the test or benchmark that includes it links platform_mysql itself.

#include "platform/mysql/MyConnection.h"
#include "tests/support/TestDatabase.h"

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

// The private server, in the given database (may be empty).
inline tarvik::mysql::TMyConnectionParams connectionParams(const QString& database) {
    return connectionParams(serverParams(), database);
}

} // namespace tarvik::test
