#pragma once
// Making text safe inside SQL and JSON literals. All SQL of the system is built as text with
// string values in double quotes, each passed through EscapeSQLStr first.

#include <QString>

// Backslashes doubled, then double and single quotes preceded by a backslash; nothing else
// changes (line breaks and control characters pass through).
QString EscapeSQLStr(const QString& S);
// Backslash doubled, "/" as "\/", double quote as "\"", line feed as "\n", carriage return as "\r".
QString EscapeJSONStr(const QString& S);
// Each UTF-16 code unit as upper-case hexadecimal with at least two digits (a code unit
// above FF gives three or four): a file-name-safe key for a database name.
QString StrToHex(const QString& S);
// The server name of a MySQL connection, from the host as the settings hold it.
QString HostToServer(const QString& host);
