#pragma once
// What the purchase receipt and purchase order reports share: the price and amount columns of
// their details and summaries, what they mask, what they sum, and the summaries' outer query
// over the goods and their default supplier.

#include "reports/ReportDefinition.h"

#include <QString>
#include <QStringList>

#include <vector>

// Masks of both details (ANameField "GoodsName") or summaries ("Name"): encrypted goods texts,
// other owners' suppliers, and under HidePrice the amounts, in details also the prices. The
// foreign-currency price is the purchase price at the exchange rate: the editors hide it with
// the others, and so do the details. Discount and tax rate stay shown.
void AddPurchaseMasks(TReportDefinition& D, const QString& ANameField, bool ADetail);
// The details' prices from the quantity: quantity, its description, currency, exchange rate,
// foreign-currency price, tax rate (when AWithTaxRate), prices, discount, tax and amounts.
void AddPriceColumns(std::vector<TReportColumn>& AColumns, bool AWithTaxRate);
// The summaries' quantity and amounts, titled as sums ("总数量", ...) when ATotalTitles.
void AddSummedColumns(std::vector<TReportColumn>& AColumns, bool ATotalTitles);
// Quantity, discount, amounts and the size totals, as every purchase report sums them.
QStringList PurchaseSumFields();
// A goods summary's columns (goods, quantity and amounts, then AMiddle, then the size totals),
// its count in PartNumber, its sums (with AMoreSums) and masks.
void AddGoodsSummaryRules(TReportDefinition& D, const std::vector<TReportColumn>& AMiddle,
                          const QStringList& AMoreSums);
