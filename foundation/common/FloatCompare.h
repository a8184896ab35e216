#pragma once
// Comparing quantities, prices and amounts at the number of decimals the account set shows:
// two numbers are equal at P decimals when they print alike with P decimals (FormatFloatFixed).

// X and Y print alike at P decimals.
bool IsSameFloat(int P, double X, double Y);
// X < Y and they do not print alike.
bool IsLessFloat(int P, double X, double Y);
// X > Y and they do not print alike.
bool IsGreaterFloat(int P, double X, double Y);
// X < 0 and X does not print like 0.
bool IsNegativeFloat(int P, double X);
// X > 0 and X does not print like 0.
bool IsPositiveFloat(int P, double X);

// Whole-package arithmetic on quantities; `Precision` is the account set's quantity decimals
// (FormatQtyFloat) and Y a conversion rate or package quantity.
// The rest after taking whole packages Y from X; a rest equal to Y at the precision is 0
// (10 and 5 give 0, 12 and 5 give 2). Y not above zero gives X back.
double FloatMod(double X, double Y, int Precision);
// The whole packages taken while the rest is above Y and not equal to it at the precision, so
// exact multiples count one less than the quotient (12 and 5 give 2, 10 and 5 give 1).
// Y not above zero gives 0.
int FloatDiv(double X, double Y, int Precision);
