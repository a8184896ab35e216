#pragma once
// A trade line filled from goods just entered in it: the tax rate (the line above's when the
// goods carry none and the setting says so), the discount defaults, a default quantity of 1,
// the price from the editor's price step, then the prices, amounts, line sizes and weights.
// Prices and amounts are computed from unrounded values; only the cell texts are rounded.
// The price step is replaceable: the purchase side takes a purchase promotion price or the
// goods' purchase price, the sales side plugs in its own chain.

#include "documents/trade/lines/TTradeLineEngine.h"

#include <functional>

// What the line takes from the goods record.
struct TGoodsLineValues {
    QString PartNumber;
    double UnitPrice = 0;  // the purchase price of the goods card
    double TaxRate = 0;
    double CSize = 0, BSize = 0, GrossWeight = 0, NetWeight = 0;
};

// The price of the line before tax; a promotion price marks the line and brings its
// foreign-currency price.
struct TGoodsLinePrice {
    double Price = 0;
    bool Promotion = false;
    double FCPrice = 0;
};

// The price of the line's goods at the quantity.
using TGoodsPriceStep = std::function<TGoodsLinePrice(const QString& APartNumber, double AQty)>;

// The purchase side's price: the purchase promotion of the type valid for the quantity, else
// the goods' purchase price.
TGoodsPriceStep PurchaseLinePrice(ITradeLineLookups& ALookups, const QString& APromotionType, double AUnitPrice);

// Fills ARow (the member's cells) from the goods. APrevRow is the line above, nullptr for the
// first line. ACopyLastTaxRate: goods without a tax rate take the text of the line above.
// The purchase order's and the sales order's remaining quantity follow a default quantity.
void FillGoodsLine(const TTradeLineEngine& AEngine, ITradeLineLookups& ALookups, QStringList& ARow,
                   const QStringList* APrevRow, const TGoodsLineValues& AGoods, bool ACopyLastTaxRate,
                   const TGoodsPriceStep& APrice);
