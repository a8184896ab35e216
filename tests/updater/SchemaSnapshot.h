#pragma once
// The schema of a test database as the server's catalogue describes it, for comparing an
// upgraded account set with a new one.

#include "tests/support/TestDatabase.h"

#include <QStringList>

namespace tarvik::test {

// Tables; columns with position, type, null rule, default, character set and collation;
// indexes; foreign keys. One line each, sorted.
QStringList SchemaSnapshot(const TestDatabase& db);

// The creation script of a new account set with document numbers, goods codes and customer
// codes widened, as an installation widens them: a fresh set made from it is widened alike.
QString WidenedCreationScript(int voucher, int part, int customer);

// The statements of a file of the test folder.
QString TestFolderFile(const QString& name);

} // namespace tarvik::test
