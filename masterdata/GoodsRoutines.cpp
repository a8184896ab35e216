/*
 * Keeps one replaceable routine each for picking goods, opening a goods card and entering a
 * quantity by unit, and forwards calls to whichever is registered. The hand-over variables are
 * plain globals: the calls here leave them alone, and only ClearPickedGoods resets them.
 */
#include "masterdata/GoodsRoutines.h"

QString PickedPartNumber;
QString PickedWarehouseCode;
QString PickedPositionCode;
double PickedQuantity = 0;

namespace {

// The static is built on first use, so registering works even during the start-up of other
// globals.
TSelectPartNumberRoutine& SelectRoutine() {
    static TSelectPartNumberRoutine routine;
    return routine;
}
TEditGoodsRoutine& EditRoutine() {
    static TEditGoodsRoutine routine;
    return routine;
}
TInputQtyByUOMRoutine& QtyRoutine() {
    static TInputQtyByUOMRoutine routine;
    return routine;
}

} // namespace

void RegisterSelectPartNumber(TSelectPartNumberRoutine ARoutine) { SelectRoutine() = std::move(ARoutine); }
void RegisterEditGoods(TEditGoodsRoutine ARoutine) { EditRoutine() = std::move(ARoutine); }
void RegisterInputQtyByUOM(TInputQtyByUOMRoutine ARoutine) { QtyRoutine() = std::move(ARoutine); }
bool HasSelectPartNumber() { return static_cast<bool>(SelectRoutine()); }
bool HasEditGoods() { return static_cast<bool>(EditRoutine()); }
bool HasInputQtyByUOM() { return static_cast<bool>(QtyRoutine()); }

QString SelectPartNumber(QWidget* AOwner, bool AMultiSelect, const QString& AKeyword) {
    QString chosen;
    // The call runs on a copy, so a routine that replaces its own registration does not destroy
    // itself midway.
    if (const TSelectPartNumberRoutine routine = SelectRoutine()) routine(AOwner, AMultiSelect, AKeyword, chosen);
    return chosen;
}

void EditGoods(const QString& APartNumber) {
    if (const TEditGoodsRoutine routine = EditRoutine()) routine(APartNumber);
}

bool InputQtyByUOM(const QString& APartNumber, double& AQty, QString& AQtyDesc) {
    const TInputQtyByUOMRoutine routine = QtyRoutine();
    // Without a routine the call is skipped and both output arguments keep their values.
    return routine && routine(APartNumber, AQty, AQtyDesc);
}

void ClearPickedGoods() {
    PickedPartNumber.clear();
    PickedWarehouseCode.clear();
    PickedPositionCode.clear();
    PickedQuantity = 0;
}
