#pragma once
// The account set's own options, shared by every workstation: one program-wide value per key
// and named after it. They hold their defaults until the operator has signed in; then the
// data module's LoadDBSettings takes each from the settings table when it has a row there,
// else from stock.ini or the fixed default (AssignDBSettings below).

#include <QString>
#include <functional>

// [switch] in stock.ini
extern bool bchangeprice;     // posting updates the goods' price unless costed at planned price
extern bool bReprint;         // ask before a document is printed again
extern bool bNoZeroQty;       // a line may not have quantity 0
extern int itemssuppliers;    // 0 one supplier per goods item, 1 several
extern bool bsamevendor;      // every line's goods item belongs to the document's supplier
extern int BOMPurQty;         // purchase need of bill-of-materials parts (0, 1, 2)
extern int ProductPurQty;     // needed finished quantity (0 .. 3)
extern int CalcDiscountBy;    // 0 amount follows the rate, 1 rate follows the amount
extern bool bAutoCusPrice;    // a posted sales delivery remembers the customer's price
// [format] in stock.ini: decimals
extern int FormatPriceFloat;
extern int FormatQtyFloat;
extern int FormatAmountFloat;
extern int FormatQTYDESCFloat;
extern int FormatExchangeRateFloat;
extern int FormatSizeFloat;
extern int FormatWeightFloat;
extern int FormatDRFloat;
extern int ShowQOH;           // stock on hand in documents: 0 no, 1 stock tables, 2 real time
// Settings table only: every UseMoney of sales earns GetPoints points; UsePoints points buy
// goods worth GetGoods.
extern int UseMoney;
extern int GetPoints;
extern int UsePoints;
extern int GetGoods;
extern bool bCopyLastTaxRate; // a line without the item's tax rate copies the previous line's

// Sets every option above. `DBValue` answers the settings table's value of a key (exact
// case) or -1 when it has none; -1 then takes the value of the local file `stockIni`
// (section and default of the option) or the fixed default.
void AssignDBSettings(const std::function<int(const QString& key)>& DBValue, const QString& stockIni);
