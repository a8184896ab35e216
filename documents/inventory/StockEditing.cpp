/*
 * Shared handling of line grids and document heads for stock documents, written against the
 * stock-in's column numbers and applied to a concrete grid through a column map. Rules that touch
 * several cells of a row copy it into a list indexed by rkdcol, let the StockLine functions change
 * that list and write back what differs. Cell editing runs on the form's iCol, iRow and
 * OldCellValue, so these must still describe the right cell when a function is called. A changed
 * part number leads from StockCellLeft to the form's PartNumberEntered; TakeEnteredGoods then
 * supplies the goods record that CompleteGoodsRow writes into the row.
 */
#include "documents/inventory/StockEditing.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "foundation/forms/CellNumbers.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockLine.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QLocale>
#include <QTimeEdit>
#include <QToolButton>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

// Handed as a callback to the StockLine functions, which thus need no data module of their own. A
// row without a part number, or a missing DM, gives an empty description.
QString QtyDesc(const QString& APartNumber, double AQty) {
    return APartNumber.isEmpty() || !DM ? QString() : GetQtyDesc(*DM, APartNumber, AQty);
}

// Compares grid columns, not stock-in columns. With a map that moves Quantity from 13 to 15, grid
// column 15 is a number cell and grid column 13 is not.
bool IsNumberCol(const TStockColMap& AMap, int AGridCol) {
    return AGridCol == AMap(rkdcol::Quantity) || AGridCol == AMap(rkdcol::UnitPrice) || AGridCol == AMap(rkdcol::Amount);
}

} // namespace

// Inverts the map by trying each stock-in column in turn; the lowest match wins. If the map moves
// every column but 0 by two places, grid column 3 gives 1 and grid column 1 gives -1. Pass a real
// grid column: -1 would match the first column the map lacks.
int StockBaseCol(const TStockColMap& AMap, int AGridCol) {
    for (int c = 0; c < rkdcol::Count; ++c)
        if (AMap(c) == AGridCol) return c;
    return -1;
}

QStringList StockRowCells(const TImpStringgrid& AGrid, const TStockColMap& AMap, int ARow) {
    QStringList cells;
    // A column the grid lacks still adds an empty text, so the list has rkdcol::Count entries and
    // rkdcol indexes stay valid on it.
    for (int c = 0; c < rkdcol::Count; ++c) cells << (AMap(c) < 0 ? QString() : AGrid.Cells(AMap(c), ARow));
    return cells;
}

void SetStockRowCells(TImpStringgrid& AGrid, const TStockColMap& AMap, int ARow, const QStringList& ACells) {
    // A list shorter than the stock-in's columns leaves the remaining cells as they are.
    for (int c = 0; c < rkdcol::Count && c < ACells.size(); ++c) {
        const int col = AMap(c);
        // Values for columns the grid lacks are dropped here, and a cell that already holds the
        // text is not written again.
        if (col >= 0 && AGrid.Cells(col, ARow) != ACells[c]) AGrid.SetCells(col, ARow, ACells[c]);
    }
}

// Reformats first, then compares with OldCellValue, then acts by column. The result is true just
// for a changed cell in one of the editor's own columns, which the caller has to handle itself;
// stock-in columns are finished here.
bool StockCellLeft(TBaseVoucherForm& AForm, const TStockColMap& AMap) {
    TImpStringgrid& g = *AForm.sgVoucherDetail;
    const int col = AForm.iCol, row = AForm.iRow;
    // The remembered row may be a title row or lie beyond the end after rows were removed; neither
    // is a line to work on.
    if (row < g.FixedRows() || row >= g.RowCount()) return false;
    const int base = StockBaseCol(AMap, col);
    const QString text = g.Cells(col, row);
    // Reformatting is defined for stock-in columns only, so text in the editor's own columns stays
    // as typed.
    const QString formatted = base < 0 ? text : ReformatStockCell(base, text);
    if (formatted != text) g.SetCells(col, row, formatted);
    // The comparison must follow the reformatting: with two decimals, "2" typed over "2.00"
    // becomes "2.00" again and counts as unchanged, so nothing is recalculated.
    if (formatted.trimmed() == AForm.OldCellValue) return false;
    if (base == rkdcol::PartNumber) {
        // A part number cannot be blanked by typing.
        if (formatted.trimmed().isEmpty()) g.SetCells(col, row, AForm.OldCellValue);
        else AForm.PartNumberEntered();
    } else if (base == rkdcol::Quantity || base == rkdcol::UnitPrice || base == rkdcol::Amount) {
        // The changed column is passed along so that StockLineCellChanged knows which of the three
        // numbers was typed and which cells depend on it. It works on the copied row, and only the
        // differing cells return to the grid.
        QStringList cells = StockRowCells(g, AMap, row);
        StockLineCellChanged(cells, base, QtyDesc);
        SetStockRowCells(g, AMap, row, cells);
    }
    return base < 0;
}

// The column test comes first, so cells outside quantity, price and amount are not put to
// RefuseCellNumber and never hold the cursor back.
bool RefuseStockNumber(TBaseVoucherForm& AForm, const TStockColMap& AMap) {
    return IsNumberCol(AMap, AForm.iCol) &&
           RefuseCellNumber(*AForm.sgVoucherDetail, AForm.iCol, AForm.iRow, AForm.OldCellValue);
}

// Here iCol and iRow must already name the cell being entered, whereas StockCellLeft reads the
// same fields as the cell being left. Calling it too early would strip the wrong cell.
void StripEnteredStockNumber(TBaseVoucherForm& AForm, const TStockColMap& AMap, bool ACanSelect) {
    if (ACanSelect && IsNumberCol(AMap, AForm.iCol))
        AForm.sgVoucherDetail->SetCells(AForm.iCol, AForm.iRow,
                                        StringFloatSkipping(AForm.sgVoucherDetail->Cells(AForm.iCol, AForm.iRow)));
}

// Judges single characters, not the text as a whole: "1-2" gets through key by key and is left for
// RefuseStockNumber when the cursor leaves the cell.
void FilterStockNumberKey(TBaseVoucherForm& AForm, const TStockColMap& AMap, QChar& AKey) {
    if (AKey.isNull() || AForm.nowStatus == TEditStatus::desBrow) return;
    // Keys go to the grid's current cell, so the column is asked of the grid rather than taken
    // from iCol.
    if (!IsNumberCol(AMap, AForm.sgVoucherDetail->Col())) return;
    // Follows the default locale: where the decimal point is a comma, the comma is accepted and
    // the dot refused.
    const QString decimal = QLocale().decimalPoint();
    // The limit of 255 is needed because isDigit also accepts the digits of other scripts, such as
    // full-width ones, which lie far above it.
    const bool allowed = AKey.unicode() <= 255 &&
                         (AKey == QLatin1Char('\b') || AKey == QLatin1Char('\r') || AKey == QLatin1Char('+') ||
                          AKey == QLatin1Char('-') || AKey.isDigit() || AKey == QLatin1Char('E') ||
                          AKey == QLatin1Char('e') || QString(AKey) == decimal);
    if (!allowed) {
        // Kept before AKey is cleared, since the balloon names the refused character while the
        // null character tells the caller that the key is used up.
        const QChar refused = AKey;
        AKey = QChar();
        TBaseVoucherForm::MessageBeep();
        TellNumberKeyRefused(*AForm.sgVoucherDetail, refused);
    }
}

// Tries the typed text, then offers the goods picker once and tries its answer. AGoods is meant
// for use only when the result is true.
bool TakeEnteredGoods(TBaseVoucherForm& AForm, RecWZ& AGoods) {
    TImpStringgrid& g = *AForm.sgVoucherDetail;
    const int col = AForm.iCol, row = AForm.iRow;
    QString part = g.Cells(col, row).trimmed();
    bool valid = IsValidPartNumber(*DM, part, AGoods);
    if (!valid) {
        part = SelectPartNumber(&AForm, false, part).trimmed();
        g.SetCells(col, row, part);
        // The picker returns just a part number, so the check runs again to load the goods record
        // for it.
        valid = IsValidPartNumber(*DM, part, AGoods);
    }
    if (!valid || g.Cells(col, row).trimmed().isEmpty()) {
        g.SetCells(col, row, QString());
        TBaseVoucherForm::MessageBeep();
        // The qualified call runs the base class's step directly. A virtual call would enter the
        // editor's own override, which may be what called this function.
        AForm.TBaseVoucherForm::PartNumberEntered();
        return false;
    }
    // Makes the accepted part number the old value, so leaving the cell afterwards finds no change
    // and does not enter the goods a second time.
    AForm.OldCellValue = AGoods.PartNumber;
    return true;
}

void FillRowFromGoods(TBaseVoucherForm& AForm, const TStockColMap& AMap, int ARow, const RecWZ& AGoods) {
    QStringList cells = StockRowCells(*AForm.sgVoucherDetail, AMap, ARow);
    FillStockLineFromGoods(cells, AGoods, QtyDesc);
    SetStockRowCells(*AForm.sgVoucherDetail, AMap, ARow, cells);
}

// Picked goods win over automatic matching, but only if the entered text is the picked part
// number; a pick left over from other goods is ignored and matching gets its turn. With neither,
// the head stays as it is.
void TakeHeadPlaceForGoods(TBaseVoucherForm& AForm, QLineEdit* AWarehouse, QLineEdit* APosition, int AQtyCol,
                           int ARow, const QString& AEntered, const QString& APartNumber) {
    if (!PickedPartNumber.isEmpty() && AEntered == PickedPartNumber) {
        // A stock row double-clicked in the goods picker gives the head its place and the quantity.
        AWarehouse->setText(GetWarehouseTitl(*DM, PickedWarehouseCode));
        // A position is looked up together with its warehouse, so both picked codes are needed for
        // its title.
        APosition->setText(GetPositionTitl(*DM, PickedWarehouseCode, PickedPositionCode));
        AForm.sgVoucherDetail->SetCells(AQtyCol, ARow, TBaseVoucherForm::FormatQty(PickedQuantity));
        // The pick is used up once: typing the same part number in a later row must not bring back
        // its place and quantity.
        ClearPickedGoods();
    } else if (bAutoMatchWhse) {
        // The edits show "code - name", while matching works on codes. The head's current codes go
        // in, and the edits are rewritten only when a match is found.
        QString warehouse = KeyOf(AWarehouse), position = KeyOf(APosition);
        if (MatchWarehousePosition(*DM, APartNumber, warehouse, position)) {
            AWarehouse->setText(GetWarehouseTitl(*DM, warehouse));
            APosition->setText(GetPositionTitl(*DM, warehouse, position));
        }
    }
}

// The order matters: the row is filled before the stock on hand is asked for, and the totals come
// after the cells they add up. ACarried holds grid columns, not stock-in columns.
void CompleteGoodsRow(TBaseVoucherForm& AForm, const TStockColMap& AMap, int ARow, const RecWZ& AGoods,
                      std::initializer_list<int> ACarried,
                      const std::function<double(int ARow, const QString& APartNumber)>& AQOH) {
    TImpStringgrid& g = *AForm.sgVoucherDetail;
    FillRowFromGoods(AForm, AMap, ARow, AGoods);
    // Only the last row brings a new one, so changing the goods of a row further up does not add
    // empty rows.
    if (ARow == g.RowCount() - 1) {
        g.AppendRow();
        // Negative entries are skipped, so a caller may list mapped columns that its grid lacks.
        for (const int c : ACarried)
            if (c >= 0) g.SetCells(c, ARow + 1, g.Cells(c, ARow));
    }
    // Comes after the append so that the new row is numbered too.
    AForm.RenumberRows();
    g.SetCells(AMap(rkdcol::QOH), ARow, TBaseVoucherForm::FormatQty(AQOH(ARow, AGoods.PartNumber)));
    AForm.CalcTotals();
    AForm.TBaseVoucherForm::PartNumberEntered();
}

// The result is indexed by rkdcol and can go straight to SetStockRowCells. ALine holds references,
// so the stored record must outlive the call.
QStringList StoredStockLineCells(const TStoredStockLine& ALine) {
    const TVoucherLineGoods& l = ALine.Goods;
    QStringList c;
    // The list gets its full length first, because assigning by index needs the entry to exist.
    // Columns not assigned below, the MO and JA ones, remain empty.
    for (int k = 0; k < rkdcol::Count; ++k) c << QString();
    c[rkdcol::NO] = QString::number(ALine.NO);
    c[rkdcol::PartNumber] = ALine.PartNumber;
    c[rkdcol::Name] = l.Name;
    c[rkdcol::Specification] = l.Specification;
    c[rkdcol::Desc1] = l.description1;
    c[rkdcol::Desc2] = l.description2;
    c[rkdcol::Desc3] = l.description3;
    c[rkdcol::ProducingArea] = l.producingarea;
    c[rkdcol::Unit] = l.sUnit;
    c[rkdcol::Quantity] = TBaseVoucherForm::FormatQty(ALine.Quantity);
    c[rkdcol::QtyDesc] = l.QtyDesc;
    c[rkdcol::UnitPrice] = TBaseVoucherForm::FormatPrice(ALine.UnitPrice);
    c[rkdcol::Amount] = TBaseVoucherForm::FormatAmount(ALine.Amount);
    c[rkdcol::QOH] = TBaseVoucherForm::FormatQty(ALine.QOH);
    c[rkdcol::Memo] = ALine.Memo;
    c[rkdcol::CSize] = TBaseVoucherForm::FormatSize(l.CSize);
    c[rkdcol::BSize] = TBaseVoucherForm::FormatSize(l.BSize);
    c[rkdcol::GrossWeight] = TBaseVoucherForm::FormatWeight(l.GrossWeight);
    c[rkdcol::NetWeight] = TBaseVoucherForm::FormatWeight(l.NetWeight);
    c[rkdcol::TCSize] = TBaseVoucherForm::FormatSize(l.TCSize);
    c[rkdcol::TBSize] = TBaseVoucherForm::FormatSize(l.TBSize);
    c[rkdcol::TGrossWeight] = TBaseVoucherForm::FormatWeight(l.TGrossWeight);
    c[rkdcol::TNetWeight] = TBaseVoucherForm::FormatWeight(l.TNetWeight);
    // Reserved0 is 27, so the five texts fill columns 27 to 31, the last ones before Count.
    for (int k = 0; k < 5; ++k) c[rkdcol::Reserved0 + k] = ALine.Reserved[static_cast<std::size_t>(k)];
    return c;
}

// With one title row and three lines the grid gets five rows, lines in rows 1 to 3, and is then
// cut to four. With no lines it has two rows and keeps the empty one for typing.
void ShowStockRows(TBaseVoucherForm& AForm, int ACount, const std::function<void(int ARow, int AIndex)>& AShowRow) {
    TImpStringgrid& g = *AForm.sgVoucherDetail;
    AForm.ClearGrid();
    const int fixed = g.FixedRows();
    g.setUpdatesEnabled(false);
    g.SetRowCount(ACount + fixed + 1);
    {
        // The rows are new: their cells are written without telling the view cell by cell; it
        // paints the grid once afterwards.
        const QSignalBlocker quiet(g.model());
        // AShowRow should only write cells: rows added or removed while the model's signals are
        // blocked would go unnoticed by the view.
        for (int i = 0; i < ACount; ++i) AShowRow(fixed + i, i);
    }
    // A document with lines shows no trailing empty row.
    if (g.RowCount() > fixed + 1) g.SetRowCount(g.RowCount() - 1);
    g.setUpdatesEnabled(true);
    // The cells were written silently, so the repaint has to be requested.
    g.viewport()->update();
}

void ShowBaseHead(TBaseVoucherForm& AForm, const QString& AKAName, const QString& AKADate, const QString& AOperator,
                  const QString& AOpDate, const QString& AMemo, const TReserved<5>& AReserved) {
    const QString notka = GetLangString(QStringLiteral("notka"));
    // A blank bookkeeper or date is shown as the language text for "notka"; the test trims, but a
    // text that is not blank is shown untrimmed.
    AForm.lbKAName->setText(AKAName.trimmed().isEmpty() ? notka : AKAName);
    AForm.LbKADate->setText(AKADate.trimmed().isEmpty() ? notka : AKADate);
    AForm.LbOperator->setText(AOperator);
    AForm.LbOpDate->setText(AOpDate);
    AForm.EdtBZ->setPlainText(AMemo);
    for (int i = 0; i < 5; ++i) AForm.edtReserved[i]->setText(AReserved[static_cast<std::size_t>(i)]);
}

// The red title is the mark of a reversal. The memo then goes into both OffsetedVoucherNO and
// Memo; otherwise OffsetedVoucherNO stays empty and BaseHeadToRecord leaves the record's value
// alone.
TBaseHeadFields BaseHeadFromForm(const TBaseVoucherForm& AForm) {
    TBaseHeadFields f;
    // A reversal being saved names the reversed document in its memo.
    if (AForm.TitleFontColor() == QColor(Qt::red)) f.OffsetedVoucherNO = AForm.EdtBZ->toPlainText();
    f.VoucherNO = AForm.EdtDjbh->text().trimmed();
    f.Operator = AForm.LbOperator->text();
    f.KAName = AForm.lbKAName->text();
    f.OperatDate = AForm.LbOpDate->text();
    f.Memo = AForm.EdtBZ->toPlainText();
    for (int i = 0; i < 5; ++i) f.Reserved[static_cast<std::size_t>(i)] = AForm.edtReserved[i]->text();
    return f;
}

// The totals grid has a single row and must share the detail grid's column layout, since the same
// map places both. The figures come from the stored header and are not added up from the lines.
void ShowStockTotals(TImpStringgrid& ATotal, const TStockColMap& AMap, const TVoucherHeaderSizes& ASizes,
                     double ATotalQuantity, double ATotalAmount) {
    ATotal.SetCells(AMap(rkdcol::Quantity), 0, TBaseVoucherForm::FormatQty(ATotalQuantity));
    ATotal.SetCells(AMap(rkdcol::Amount), 0, TBaseVoucherForm::FormatAmount(ATotalAmount));
    ATotal.SetCells(AMap(rkdcol::TCSize), 0, TBaseVoucherForm::FormatSize(ASizes.TotalCSize));
    ATotal.SetCells(AMap(rkdcol::TBSize), 0, TBaseVoucherForm::FormatSize(ASizes.TotalBSize));
    ATotal.SetCells(AMap(rkdcol::TGrossWeight), 0, TBaseVoucherForm::FormatWeight(ASizes.TotalGrossWeight));
    ATotal.SetCells(AMap(rkdcol::TNetWeight), 0, TBaseVoucherForm::FormatWeight(ASizes.TotalNetWeight));
}

// Reads column 0 without a map, because the line number keeps that place in every map. "*12" gives
// 12; an empty or non-numeric text gives 0.
int StockRowNO(const TImpStringgrid& AGrid, int ARow) {
    QString text = AGrid.Cells(rkdcol::NO, ARow);
    if (text.startsWith(QLatin1Char('*'))) text.remove(0, 1);
    return text.trimmed().toInt();
}

// The unit price keeps its sign: 5 at 10 with amount 50 becomes -5 at 10 with -50. Running it
// twice would restore the original signs, so it belongs once in preparing a reversal.
void ReverseStockRows(TBaseVoucherForm& AForm, const TStockColMap& AMap,
                      const std::function<double(int ARow, const QString& APartNumber)>& AQOH) {
    TImpStringgrid& g = *AForm.sgVoucherDetail;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        const double qty = g.GetFloatValue(AMap(rkdcol::Quantity), r);
        const QString part = g.Cells(AMap(rkdcol::PartNumber), r).trimmed();
        // A zero is not rewritten, so empty rows keep their empty cells.
        if (qty != 0) {
            g.SetCells(AMap(rkdcol::Quantity), r, TBaseVoucherForm::FormatQty(-qty));
            // The quantity in units follows the line's sign.
            if (AMap(rkdcol::QtyDesc) >= 0) g.SetCells(AMap(rkdcol::QtyDesc), r, QtyDesc(part, -qty));
        }
        const double amount = g.GetFloatValue(AMap(rkdcol::Amount), r);
        if (amount != 0) g.SetCells(AMap(rkdcol::Amount), r, TBaseVoucherForm::FormatAmount(-amount));
        if (!part.isEmpty()) g.SetCells(AMap(rkdcol::QOH), r, TBaseVoucherForm::FormatQty(AQOH(r, part)));
    }
    // Totals are taken once, after every row has its new sign.
    AForm.CalcTotals();
}

// The box has no parent yet, so the caller must put it into a layout or give it one. The pickers
// belong to the box and are deleted with it.
QWidget* NewDateTimeBox(QDateEdit*& ADate, QTimeEdit*& ATime) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("PanelDateTime"));
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    ADate = new QDateEdit(box);
    ADate->setObjectName(QStringLiteral("dtpDate"));
    ADate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ADate->setCalendarPopup(true);
    ATime = new QTimeEdit(box);
    ATime->setObjectName(QStringLiteral("dtpTime"));
    ATime->setDisplayFormat(QStringLiteral("H:mm:ss"));
    l->addWidget(ADate, 1);
    l->addWidget(ATime, 1);
    return box;
}

// As with NewDateTimeBox, the caller takes over the box, and ACheck and ADate stay valid only as
// long as it lives.
QWidget* NewProductionDateBox(QCheckBox*& ACheck, QDateEdit*& ADate) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("PanelProDateBox"));
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    ACheck = new QCheckBox(box);
    ACheck->setObjectName(QStringLiteral("chkProDate"));
    ADate = new QDateEdit(box);
    ADate->setObjectName(QStringLiteral("dtpProDate"));
    ADate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ADate->setCalendarPopup(true);
    l->addWidget(ACheck);
    l->addWidget(ADate, 1);
    return box;
}

void ShowLotHead(QLineEdit* ALot, QCheckBox* ACheck, QDateEdit* ADate, const QString& ALotNo,
                 const QString& AProductionDate) {
    ALot->setText(ALotNo);
    QDateTime pro;
    const bool hasPro =
        !AProductionDate.trimmed().isEmpty() && TryStrToDateTime(AProductionDate, pro, FixedFormatSettings);
    // The picker must always hold some date, so the tick alone tells whether the lot has one. The
    // date is set before the tick, so whatever reacts to the tick already finds the new date.
    if (hasPro) ADate->setDate(pro.date());
    ACheck->setChecked(hasPro);
}

QToolButton* AddBarcodeButton(TBaseVoucherForm& AForm) {
    auto* b = new QToolButton(AForm.PanelHelp);
    b->setObjectName(QStringLiteral("btnBarcode"));
    b->setText(QStringLiteral("条码标签打印"));
    b->setToolTip(QStringLiteral("条码标签打印"));
    b->setAutoRaise(true);
    // Without a focus policy the button leaves the focus where it was when clicked, so a cell
    // being edited is not left.
    b->setFocusPolicy(Qt::NoFocus);
    // The cast relies on the help panel having a horizontal layout; index 0 puts the button ahead
    // of those already there.
    static_cast<QHBoxLayout*>(AForm.PanelHelp->layout())->insertWidget(0, b);
    return b;
}

void ShowInvoiceHead(TBaseVoucherForm& AForm, const QString& ADate, const QString& AType, const QString& ANO,
                     double AAmount, const QString& AMemo) {
    AForm.edtInvoiceDate->setText(ADate);
    AForm.edtInvoiceType->setText(AType);
    AForm.edtInvoiceNO->setText(ANO);
    AForm.edtInvoiceAmount->setText(TBaseVoucherForm::FormatAmount(AAmount));
    AForm.edtInvoiceMemo->setText(AMemo);
}

// Saves through the Save button, so the reversal passes the same checks as a save by hand. The
// click returns no result; a status still at desAdd is the sign that nothing was stored.
TCommandResult SaveReversal(TBaseVoucherForm& AForm) {
    TBaseVoucherForm::ClickButton(AForm.ToolBtnSave);
    if (AForm.nowStatus == TEditStatus::desAdd) {
        AForm.Action_UndoExecute();
        return TCommandResult::Aborted;
    }
    return TCommandResult::Done;
}

void ShowDateTime(QDateEdit* ADate, QTimeEdit* ATime, const QString& AStored) {
    // Parsed into a local value first, so a text that fails changes neither picker.
    QDateTime at;
    if (AStored.isEmpty() || !TryStrToDateTime(AStored, at, FixedFormatSettings)) return;
    ADate->setDate(at.date());
    ATime->setTime(at.time());
}

// Writes with the same settings ShowDateTime reads with, so a stored text can be shown again.
QString StoredDateTime(const QDateEdit* ADate, const QTimeEdit* ATime) {
    return DateTimeToStr(QDateTime(ADate->date(), ATime->time()), FixedFormatSettings);
}

TSelectorEdit* NewHeadSelector(const char* AName) {
    auto* e = new TSelectorEdit;
    e->setObjectName(QLatin1String(AName));
    return e;
}

// The lambdas keep both pointers and read the texts each time they run, so a changed warehouse
// takes effect without setting this up again. Both edits must live as long as the handlers.
void FilterPositionsByWarehouse(TSelectorEdit* APosition, const QLineEdit* AWarehouse) {
    const auto positions = [APosition, AWarehouse](std::vector<quint8> types) {
        return [APosition, AWarehouse, types](QObject*, QString& fields, QVariant& values, std::vector<quint8>& match,
                                              std::vector<quint8>& logic) {
            fields = QStringLiteral("_name;WarehouseCode");
            // Values pair with the field names by position: the typed text with _name, the
            // warehouse's code with WarehouseCode.
            values = QVariantList{APosition->text(), KeyOf(AWarehouse)};
            match = types;
            logic = {0, 0};
        };
    };
    // Filtering and locating differ only in how the name is matched; the warehouse condition is
    // the same in both.
    APosition->OnPrepareFilter = positions({1, 0});
    APosition->OnPrepareLocate = positions({4, 0});
}

// Cuts at the first " - ", spaces included: "W1 - Main - East" gives "W1", while "W-1" has no
// separator and stays whole.
QString KeyOf(const QLineEdit* AEdit) {
    const QString t = AEdit->text();
    const int dash = t.indexOf(QLatin1String(" - "));
    return (dash < 0 ? t : t.left(dash)).trimmed();
}

// AText is shown as given, so the caller looks up the language text first. The focus moves only
// after the box is closed, and AFocus may be null.
void RefuseHead(QWidget* AParent, QWidget* AFocus, const QString& AText) {
    MessageBox(AParent, AText, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Information);
    if (AFocus) AFocus->setFocus();
}

void ShowSaveRefusal(QWidget* AParent, const QString& AError) {
    MessageBox(AParent, AError, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
}

// Unlike RefuseHead, this takes a language key. Any answer other than Yes counts as No.
bool AskYes(QWidget* AParent, const QString& AKey) {
    return MessageBox(AParent, GetLangString(AKey), GetLangString(QStringLiteral("MTWarn")), TMsgIcon::Question,
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
