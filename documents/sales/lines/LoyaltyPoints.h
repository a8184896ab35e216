#pragma once
// The loyalty-points rule of a sales delivery: how many points redeem the goods of a delivery.
// No window, no database.

#include <QtGlobal>

// The points a delivery of ATotalAmount (with tax) costs when AUsePoints points buy goods worth
// AGetGoods: ATotalAmount / AGetGoods * AUsePoints, rounded to the nearest integer with halves
// to the even neighbour (125.00 at 100 / 10 is 12.5 and costs 12). A negative total (a
// reversal) gives negative points. 0 when AGetGoods is 0 (no rule).
qint64 DeliveryPointsNeeded(double ATotalAmount, int AGetGoods, int AUsePoints);
