#pragma once
// The sales line grid of the quotation and the sales order as members of the trade line
// engine, the sales price chain and the fill of a new sales line. No window.
//
// Both grids have the receipt's columns 0 to 24 (with the sales price names); from column 25
// on they differ: the quotation has the stock on hand (25), the memo (26), the line totals
// (27-30) and five spare fields; the sales order the quantities delivered and still to deliver
// (25, 26), the stock over all warehouses (27), the quantity to produce (28), the memo (29),
// the line totals (30-33) and five spare fields. Neither locks a line by a source document.

#include "documents/trade/lines/GoodsLineFill.h"
#include "documents/trade/lines/TTradeLineEngine.h"

#include <QString>

namespace quotcol {
enum : int {
    NO = 0, PartNumber = 1, Name = 2, CSize = 7, BSize = 8, GrossWeight = 9, NetWeight = 10, ProducingArea = 11,
    Unit = 12, Quantity = 13, QtyDesc = 14, TaxRate = 15, FCNoTaxSalePrice = 16, SalePrice = 17, NoTaxSalePrice = 18,
    DR = 19, DRDesc = 20, DA = 21, NoTaxAmount = 22, Tax = 23, ActualAmount = 24, QOH = 25, Memo = 26, TCSize = 27,
    TBSize = 28, TGrossWeight = 29, TNetWeight = 30, Reserved0 = 31, Count = 36
};
}
namespace ordercol {
enum : int {
    OutQuantity = 25, RemainingQuantity = 26, QOH = 27, ProductQty = 28, Memo = 29, TCSize = 30, TBSize = 31,
    TGrossWeight = 32, TNetWeight = 33, Reserved0 = 34, Count = 39
};
}

// The quotation's member ("TFrmQuotation_multtaxrate") and the sales order's
// ("TFrmOrder_multtaxrate"): sales side, promotion type from "edtXsfs", every row editable.
const TTradeLineMember& QuotationLineMember();
const TTradeLineMember& SalesOrderLineMember();

// What the sales price chain chose for a line.
struct TSalesLinePrice {
    double FCPrice = 0;
    double Price = 0;  // including tax
    bool HasDR = false;  // a rate was supplied (agreement or general discount), as shown to the operator
    double DR = 0;
    QString DRDesc;
    bool Promotion = false;  // a promotion price: the line number takes "*"
};

// The price of goods for a sales line: the promotion of the way of sale valid for the quantity,
// else the way of sale's price, else the customer's agreement on the part (its foreign-currency
// price, its price or its rate; what it does not supply is 0, and a price never brings a rate),
// else the goods' own prices; then the customer's general discount replaces any rate.
TSalesLinePrice SalesPriceChain(ITradeLineLookups& ALookups, const QString& APartNumber, const QString& AWayOfSale,
                                const QString& ACustomerNO, double AQty, double AGoodsFCPrice,
                                double AGoodsSellingPrice);

// The goods' own sales prices, beside what the purchase side takes from the goods record.
struct TSalesGoodsValues : TGoodsLineValues {
    double FCPrice = 0;
    double SellingPrice = 0;
};

// Fills a new sales line (ARow, the member's cells) from the goods: tax rate, discount
// defaults and default quantity as on the purchase side, then the price of the chain (run at the
// line's quantity): F and P as chosen, N from P; a supplied rate into DR (and its text) and DA
// from the rate with the rounded DR and P cells; the amounts from the unrounded chosen price;
// line sizes and weights. A tax rate of -100 % ends the fill after the prices.
void FillSalesLine(const TTradeLineEngine& AEngine, ITradeLineLookups& ALookups, QStringList& ARow,
                   const QStringList* APrevRow, const TSalesGoodsValues& AGoods, bool ACopyLastTaxRate,
                   const QString& AWayOfSale, const QString& ACustomerNO);
