#pragma once
// The line columns of the stock editors, described once: field name, entry (read-only, masked
// money column, button) alignment and the precision a number is written with. The stock-in
// and its variants, and the other stock editors, take their grids from such a table.

#include "foundation/controls/ImpGridTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

class TImpStringgrid;

enum class TColPrecision { None, Qty, Price, Amount, Size, Weight };
enum class TColButton { None = 0, Ellipsis = 1, PickList = 2 };

struct TStockColumn {
    const char* Field;       // the field name the editors and reports look up
    bool ReadOnly;           // shown in the read-only highlight
    bool Money;              // a price or amount: read-only under NoEditCostPrice, masked under HidePrice
    TColButton Button;
    TAlignment Align;
    TColPrecision Precision;
};

// The 32 columns of the stock-in line grid, in column order.
const std::vector<TStockColumn>& RKDColumns();
// The columns of a stock-in editor: the line number, then the lot number and production date
// when each line carries its own, then the warehouse and position when each line carries its
// own, then the stock-in's columns from the part number on.
std::vector<TStockColumn> StockInColumns(bool AMultiWP, bool AMultBatch);
// The same for any editor's plain columns (the line number first): the lot number and
// production date, then the warehouse and position, put behind the line number.
std::vector<TStockColumn> WithLineLotAndPlace(const std::vector<TStockColumn>& APlain, bool AMultiWP, bool AMultBatch);
// Column indexes of the stock-in grid the line rules address.
namespace rkdcol {
enum : int {
    NO = 0, PartNumber = 1, Name = 2, Specification = 3, Desc1 = 4, Desc2 = 5, Desc3 = 6, CSize = 7, BSize = 8,
    GrossWeight = 9, NetWeight = 10, ProducingArea = 11, Unit = 12, Quantity = 13, QtyDesc = 14, UnitPrice = 15,
    Amount = 16, QOH = 17, MO = 18, MO_NO = 19, JA = 20, JA_NO = 21, Memo = 22, TCSize = 23, TBSize = 24,
    TGrossWeight = 25, TNetWeight = 26, Reserved0 = 27, Count = 32
};
}

// The decimals of a precision ([format] settings); -1 for none.
int PrecisionDecimals(TColPrecision APrecision);
// Sets the grid to the columns: count, titles, buttons, alignments, read-only highlight, and
// by the operator's rights money columns read-only (NoEditCostPrice) or masked (HidePrice).
// Field names come from the language key of the grid's SGColumnCommaTextIdent + "_".
void ApplyStockColumns(TImpStringgrid& AGrid, const std::vector<TStockColumn>& AColumns, const QStringList& ATitles,
                       bool ANoEditCostPrice, bool AHidePrice);

// The columns of a transfer editor: the stock-in's without the production-order and
// job-assignment columns; with a place per line the source and target warehouse and position
// follow the line number.
std::vector<TStockColumn> DHDColumns(bool AMultiWP);
// The transfer grid's column of a stock-in column (-1 for the columns a transfer lacks).
int DHDCol(int ABaseCol, bool AMultiWP);
