#pragma once
// The two guards every stock posting makes on a balance it has just moved: an operator bound
// to the goods' lower limit may not take the balance below it, and an operator barred from
// negative stock may not take it below zero.

#include "datamodule/RecUSER.h"

#include <QString>

namespace posting {

// The place and line a balance moved for, as the refusal names them.
struct TStockLimitLine {
    QString WarehouseCode, PositionCode, PartNumber;
    QString VoucherNO;
    int NO = 0;
    double Quantity = 0;    // the line's quantity
    double LowerLimit = 0;  // the goods' lower limit; not positive: none
};

// Empty when the move is allowed; otherwise the refusal ("KAAbnormalNOLessLowerLimit",
// "KAAbnormalNO_INV") with the balance before the line. Compared at the quantity decimals.
QString CheckStockLimits(const RecUSER& User, int FormatQtyFloat, const TStockLimitLine& Line,
                         double Before, double After);

}  // namespace posting
