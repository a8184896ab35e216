/*
 * Fills a trade line from its goods in one pass, in an order where later steps need earlier ones:
 * tax rate, discount, quantity, price, then amounts, sizes and weights. The price step is called
 * with the quantity already settled, because a promotion can depend on it. Fields the grid has no
 * column for are skipped on writing and read as 0.
 */
#include "documents/trade/lines/GoodsLineFill.h"

#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"

#include <algorithm>

using F = TTradeField;

TGoodsPriceStep PurchaseLinePrice(ITradeLineLookups& ALookups, const QString& APromotionType, double AUnitPrice) {
    // The lookups are held by reference and must outlive the returned step; the promotion type and
    // the unit price are copied into it.
    return [&ALookups, APromotionType, AUnitPrice](const QString& APartNumber, double AQty) {
        TGoodsLinePrice p;
        double fc = 0, price = 0;
        if (ALookups.GetPromotionPrice(APartNumber, APromotionType, AQty, fc, price,
                                       static_cast<int>(TTradeSide::Purchase))) {
            p.Promotion = true;
            p.FCPrice = fc;
            p.Price = price;
        } else {
            p.Price = AUnitPrice;
        }
        return p;
    };
}

void FillGoodsLine(const TTradeLineEngine& AEngine, ITradeLineLookups& ALookups, QStringList& ARow,
                   const QStringList* APrevRow, const TGoodsLineValues& AGoods, bool ACopyLastTaxRate,
                   const TGoodsPriceStep& APrice) {
    const TTradeLineSettings& s = AEngine.Settings();
    int last = 0;
    // The row is lengthened to the rightmost column first, so the indexing in set and num stays
    // inside the list.
    for (int i = 0; i <= static_cast<int>(F::Position); ++i) last = std::max(last, AEngine.Col(static_cast<F>(i)));
    while (ARow.size() <= last) ARow << QString();
    const auto col = [&](F f) { return AEngine.Col(f); };
    const auto set = [&](F f, const QString& t) {
        if (col(f) >= 0) ARow[col(f)] = t;
    };
    const auto num = [&](F f) { return col(f) < 0 ? 0.0 : StringToFloatDefSkipping(ARow[col(f)], 0); };

    // Tax rate: the goods' own, or the line above's text when the goods have none.
    double rate = AGoods.TaxRate;
    set(F::TaxRate, TTradeLineEngine::TaxRateText(AGoods.TaxRate));
    // The text above is copied as it stands and the number is read back from it, so the amounts
    // below use the rate the cell shows. An empty cell above gives rate 0.
    if (ACopyLastTaxRate && APrevRow && AGoods.TaxRate == 0 && col(F::TaxRate) >= 0) {
        const QString above = APrevRow->value(col(F::TaxRate));
        set(F::TaxRate, above);
        rate = StringToFloatDefSkipping(above, 0);
    }
    // Discount defaults: nothing taken off.
    set(F::DR, s.bdrat ? QString() : QStringLiteral("100"));
    set(F::DA, QStringLiteral("0"));
    // Default quantity.
    if (num(F::Quantity) == 0) {
        set(F::Quantity, FormatFloatN(1, s.QtyDecimals));
        set(F::QtyDesc, ALookups.GetQtyDesc(ARow.value(col(F::PartNumber)), 1));
        if (AEngine.Member().IsPurchaseOrder) set(F::Source, QStringLiteral("1"));
        set(F::RemainingQty, QStringLiteral("1"));
    }
    // Price.
    const double q = num(F::Quantity);
    const TGoodsLinePrice price = APrice(ARow.value(col(F::PartNumber)), q);
    if (price.Promotion) {
        set(F::NO, QLatin1Char('*') + StringFloatSkipping(ARow.value(0)));
        set(F::FCPrice, FormatFloatN(price.FCPrice, s.PriceDecimals));
    }
    // With quantity 2, price 100 and rate 0.13 the line gets 113 and 100 as prices, 200 before
    // tax, 26 tax and 226 in total.
    const double p = price.Price;
    // Prices and amounts from the price before tax; the discount is 0 here.
    set(F::Price, FormatFloatN((rate + 1) * p, s.PriceDecimals));
    set(F::NoTaxPrice, FormatFloatN(p, s.PriceDecimals));
    set(F::NoTaxAmount, FormatFloatN(q * p, s.AmountDecimals));
    set(F::Tax, FormatFloatN(q * p * rate, s.AmountDecimals));
    set(F::ActualAmount, FormatFloatN(q * p * (rate + 1), s.AmountDecimals));
    set(F::TCSize, FormatFloatN(q * AGoods.CSize, s.SizeDecimals));
    set(F::TBSize, FormatFloatN(q * AGoods.BSize, s.SizeDecimals));
    set(F::TGrossWeight, FormatFloatN(q * AGoods.GrossWeight, s.WeightDecimals));
    set(F::TNetWeight, FormatFloatN(q * AGoods.NetWeight, s.WeightDecimals));
}
