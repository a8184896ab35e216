/*
 * Builds the column tables of the quotation, sales order and delivery grids from one shared head
 * and one shared tail, with each document's own columns between them. A column's place in the
 * vector is its number in the grid, and other sales code addresses cells by that number, so the
 * order of the rows here matters as much as their content. Each table is built on the first call
 * of its function and then handed out by reference for the rest of the run.
 */
#include "documents/sales/SalesColumns.h"

namespace {

using P = TColPrecision;
using B = TColButton;
constexpr TAlignment L = taLeftJustify, R = taRightJustify, C = taCenter;

// Columns 0 to 24, the same in both grids.
std::vector<TStockColumn> SalesLineHead() {
    // SalesLineHeadCells writes and ReadSalesLine reads these columns by fixed number, for example
    // Quantity at 13, SalePrice at 17 and ActualAmount at 24. A column inserted or moved here
    // shifts them, and both templates must follow.
    return {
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
        {"TaxRate", false, false, B::PickList, R, P::None},
        {"FCNoTaxSalePrice", false, true, B::None, R, P::Price},
        {"SalePrice", false, true, B::None, R, P::Price},
        {"NoTaxSalePrice", false, true, B::None, R, P::Price},
        {"DR", false, false, B::Ellipsis, R, P::None},
        {"DRDesc", true, false, B::None, L, P::None},
        {"DA", false, false, B::None, R, P::Amount},
        {"NoTaxAmount", false, true, B::None, R, P::Amount},
        {"Tax", true, true, B::None, R, P::Amount},
        {"ActualAmount", false, true, B::None, R, P::Amount},
    };
}

// The memo, the line totals and the spare fields that end both grids.
void AppendSalesLineTail(std::vector<TStockColumn>& AColumns) {
    // The five spare fields must stay together and in order, because ReadSalesLine takes them as
    // five consecutive columns. They begin five places after the memo: the quotation has its memo
    // at 26 and the first spare field at 31.
    const TStockColumn tail[] = {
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
    AColumns.insert(AColumns.end(), std::begin(tail), std::end(tail));
}

} // namespace

const std::vector<TStockColumn>& QuotationColumns() {
    static const std::vector<TStockColumn> columns = [] {
        std::vector<TStockColumn> c = SalesLineHead();
        c.push_back({"QOH", true, false, B::None, R, P::Qty});
        AppendSalesLineTail(c);
        return c;
    }();
    return columns;
}

const std::vector<TStockColumn>& SalesOrderColumns() {
    static const std::vector<TStockColumn> columns = [] {
        std::vector<TStockColumn> c = SalesLineHead();
        // These four take columns 25 to 28, which puts the memo at 29 and the first spare field at
        // 34, and makes 25 + 4 + 10 = 39 columns.
        c.push_back({"OutQuantity", true, false, B::None, R, P::Qty});
        c.push_back({"RemainingQuantity", true, false, B::None, R, P::Qty});
        c.push_back({"QOH", true, false, B::None, R, P::Qty});
        c.push_back({"ProductQty", false, false, B::None, R, P::Qty});
        AppendSalesLineTail(c);
        return c;
    }();
    return columns;
}

const std::vector<TStockColumn>& DeliveryColumns(bool APerLinePlace) {
    static const std::vector<TStockColumn> columns = [] {
        std::vector<TStockColumn> c = SalesLineHead();
        // SalesLineHead returns a fresh vector, so the button on the row number stays with the
        // delivery and does not reach the other two tables.
        c[0].Button = B::Ellipsis;
        c.push_back({"QOH", true, false, B::None, R, P::Qty});
        c.push_back({"SO", true, false, B::Ellipsis, L, P::None});
        c.push_back({"SO_NO", true, false, B::None, L, P::None});
        AppendSalesLineTail(c);
        return c;
    }();
    // Copies the table above, which therefore has to be initialised first; both are built on the
    // first call, whichever is asked for.
    static const std::vector<TStockColumn> perLine = [] {
        std::vector<TStockColumn> c = columns;
        const TStockColumn place[] = {{"WarehouseCode", false, false, B::PickList, L, P::None},
                                      {"PositionCode", false, false, B::PickList, L, P::None}};
        // Two columns go in after the row number, so everything behind it moves up by two:
        // PartNumber from 1 to 3, ActualAmount from 24 to 26. The fixed numbers of the shared head
        // do not hold for this table.
        c.insert(c.begin() + 1, std::begin(place), std::end(place));
        return c;
    }();
    return APerLinePlace ? perLine : columns;
}
