/*
 * Works out the margin on the price without tax: cost 80, selling 113 and tax 0.13 give 113 / 1.13
 * = 100, so 20 percent.
 */
#include "foundation/common/ProfitRate.h"

#include "foundation/common/Rounding.h"

#include <cmath>

std::optional<double> GoodsProfitRate(double ACostPrice, double ASellingPrice, double ATaxRate) {
    if (ACostPrice == 0 || ASellingPrice == 0) return std::nullopt;
    const double rate = (1 - ACostPrice / (ASellingPrice / (1 + ATaxRate))) * 100;
    if (!std::isfinite(rate)) return std::nullopt;
    return RoundHalfAway(rate, 2);
}
