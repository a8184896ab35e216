/*
 * Converts a discount rate in either direction: with bdrat on, 80 becomes 20 and 20 becomes 80.
 */
#include "foundation/common/DiscountRate.h"

#include "foundation/common/LocalSettings.h"

double ConvertDiscountRate(double X) { return bdrat ? 100 - X : X; }
