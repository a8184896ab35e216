#pragma once
// Connection parameters of the private test server for the database tests of this folder.

#include "tests/support/ServerConnection.h"

namespace tarvik::mysql::test {

inline TMyConnectionParams ParamsFor(const QString& database) { return tarvik::test::connectionParams(database); }

} // namespace tarvik::mysql::test
