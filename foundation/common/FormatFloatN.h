#pragma once
// Numbers as the document grids, totals and number edits show them: fixed decimals with the
// locale's thousands grouping ("1,234,567.50" at two decimals).

#include <QString>

// The value with exactly `decimals` decimals (none when negative), rounded half away from zero
// on the decimal value, the integer part grouped by thousands with the locale's separator and
// the locale's decimal separator. A value that rounds to zero has no minus sign.
QString FormatFloatN(double value, int decimals);
