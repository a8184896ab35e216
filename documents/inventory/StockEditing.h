#pragma once
// The line rules the stock editors share (the stock-in, the transfer and their variants). Each
// editor's grid holds the stock-in's columns (rkdcol) in its own places, with columns of its
// own in front and some of the stock-in's left out; the editor names the place of each
// stock-in column through a column map, and one rule serves every grid.

#include "datamodule/storage/VoucherRecordBase.h"
#include "foundation/common/MasterRecords.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class QWidget;
class TBaseVoucherForm;
enum class TCommandResult;
class TImpStringgrid;
class TSelectorEdit;

// The grid column of a stock-in column (-1: the grid has none; 0 stays 0).
using TStockColMap = std::function<int(int ABaseCol)>;

// The stock-in column that the grid column holds (-1: one of the editor's own columns).
int StockBaseCol(const TStockColMap& AMap, int AGridCol);
// A row as the stock-in's columns (cells the grid lacks are empty), and back.
QStringList StockRowCells(const TImpStringgrid& AGrid, const TStockColMap& AMap, int ARow);
void SetStockRowCells(TImpStringgrid& AGrid, const TStockColMap& AMap, int ARow, const QStringList& ACells);

// The cell handler's part for the cell the cursor leaves (the form's iCol, iRow): a number
// rewritten at its precision; a part number that changed entered, one blanked by typing
// restored; a changed quantity, price or amount carried to the line's other cells. Answers
// true when the cell is one of the editor's own columns and its text changed.
bool StockCellLeft(TBaseVoucherForm& AForm, const TStockColMap& AMap);
// Before all else in the cell handler: a quantity, price or amount cell left with a changed
// text that is no number is refused (the balloon at its editor tells it); true when refused,
// and the cursor then stays.
bool RefuseStockNumber(TBaseVoucherForm& AForm, const TStockColMap& AMap);
// After the base cell handler: a quantity, price or amount cell entered shows its plain number.
void StripEnteredStockNumber(TBaseVoucherForm& AForm, const TStockColMap& AMap, bool ACanSelect);
// The key filter of the quantity, price and amount cells while a document is edited: digits,
// signs, exponent, the decimal point, Backspace and Enter; anything else beeps, and the
// balloon at the cell says the text would be no number.
void FilterStockNumberKey(TBaseVoucherForm& AForm, const TStockColMap& AMap, QChar& AKey);

// The goods of the part number typed in the current cell (or chosen in the goods picker when
// no item has it). False when there are none: the cell is emptied with a beep and the base
// goods step has run.
bool TakeEnteredGoods(TBaseVoucherForm& AForm, RecWZ& AGoods);
// Fills the row from the goods (texts, unit values, price, quantity 1 when none).
void FillRowFromGoods(TBaseVoucherForm& AForm, const TStockColMap& AMap, int ARow, const RecWZ& AGoods);
// The head's place for goods entered in the row: the goods picker's stock row (its place in
// the head, its quantity in the row), else with automatic matching the matched place.
void TakeHeadPlaceForGoods(TBaseVoucherForm& AForm, QLineEdit* AWarehouse, QLineEdit* APosition, int AQtyCol,
                           int ARow, const QString& AEntered, const QString& APartNumber);
// The end of goods entry: the row filled from the goods; when it was the last row an empty row
// is appended that takes the texts of ACarried; the stock on hand AQOH (of row and part
// number) written; renumbering, totals and the base goods step.
void CompleteGoodsRow(TBaseVoucherForm& AForm, const TStockColMap& AMap, int ARow, const RecWZ& AGoods,
                      std::initializer_list<int> ACarried,
                      const std::function<double(int ARow, const QString& APartNumber)>& AQOH);

// What a stored line shows in the stock-in's columns besides its goods fields.
struct TStoredStockLine {
    const TVoucherLineGoods& Goods;
    int NO;
    const QString& PartNumber;
    double Quantity, UnitPrice, Amount, QOH;
    const QString& Memo;
    const TReserved<5>& Reserved;
};
// The stored line as the stock-in's columns, numbers at their precisions.
QStringList StoredStockLineCells(const TStoredStockLine& ALine);
// Shows ACount stored lines, one grid row each, filled by AShowRow (grid row, line index); a
// document with lines shows no trailing empty row.
void ShowStockRows(TBaseVoucherForm& AForm, int ACount, const std::function<void(int ARow, int AIndex)>& AShowRow);
// The fields every document header shares, shown in the base's head and foot, and taken back
// (the memo is the reversed document's number while a reversal is saved).
void ShowBaseHead(TBaseVoucherForm& AForm, const QString& AKAName, const QString& AKADate, const QString& AOperator,
                  const QString& AOpDate, const QString& AMemo, const TReserved<5>& AReserved);
template <class THeader>
void ShowBaseHead(TBaseVoucherForm& AForm, const THeader& AHeader) {
    ShowBaseHead(AForm, AHeader.KAName, AHeader.KeepingAccountDate, AHeader._Operator, AHeader.OperatDate, AHeader.Memo,
                 AHeader.Reserved);
}
struct TBaseHeadFields {
    QString VoucherNO, Operator, KAName, OperatDate, Memo, OffsetedVoucherNO;
    TReserved<5> Reserved;
};
TBaseHeadFields BaseHeadFromForm(const TBaseVoucherForm& AForm);
template <class THeader>
void BaseHeadToRecord(const TBaseVoucherForm& AForm, THeader& AHeader) {
    TBaseHeadFields f = BaseHeadFromForm(AForm);
    AHeader.VoucherNO = f.VoucherNO;
    AHeader._Operator = f.Operator;
    AHeader.KAName = f.KAName;
    AHeader.OperatDate = f.OperatDate;
    AHeader.Memo = f.Memo;
    if (!f.OffsetedVoucherNO.isEmpty()) AHeader.OffsetedVoucherNO = f.OffsetedVoucherNO;
    AHeader.Reserved = f.Reserved;
}
// The totals row of a stored document.
void ShowStockTotals(TImpStringgrid& ATotal, const TStockColMap& AMap, const TVoucherHeaderSizes& ASizes,
                     double ATotalQuantity, double ATotalAmount);
// The line number of a row as the record keeps it (a leading "*" of a drawn line dropped).
int StockRowNO(const TImpStringgrid& AGrid, int ARow);

// A reversal's lines: quantities and amounts other than 0 negated, the stock on hand read
// again where the row has goods (AQOH of row and part number); then the totals.
void ReverseStockRows(TBaseVoucherForm& AForm, const TStockColMap& AMap,
                      const std::function<double(int ARow, const QString& APartNumber)>& AQOH);

// The date and time pickers of a head, side by side in one box.
QWidget* NewDateTimeBox(QDateEdit*& ADate, QTimeEdit*& ATime);
// A stored date and time shown in the pickers (an empty or unreadable text leaves them), and
// the pickers' date and time as stored.
void ShowDateTime(QDateEdit* ADate, QTimeEdit* ATime, const QString& AStored);
QString StoredDateTime(const QDateEdit* ADate, const QTimeEdit* ATime);
// The lot's production date of a head: a tick box beside a date picker, in one box.
QWidget* NewProductionDateBox(QCheckBox*& ACheck, QDateEdit*& ADate);
// A stored line's lot and production date into the head; an empty or unreadable date unticks
// the box and leaves the picker.
void ShowLotHead(QLineEdit* ALot, QCheckBox* ACheck, QDateEdit* ADate, const QString& ALotNo,
                 const QString& AProductionDate);
// The barcode-label button at the front of the editor's help panel (the base editor binds it
// by its name).
QToolButton* AddBarcodeButton(TBaseVoucherForm& AForm);
// A stored head's invoice in the base editor's invoice edits.
void ShowInvoiceHead(TBaseVoucherForm& AForm, const QString& ADate, const QString& AType, const QString& ANO,
                     double AAmount, const QString& AMemo);
template <class THeader>
void ShowInvoiceHead(TBaseVoucherForm& AForm, const THeader& AHeader) {
    ShowInvoiceHead(AForm, AHeader.InvoiceDate, AHeader.InvoiceType, AHeader.InvoiceNO, AHeader.InvoiceAmount,
                    AHeader.InvoiceMemo);
}
// Saves the reversal the editor has just prepared; refused, the new document is undone. Done
// when it was stored.
TCommandResult SaveReversal(TBaseVoucherForm& AForm);
// A head selector edit named AName.
TSelectorEdit* NewHeadSelector(const char* AName);
// The position selector lists only the positions of the warehouse in AWarehouse.
void FilterPositionsByWarehouse(TSelectorEdit* APosition, const QLineEdit* AWarehouse);
// The code part of a "code - name" text.
QString KeyOf(const QLineEdit* AEdit);

// A head check that failed: the key's text in an information box, the focus on the control.
void RefuseHead(QWidget* AParent, QWidget* AFocus, const QString& AText);
// The writer's refusal of a save, in the warning box.
void ShowSaveRefusal(QWidget* AParent, const QString& AError);

// Whether the stored lines differ in the key (a document kept per line what the editor keeps
// in its head).
template <class TLine, class TKey>
bool LinesDiffer(const std::vector<TLine>& ALines, TKey AKey) {
    for (const TLine& l : ALines)
        if (AKey(l) != AKey(ALines.front())) return true;
    return false;
}
// Asks the question of the key with Yes and No (No the default); true for Yes.
bool AskYes(QWidget* AParent, const QString& AKey);
