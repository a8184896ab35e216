/*
 * Tests the balance after a move against the lower limit and then against zero, and words the
 * refusal for the first test that fails.
 */
#include "posting/StockLimitCheck.h"

#include "foundation/common/FloatCompare.h"
#include "posting/PostingText.h"

namespace posting {

QString CheckStockLimits(const RecUSER& User, int FormatQtyFloat, const TStockLimitLine& Line,
                         double Before, double After) {
    const int qp = FormatQtyFloat;
    // Carriage returns put the place, the goods and the document on lines of their own.
    const QString CR = QStringLiteral("\r");
    const QString qty = SqlFloat(Line.Quantity, qp);
    // Only the resulting balance counts: with a limit of 10, a move from 5 up to 7 is refused too.
    // Tested first, so this message wins when the balance is also negative.
    if (IsPositiveFloat(qp, Line.LowerLimit) && User.NoLessLowerLimt && IsLessFloat(qp, After, Line.LowerLimit))
        return FormatLang(QStringLiteral("KAAbnormalNOLessLowerLimit"),
                          {CR, Line.WarehouseCode, Line.PositionCode, CR, Line.PartNumber,
                           SqlFloat(Line.LowerLimit, qp), SqlFloat(Before, qp), CR, Line.VoucherNO, Line.NO, qty, CR});
    // A balance of exactly zero passes.
    if (IsNegativeFloat(qp, After) && User.No_INV)
        return FormatLang(QStringLiteral("KAAbnormalNO_INV"),
                          {CR, Line.WarehouseCode, Line.PositionCode, CR, Line.PartNumber, SqlFloat(Before, qp), CR,
                           Line.VoucherNO, Line.NO, qty, CR});
    return QString();
}

}  // namespace posting
