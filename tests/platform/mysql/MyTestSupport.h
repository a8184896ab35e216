#pragma once
// Connection parameters of the private test server for the database tests of this folder.

#include "platform/mysql/MyConnection.h"
#include "tests/support/TestDatabase.h"

namespace tarvik::mysql::test {

inline TMyConnectionParams ParamsFor(const QString& database) {
    const tarvik::test::ServerParams p = tarvik::test::serverParams();
    TMyConnectionParams params;
    params.Server = p.host;
    params.Port = p.port;
    params.Username = p.user;
    params.Password = p.password;
    params.Database = database;
    return params;
}

} // namespace tarvik::mysql::test
