#pragma once
// The line engine's lookups answered by the data module: quantity texts, promotion prices,
// the stock figures of the document screens, the positions of a warehouse, the sales prices and
// the quantities open on orders.

#include "documents/trade/lines/TTradeLineEngine.h"

class TDM;

class TDMTradeLineLookups : public ITradeLineLookups {
public:
    explicit TDMTradeLineLookups(TDM& ADM) : FDM(ADM) {}

    QString GetQtyDesc(const QString& APartNumber, double AQty) override;
    bool GetPromotionPrice(const QString& APartNumber, const QString& AType, double AQty, double& AFCPromotionPrice,
                           double& APromotionPrice, int AIsSale) override;
    double GetDocQOH(const QString& APartNumber, const QString& AWarehouseCode, const QString& APositionCode) override;
    bool IsPositionOfWarehouse(const QString& AWarehouseCode, const QString& APositionCode) override;
    bool GetSaleTypePrice(const QString& APartNumber, const QString& ASaleType, double& AFCSaleTypePrice,
                          double& ASaleTypePrice) override;
    bool GetCus_Price(const QString& ACustomerNO, const QString& APartNumber, double& AFCPrice, double& APrice,
                      double& ADR, QString& ADRDesc) override;
    bool GetCus_DR(const QString& ACustomerNO, double& ADR, QString& ADRDesc) override;
    double GetRealQOH(const QString& APartNumber, const QString& AWarehouseCode,
                      const QString& APositionCode) override;
    double GetQOPD(const QString& APartNumber) override;
    double GetQOPA(const QString& APartNumber) override;

private:
    TDM& FDM;
};
