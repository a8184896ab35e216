// The line driver of the base editor: lines written by code (drawn from another document,
// generated, taken over) go through the same cursor moves as typed ones, so the editor's own
// cell handler does the work it does for an operator. Every written cell is committed before
// the driver returns: a quantity written by code is never left pending under the cursor,
// where a later deletion of rows would strand it.

#include "documents/framework/TBaseVoucherForm.h"

#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"

#include <utility>

namespace {

bool ReadOnlyColumn(const TImpStringgrid& AGrid, int ACol) {
    return ACol < AGrid.FixedCols() || ACol >= AGrid.ColCount() || AGrid.Columns()->Items(ACol)->ReadOnly();
}

} // namespace

void TBaseVoucherForm::DriveCell(int ACol, int ARow, const QString& AText) {
    TImpStringgrid* g = sgVoucherDetail;
    if (ARow < g->FixedRows() || ARow >= g->RowCount() || ACol < 0 || ACol >= g->ColCount()) return;
    if (ReadOnlyColumn(*g, ACol)) {
        g->SetCells(ACol, ARow, AText);
        return;
    }
    // Onto the cell: leaving the cell the cursor stood on commits that one first.
    if ((g->Col() != ACol || g->Row() != ARow) && (!g->MoveTo(ACol, ARow) || g->Col() != ACol || g->Row() != ARow)) {
        g->SetCells(ACol, ARow, AText);
        return;
    }
    g->SetCells(ACol, ARow, AText);
    // Off the cell, within its row: the part number's cell leaves to the quantity, as after the
    // goods picker; every other cell to the part number's, or to the next editable column.
    int off = ACol != FPartNumberColIndex ? FPartNumberColIndex : FQtyColIndex;
    if (off < 0 || off == ACol || ReadOnlyColumn(*g, off)) {
        off = -1;
        for (int c = g->FixedCols(); c < g->ColCount() && off < 0; ++c)
            if (c != ACol && !ReadOnlyColumn(*g, c)) off = c;
    }
    if (off >= 0) g->MoveTo(off, ARow);
}

int TBaseVoucherForm::DriveNewLineRow() {
    TImpStringgrid* g = sgVoucherDetail;
    const int last = g->RowCount() - 1;
    bool empty = last >= g->FixedRows();
    for (int c = g->FixedCols(); empty && c < g->ColCount(); ++c)
        if (!g->Cells(c, last).trimmed().isEmpty()) empty = false;
    if (!empty) g->AppendRow();
    return g->RowCount() - 1;
}

int TBaseVoucherForm::DriveNewLine(const std::vector<std::pair<int, QString>>& ACells) {
    const int row = DriveNewLineRow();
    for (const auto& [col, text] : ACells) DriveCell(col, row, text);
    return row;
}

void TBaseVoucherForm::BeginDrivenLines() { ++FDrivenLineBatches; }

void TBaseVoucherForm::EndDrivenLines() {
    if (FDrivenLineBatches == 0 || --FDrivenLineBatches > 0) return;
    if (std::exchange(FRenumberPending, false)) RenumberRows();
    if (std::exchange(FTotalsPending, false)) CalcTotals();
}

int TBaseVoucherForm::DrivePartQuantity(const QString& APartNumber, double AAddQty,
                                        const std::optional<double>& ANewQty, bool AFirstMatch) {
    TImpStringgrid* g = sgVoucherDetail;
    int row = -1;
    for (int r = g->FixedRows(); r < g->RowCount() && !(AFirstMatch && row >= 0); ++r)
        if (g->Cells(FPartNumberColIndex, r) == APartNumber) row = r;
    if (row >= 0) {
        DriveCell(FQtyColIndex, row, FormatQty(g->GetFloatValue(FQtyColIndex, row) + AAddQty));
    } else {
        row = DriveNewLineRow();
        DriveCell(FPartNumberColIndex, row, APartNumber);
        if (ANewQty) DriveCell(FQtyColIndex, row, FormatQty(*ANewQty));
    }
    if (row == g->RowCount() - 1) g->AppendRow();
    return row;
}

void TBaseVoucherForm::DropRowsWithoutQuantity() {
    TImpStringgrid* g = sgVoucherDetail;
    auto handler = std::move(g->OnSelectCell);
    g->OnSelectCell = nullptr;
    for (int r = g->RowCount() - 1; r >= g->FixedRows(); --r)
        if (g->GetFloatValue(FQtyColIndex, r) <= 0) g->DeleteRow(r);
    g->OnSelectCell = std::move(handler);
    // The grid keeps one data row, emptied, when every row went.
    if (!g->Cells(FPartNumberColIndex, g->RowCount() - 1).trimmed().isEmpty()) g->AppendRow();
    RenumberRows();
    CalcTotals();
    // The cell under the cursor now is taken as it stands, not as an edit.
    iCol = g->Col();
    iRow = g->Row();
    OldCellValue = g->Cells(iCol, iRow);
}
