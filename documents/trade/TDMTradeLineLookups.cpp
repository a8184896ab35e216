/*
 * Answers the line engine's questions by passing each one, with the data module held here, to a
 * free function. The object caches nothing, and keeps only a reference, so the data module must
 * outlive it. Most methods share their name with the function they call, and the leading :: is
 * what reaches that function instead of the method itself.
 */
#include "documents/trade/TDMTradeLineLookups.h"

#include "datamodule/DM.h"
#include "datamodule/DMPartnerPrices.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"

QString TDMTradeLineLookups::GetQtyDesc(const QString& APartNumber, double AQty) {
    // An empty part number is answered with an empty text without asking the data module.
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
    // The list holds titles, so each is reduced to its code before the comparison. The test is for
    // the exact code; a warehouse with no positions gives false.
    for (const QString& p : positions)
        if (TTradeLineEngine::TitleCode(p) == APositionCode) return true;
    return false;
}

bool TDMTradeLineLookups::GetSaleTypePrice(const QString& APartNumber, const QString& ASaleType,
                                           double& AFCSaleTypePrice, double& ASaleTypePrice) {
    return ::GetSaleTypePrice(FDM, APartNumber, ASaleType, AFCSaleTypePrice, ASaleTypePrice);
}

bool TDMTradeLineLookups::GetCus_Price(const QString& ACustomerNO, const QString& APartNumber, double& AFCPrice,
                                       double& APrice, double& ADR, QString& ADRDesc) {
    return ::GetCus_Price(FDM, ACustomerNO, APartNumber, AFCPrice, APrice, ADR, ADRDesc);
}

bool TDMTradeLineLookups::GetCus_DR(const QString& ACustomerNO, double& ADR, QString& ADRDesc) {
    return ::GetCus_DR(FDM, ACustomerNO, ADR, ADRDesc);
}

double TDMTradeLineLookups::GetRealQOH(const QString& APartNumber, const QString& AWarehouseCode,
                                       const QString& APositionCode) {
    // The stock shown on the line: of the warehouses the operator may read.
    return GetReadableRealQOH(FDM, APartNumber, AWarehouseCode, APositionCode);
}

// Both figures are asked by part number alone, without a warehouse or position.
double TDMTradeLineLookups::GetQOPD(const QString& APartNumber) { return ::GetQOPD(FDM, APartNumber); }

double TDMTradeLineLookups::GetQOPA(const QString& APartNumber) { return ::GetQOPA(FDM, APartNumber); }
