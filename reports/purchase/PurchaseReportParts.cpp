/*
 * Fills report definitions with the columns, sums and masks that the purchase reports share. The
 * column helpers append, so the order of calls is the order on screen. AddGoodsSummaryRules
 * combines the others for the two goods summaries, while the details and the per-supplier summary
 * call them one by one. AddPurchaseMasks replaces the goods texts and partners but appends to
 * Money, so it should run once per definition.
 */
#include "reports/purchase/PurchaseReportParts.h"

#include "reports/ReportParts.h"

void AddPurchaseMasks(TReportDefinition& D, const QString& ANameField, bool ADetail) {
    D.GoodsTexts = {ANameField, "Specification", "description1", "description2", "description3", "ProducingArea"};
    D.Partners = {{"CropName", "owner", "SupplierNO", &RecUSER::ViewSelfSupplier}};
    QStringList money = {"Tax", "NoTaxAmount", "ActualAmount"};
    // Sums have no unit price, so these fields are masked only in details. Each mask stores a
    // pointer to the user right, not its current value.
    if (ADetail) money << QStringList{"TaxCostPrice", "NoTaxCostPrice", "FCNoTaxCostPrice"};
    for (const QString& field : money) D.Money.push_back({field, &RecUSER::HidePrice});
    if (ADetail) D.DiscountRates = {"DR"};
}

void AddPriceColumns(std::vector<TReportColumn>& AColumns, bool AWithTaxRate) {
    std::vector<TReportColumn> columns = {{"Quantity", "数量", 70},           {"QtyDesc", "数量描述", 80},
                                          {"Currency", "币种", 50},           {"ExchangeRate", "汇率", 60},
                                          {"FCNoTaxCostPrice", "非含税单价(外币)", 90}};
    if (AWithTaxRate) columns.push_back({"TaxRate", "税率", 50});
    const std::vector<TReportColumn> rest = {{"TaxCostPrice", "含税单价", 70}, {"NoTaxCostPrice", "非含税单价", 70},
                                             {"DR", "折扣率%", 60},            {"DA", "折扣额", 70},
                                             {"NoTaxAmount", "非含税金额", 80}, {"Tax", "税额", 70},
                                             {"ActualAmount", "价税合计", 80}};
    columns.insert(columns.end(), rest.begin(), rest.end());
    AColumns.insert(AColumns.end(), columns.begin(), columns.end());
}

void AddSummedColumns(std::vector<TReportColumn>& AColumns, bool ATotalTitles) {
    // Without total titles the prefix is empty and the quantity is titled "数量" instead of "总数量".
    const QString sum = ATotalTitles ? QStringLiteral("总") : QString();
    AColumns.push_back({"Quantity", sum + "数量", 70});
    AColumns.push_back({"QtyDesc", "数量描述", 80});
    AColumns.push_back({"DA", sum + "折扣额", 70});
    AColumns.push_back({"NoTaxAmount", sum + "非含税金额", 80});
    AColumns.push_back({"Tax", sum + "税额", 70});
    AColumns.push_back({"ActualAmount", sum + "价税合计", 80});
}

QStringList PurchaseSumFields() {
    // The order detail inserts its own sums at positions 5 and 6, right behind these five.
    return QStringList{"Quantity", "DA", "NoTaxAmount", "Tax", "ActualAmount"} + SizeTotalFields();
}

void AddGoodsSummaryRules(TReportDefinition& D, const std::vector<TReportColumn>& AMiddle,
                          const QStringList& AMoreSums) {
    AddGoodsColumns(D.Columns, QStringLiteral("物资代码"), QStringLiteral("Name"));
    AddSummedColumns(D.Columns, false);
    D.Columns.insert(D.Columns.end(), AMiddle.begin(), AMiddle.end());
    AddSizeTotalColumns(D.Columns);
    D.CountField = QStringLiteral("PartNumber");
    // AMoreSums follows the size totals.
    D.SumFields = PurchaseSumFields() + AMoreSums;
    AddPurchaseMasks(D, QStringLiteral("Name"), false);
}

