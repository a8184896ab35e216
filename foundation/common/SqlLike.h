#pragma once
// A text searched for with LIKE: the operator's keyword or a typed prefix matched literally.

#include <QString>

// The text as the literal part of a LIKE pattern inside double quotes: its "%", "_" and "\"
// match only themselves, and the result has passed through EscapeSQLStr.
QString EscapeSQLLike(const QString& S);
