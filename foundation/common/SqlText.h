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
// A code as the database compares codes: letter case and trailing blanks do not count.
QString CodeCompareKey(const QString& code);
// The code without its trailing blanks, letter case as it stands.
QStringView CodeWithoutTrailingBlanks(const QString& code);
// Whether `code` is one of the codes of `list`, a code list as an "in (...)" holds it (each code
// escaped by EscapeSQLStr in double quotes, comma-joined; none is ""), compared as the
// database compares codes. Membership of the set, never a search in the text: the code ","
// does not lie between "01","02". A damaged list holds nothing beyond its last whole code.
bool IsCodeInSQLList(const QString& list, const QString& code);
// The server name of a MySQL connection, from the host as the settings hold it.
QString HostToServer(const QString& host);
