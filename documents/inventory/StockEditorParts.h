#pragma once
// Pieces that more than one stock editor uses: the row cells in the stock-in's column order, the
// cell the cursor leaves, the goods of a part number typed into a cell, the keys a number cell
// takes, a date column edited through a floating date control and the refusal of date cells
// that hold text which is no date, the head's date and time pickers, and the save through the
// kind's writer.

#include "documents/framework/TBaseVoucherForm.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QChar;
class QDateEdit;
class QTimeEdit;
class QWidget;
class TGridDateEditor;
class TImpStringgrid;
struct RecWZ;

// The goods of the part number in the editor's current cell (iCol, iRow). A number that no
// goods item has opens the goods picker with it as the keyword and takes the choice. Without
// goods the cell is emptied, the warning beeps, the base editor's goods entry runs and the
// answer is false; with goods OldCellValue holds the goods' part number.
bool EnteredGoods(TBaseVoucherForm& AForm, RecWZ& AGoods);

// The cells of a row in the stock-in's column order (StockColumns.h, rkdcol): the line number,
// then the stock-in's columns from the part number on, which an editor with AShift columns of
// its own in front keeps AShift columns further on. Writing sets only the cells that differ.
QStringList StockRowCells(const TImpStringgrid& AGrid, int ARow, int AShift);
void SetStockRowCells(TImpStringgrid& AGrid, int ARow, int AShift, const QStringList& ACells);

// The cell the cursor leaves (the editor's iCol, iRow; ABase its column of the stock-in, -1 for
// a column of the editor's own): a number cell is rewritten at its precision, and a part number
// changed by typing enters its goods (a blanked one is put back). True when the cell's text
// changed and it is no part number: the editor then works out what follows from it.
bool LeaveStockCell(TBaseVoucherForm& AForm, int ABase);

// Before all else in the cell handler: the cell being left (iCol, iRow), one of the number
// columns given, with a changed text that is no number is refused, the balloon at its editor
// telling it; true when refused, and the cursor then stays.
bool RefuseNumberCell(TBaseVoucherForm& AForm, std::initializer_list<int> ANumberCols);

// The key filter of the number cells (the columns given) after the base editor's key
// handling: while a document is entered or changed they take digits, sign, exponent, the
// locale's decimal point, backspace and Enter; any other key is dropped with the beep, and the
// balloon at the cell says the text would be no number.
void FilterNumberKey(TBaseVoucherForm& AForm, QChar& AKey, std::initializer_list<int> ANumberCols);

// Column ACol of the grid edited through a floating date control, shown over the cell while
// AEditable answers true; a chosen date is written "yyyy-MM-dd" and an empty cell stays empty
// until a date is chosen. Focus going from the grid into the control neither commits the cell
// nor moves the cursor on.
TGridDateEditor* NewGridDateColumn(TImpStringgrid* AGrid, int ACol, std::function<bool()> AEditable);

// The first data row with a part number whose date cell holds text that is no date in the
// form "yyyy-MM-dd" (an empty cell is no date and is fine); -1 when there is none.
int FirstInvalidDateRow(TImpStringgrid& AGrid, int ADateCol, int APartCol);
// The refusal of such a row: the text of the key, the row's line number, the focus to the grid.
void RefuseDateRow(TBaseVoucherForm& AForm, const QString& AKey, int ARow);

// The head's date and time pickers side by side in one box (named "PanelDateTime"), the date
// with a calendar, both in the fixed formats.
QWidget* NewDateTimeBox(QDateEdit*& ADate, QTimeEdit*& ATime, const QString& ADateName, const QString& ATimeName);
// A stored date and time (fixed format) into the pickers; an empty or unreadable text leaves them.
void ShowDateTime(const QString& AText, QDateEdit* ADate, QTimeEdit* ATime);

// The writer's refusal of a save in the warning box.
void ShowWriterRefusal(TBaseVoucherForm& AForm, const QString& AError);
// Saves the editor's document through the kind's writer AWrite(record, bFailIfExists, error):
// the record is filled by AFill, its OldVoucherNO is the number ANo of the document shown, and
// bFailIfExists holds exactly for a new document. A refusal is shown and leaves ALoaded as it
// was; a saved record becomes ALoaded under its own number.
template <class TDoc, class TFill, class TWrite, class TNo>
bool SaveVoucherRecord(TBaseVoucherForm& AForm, TDoc& ALoaded, TFill AFill, TWrite AWrite, TNo ANo) {
    TDoc doc;
    doc.OldVoucherNO = ANo(ALoaded);
    AFill(doc);
    QString error;
    if (!AWrite(doc, AForm.nowStatus == TEditStatus::desAdd, error)) {
        ShowWriterRefusal(AForm, error);
        return false;
    }
    ALoaded = std::move(doc);
    ALoaded.OldVoucherNO = ANo(ALoaded);
    return true;
}
