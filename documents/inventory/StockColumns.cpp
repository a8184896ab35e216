/*
 * Describes the stock documents' grid columns as data and applies such a description to a grid.
 * RKDColumns is the base list; the other lists are copies of it with lot, warehouse and position
 * columns put in behind the line number or with a range left out. Since columns are addressed by
 * position, any change of the base order must be matched in rkdcol and in DHDCol.
 * ApplyStockColumns then turns a finished list into grid settings.
 */
#include "documents/inventory/StockColumns.h"

#include "foundation/common/DBSettings.h"
#include "foundation/controls/TImpStringgrid.h"

// The tables' short names, this file's own: the files of a unity batch share one anonymous namespace.
namespace stock_columns {

using P = TColPrecision;
using B = TColButton;
constexpr TAlignment L = taLeftJustify, R = taRightJustify, C = taCenter;

} // namespace stock_columns

const std::vector<TStockColumn>& RKDColumns() {
    using stock_columns::B, stock_columns::C, stock_columns::L, stock_columns::P, stock_columns::R;
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // and callers may copy ranges from it.
    static const std::vector<TStockColumn> columns = {
        {"NO", false, false, B::None, C, P::None},
        {"PartNumber", false, false, B::Ellipsis, L, P::None},
        {"Name", true, false, B::None, L, P::None},
        {"Specification", true, false, B::None, L, P::None},
        {"Description1", true, false, B::None, L, P::None},
        {"Description2", true, false, B::None, L, P::None},
        {"Description3", true, false, B::None, L, P::None},
        {"CSize", true, false, B::None, R, P::Size},
        {"BSize", true, false, B::None, R, P::Size},
        {"GrossWeight", true, false, B::None, R, P::Weight},
        {"NetWeight", true, false, B::None, R, P::Weight},
        {"ProducingArea", true, false, B::None, L, P::None},
        {"Unit", true, false, B::None, L, P::None},
        {"Quantity", false, false, B::Ellipsis, R, P::Qty},
        {"QtyDesc", true, false, B::None, R, P::None},
        {"UnitPrice", false, true, B::None, R, P::Price},
        {"Amount", false, true, B::None, R, P::Amount},
        {"QOH", true, false, B::None, R, P::Qty},
        {"MO", true, false, B::None, L, P::None},
        {"MO_NO", true, false, B::None, L, P::None},
        {"JA", true, false, B::None, L, P::None},
        {"JA_NO", true, false, B::None, L, P::None},
        {"Memo", false, false, B::PickList, L, P::None},
        {"TCSize", true, false, B::None, R, P::Size},
        {"TBSize", true, false, B::None, R, P::Size},
        {"TGrossWeight", true, false, B::None, R, P::Weight},
        {"TNetWeight", true, false, B::None, R, P::Weight},
        {"Additional1", false, false, B::None, L, P::None},
        {"Additional2", false, false, B::None, L, P::None},
        {"Additional3", false, false, B::None, L, P::None},
        {"Additional4", false, false, B::None, L, P::None},
        {"Additional5", false, false, B::None, L, P::None},
    };
    return columns;
}

std::vector<TStockColumn> StockInColumns(bool AMultiWP, bool AMultBatch) {
    return WithLineLotAndPlace(RKDColumns(), AMultiWP, AMultBatch);
}

std::vector<TStockColumn> WithLineLotAndPlace(const std::vector<TStockColumn>& plain, bool AMultiWP,
                                              bool AMultBatch) {
    using stock_columns::B, stock_columns::L, stock_columns::P;
    // The line number stays at index 0, where ApplyStockColumns fixes the first column; the
    // additions follow it.
    std::vector<TStockColumn> columns{plain.front()};
    if (AMultBatch) {
        columns.push_back({"LotNO", false, false, B::None, L, P::None});
        columns.push_back({"ProductionDate", false, false, B::None, L, P::None});
    }
    if (AMultiWP) {
        columns.push_back({"WarehouseCode", false, false, B::PickList, L, P::None});
        columns.push_back({"PositionCode", false, false, B::PickList, L, P::None});
    }
    // The rest moves right by two for each option: PartNumber, at 1 in the plain list, lands at 3
    // with one option and at 5 with both.
    columns.insert(columns.end(), plain.begin() + 1, plain.end());
    return columns;
}

int PrecisionDecimals(TColPrecision APrecision) {
    using stock_columns::P;
    // There is no default case, so compilers that check enum switches can point out a precision
    // added later without a setting.
    switch (APrecision) {
    case P::Qty: return FormatQtyFloat;
    case P::Price: return FormatPriceFloat;
    case P::Amount: return FormatAmountFloat;
    case P::Size: return FormatSizeFloat;
    case P::Weight: return FormatWeightFloat;
    case P::None: break;
    }
    // Minus one stands for no numeric format; zero is a real answer, meaning no decimals.
    return -1;
}

// The list's order becomes the grid's column order, so the titles must come in that same order.
void ApplyStockColumns(TImpStringgrid& AGrid, const std::vector<TStockColumn>& AColumns, const QStringList& ATitles,
                       bool ANoEditCostPrice, bool AHidePrice) {
    const int count = static_cast<int>(AColumns.size());
    AGrid.SetColCount(count);
    AGrid.SetFixedCols(1);
    QVector<int> buttons;
    QVector<TAlignment> alignments;
    QVector<int> readOnly, money;
    for (int i = 0; i < count; ++i) {
        // One pass sorts the description into parallel lists, so index i means the same column in
        // each of them.
        buttons << static_cast<int>(AColumns[i].Button);
        alignments << AColumns[i].Align;
        if (AColumns[i].ReadOnly) readOnly << i;
        if (AColumns[i].Money) money << i;
    }
    // Missing titles are filled with blanks to give each column one: 32 columns with 27 titles get
    // 5 blanks.
    QStringList titles = ATitles;
    while (titles.size() < count) titles << QString();
    AGrid.InitGrid(titles, buttons, alignments);
    AGrid.SetColumnReadOnly(readOnly, true);
    if (ANoEditCostPrice) AGrid.SetColumnReadOnly(money, false);
    if (AHidePrice) AGrid.HideMoneyColumn(money);
    for (int i = 0; i < count; ++i) {
        // The decimals are read from the settings now; a later change reaches the grid only when
        // the columns are applied again.
        const int decimals = PrecisionDecimals(AColumns[i].Precision);
        if (decimals >= 0) AGrid.Columns()->Items(i)->SetFormatFloat(decimals);
    }
}

std::vector<TStockColumn> DHDColumns(bool AMultiWP) {
    using stock_columns::B, stock_columns::L, stock_columns::P;
    const std::vector<TStockColumn>& plain = RKDColumns();
    std::vector<TStockColumn> columns{plain.front()};
    if (AMultiWP)
        for (const char* field : {"SourceWarehouse", "SourcePosition", "TargetWarehouse", "TargetPosition"})
            columns.push_back({field, false, false, B::PickList, L, P::None});
    // Takes PartNumber to QOH and then resumes at Memo, leaving out the four order columns from MO
    // to JA_NO. The list has 28 columns, or 32 with the places.
    columns.insert(columns.end(), plain.begin() + 1, plain.begin() + rkdcol::MO);
    columns.insert(columns.end(), plain.begin() + rkdcol::Memo, plain.end());
    return columns;
}

// Translates a base position into DHDColumns' order and must follow every change made there.
// AMultiWP has to be the value the grid was built with, or the result is off by four.
int DHDCol(int ABaseCol, bool AMultiWP) {
    if (ABaseCol == rkdcol::NO) return 0;
    // The columns left out have no place in this grid, so callers must expect -1.
    if (ABaseCol >= rkdcol::MO && ABaseCol < rkdcol::Memo) return -1;
    const int shift = AMultiWP ? 4 : 0;
    // Memo, at 22 in the base list, goes back by the 4 columns left out to 18, and with the places
    // returns to 22. Quantity goes from 13 to 17 with them.
    return ABaseCol < rkdcol::MO ? ABaseCol + shift : ABaseCol - (rkdcol::Memo - rkdcol::MO) + shift;
}
