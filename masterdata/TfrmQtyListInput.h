#pragma once
// The quantity dialog ("数量录入"): one row per unit of measure of a goods item, in which the
// operator types how many of each unit he has (3 boxes, 5 pieces); the caller adds them up in
// the main unit. A row's rate says how many units of the next row make one of this row.

#include "foundation/forms/TBaseModalInputForm.h"

class TImpStringgrid;

class TfrmQtyListInput : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TfrmQtyListInput(QWidget* parent = nullptr);

    TImpStringgrid* sgUOMTrans;
    // The grid row of the main unit; 0 when the item has none.
    int FMainUOMIdx = 0;

    // Fills the grid with the item's units; the number of unit rows (0: none).
    int GetUOMList(const QString& APartNumber);
    void BitBtn1Click();

    // The quantity in the main unit and the description ("1箱3包") of what was typed.
    void Result(double& AQty, QString& AQtyDesc) const;

protected:
    bool FormKeyDown(QWidget* AControl, QKeyEvent* e) override;
};

// The quantity of a goods item typed in its units (the routine behind InputQtyByUOM): false
// without a dialog for no goods item, with a message for an item without units or without a
// main unit, and on Cancel.
bool RunQtyListInput(const QString& APartNumber, double& AQty, QString& AQtyDesc);
