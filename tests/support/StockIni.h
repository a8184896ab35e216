#pragma once
// The stock.ini text of an account set on the private test server, its password enciphered as
// the program stores it. Header only: the includer links foundation_common itself.

#include "foundation/common/CryptStr.h"
#include "tests/support/TestDatabase.h"

namespace tarvik::test {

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
