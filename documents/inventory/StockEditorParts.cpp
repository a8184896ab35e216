/*
 * Cell, goods and date handling for stock editors whose grid keeps the line number in column 0 and
 * moves the other stock-in columns right by a fixed shift. Callers pass that shift, or the
 * affected grid columns, instead of a column map. Date columns are kept as text in one format,
 * which the in-grid date editor writes and FirstInvalidDateRow checks before a document is
 * accepted. As in cell editing generally, the form's iCol, iRow and OldCellValue carry the state
 * between the steps.
 */
#include "documents/inventory/StockEditorParts.h"

#include "datamodule/DM.h"
#include "datamodule/DMValidators.h"
#include "foundation/forms/CellNumbers.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockLine.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"
#include "platform/ui/MessageBox.h"

#include <QDateEdit>
#include <algorithm>
#include <QHBoxLayout>
#include <QLocale>
#include <QTimeEdit>

namespace stock_editor_parts {

// Used for writing, reading and checking the date cells alike; changing it in one place only would
// make written dates unreadable.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace stock_editor_parts

// Checks the typed part number, then lets the goods picker replace it and checks once more, which
// also loads AGoods for the picked number. On false the record must not be used.
bool EnteredGoods(TBaseVoucherForm& AForm, RecWZ& AGoods) {
    TImpStringgrid* grid = AForm.sgVoucherDetail;
    const int col = AForm.iCol, row = AForm.iRow;
    QString part = grid->Cells(col, row).trimmed();
    bool valid = IsValidPartNumber(*DM, part, AGoods);
    if (!valid) {
        part = SelectPartNumber(&AForm, false, part).trimmed();
        grid->SetCells(col, row, part);
        valid = IsValidPartNumber(*DM, part, AGoods);
    }
    if (!valid || grid->Cells(col, row).trimmed().isEmpty()) {
        grid->SetCells(col, row, QString());
        TBaseVoucherForm::MessageBeep();
        // Qualified to run the base step only; an editor's override that calls EnteredGoods would
        // otherwise be entered again.
        AForm.TBaseVoucherForm::PartNumberEntered();
        return false;
    }
    // LeaveStockCell compares with this value, so the goods just accepted are not entered again
    // when the cursor moves on.
    AForm.OldCellValue = AGoods.PartNumber;
    return true;
}

// With a shift of 2, Quantity (13) is read from grid column 15, while the line number stays at 0.
// Every shifted column is expected to exist in the grid, as none can be marked absent.
QStringList StockRowCells(const TImpStringgrid& AGrid, int ARow, int AShift) {
    QStringList cells;
    for (int c = 0; c < rkdcol::Count; ++c) cells << AGrid.Cells(c == 0 ? 0 : c + AShift, ARow);
    return cells;
}

void SetStockRowCells(TImpStringgrid& AGrid, int ARow, int AShift, const QStringList& ACells) {
    for (int c = 0; c < rkdcol::Count && c < ACells.size(); ++c) {
        const int col = c == 0 ? 0 : c + AShift;
        if (AGrid.Cells(col, ARow) != ACells[c]) AGrid.SetCells(col, ARow, ACells[c]);
    }
}

// The caller names the stock-in column, or a negative number for a column of its own. True means a
// changed cell other than the part number, and the caller must do the follow-up: quantity, price
// and amount are not carried to other cells here.
bool LeaveStockCell(TBaseVoucherForm& AForm, int ABase) {
    TImpStringgrid* grid = AForm.sgVoucherDetail;
    const int col = AForm.iCol, row = AForm.iRow;
    if (row < grid->FixedRows() || row >= grid->RowCount()) return false;
    const QString text = grid->Cells(col, row);
    const QString formatted = ABase < 0 ? text : ReformatStockCell(ABase, text);
    if (formatted != text) grid->SetCells(col, row, formatted);
    // Compared after reformatting, so a number typed in another notation but equal at its
    // precision is no change.
    if (formatted.trimmed() == AForm.OldCellValue) return false;
    if (ABase != rkdcol::PartNumber) return true;
    // A part number cannot be blanked by typing.
    if (formatted.trimmed().isEmpty()) grid->SetCells(col, row, AForm.OldCellValue);
    else AForm.PartNumberEntered();
    return false;
}

// ANumberCols lists grid columns, shift included. Other cells are never refused.
bool RefuseNumberCell(TBaseVoucherForm& AForm, std::initializer_list<int> ANumberCols) {
    return std::find(ANumberCols.begin(), ANumberCols.end(), AForm.iCol) != ANumberCols.end() &&
           RefuseCellNumber(*AForm.sgVoucherDetail, AForm.iCol, AForm.iRow, AForm.OldCellValue);
}

void FilterNumberKey(TBaseVoucherForm& AForm, QChar& AKey, std::initializer_list<int> ANumberCols) {
    if (AKey.isNull() || AForm.nowStatus == TEditStatus::desBrow) return;
    if (std::find(ANumberCols.begin(), ANumberCols.end(), AForm.sgVoucherDetail->Col()) == ANumberCols.end()) return;
    // Digits are limited to the first 256 characters, since isDigit would also let through those
    // of other scripts. The decimal point is the default locale's.
    const bool allowed = AKey.unicode() <= 255 &&
                         (AKey == QLatin1Char('\b') || AKey == QLatin1Char('\r') || AKey == QLatin1Char('+') ||
                          AKey == QLatin1Char('-') || AKey.isDigit() || AKey == QLatin1Char('E') ||
                          AKey == QLatin1Char('e') || QString(AKey) == QLocale().decimalPoint());
    if (!allowed) {
        const QChar refused = AKey;
        AKey = QChar();
        TBaseVoucherForm::MessageBeep();
        TellNumberKeyRefused(*AForm.sgVoucherDetail, refused);
    }
}

// The grid pointer is captured in every handler, so the grid must outlive the editor.
TGridDateEditor* NewGridDateColumn(TImpStringgrid* AGrid, int ACol, std::function<bool()> AEditable) {
    auto* editor = new TGridDateEditor(
        AGrid, [ACol](int column) { return column == ACol; }, std::move(AEditable),
        [AGrid, ACol](int row) {
            // The editor counts rows without the title rows: with one fixed row its row 0 is grid
            // row 1. An empty or unreadable cell gives an invalid date.
            return QDate::fromString(AGrid->Cells(ACol, row + AGrid->FixedRows()).trimmed(), stock_editor_parts::kDateFormat);
        },
        [AGrid, ACol](int row, const QDate& date) {
            AGrid->SetCells(ACol, row + AGrid->FixedRows(), date.toString(stock_editor_parts::kDateFormat));
            return true;
        });
    // Wraps the grid's exit handler so that it does not run while the cursor is in the date
    // column, where the focus may merely pass to the date editor. The grid's own OnExit must be
    // assigned before this call, as a later assignment would replace the wrapper. Calls for
    // several columns nest, each keeping its own column quiet.
    auto exit = std::move(AGrid->OnExit);
    AGrid->OnExit = [AGrid, ACol, exit](QObject* sender) {
        if (AGrid->Col() != ACol && exit) exit(sender);
    };
    return editor;
}

int FirstInvalidDateRow(TImpStringgrid& AGrid, int ADateCol, int APartCol) {
    for (int r = AGrid.FixedRows(); r < AGrid.RowCount(); ++r) {
        const QString text = AGrid.Cells(ADateCol, r).trimmed();
        // A date is optional, and rows without a part number are not lines, so both are passed
        // over.
        if (text.isEmpty() || AGrid.Cells(APartCol, r).trimmed().isEmpty()) continue;
        // Catches text that is no date in the format as well as impossible days such as 30
        // February.
        if (!QDate::fromString(text, stock_editor_parts::kDateFormat).isValid()) return r;
    }
    return -1;
}

// ARow is shown as it stands, so the grid row from FirstInvalidDateRow equals the line's position
// when there is one title row.
void RefuseDateRow(TBaseVoucherForm& AForm, const QString& AKey, int ARow) {
    AForm.sgVoucherDetail->setFocus();
    tarvik::ui::MessageBox(&AForm, GetLangString(AKey) + QStringLiteral(" Line NO: ") + QString::number(ARow),
                           GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Information);
}

// Differs from the two-argument form in taking the object names, for heads whose pickers are
// looked up under other names. The caller must give the box a parent.
QWidget* NewDateTimeBox(QDateEdit*& ADate, QTimeEdit*& ATime, const QString& ADateName, const QString& ATimeName) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("PanelDateTime"));
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    ADate = new QDateEdit(box);
    ADate->setObjectName(ADateName);
    ADate->setDisplayFormat(stock_editor_parts::kDateFormat);
    ADate->setCalendarPopup(true);
    ATime = new QTimeEdit(box);
    ATime->setObjectName(ATimeName);
    ATime->setDisplayFormat(QStringLiteral("H:mm:ss"));
    l->addWidget(ADate, 1);
    l->addWidget(ATime, 1);
    return box;
}

// AError is shown unchanged; only the title goes through the language lookup.
void ShowWriterRefusal(TBaseVoucherForm& AForm, const QString& AError) {
    tarvik::ui::MessageBox(&AForm, AError, GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Warning);
}

void ShowDateTime(const QString& AText, QDateEdit* ADate, QTimeEdit* ATime) {
    QDateTime at;
    // An empty or unreadable text leaves both pickers at their present values.
    if (AText.isEmpty() || !TryStrToDateTime(AText, at, FixedFormatSettings)) return;
    ADate->setDate(at.date());
    ATime->setTime(at.time());
}
