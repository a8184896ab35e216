#pragma once
// The database always holds the discount rate paid; with the switch bdrat on, the operator
// works with the percentage off instead.

// 100 - X when bdrat is on, else X. The document writers apply it before storing a rate and
// the readers after reading one.
double ConvertDiscountRate(double X);
