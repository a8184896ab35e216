#include "documents/inventory/StockLine.h"

#include "documents/inventory/StockColumns.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"

namespace {

double Num(const QStringList& row, int col) { return StringToFloatDefSkipping(row.value(col), 0); }

void SetLineMeasures(QStringList& row) {
    const double qty = Num(row, rkdcol::Quantity);
    row[rkdcol::TCSize] = FormatFloatN(qty * Num(row, rkdcol::CSize), FormatSizeFloat);
    row[rkdcol::TBSize] = FormatFloatN(qty * Num(row, rkdcol::BSize), FormatSizeFloat);
    row[rkdcol::TGrossWeight] = FormatFloatN(qty * Num(row, rkdcol::GrossWeight), FormatWeightFloat);
    row[rkdcol::TNetWeight] = FormatFloatN(qty * Num(row, rkdcol::NetWeight), FormatWeightFloat);
}

void SetAmount(QStringList& row) {
    row[rkdcol::Amount] = FormatFloatN(Num(row, rkdcol::Quantity) * Num(row, rkdcol::UnitPrice), FormatAmountFloat);
}

} // namespace

QString ReformatStockCell(int ACol, const QString& AText) {
    const double v = StringToFloatDefSkipping(AText, 0);
    switch (ACol) {
    case rkdcol::Quantity: return FormatFloatN(v, FormatQtyFloat);
    case rkdcol::UnitPrice: return FormatFloatN(v, FormatPriceFloat);
    case rkdcol::Amount: return FormatFloatN(v, FormatAmountFloat);
    default: return AText;
    }
}

void StockLineCellChanged(QStringList& ARow, int ACol, const TQtyDescFunc& AQtyDesc) {
    while (ARow.size() < rkdcol::Count) ARow << QString();
    switch (ACol) {
    case rkdcol::Quantity:
        ARow[rkdcol::QtyDesc] =
            AQtyDesc ? AQtyDesc(ARow[rkdcol::PartNumber].trimmed(), Num(ARow, rkdcol::Quantity)) : QString();
        SetAmount(ARow);
        SetLineMeasures(ARow);
        break;
    case rkdcol::UnitPrice: SetAmount(ARow); break;
    case rkdcol::Amount: {
        const double qty = Num(ARow, rkdcol::Quantity);
        if (qty != 0) ARow[rkdcol::UnitPrice] = FormatFloatN(Num(ARow, rkdcol::Amount) / qty, FormatPriceFloat);
        break;
    }
    default: break;
    }
}

void FillStockLineFromGoods(QStringList& ARow, const RecWZ& AGoods, const TQtyDescFunc& AQtyDesc) {
    while (ARow.size() < rkdcol::Count) ARow << QString();
    ARow[rkdcol::Name] = AGoods.Name;
    ARow[rkdcol::Specification] = AGoods.Specification;
    ARow[rkdcol::Desc1] = AGoods.description1;
    ARow[rkdcol::Desc2] = AGoods.description2;
    ARow[rkdcol::Desc3] = AGoods.description3;
    ARow[rkdcol::CSize] = FormatFloatN(AGoods.CSize, FormatSizeFloat);
    ARow[rkdcol::BSize] = FormatFloatN(AGoods.BSize, FormatSizeFloat);
    ARow[rkdcol::GrossWeight] = FormatFloatN(AGoods.GrossWeight, FormatWeightFloat);
    ARow[rkdcol::NetWeight] = FormatFloatN(AGoods.NetWeight, FormatWeightFloat);
    ARow[rkdcol::ProducingArea] = AGoods.ProducingArea;
    ARow[rkdcol::Unit] = AGoods.sUnit;
    // The price is the goods price every time a part number is entered.
    ARow[rkdcol::UnitPrice] = FormatFloatN(AGoods.UnitPrice, FormatPriceFloat);
    if (Num(ARow, rkdcol::Quantity) == 0) {
        ARow[rkdcol::Quantity] = FormatFloatN(1, FormatQtyFloat);
        ARow[rkdcol::QtyDesc] = AQtyDesc ? AQtyDesc(AGoods.PartNumber, 1) : QString();
    }
    SetAmount(ARow);
    SetLineMeasures(ARow);
}
