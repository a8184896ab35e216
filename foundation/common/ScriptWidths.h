#pragma once
// Reading the code widths of a database before a script runs on it.

#include "foundation/common/ScriptSplitter.h"

#include <QString>
#include <functional>
#include <optional>

namespace tarvik::mysql {
class TMyConnection;
}

// Told why a width could not be read: the statement's error, or null when the column is missing
// or its type has no width.
using TFieldLengthFailure = std::function<void(const QString& table, const QString& field, const std::exception* error)>;

// The width in brackets of a column's type ("varchar(20)" gives 20); none when the table or
// column is missing, the type has no width, or the statement fails (`onFailure` hears which).
std::optional<int> GetFieldLength(tarvik::mysql::TMyConnection& connection, const QString& table,
                                  const QString& field, const TFieldLengthFailure& onFailure = {});

// The six widths of the width tables; 0 for each that could not be read.
TScriptWidths ProbeScriptWidths(tarvik::mysql::TMyConnection& connection, const TFieldLengthFailure& onFailure = {});
