#pragma once
// The column tables of the sales line grid: field, read-only highlight, masked under
// HideSellingPrice, button, alignment and number format of every column, in column order.

#include "documents/inventory/StockColumns.h"

#include <vector>

// The quotation's 36 columns (key "bjdcolumn_multtaxrate").
const std::vector<TStockColumn>& QuotationColumns();
// The sales order's 39 columns (key "xsdhdcolumn_multtaxrate").
const std::vector<TStockColumn>& SalesOrderColumns();
// The sales delivery's 38 columns (key "xsdcolumn_multtaxrate"); with APerLinePlace the 40 of
// the style with a warehouse and position on every line, which follow the row number.
const std::vector<TStockColumn>& DeliveryColumns(bool APerLinePlace = false);
