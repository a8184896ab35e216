#pragma once
// The goods routines the document editors call: the goods picker (SelectPartNumber), the goods
// card (EditGoods) and the quantity-by-unit dialog (InputQtyByUOM), with the picker's hand-over
// of a stock row. The goods windows register the routines when they join the program; an
// editor offers what is registered, and without the picker a part number is typed into the
// cell.

#include <QString>
#include <QWidget>

#include <functional>

// Owner, multi-select, keyword; out: the chosen part numbers (single selection: one; multiple:
// each followed by a comma; empty when cancelled). One goods row matching the keyword is
// answered at once without a window.
using TSelectPartNumberRoutine =
    std::function<void(QWidget* AOwner, bool AMultiSelect, const QString& AKeyword, QString& APartNumbers)>;
// The goods card of the part number (its own right check and refusal box).
using TEditGoodsRoutine = std::function<void(const QString& APartNumber)>;
// The quantity per unit of the goods: on OK true with the quantity in the main unit and the
// description of the filled units.
using TInputQtyByUOMRoutine = std::function<bool(const QString& APartNumber, double& AQty, QString& AQtyDesc)>;

// An empty routine removes the registration.
void RegisterSelectPartNumber(TSelectPartNumberRoutine ARoutine);
void RegisterEditGoods(TEditGoodsRoutine ARoutine);
void RegisterInputQtyByUOM(TInputQtyByUOMRoutine ARoutine);
bool HasSelectPartNumber();
bool HasEditGoods();
bool HasInputQtyByUOM();

// Each returns what the routine answered; without a registered routine: empty, nothing, false.
QString SelectPartNumber(QWidget* AOwner, bool AMultiSelect, const QString& AKeyword);
void EditGoods(const QString& APartNumber);
bool InputQtyByUOM(const QString& APartNumber, double& AQty, QString& AQtyDesc);

// The goods picker's hand-over: set when the operator double-clicks a stock row (by position or
// by batch); the editor that receives the part number takes the rest and clears all four.
extern QString PickedPartNumber;
extern QString PickedWarehouseCode;
extern QString PickedPositionCode;
extern double PickedQuantity;
void ClearPickedGoods();
