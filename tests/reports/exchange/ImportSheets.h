#pragma once
// The sheets the wizard tests import, written in every format the wizard reads: .xls, .xlsx
// and .csv by the program's own export writers, .dbf as a dBase III table written here, .mdb
// by the Jet 4 writer of the reader tests.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvik::exchange::test {

using TSheetRow = QList<std::optional<QString>>;

// Writes the header and rows as `AFile` (by its extension; a .dbf or .mdb takes only short
// texts, every column as text). Fails the test on an error.
void WriteSheet(const QString& AFile, const QStringList& AHeader, const QList<TSheetRow>& ARows);

} // namespace tarvik::exchange::test
