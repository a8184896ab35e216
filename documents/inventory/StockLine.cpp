/*
 * Works out one stock-in line on a list of cell texts: numbers are parsed out of the cells,
 * multiplied, and written back as text at the precision for quantity, price, amount, volume or
 * weight. Typed changes, a chosen goods item and a stored line each have their own entry function,
 * and these share the small helpers at the top. The row functions first pad the list to
 * rkdcol::Count, because the helpers write with row[] and do not check the size. Nothing is kept
 * between calls; the row passed in is the whole state.
 */
#include "documents/inventory/StockLine.h"

#include "datamodule/storage/VoucherRecordBase.h"
#include "documents/inventory/StockColumns.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"

namespace {

// A column beyond the end of the row reads as an empty text and so counts as 0, like text that is
// no number.
double Num(const QStringList& row, int col) { return StringToFloatDefSkipping(row.value(col), 0); }

// Four consecutive cells from AFirst: volume, shipping volume, gross and net weight (of a unit
// from CSize on, of the line from TCSize on).
void SetMeasureCells(QStringList& row, int AFirst, double ACSize, double ABSize, double AGross, double ANet) {
    row[AFirst] = FormatFloatN(ACSize, FormatSizeFloat);
    row[AFirst + 1] = FormatFloatN(ABSize, FormatSizeFloat);
    row[AFirst + 2] = FormatFloatN(AGross, FormatWeightFloat);
    row[AFirst + 3] = FormatFloatN(ANet, FormatWeightFloat);
}

// Multiplies the unit cells as they stand in the row, so they must be filled first. A quantity of
// 3 with a unit gross weight of 2.5 gives a line gross weight of 7.5.
void SetLineMeasures(QStringList& row) {
    const double qty = Num(row, rkdcol::Quantity);
    SetMeasureCells(row, rkdcol::TCSize, qty * Num(row, rkdcol::CSize), qty * Num(row, rkdcol::BSize),
                    qty * Num(row, rkdcol::GrossWeight), qty * Num(row, rkdcol::NetWeight));
}

// The goods' texts and unit volumes and weights, from a goods item or a stored line.
template <class T>
void SetGoodsCells(QStringList& row, const T& goods) {
    row[rkdcol::Name] = goods.Name;
    row[rkdcol::Specification] = goods.Specification;
    row[rkdcol::Desc1] = goods.description1;
    row[rkdcol::Desc2] = goods.description2;
    row[rkdcol::Desc3] = goods.description3;
    SetMeasureCells(row, rkdcol::CSize, goods.CSize, goods.BSize, goods.GrossWeight, goods.NetWeight);
    row[rkdcol::Unit] = goods.sUnit;
}

// Reads quantity and price back from their texts, so both cells must be written before this runs.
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
        // The typed amount stands and only the price follows: 100 at quantity 8 gives 12.5. At
        // quantity 0 the price stays as it is, which avoids a division by zero.
        if (qty != 0) ARow[rkdcol::UnitPrice] = FormatFloatN(Num(ARow, rkdcol::Amount) / qty, FormatPriceFloat);
        break;
    }
    default: break;
    }
}

void FillStockLineFromGoods(QStringList& ARow, const RecWZ& AGoods, const TQtyDescFunc& AQtyDesc) {
    while (ARow.size() < rkdcol::Count) ARow << QString();
    SetGoodsCells(ARow, AGoods);
    ARow[rkdcol::ProducingArea] = AGoods.ProducingArea;
    // The price is the goods price every time a part number is entered.
    ARow[rkdcol::UnitPrice] = FormatFloatN(AGoods.UnitPrice, FormatPriceFloat);
    // A quantity already entered survives a change of part number together with its description.
    // The default has to be set before the amount and the line measures, which multiply by it.
    if (Num(ARow, rkdcol::Quantity) == 0) {
        ARow[rkdcol::Quantity] = FormatFloatN(1, FormatQtyFloat);
        ARow[rkdcol::QtyDesc] = AQtyDesc ? AQtyDesc(AGoods.PartNumber, 1) : QString();
    }
    SetAmount(ARow);
    SetLineMeasures(ARow);
}

void SetStoredGoodsCells(QStringList& ARow, const TVoucherLineGoods& ALine) {
    while (ARow.size() < rkdcol::Count) ARow << QString();
    SetGoodsCells(ARow, ALine);
    ARow[rkdcol::ProducingArea] = ALine.producingarea;
    ARow[rkdcol::QtyDesc] = ALine.QtyDesc;
    // The line totals are copied as stored and not multiplied out again, so an old document shows
    // the figures it was saved with.
    SetMeasureCells(ARow, rkdcol::TCSize, ALine.TCSize, ALine.TBSize, ALine.TGrossWeight, ALine.TNetWeight);
}
