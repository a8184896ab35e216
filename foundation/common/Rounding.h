#pragma once
// Rounding of quantities, prices and amounts: half away from zero on the decimal value the
// number shows (2.675 at two decimals is 2.68, 1.005 is 1.01), never on its binary artefact.

#include <QString>

// Fixed notation with exactly `decimals` decimals (none when negative), rounded half away from
// zero; a value that rounds to zero has no minus sign. NaN and infinities give "NAN", "INF"
// and "-INF".
QString FormatFloatFixed(double value, int decimals);
// The value rounded the same way.
double RoundHalfAway(double value, int decimals);
