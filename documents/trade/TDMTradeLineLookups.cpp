#include "documents/trade/TDMTradeLineLookups.h"

#include "datamodule/DM.h"
#include "datamodule/DMPartnerPrices.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"

QString TDMTradeLineLookups::GetQtyDesc(const QString& APartNumber, double AQty) {
    return APartNumber.isEmpty() ? QString() : ::GetQtyDesc(FDM, APartNumber, AQty);
}

bool TDMTradeLineLookups::GetPromotionPrice(const QString& APartNumber, const QString& AType, double AQty,
                                            double& AFCPromotionPrice, double& APromotionPrice, int AIsSale) {
    return ::GetPromotionPrice(FDM, APartNumber, AType, AQty, AFCPromotionPrice, APromotionPrice, AIsSale);
}

double TDMTradeLineLookups::GetDocQOH(const QString& APartNumber, const QString& AWarehouseCode,
                                      const QString& APositionCode) {
    return ::GetDocQOH(FDM, APartNumber, AWarehouseCode, APositionCode, QString());
}

bool TDMTradeLineLookups::IsPositionOfWarehouse(const QString& AWarehouseCode, const QString& APositionCode) {
    QStringList positions;
    GetPositionList(FDM, positions, AWarehouseCode);
    for (const QString& p : positions)
        if (TTradeLineEngine::TitleCode(p) == APositionCode) return true;
    return false;
}
