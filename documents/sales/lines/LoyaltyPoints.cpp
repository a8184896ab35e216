#include "documents/sales/lines/LoyaltyPoints.h"

#include <cmath>

qint64 DeliveryPointsNeeded(double ATotalAmount, int AGetGoods, int AUsePoints) {
    if (AGetGoods == 0) return 0;
    const double points = ATotalAmount / AGetGoods * AUsePoints;
    // Halves go to the even neighbour whatever rounding mode the process runs in.
    const double lower = std::floor(points), fraction = points - lower;
    double rounded = lower;
    if (fraction > 0.5)
        rounded = lower + 1;
    else if (fraction == 0.5)
        rounded = std::fmod(lower, 2) == 0 ? lower : lower + 1;
    return static_cast<qint64>(rounded);
}
