#pragma once
// Values put into the data module's lookup statements.

#include "foundation/common/SqlText.h"

#include <QString>

// A text value as every statement of the system writes it: escaped, in double quotes.
inline QString SQLValue(const QString& S) { return "\"" + EscapeSQLStr(S) + "\""; }
