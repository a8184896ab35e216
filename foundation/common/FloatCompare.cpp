/*
 * Compares numbers by their rounded text and takes whole packages off a quantity by repeated
 * subtraction, with the same comparison deciding when a rest counts as a full package.
 */
#include "foundation/common/FloatCompare.h"

#include "foundation/common/Rounding.h"

#include <cmath>

namespace {

// A rate of zero (or a broken one) would never let the package loops end.
bool UsablePackage(double Y) { return std::isfinite(Y) && Y > 0; }

} // namespace

// At two decimals 1.001 and 1.004 both print 1.00 and are equal, while 1.004 and 1.006 differ.
bool IsSameFloat(int P, double X, double Y) { return FormatFloatFixed(X, P) == FormatFloatFixed(Y, P); }
bool IsLessFloat(int P, double X, double Y) { return X < Y && !IsSameFloat(P, X, Y); }
bool IsGreaterFloat(int P, double X, double Y) { return X > Y && !IsSameFloat(P, X, Y); }
bool IsNegativeFloat(int P, double X) { return X < 0 && !IsSameFloat(P, X, 0); }
bool IsPositiveFloat(int P, double X) { return X > 0 && !IsSameFloat(P, X, 0); }

double FloatMod(double X, double Y, int Precision) {
    if (!UsablePackage(Y) || !std::isfinite(X)) return X;
    while (X > Y) X -= Y;
    // 0.3 and 0.1 leave 0.09999999999999998, which prints like 0.1 and so gives 0.
    return IsSameFloat(Precision, X, Y) ? 0 : X;
}

int FloatDiv(double X, double Y, int Precision) {
    if (!UsablePackage(Y) || !std::isfinite(X)) return 0;
    int count = 0;
    while (X > Y && !IsSameFloat(Precision, X, Y)) {
        X -= Y;
        ++count;
    }
    return count;
}
