/*
 * Enters a part number in a sales line by running the purchase entry with a different fill step.
 * PurchasePartNumberEntered works on the form and hands the goods record to the lambda, which
 * passes the values on to FillSalesLine together with the way of sale and the customer.
 */
#include "documents/sales/SalesPartNumberEntry.h"

#include "documents/sales/lines/SalesLineGrid.h"
#include "documents/trade/PurchasePartNumberEntry.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/MasterRecords.h"

void SalesPartNumberEntered(TTradeVoucherForm& AForm, QLineEdit* AWarehouse, QLineEdit* APosition,
                            const QString& AWayOfSale, const QString& ACustomerNO) {
    // The lambda captures by reference, so it is valid only while this call runs and must not be
    // stored.
    PurchasePartNumberEntered(AForm, AWarehouse, APosition,
                              [&](const TTradeLineEngine& AEngine, ITradeLineLookups& ALookups, QStringList& ARow,
                                  const QStringList* APrevRow, const RecWZ& AGoods) {
                                  // Only the goods fields copied here reach the sales fill; a
                                  // further one needs its own line.
                                  TSalesGoodsValues values;
                                  values.PartNumber = AGoods.PartNumber;
                                  values.UnitPrice = AGoods.UnitPrice;
                                  values.TaxRate = AGoods.TaxRate;
                                  values.CSize = AGoods.CSize;
                                  values.BSize = AGoods.BSize;
                                  values.GrossWeight = AGoods.GrossWeight;
                                  values.NetWeight = AGoods.NetWeight;
                                  values.FCPrice = AGoods.FCPrice;
                                  values.SellingPrice = AGoods.SellingPrice;
                                  FillSalesLine(AEngine, ALookups, ARow, APrevRow, values, bCopyLastTaxRate,
                                                AWayOfSale, ACustomerNO);
                              });
}
