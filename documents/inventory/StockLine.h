#pragma once
// The arithmetic of a stock-in line, on the line's cells as the grid holds them (texts by
// column index of the stock-in grid): the numbers a changed cell recomputes and the values a
// goods item fills in. No window is involved.

#include "foundation/common/MasterRecords.h"

#include <QString>
#include <QStringList>

#include <functional>

// The quantity in the goods' units (the data module's quantity text).
using TQtyDescFunc = std::function<QString(const QString& APartNumber, double AQty)>;

// A number cell rewritten at its precision when the cursor leaves it (quantity, price, amount);
// text that is no number becomes 0. Other columns are returned unchanged.
QString ReformatStockCell(int ACol, const QString& AText);
// The cells that follow a changed quantity (description, amount, line volumes and weights), a
// changed price (amount) or a changed amount (price, only at a quantity other than 0).
void StockLineCellChanged(QStringList& ARow, int ACol, const TQtyDescFunc& AQtyDesc);
// The goods item's texts, unit values and price; a quantity of 0 becomes 1 with its
// description; then the amount and the line volumes and weights.
void FillStockLineFromGoods(QStringList& ARow, const RecWZ& AGoods, const TQtyDescFunc& AQtyDesc);

struct TVoucherLineGoods;
// A stored line's goods texts, unit volumes and weights, quantity text and line totals into
// the line's cells, as a stored document is shown.
void SetStoredGoodsCells(QStringList& ARow, const TVoucherLineGoods& ALine);
