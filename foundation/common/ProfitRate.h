#pragma once
// The profit rate of a goods item: how much of its selling price without tax is above its cost
// price, in percent, as the goods card shows it and the goods import stores it.

#include <optional>

// (1 - cost / (selling / (1 + tax))) * 100 rounded half away from zero to hundredths, with
// the tax rate as a fraction (0.13). Nothing when the cost or the selling price is 0 or the
// result is no finite number: the rate then stays as it was.
std::optional<double> GoodsProfitRate(double ACostPrice, double ASellingPrice, double ATaxRate);
