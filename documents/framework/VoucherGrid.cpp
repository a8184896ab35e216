// The line grid of the base editor: the cell bookkeeping the editors' cell handlers build on,
// Enter and ellipsis bringing in goods and quantities, double clicks, the totals row kept
// under its columns, row numbers, and the showing and hiding of the optional goods columns.

#include "documents/framework/TBaseVoucherForm.h"

#include "datamodule/DM.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/InputQueryEx.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

// Decimals points at the setting instead of holding its value, because the table is built once and
// the setting is read only when InitTotalGrid runs. A null pointer stands for one fixed decimal.
struct TTotalMap {
    const char* Line;
    const char* Total;
    int* Decimals;
};

// Line field, the totals field under it and its decimals; a later row naming an already named
// column overwrites it.
const std::vector<TTotalMap>& TotalMapping() {
    // Two line fields may share a totals field, as Amount and ActualAmount do. CalcTotals goes by
    // column and not by name, so each such column still gets its own sum.
    static const std::vector<TTotalMap> rows = {
        {"Quantity", "TotalQuantity", &FormatQtyFloat},
        {"QtyDesc", "TotalQtyDesc", &FormatQTYDESCFloat},
        {"Amount", "TotalAmount", &FormatAmountFloat},
        {"RecvAmount", "TotalRecvAmount", &FormatAmountFloat},
        {"PMTAmount", "TotalPMTAmount", &FormatAmountFloat},
        {"OutQuantity", "TotalOutQty", &FormatQtyFloat},
        {"RemainingQuantity", "TotalRemainingQty", &FormatQtyFloat},
        {"DA", "TotalDA", &FormatAmountFloat},
        {"Tax", "TotalTax", &FormatAmountFloat},
        {"NoTaxAmount", "NoTaxTotalAmount", &FormatAmountFloat},
        {"ActualAmount", "TotalAmount", &FormatAmountFloat},
        {"TotalAmount", "TotalTotalAmount", &FormatAmountFloat},
        {"CheckedOutAmount", "TotalCheckedOutAmount", &FormatAmountFloat},
        {"RemainAmount", "TotalRemainAmount", &FormatAmountFloat},
        {"Settlement", "TotalPMTAmount", &FormatAmountFloat},
        {"Discount", "TotalDiscount", &FormatAmountFloat},
        {"InQuantity", "TotalInQty", &FormatQtyFloat},
        {"InAmount", "TotalInAmount", &FormatQtyFloat},  // the quantity decimals, as the system shows it
        {"ProductQty", "TotalProductQty", &FormatQtyFloat},
        {"TCSize", "TotalCSize", &FormatSizeFloat},
        {"TBSize", "TotalBSize", &FormatSizeFloat},
        {"TGrossWeight", "TotalGrossWeight", &FormatWeightFloat},
        {"TNetWeight", "TotalNetWeight", &FormatWeightFloat},
        {"ManHours", "TotalManHours", nullptr},
        {"ManExtraHours", "TotalManExtraHours", nullptr},
    };
    return rows;
}

// Source-document links a double click opens: editor type, link column, type it opens.
struct TLinkColumn {
    TVoucherType Editor;
    const char* Field;
    TVoucherType Opens;
};
// Editor and field are matched together, since the same field name occurs under several editors: a
// double click on OutReq in a vtCKD editor opens a vtCKSQD document, while in another editor that
// name has no link.
const TLinkColumn kLinks[] = {
    {vtCKSQD, "OUTMONO", vtSCDHD}, {vtSCPGD, "MO", vtSCDHD}, {vtRKD, "MO", vtSCDHD},  {vtRKD, "JA", vtSCPGD},
    {vtCKD, "OUTMONO", vtSCDHD},   {vtCKD, "OutReq", vtCKSQD}, {vtCGRKD, "PO", vtCGDHD}, {vtXSCKD, "SO", vtXSDHD},
};

// Widths a column gets when it is shown. A width of -1 takes their place to hide it, and
// PartNumberEntered reads a negative width as hidden.
constexpr int kDescWidth = 100;
constexpr int kOptionalWidth = 50;

} // namespace

// SetEditing switches this option, so it tells whether the grid accepts input without asking for
// the document's status.
bool TBaseVoucherForm::GridEditing() const {
    return (sgVoucherDetail->Options() & TImpStringgrid::goEditing) != 0;
}

void TBaseVoucherForm::MoveTo(int ACol, int ARow) { sgVoucherDetail->MoveTo(ACol, ARow); }

// --- cell bookkeeping ---------------------------------------------------------------------

void TBaseVoucherForm::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    // iCol and iRow still name the cell being left, and OldCellValue holds its text from when it
    // was entered. Totals are summed again only if that text changed, so this must run before the
    // three are set anew.
    if (sgVoucherDetail->Cells(iCol, iRow).trimmed() != OldCellValue) CalcTotals();
    // A read-only column refuses the cursor, so the tracked cell falls back to where the grid
    // really stands. The range test comes first because Items is asked by index.
    if (ACol >= 0 && ACol < sgVoucherDetail->ColCount() && sgVoucherDetail->Columns()->Items(ACol)->ReadOnly()) {
        CanSelect = false;
        iCol = sgVoucherDetail->Col();
        iRow = sgVoucherDetail->Row();
    } else {
        iCol = ACol;
        iRow = ARow;
    }
    // Taken after iCol and iRow are settled; this is the value the next move compares with.
    OldCellValue = sgVoucherDetail->Cells(iCol, iRow);
    // The default is an empty text, so moving to a column without a hint also clears the hint of
    // the column before.
    sgVoucherDetail->setToolTip(
        ReadLangString(Section(), QStringLiteral("sgVoucherDetail.column[%1].Hint").arg(iCol), QString()));
}

void TBaseVoucherForm::sgVoucherDetailEnter() {
    sgVoucherDetail->setToolTip(ReadLangString(
        Section(), QStringLiteral("sgVoucherDetail.column[%1].Hint").arg(sgVoucherDetail->Col()), QString()));
}

// Leaving the grid commits the cell last edited: the move to the next editable cell makes the
// editor's cell handler process it (the save command relies on this).
void TBaseVoucherForm::sgVoucherDetailExit() {
    // Counted before the editing test, so leaving the grid while browsing counts as well.
    ++FGridExits;
    if (!GridEditing()) return;
    // The move must not bring the cell editor, and the focus, back into the grid.
    const int options = sgVoucherDetail->Options();
    sgVoucherDetail->SetOptions(options & ~TImpStringgrid::goAlwaysShowEditor);
    sgVoucherDetail->PerformNext();
    // Puts back the saved options as a whole, so goAlwaysShowEditor returns only if it was set
    // before.
    sgVoucherDetail->SetOptions(options);
}

// The chosen part numbers (each followed by a comma) go into consecutive rows from the
// current one; each cursor move makes the editor's cell handler fill the row.
void TBaseVoucherForm::EnterPartNumbers(const QString& AChosen) {
    // The closing comma leaves an empty last part, which is dropped: "A1,B2," splits into A1, B2
    // and an empty text, and two rows are filled.
    QStringList parts = AChosen.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
    for (int i = 0; i < parts.size(); ++i) {
        // Read again on each pass, because the move at the end of the previous pass has changed
        // the current row.
        const int row = sgVoucherDetail->Row();
        sgVoucherDetail->SetCells(FPartNumberColIndex, row, parts[i]);
        // The row below must exist before the cursor can move there.
        if (row == sgVoucherDetail->RowCount() - 1) sgVoucherDetail->AppendRow();
        // After the last part the cursor goes to the quantity of the same row, or with bbarcode to
        // the part number of the next. From row 3, "A1,B2," fills rows 3 and 4 and ends at the
        // quantity in row 4, or with bbarcode at the part number in row 5.
        if (i + 1 < parts.size() || bbarcode) MoveTo(FPartNumberColIndex, row + 1);
        else MoveTo(FQtyColIndex, row);
    }
}

// Handles Enter while editing. Clearing Key marks the key as used up; on the paths that leave it
// alone, the grid still receives Enter.
void TBaseVoucherForm::sgVoucherDetailKeyPress(QChar& Key) {
    if (nowStatus == TEditStatus::desBrow || Key != QLatin1Char('\r')) return;
    const int col = sgVoucherDetail->Col(), row = sgVoucherDetail->Row();
    // A column the grid lacks has a negative index, so the second test keeps it from matching.
    if (col == FPartNumberColIndex && FPartNumberColIndex >= 0) {
        const QString cell = sgVoucherDetail->Cells(col, row).trimmed();
        if (cell.isEmpty()) {
            const QString chosen = SelectPartNumber(this, true, QString());
            // If nothing was chosen, Key stays Enter and the cursor is not moved here.
            if (!chosen.isEmpty()) {
                EnterPartNumbers(chosen);
                Key = QChar();
            }
            return;
        }
        // Applies only to a cell that was empty when entered: the code just read in is complete,
        // so the cursor goes to the next row for the next one. Correcting a cell that already had
        // text does not jump.
        if (bbarcode && OldCellValue.isEmpty()) {
            if (row == sgVoucherDetail->RowCount() - 1) sgVoucherDetail->AppendRow();
            MoveTo(FPartNumberColIndex, row + 1);
            Key = QChar();
        }
        return;
    }
    // With bqtyCRLF set, Enter on a quantity starts the next line, but only if this row has a part
    // number; a row without goods does not lead to another.
    if (col == FQtyColIndex && FQtyColIndex >= 0 && bqtyCRLF && FPartNumberColIndex >= 0 &&
        !sgVoucherDetail->Cells(FPartNumberColIndex, row).trimmed().isEmpty()) {
        if (row == sgVoucherDetail->RowCount() - 1) sgVoucherDetail->AppendRow();
        MoveTo(FPartNumberColIndex, row + 1);
        Key = QChar();
    }
}

void TBaseVoucherForm::sgVoucherDetailEditButtonClick() {
    if (nowStatus == TEditStatus::desBrow) return;
    const int col = sgVoucherDetail->Col(), row = sgVoucherDetail->Row();
    if (col == FPartNumberColIndex && FPartNumberColIndex >= 0) {
        const QString chosen = SelectPartNumber(this, true, QString());
        // Unlike Enter in the empty cell, the button moves on to the quantity when nothing was
        // chosen.
        if (chosen.isEmpty()) MoveTo(FQtyColIndex, row);
        else EnterPartNumbers(chosen);
        return;
    }
    if (col == FDRColIndex && FDRColIndex >= 0) {
        EditCompoundDiscount(row);
        return;
    }
    if (col == FQtyColIndex && FQtyColIndex >= 0) {
        double qty = sgVoucherDetail->GetFloatValue(FQtyColIndex, row);
        QString desc;
        // The dialog starts from the current quantity and hands back the quantity and its
        // description through the two references. A false answer leaves both cells as they were.
        if (!InputQtyByUOM(sgVoucherDetail->Cells(FPartNumberColIndex, row).trimmed(), qty, desc)) return;
        sgVoucherDetail->SetCells(FQtyColIndex, row, FormatQty(qty));
        // The description goes into the column directly to the right, so that column must stay
        // next to the quantity in the line columns.
        sgVoucherDetail->SetCells(FQtyColIndex + 1, row, desc);
    }
}

void TBaseVoucherForm::sgVoucherDetailCellGotFocus(int ACol, int ARow) {
    if (ACol != FPartNumberColIndex || FPartNumberColIndex < 0) return;
    // A line drawn from a source document keeps its goods.
    if (!IsRowEditable(ARow)) {
        sgVoucherDetail->PerformNext();
        return;
    }
    if (!bAutoCompletePartNumber || bbarcode) return;
    // The selector edit comes when the operator stays in the cell: a command that fills rows
    // through the cursor (a picker's goods, a bill of materials, a merge) passes the cell by.
    QTimer::singleShot(0, this, [this, ACol, ARow] {
        // Runs once control is back in the event loop, so position, focus and flags are all tested
        // again; any of them may have changed since the cell got the focus. With this form as the
        // context object, the call is dropped if the form is destroyed first.
        const TImpGridInplaceEdit* editor = sgVoucherDetail->InplaceEditor();
        if (sgVoucherDetail->Col() == ACol && sgVoucherDetail->Row() == ARow && editor && editor->hasFocus() &&
            bAutoCompletePartNumber && !bbarcode && GridEditing())
            ShowPartNumberEdit(ACol, ARow);
    });
}

void TBaseVoucherForm::sgVoucherDetailDblClick() {
    const int col = sgVoucherDetail->Col(), row = sgVoucherDetail->Row();
    const QString field = sgVoucherDetail->Columns()->Items(col)->FieldName();
    // Links are tried before the goods columns and in any status. A matching column ends the
    // double click even when its cell is empty.
    for (const TLinkColumn& link : kLinks)
        if (link.Editor == nowVoucherType && field.compare(QLatin1String(link.Field), Qt::CaseInsensitive) == 0) {
            const QString no = sgVoucherDetail->Cells(col, row).trimmed();
            if (!no.isEmpty()) OpenVoucherForm(link.Opens, CMD::cmdVIEW, no, false);
            return;
        }
    const int goods[] = {FPartNumberColIndex, FNameColIndex,   FSpecColIndex,        FDesc1ColIndex,
                         FDesc2ColIndex,      FDesc3ColIndex,  FCSizeColIndex,       FBSizeColIndex,
                         FGrossWeightColIndex, FNetWeightColIndex, FProducingAreaColIndex};
    // Without a part number column there is nothing to look the goods up by. An absent goods
    // column has a negative index and is skipped.
    if (FPartNumberColIndex >= 0)
        for (int g : goods)
            if (g >= 0 && g == col) {
                EditGoods(sgVoucherDetail->Cells(FPartNumberColIndex, row).trimmed());
                return;
            }
    // From here on the stored line is written directly, which is done only while browsing; during
    // editing the cell itself takes the input.
    if (nowStatus != TEditStatus::desBrow) return;
    // Memo and spare fields of a saved, even posted, line are corrected without editing it.
    QString stored;
    if (col == FMemoColIndex && col >= 0) stored = QStringLiteral("Memo");
    // Index i gives the field name: the third entry, i = 2, is Reserved2. A column that is neither
    // the memo nor one of these five leaves the name empty and ends the method.
    for (int i = 0; i < 5; ++i)
        if (col == FReservedColIndex[i] && col >= 0) stored = QStringLiteral("Reserved%1").arg(i);
    if (stored.isEmpty()) return;
    QString lineText = sgVoucherDetail->Cells(0, row);
    // The first column may carry a mark before the line number, as RenumberRows keeps it: "*12"
    // must become 12 to match the stored NO.
    if (lineText.startsWith(QLatin1Char('*'))) lineText.remove(0, 1);
    bool isNumber = false;
    const int lineNO = lineText.trimmed().toInt(&isNumber);
    const QString no = GetVoucherNO();
    // Without a line number or a document number the update could not name its record, so the
    // dialog is not opened.
    if (!isNumber || no.isEmpty()) return;
    QString value = sgVoucherDetail->Cells(col, row);
    const QString prompt =
        sgVoucherDetail->Columns()->Items(col)->Title()->Caption() + QLatin1Char('/') + sgVoucherDetail->Cells(0, row);
    if (!InputQueryEx(GetLangString(QStringLiteral("edit")), prompt, value, QChar(), true)) return;
    // All five values go into one arg call, which replaces the markers in a single pass. With
    // chained calls a "%4" typed into the text would be taken for a marker.
    const QString sql = QStringLiteral("update %1 set %2=\"%3\" where voucherno=\"%4\" and NO=%5")
                            .arg(GetVoucherTable(nowVoucherType), stored, EscapeSQLStr(value), EscapeSQLStr(no),
                                 QString::number(lineNO));
    QString error;
    // The cell changes only after the database has accepted the text, so after an error the grid
    // still shows what is stored.
    if (DM->ExecSQL(sql, error, false)) sgVoucherDetail->SetCells(col, row, value);
    else MessageBox(this, error, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
}

// The totals row stays under its columns: widths, and for summed columns alignment, colours
// and masking, are copied where they differ; nothing is written on a repaint that changed
// nothing.
void TBaseVoucherForm::sgVoucherDetailDrawCell() {
    // The smaller of the two counts, so that no index runs past the end of either grid.
    const int n = std::min(sgVoucherDetail->ColCount(), sgTotal->ColCount());
    for (int c = 0; c < n; ++c) {
        const int w = sgVoucherDetail->ColWidths(c);
        // A negative width is copied too, so hiding a line column also hides its total.
        if (sgTotal->ColWidths(c) != w) sgTotal->SetColWidths(c, w);
        TImpColumn* line = sgVoucherDetail->Columns()->Items(c);
        TImpColumn* total = sgTotal->Columns()->Items(c);
        // InitTotalGrid gives a field name to the summed columns; the others need only their width
        // and the read-only mark.
        if (!total->FieldName().isEmpty()) {
            if (total->Alignment() != line->Alignment()) total->SetAlignment(line->Alignment());
            if (total->Color() != line->Color()) total->SetColor(line->Color());
            if (total->Font().Color != line->Font().Color) {
                TGridFont f = total->Font();
                f.Color = line->Font().Color;
                total->SetFont(f);
            }
            // Masking is taken over in one direction: a masked total is not unmasked here when the
            // line column changes back.
            if (line->Masked() && !total->Masked()) {
                total->SetMasked();
                total->SetPasswordChar(line->PasswordChar());
            }
        }
        if (!total->ReadOnly()) total->SetReadOnly(true);
    }
    QScrollBar* from = sgVoucherDetail->horizontalScrollBar();
    QScrollBar* to = sgTotal->horizontalScrollBar();
    // The range has to come before the position, because a scroll bar limits its value to its
    // range. With an old maximum of 100, a position of 250 would end up as 100.
    if (to->maximum() != from->maximum()) to->setRange(from->minimum(), from->maximum());
    if (to->value() != from->value()) to->setValue(from->value());
}

// --- totals ---------------------------------------------------------------------------------

void TBaseVoucherForm::InitTotalGrid() {
    // The totals grid gets the same number of columns first, because the loop below uses the line
    // grid's column index for both grids.
    sgTotal->SetColCount(sgVoucherDetail->ColCount());
    sgTotal->SetFixedCols(sgVoucherDetail->FixedCols());
    sgTotal->SetDefaultColWidth(sgVoucherDetail->DefaultColWidth());
    sgTotal->setContextMenuPolicy(Qt::NoContextMenu);
    for (const TTotalMap& m : TotalMapping()) {
        const int c = sgVoucherDetail->ToColIndex(QLatin1String(m.Line));
        // The table covers the fields of many editors; those this grid does not have are passed
        // over.
        if (c < 0) continue;
        TImpColumn* total = sgTotal->Columns()->Items(c);
        total->SetFieldName(QLatin1String(m.Total));
        // The decimals are fixed at this moment, so a setting changed later does not reach the
        // column until this runs again. ManHours has no setting and gets 1.
        total->SetFormatFloat(m.Decimals ? *m.Decimals : 1);
    }
    for (int c = 0; c < sgTotal->ColCount(); ++c) sgTotal->Columns()->Items(c)->SetReadOnly(true);
}

// Adds up the rows below the fixed ones and writes the sum with the totals column's decimals. The
// returned sum is the full value, not the formatted one.
double TBaseVoucherForm::SumColumn(int ACol) {
    double sum = 0;
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r)
        sum += sgVoucherDetail->GetFloatValue(ACol, r);
    sgTotal->SetCells(ACol, 0, FormatFloatN(sum, sgTotal->Columns()->Items(ACol)->FormatFloat()));
    return sum;
}

// Works like SumColumn but takes the number out of each cell's text through ExtractLeadingFloat,
// since these cells hold words as well.
double TBaseVoucherForm::SumQtyDescColumn(int ACol) {
    double sum = 0;
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        // Most lines describe their quantity in no words: an empty cell adds nothing.
        const QString text = sgVoucherDetail->Cells(ACol, r);
        if (!text.isEmpty()) sum += ExtractLeadingFloat(text);
    }
    sgTotal->SetCells(ACol, 0, FormatFloatN(sum, sgTotal->Columns()->Items(ACol)->FormatFloat()));
    return sum;
}

void TBaseVoucherForm::WriteTotalLabel() {
    // Counts every row below the fixed ones, blank or not: 6 rows with 1 fixed give "(5)", and a
    // cleared grid gives "(1)".
    const int rows = sgVoucherDetail->RowCount() - sgVoucherDetail->FixedRows();
    sgTotal->SetCells(1, 0, GetLangString(QStringLiteral("Total")) + QStringLiteral("(%1)").arg(rows));
}

void TBaseVoucherForm::CalcTotals() {
    // While a batch of lines is being filled, the request is only noted, which saves a full sum
    // for each cell. Whoever ends the last batch must act on the flag, or the totals stay old.
    if (FDrivenLineBatches > 0) {
        FTotalsPending = true;
        return;
    }
    for (int c = 0; c < sgTotal->ColCount(); ++c) {
        const QString field = sgTotal->Columns()->Items(c)->FieldName();
        if (field.isEmpty()) continue;
        // This column holds text, so it needs its own way of summing; the other named columns are
        // read as numbers.
        if (field == QLatin1String("TotalQtyDesc")) SumQtyDescColumn(c);
        else SumColumn(c);
    }
    WriteTotalLabel();
}

void TBaseVoucherForm::RenumberRows() {
    // Put off during a batch just as in CalcTotals, with a flag of its own.
    if (FDrivenLineBatches > 0) {
        FRenumberPending = true;
        return;
    }
    const int fixed = sgVoucherDetail->FixedRows();
    for (int r = fixed; r < sgVoucherDetail->RowCount(); ++r) {
        // The mark belongs to the line and survives renumbering: with one fixed row, "*7" in grid
        // row 3 becomes "*3".
        const bool marked = sgVoucherDetail->Cells(0, r).startsWith(QLatin1Char('*'));
        sgVoucherDetail->SetCells(0, r, (marked ? QStringLiteral("*") : QString()) + QString::number(r - fixed + 1));
    }
}

void TBaseVoucherForm::ClearGrid() {
    const int fixed = sgVoucherDetail->FixedRows();
    // One row below the fixed ones stays for input. Shrinking the grid does not empty that row, so
    // its cells are cleared one by one, the line number included.
    sgVoucherDetail->SetRowCount(fixed + 1);
    for (int c = 0; c < sgVoucherDetail->ColCount(); ++c) sgVoucherDetail->SetCells(c, fixed, QString());
    // Otherwise the next cell move would compare text of the previous document with the new cell.
    OldCellValue.clear();
}

void TBaseVoucherForm::SetEditing(bool AEditing) {
    for (int i = 0; i < PanelHead->ControlCount(); ++i)
        for (QWidget* w : PanelHead->Controls(i)->findChildren<QWidget*>()) {
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                // Fields that are read-only by design keep their state. The line edit inside a
                // date field is skipped because it follows the date field, which is switched in
                // the branch below.
                if (!e->isReadOnly() && !qobject_cast<QDateTimeEdit*>(w->parentWidget())) e->setEnabled(AEditing);
            } else if (qobject_cast<QComboBox*>(w) || qobject_cast<QDateTimeEdit*>(w) ||
                       qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QCheckBox*>(w)) {
                w->setEnabled(AEditing);
            }
        }
    // Both options are taken out first, so either branch starts from the same state and the grid's
    // other options are kept.
    const int options = sgVoucherDetail->Options() & ~(TImpStringgrid::goEditing | TImpStringgrid::goAlwaysShowEditor);
    if (AEditing) {
        sgVoucherDetail->SetOptions(options | TImpStringgrid::goEditing | TImpStringgrid::goAlwaysShowEditor);
    } else {
        // Closes an open cell editor before editing is withdrawn from the grid.
        sgVoucherDetail->SetEditorMode(false);
        sgVoucherDetail->SetOptions(options);
    }
}

// The base answer lets every row take goods. Where the answer is false,
// sgVoucherDetailCellGotFocus moves on from the part number cell.
bool TBaseVoucherForm::IsRowEditable(int) { return true; }

void TBaseVoucherForm::ShowVoucher() {
    // Looks for the column by its totals name and gives -1 if this editor has none.
    const int qtyDesc = [this] {
        for (int c = 0; c < sgTotal->ColCount(); ++c)
            if (sgTotal->Columns()->Items(c)->FieldName() == QLatin1String("TotalQtyDesc")) return c;
        return -1;
    }();
    // Only this total is computed here; the other sums are left as they are until CalcTotals runs.
    if (qtyDesc >= 0) SumQtyDescColumn(qtyDesc);
    WriteTotalLabel();
    AutoShowHideColumns();
}

void TBaseVoucherForm::ShowOptional(int ACol, int AWidth) {
    // A negative index means the grid lacks the column, so callers may pass any index without a
    // test.
    if (ACol >= 0) sgVoucherDetail->SetColWidths(ACol, AWidth);
}

// Works on the tracked row iRow and only brings hidden columns out; it hides none, since other
// rows may still need them. AutoShowHideColumns looks at all rows and does both.
void TBaseVoucherForm::PartNumberEntered() {
    if (!bAutoShowHideByItem) return;
    // Painting is held back while several widths change and must be switched on again at the end,
    // so no return may be added in between.
    sgVoucherDetail->setUpdatesEnabled(false);
    const auto hidden = [this](int c) { return c >= 0 && sgVoucherDetail->ColWidths(c) < 0; };
    const auto text = [this](int c) { return c >= 0 && !sgVoucherDetail->Cells(c, iRow).trimmed().isEmpty(); };
    for (int c : {FDesc1ColIndex, FDesc2ColIndex, FDesc3ColIndex})
        if (hidden(c) && text(c)) ShowOptional(c, kDescWidth);
    const std::pair<int, int> measures[] = {{FCSizeColIndex, FTCSizeColIndex},
                                            {FBSizeColIndex, FTBSizeColIndex},
                                            {FGrossWeightColIndex, FTGrossWeightColIndex},
                                            {FNetWeightColIndex, FTNetWeightColIndex}};
    // The unit column decides for the pair: a nonzero value in a hidden unit column shows it
    // together with its total. Columns already visible keep the width the operator gave them.
    for (const auto& [unit, total] : measures)
        if (unit >= 0 && total >= 0 && sgVoucherDetail->GetFloatValue(unit, iRow) != 0 && hidden(unit)) {
            ShowOptional(unit, kOptionalWidth);
            ShowOptional(total, kOptionalWidth);
        }
    for (int c : {FProducingAreaColIndex, FDRDescColIndex})
        if (hidden(c) && text(c)) ShowOptional(c, kOptionalWidth);
    sgVoucherDetail->setUpdatesEnabled(true);
}

void TBaseVoucherForm::AutoShowHideColumns() {
    if (!bAutoShowHideByItem) return;
    sgVoucherDetail->setUpdatesEnabled(false);
    const int fixed = sgVoucherDetail->FixedRows();
    // Stops at the first cell with text; a cell of blanks counts as empty.
    const auto anyText = [&](int c) {
        for (int r = fixed; r < sgVoucherDetail->RowCount(); ++r)
            if (!sgVoucherDetail->Cells(c, r).trimmed().isEmpty()) return true;
        return false;
    };
    const auto anyNumber = [&](int c) {
        for (int r = fixed; r < sgVoucherDetail->RowCount(); ++r)
            if (sgVoucherDetail->GetFloatValue(c, r) != 0) return true;
        return false;
    };
    // Width is set either way, so a column with content returns to its standard width even if it
    // was already visible.
    for (int c : {FDesc1ColIndex, FDesc2ColIndex, FDesc3ColIndex})
        if (c >= 0) ShowOptional(c, anyText(c) ? kDescWidth : -1);
    for (int c : {FProducingAreaColIndex, FOUTMONOColIndex, FDRDescColIndex})
        if (c >= 0) ShowOptional(c, anyText(c) ? kOptionalWidth : -1);
    const std::pair<int, int> measures[] = {{FCSizeColIndex, FTCSizeColIndex},
                                            {FBSizeColIndex, FTBSizeColIndex},
                                            {FGrossWeightColIndex, FTGrossWeightColIndex},
                                            {FNetWeightColIndex, FTNetWeightColIndex}};
    // Values of 0, 0 and 2.5 in the unit column give both columns width 50; all zeros give -1 and
    // hide both. A missing total column is ignored by ShowOptional.
    for (const auto& [unit, total] : measures) {
        if (unit < 0) continue;
        const int w = anyNumber(unit) ? kOptionalWidth : -1;
        ShowOptional(unit, w);
        ShowOptional(total, w);
    }
    sgVoucherDetail->setUpdatesEnabled(true);
}

// Hides without looking at the cells; PartNumberEntered and AutoShowHideColumns bring columns back
// when there is content for them.
void TBaseVoucherForm::HideOptionalColumns() {
    if (!bAutoShowHideByItem) return;
    for (int c : {FDesc1ColIndex, FDesc2ColIndex, FDesc3ColIndex, FCSizeColIndex, FBSizeColIndex, FGrossWeightColIndex,
                  FNetWeightColIndex, FProducingAreaColIndex, FOUTMONOColIndex, FTCSizeColIndex, FTBSizeColIndex,
                  FTGrossWeightColIndex, FTNetWeightColIndex})
        ShowOptional(c, -1);
}

void TBaseVoucherForm::GotoFirstCell() {
    // The cell handler is taken off during the move, so this jump is not treated as leaving an
    // edited cell and starts no summing.
    auto handler = std::move(sgVoucherDetail->OnSelectCell);
    // Moving the handler out does not guarantee that the member is left empty, so it is cleared
    // explicitly.
    sgVoucherDetail->OnSelectCell = nullptr;
    sgVoucherDetail->MoveTo(sgVoucherDetail->FixedCols(), sgVoucherDetail->FixedRows());
    sgVoucherDetail->OnSelectCell = std::move(handler);
    // The handler normally keeps these three up to date. As it did not run, they are set by hand,
    // or the next move would compare against the wrong cell.
    iCol = sgVoucherDetail->Col();
    iRow = sgVoucherDetail->Row();
    OldCellValue = sgVoucherDetail->Cells(iCol, iRow);
}
