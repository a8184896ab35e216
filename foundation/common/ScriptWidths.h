#pragma once
// Reading the code widths of a database before a script runs on it.

#include "foundation/common/ScriptSplitter.h"

#include <QString>
#include <optional>

namespace tarvik::mysql {
class TMyConnection;
}

// The width in brackets of a column's type ("varchar(20)" gives 20); none when the table or
// column is missing, the type has no width, or the statement fails.
std::optional<int> GetFieldLength(tarvik::mysql::TMyConnection& connection, const QString& table,
                                  const QString& field);

// The six widths of the width tables; 0 for each that could not be read.
TScriptWidths ProbeScriptWidths(tarvik::mysql::TMyConnection& connection);
