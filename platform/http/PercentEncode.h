#pragma once

#include <QString>

// A value for a query string or a path segment: UTF-8, every byte except the unreserved
// characters (letters, digits, "-", ".", "_", "~") written as %XX.
QString PercentEncode(const QString& value);
