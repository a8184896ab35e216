/*
 * Places the quotation's and the sales order's columns for the trade line engine and prices and
 * fills a new sales line. FillSalesLine lets the shared goods fill run first; that fill calls back
 * into SalesPriceChain with the line's quantity, and the full choice is kept aside. The price,
 * discount and amount cells are then overwritten from that choice, so the shared fill has to come
 * before them. Apart from the constant column tables and members, nothing is kept between calls.
 */
#include "documents/sales/lines/SalesLineGrid.h"

#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"

#include <utility>
#include <vector>

using F = TTradeField;

namespace {

using TOwn = std::vector<std::pair<TTradeField, int>>;

// The quotation keeps the receipt's stock column; its memo sits where the receipt links its
// purchase order, so its line totals come two columns earlier.
const TOwn kQuotationColumns = {{F::Source, -1},
                                {F::TCSize, quotcol::TCSize},
                                {F::TBSize, quotcol::TBSize},
                                {F::TGrossWeight, quotcol::TGrossWeight},
                                {F::TNetWeight, quotcol::TNetWeight}};
// Lists only the departures from the receipt's layout; -1 marks a field the grid doesn't have. QOH
// has to be moved here, because column 25 holds the delivered quantity in this grid.
const TOwn kSalesOrderColumns = {{F::Source, -1},
                                 {F::RemainingQty, ordercol::RemainingQuantity},
                                 {F::QOH, ordercol::QOH},
                                 {F::ProductQty, ordercol::ProductQty},
                                 {F::TCSize, ordercol::TCSize},
                                 {F::TBSize, ordercol::TBSize},
                                 {F::TGrossWeight, ordercol::TGrossWeight},
                                 {F::TNetWeight, ordercol::TNetWeight}};

} // namespace

// Built once on first use, and later calls return the same object. It is given the address of the
// column table, which therefore must have static lifetime.
const TTradeLineMember& QuotationLineMember() {
    static const TTradeLineMember member{"TFrmQuotation_multtaxrate", 0, TTradeSide::Sales, "edtXsfs", -1, -1, -1, -1,
                                         false, &kQuotationColumns};
    return member;
}

const TTradeLineMember& SalesOrderLineMember() {
    static const TTradeLineMember member{"TFrmOrder_multtaxrate", 0, TTradeSide::Sales, "edtXsfs", -1, -1, -1, -1,
                                         false, &kSalesOrderColumns};
    return member;
}

// The goods' own prices are set first and remain if no lookup succeeds. Promotion, way of sale and
// agreement exclude one another, so a hit ends the search among them, while the general discount
// is asked for in every case.
TSalesLinePrice SalesPriceChain(ITradeLineLookups& ALookups, const QString& APartNumber, const QString& AWayOfSale,
                                const QString& ACustomerNO, double AQty, double AGoodsFCPrice,
                                double AGoodsSellingPrice) {
    TSalesLinePrice p;
    p.FCPrice = AGoodsFCPrice;
    p.Price = AGoodsSellingPrice;
    double fc = 0, price = 0;
    if (ALookups.GetPromotionPrice(APartNumber, AWayOfSale, AQty, fc, price, static_cast<int>(TTradeSide::Sales))) {
        p.Promotion = true;
        p.FCPrice = fc;
        p.Price = price;
    } else if (ALookups.GetSaleTypePrice(APartNumber, AWayOfSale, fc, price)) {
        p.FCPrice = fc;
        p.Price = price;
    } else {
        // The agreement sets only what it supplies; the rest of the line's price is 0.
        fc = 0;
        // Cleared so that nothing from the two failed lookups can pass for a price of the
        // agreement.
        price = 0;
        double dr = 0;
        QString text;
        if (ALookups.GetCus_Price(ACustomerNO, APartNumber, fc, price, dr, text)) {
            p.FCPrice = fc;
            p.Price = price;
            // A rate counts only when the agreement names no price: one with price 12 and rate 90
            // gives 12 and drops the 90.
            if (fc <= 0 && price <= 0) {
                p.HasDR = true;
                p.DR = dr;
                p.DRDesc = text;
            }
        }
    }
    double dr = 0;
    QString text;
    // Runs after a promotion price too. An agreement's text survives beside the new rate if the
    // general discount has no text.
    if (ALookups.GetCus_DR(ACustomerNO, dr, text)) {
        p.HasDR = true;
        p.DR = dr;
        // The general discount's text replaces an agreement's only when it has one.
        if (!text.isEmpty()) p.DRDesc = text;
    }
    return p;
}

// Cells are assigned by index, so ARow must already hold the member's columns.
void FillSalesLine(const TTradeLineEngine& AEngine, ITradeLineLookups& ALookups, QStringList& ARow,
                   const QStringList* APrevRow, const TSalesGoodsValues& AGoods, bool ACopyLastTaxRate,
                   const QString& AWayOfSale, const QString& ACustomerNO) {
    // Filled by the callback through its reference capture, because the discount rate and text
    // aren't handed to the shared fill but are needed after it.
    TSalesLinePrice chosen;
    // The shared fill: tax rate, discount defaults, quantity, promotion mark, line totals; its
    // prices and amounts are the purchase side's and are replaced below.
    FillGoodsLine(AEngine, ALookups, ARow, APrevRow, AGoods, ACopyLastTaxRate,
                  [&](const QString& APartNumber, double AQty) {
                      chosen = SalesPriceChain(ALookups, APartNumber, AWayOfSale, ACustomerNO, AQty, AGoods.FCPrice,
                                               AGoods.SellingPrice);
                      TGoodsLinePrice g;
                      g.Promotion = chosen.Promotion;
                      g.FCPrice = chosen.FCPrice;
                      g.Price = chosen.Price;
                      return g;
                  });
    const TTradeLineSettings& s = AEngine.Settings();
    const auto col = [&](F f) { return AEngine.Col(f); };
    const auto set = [&](F f, const QString& t) {
        // A field the member lacks has a negative column: writing it does nothing and reading it
        // gives 0.
        if (col(f) >= 0) ARow[col(f)] = t;
    };
    const auto num = [&](F f) { return col(f) < 0 ? 0.0 : StringToFloatDefSkipping(ARow[col(f)], 0); };

    // The rate and quantity are read back from the cells the shared fill wrote; the price stays
    // unrounded.
    const double r = num(F::TaxRate), q = num(F::Quantity), p = chosen.Price;
    set(F::FCPrice, FormatFloatN(chosen.FCPrice, s.PriceDecimals));
    set(F::Price, FormatFloatN(p, s.PriceDecimals));
    // Avoids dividing by zero; the net price, discount and amount cells stay as the shared fill
    // left them.
    if (r + 1 == 0) return;
    set(F::NoTaxPrice, FormatFloatN(p / (r + 1), s.PriceDecimals));
    // For 5 pieces at 10, DR 90 gives a discount of 5, and with bdrat DR 10 gives the same 5.
    // Without a supplied rate the default discount cells stay and still count below.
    if (chosen.HasDR) {
        set(F::DR, FormatFloatN(chosen.DR, s.DRDecimals));
        if (!chosen.DRDesc.isEmpty()) set(F::DRDesc, chosen.DRDesc);
        // The amount from the rate, with the cells as they are shown.
        const double gross = q * num(F::Price), dr = num(F::DR);
        set(F::DA, FormatFloatN(s.bdrat ? dr * gross / 100 : (1 - dr / 100) * gross, s.AmountDecimals));
    }
    // The total includes tax and is split afterwards: 10 pieces at 11.30 less 11.30 leave 101.70,
    // which at 0.13 is 90.00 net and 11.70 tax.
    const double net = q * p - num(F::DA);
    set(F::NoTaxAmount, FormatFloatN(net / (r + 1), s.AmountDecimals));
    set(F::Tax, FormatFloatN(r * net / (r + 1), s.AmountDecimals));
    set(F::ActualAmount, FormatFloatN(net, s.AmountDecimals));
}
