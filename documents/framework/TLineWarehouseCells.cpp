/*
 * Keeps the warehouse and position cells of a line grid consistent while lines are edited. The
 * editor forwards its grid events: a drop-down fills the list, a mouse choice sets the position,
 * and leaving a cell decides whether the position still holds. PickListSelect and CellLeft share
 * FChosenRow and FChosenWarehouse, so a position filled by a choice survives the leaving of the
 * warehouse cell. Goods entry fills both cells from the picked stock row, matching or the row
 * above, and CheckRows is the last test before a save.
 */
#include "documents/framework/TLineWarehouseCells.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/VoucherReadRights.h"
#include "foundation/common/CommonEnums.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"
#include "platform/ui/MessageBox.h"

TLineWarehouseCells::TLineWarehouseCells(TImpStringgrid* AGrid, TColumns AColumns, TTexts ATexts)
    : FGrid(AGrid), FColumns(AColumns), FTexts(ATexts) {}

TLineWarehouseCells::TLineWarehouseCells(TImpStringgrid* AGrid, TColumns AColumns)
    : TLineWarehouseCells(AGrid, AColumns, TTexts{}) {}

// The list's warehouses: those the operator may change, or every warehouse.
QStringList TLineWarehouseCells::WarehouseTitles(TFilter AFilter) {
    if (AFilter == TFilter::fFilter) return WriteableWarehouseTitles(*DM);
    QStringList titles;
    GetWarehouseList(*DM, titles, AFilter);
    return titles;
}

// "W01 - Main" gives "W01"; a text without " - " is taken whole, so bare codes work as well as
// titles. Only the first " - " splits, so a name may contain another, but a code may not.
QString TLineWarehouseCells::CodeOf(const QString& ACellText) {
    const int dash = ACellText.indexOf(QLatin1String(" - "));
    return (dash < 0 ? ACellText : ACellText.left(dash)).trimmed();
}

QString TLineWarehouseCells::WarehouseCode(int ARow) const { return CodeOf(FGrid->Cells(FColumns.Warehouse, ARow)); }

QString TLineWarehouseCells::PositionCode(int ARow) const { return CodeOf(FGrid->Cells(FColumns.Position, ARow)); }

void TLineWarehouseCells::FillWarehouseList(TFilter AFilter) {
    FWarehouseListed = true;
    FWarehouseFilter = AFilter;
    FGrid->Columns()->Items(FColumns.Warehouse)->SetPickList(WarehouseTitles(AFilter));
}

void TLineWarehouseCells::PicklistDropdown(int ACol, int ARow, QStringList& APicklist) const {
    // Both lists are read when they drop down, so that a warehouse added since the editor
    // opened is offered at once.
    if (ACol == FColumns.Warehouse && FWarehouseListed) {
        // Skipped until FillWarehouseList was called; the list passed in then stays as the caller
        // gave it.
        APicklist = WarehouseTitles(FWarehouseFilter);
    }
    if (ACol != FColumns.Position) return;
    GetPositionList(*DM, APicklist, WarehouseCode(ARow));
}

void TLineWarehouseCells::PickListSelect() {
    const int col = FGrid->Col(), row = FGrid->Row();
    // A position taken from its list needs nothing here: CellLeft reports it when the cursor
    // leaves the cell.
    if (col != FColumns.Warehouse) return;
    const QString warehouse = WarehouseCode(row);
    // Overwrites the old position even with an empty result, as it belonged to the warehouse
    // chosen before.
    FGrid->SetCells(FColumns.Position, row, GetOnePositionTitlByWarehouse(*DM, warehouse));
    // Remembered for CellLeft, which would otherwise take the changed warehouse text as a reason
    // to empty the position just filled.
    FChosenRow = row;
    FChosenWarehouse = warehouse;
    if (OnPositionChanged && !FGrid->Cells(FColumns.Position, row).isEmpty()) OnPositionChanged(row);
}

bool TLineWarehouseCells::CellLeft(int ACol, int ARow, const QString& AOldText) {
    const QString text = FGrid->Cells(ACol, ARow).trimmed();
    // Read before the next line resets the mark.
    const bool chosen = FChosenRow == ARow;
    // The mark lasts for one leaving of the cell, even when the text is unchanged, so a warehouse
    // typed later in the same row does empty the position.
    if (ACol == FColumns.Warehouse || ACol == FColumns.Position) FChosenRow = -1;
    if (text == AOldText.trimmed()) return false;
    if (ACol == FColumns.Warehouse) {
        // The position has to be chosen again for the new warehouse, unless the choice of
        // this warehouse just filled in its only position.
        if (chosen && FChosenWarehouse == WarehouseCode(ARow) && !FGrid->Cells(FColumns.Position, ARow).isEmpty())
            return false;
        // With no position to lose nothing has changed, so the editor need not recompute.
        if (FGrid->Cells(FColumns.Position, ARow).isEmpty()) return false;
        // The emptied position is reported by the return value alone; OnPositionChanged is not
        // called on this path.
        FGrid->SetCells(FColumns.Position, ARow, QString());
        return true;
    }
    if (ACol == FColumns.Position) {
        if (OnPositionChanged) OnPositionChanged(ARow);
        return true;
    }
    return false;
}

// With ATitles the codes are turned into titles for display; without it they are stored bare,
// which CodeOf reads just as well.
void TLineWarehouseCells::SetPlace(int ARow, const QString& AWarehouse, const QString& APosition, bool ATitles) {
    FGrid->SetCells(FColumns.Warehouse, ARow, ATitles ? GetWarehouseTitl(*DM, AWarehouse) : AWarehouse);
    FGrid->SetCells(FColumns.Position, ARow, ATitles ? GetPositionTitl(*DM, AWarehouse, APosition) : APosition);
}

bool TLineWarehouseCells::GoodsEntered(int ARow, const QString& APartNumber,
                                       const std::function<QString(double)>& AFormatQty) {
    if (!PickedPartNumber.isEmpty() && APartNumber == PickedPartNumber) {
        // The stock row double-clicked in the goods picker: its place and quantity.
        SetPlace(ARow, PickedWarehouseCode, PickedPositionCode, false);
        if (FColumns.Quantity >= 0) FGrid->SetCells(FColumns.Quantity, ARow, AFormatQty(PickedQuantity));
        // The hand-over counts once; otherwise entering the same part number in a later row would
        // take this place and quantity again.
        ClearPickedGoods();
        return true;
    }
    if (!bAutoMatchWhse) return false;
    QString warehouse = WarehouseCode(ARow), position = PositionCode(ARow);
    // A complete place is kept. If just one of the two is filled, matching runs and may replace
    // both.
    if (!warehouse.isEmpty() && !position.isEmpty()) return false;
    if (MatchWarehousePosition(*DM, APartNumber, warehouse, position)) {
        SetPlace(ARow, warehouse, position, true);
    } else if (ARow > FGrid->FixedRows()) {
        // The first data row has no line above it: with one fixed row, row 1 stays as it is and
        // row 2 copies row 1. Both cells are copied, so the position always goes with its
        // warehouse.
        FGrid->SetCells(FColumns.Warehouse, ARow, FGrid->Cells(FColumns.Warehouse, ARow - 1));
        FGrid->SetCells(FColumns.Position, ARow, FGrid->Cells(FColumns.Position, ARow - 1));
    }
    return false;
}

// Unlike GoodsEntered it does not look at bAutoMatchWhse or at what the row holds: without a match
// both cells are emptied.
void TLineWarehouseCells::MatchDrawnLine(int ARow, const QString& APartNumber) {
    QString warehouse, position;
    if (MatchWarehousePosition(*DM, APartNumber, warehouse, position)) SetPlace(ARow, warehouse, position, true);
    else SetPlace(ARow, QString(), QString(), false);
}

bool TLineWarehouseCells::CheckRows(QWidget* AParent) const {
    for (int r = FGrid->FixedRows(); r < FGrid->RowCount(); ++r) {
        // Rows without a part number count as blank and may lack a place.
        if (FGrid->Cells(FColumns.PartNumber, r).trimmed().isEmpty()) continue;
        const char* missing = nullptr;
        const char* before = nullptr;
        if (FGrid->Cells(FColumns.Warehouse, r).trimmed().isEmpty()) {
            missing = FTexts.WarehouseEmpty;
            before = FTexts.WarehouseRow;
        } else if (FGrid->Cells(FColumns.Position, r).trimmed().isEmpty()) {
            missing = FTexts.PositionEmpty;
            before = FTexts.PositionRow;
        }
        if (!missing) continue;
        FGrid->setFocus();
        // Comparing the pointers is enough, because missing was assigned from one of these two
        // fields. Only the position text can gain the hint that the warehouse has no positions.
        const QString text = missing == FTexts.PositionEmpty ? PositionEmptyText(WarehouseCode(r), missing)
                                                             : GetLangString(QLatin1String(missing));
        // The number shown is the grid row index, which equals the line number when the grid has
        // one fixed row.
        tarvik::ui::MessageBox(AParent, text + QString::fromUtf8(before) + QString::number(r),
                               GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Information);
        return false;
    }
    return true;
}

QString PositionEmptyText(const QString& AWarehouseCode, const char* APositionKey) {
    const QString text = GetLangString(QLatin1String(APositionKey));
    // Without a warehouse code or a data module there is nothing to count, so the plain text is
    // returned.
    if (AWarehouseCode.isEmpty() || !DM) return text;
    QString error;
    const std::optional<quint32> positions =
        DM->CheckedRecCount(QStringLiteral("hw"), QStringLiteral("WarehouseCode=\"%1\"").arg(EscapeSQLStr(AWarehouseCode)), error);
    // A failed read says nothing about the warehouse: the plain refusal stands.
    if (!positions || *positions > 0) return text;
    return text + u' ' + FormatLangText(GetLangString(QStringLiteral("WarehouseHasNoPosition")), {AWarehouseCode});
}
