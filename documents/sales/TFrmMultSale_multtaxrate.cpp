#include "documents/sales/TFrmMultSale_multtaxrate.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "documents/framework/TLineWarehouseCells.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "masterdata/GoodsRoutines.h"

using F = TTradeField;

TFrmMultSale_multtaxrate::TFrmMultSale_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmSale_multtaxrate("TFrmMultSale_multtaxrate", ACMD, AVoucherNO, parent) {
    // The warehouses the operator may change; a line without a place is named by its row.
    FPlaces = std::make_unique<TLineWarehouseCells>(
        sgVoucherDetail,
        TLineWarehouseCells::TColumns{Col(F::Warehouse), Col(F::Position), Col(F::PartNumber), Col(F::Quantity)},
        TLineWarehouseCells::TTexts{"WarehouseNameEmpty", "PositionNameEmpty", " NO: ", " NO: "});
    FPlaces->FillWarehouseList();
}

TFrmMultSale_multtaxrate::~TFrmMultSale_multtaxrate() = default;

QString TFrmMultSale_multtaxrate::RowWarehouse(int ARow) const { return FPlaces->WarehouseCode(ARow); }

QString TFrmMultSale_multtaxrate::RowPosition(int ARow) const { return FPlaces->PositionCode(ARow); }

bool TFrmMultSale_multtaxrate::CheckPlaces() { return FPlaces->CheckRows(this); }

void TFrmMultSale_multtaxrate::AdjustTaxRate(double&) {}

void TFrmMultSale_multtaxrate::BeforeMatchWarehouse() {}

void TFrmMultSale_multtaxrate::PartNumberEntered() {
    TImpStringgrid& g = *sgVoucherDetail;
    const int row = iRow;
    const bool inGrid = row >= g.FixedRows() && row < g.RowCount();
    // The goods picker's stock row brings its own place; otherwise the place may be matched.
    if (inGrid && bAutoMatchWhse && g.Cells(iCol, row).trimmed() != PickedPartNumber) BeforeMatchWarehouse();
    TFrmSale_multtaxrate::PartNumberEntered();
    if (!inGrid || g.Cells(Col(F::PartNumber), row).trimmed().isEmpty()) return;
    const int rateCol = Col(F::TaxRate);
    const QString settled = g.Cells(rateCol, row);
    double rate = g.GetFloatValue(rateCol, row);
    const double before = rate;
    AdjustTaxRate(rate);
    if (rate == before) return;
    // An adjusted rate is left as if typed: prices without tax and amounts follow it.
    QStringList cells = RowCells(row);
    cells[rateCol] = TTradeLineEngine::TaxRateText(rate);
    Engine().LeaveCell(cells, rateCol, settled, PromotionType());
    SetRowCells(row, cells);
    CalcTotals();
}

void TFrmMultSale_multtaxrate::PulledLineAdded(int ARow) { ProposeLinePlace(ARow); }

void TFrmMultSale_multtaxrate::ProposeLinePlace(int ARow) {
    TImpStringgrid& g = *sgVoucherDetail;
    if (ARow < g.FixedRows() || ARow >= g.RowCount()) return;
    const QString part = g.Cells(Col(F::PartNumber), ARow).trimmed();
    // Matching proposes only with bAutoMatchWhse; without a proposal the place stays empty.
    FPlaces->MatchDrawnLine(ARow, part);
    g.SetCells(Col(F::QOH), ARow, FormatQty(GetDocQOH(*DM, part, RowWarehouse(ARow), RowPosition(ARow), QString())));
}
