#pragma once
// The stock.ini text of an account set on the private test server, its password enciphered as
// the program stores it. Header only: the includer links foundation_common itself.

#include "foundation/common/CryptStr.h"
#include "tests/support/TestDatabase.h"

namespace tarvik::test {

// The same on another server (a test's own).
inline QString StockIniFor(const ServerParams& server, const QString& database) {
    return QString("[Database]\nhost=%1\nport=%2\nUserName=%3\npassword=%4\nDatabaseName=%5\n")
        .arg(server.host)
        .arg(server.port)
        .arg(server.user, CryptStr(server.password, CipherKey(), true), database);
}

inline QString StockIniFor(const QString& database, const QString& password) {
    const ServerParams server = serverParams();
    return QString("[Database]\nhost=%1\nport=%2\nUserName=%3\npassword=%4\nDatabaseName=%5\n")
        .arg(server.host)
        .arg(server.port)
        .arg(server.user, CryptStr(password, CipherKey(), true), database);
}

// The same with the server's own password.
inline QString StockIniFor(const QString& database) { return StockIniFor(database, serverParams().password); }

} // namespace tarvik::test
