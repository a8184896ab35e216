#pragma once
// Special prices the sales and purchase editors look for before the goods' list price, and the
// lookups over bills of materials for reports and printed documents. The outputs are written
// only as each routine says; database errors propagate.

#include "datamodule/DM.h"

#include <QString>
#include <QStringList>

// The price agreed with the customer for the goods: the foreign-currency price when above 0,
// else the price when above 0, else the discount (converted for display) when above 0.
bool GetCus_Price(TDM& dm, const QString& ACustomerNO, const QString& APartNumber, double& AFCPrice, double& APrice,
                  double& ADR, QString& ADRDesc);
// The customer's general discount, when it has one.
bool GetCus_DR(TDM& dm, const QString& ACustomerNO, double& ADR, QString& ADRDesc);
// The goods' prices for a way of sale (zero prices included) when a row exists.
bool GetSaleTypePrice(TDM& dm, const QString& APartNumber, const QString& ASaleType, double& AFCSaleTypePrice,
                      double& ASaleTypePrice);
// The promotion of that type and side (AIsSale 1 sales, 0 purchases) valid today on the server
// with the largest threshold not above the quantity, compared at two decimals.
bool GetPromotionPrice(TDM& dm, const QString& APartNumber, const QString& AType, double AQty,
                       double& AFCPromotionPrice, double& APromotionPrice, int AIsSale);

// One line per goods item that has a bill of materials; always true.
bool GetBOMGoodsList(TDM& dm, QStringList& tsBOMGoodsList);
// Where a part is used: one chain per assembly that uses it directly, chains separated by "*",
// the levels of a chain from the top assembly down separated by backslashes. A bill that uses
// an assembly inside itself ends the chain before the repeated assembly.
QString GetBOMDepDesc(TDM& dm, const QString& APartNumber);
// The material cost of one level of the part's bill at the components' list prices.
double GetBOMTotalPrice(TDM& dm, const QString& APartNumber);
