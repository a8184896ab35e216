#pragma once
// Outside texts as they stand in a statement: a string value in its double quotes, and a
// keyword or typed prefix searched with LIKE and matched literally.

#include <QString>

// The text escaped by EscapeSQLStr inside double quotes.
QString QuotedSQLStr(const QString& S);
// The text as the literal part of a LIKE pattern inside double quotes: its "%", "_" and "\"
// match only themselves, and the result has passed through EscapeSQLStr.
QString EscapeSQLLike(const QString& S);
