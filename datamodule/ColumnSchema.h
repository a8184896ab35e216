#pragma once
// What the live schema says a table's columns hold: the characters of each text column and the
// decimal places of each number column, from one read (SHOW COLUMNS). Edits bound to a column
// take these when they open, so a column widened since is met at once.

#include <QHash>
#include <QString>

namespace tarvik::mysql {
class TMyConnection;
}

struct TColumnSchema {
    // Lower-case column name -> width in characters (char, varchar and the text types).
    QHash<QString, int> Widths;
    // Lower-case column name -> decimal places the server keeps: the scale of a DECIMAL column,
    // 0 for an integer column; a floating-point column has none. The server stores a number
    // with more places rounded.
    QHash<QString, int> Scales;
};

// Reads the table's columns; errors propagate.
TColumnSchema ReadColumnSchema(tarvik::mysql::TMyConnection& AConnection, const QString& ATableName);
