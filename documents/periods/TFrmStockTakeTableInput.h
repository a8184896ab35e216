#pragma once
// Adding one counted row to the stock-take: goods found at a position where the books hold
// none. The dialog works on the new row of the entry window's query (in insert state): the
// part number (typed or picked), the counted quantity and amount, the warehouse and position.
// Only warehouses the operator may write are offered, and goods already counted at the
// chosen position are refused here rather than by the table's key when the row is written.

#include "foundation/forms/TBaseModalInputForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TKeyComboBox;

namespace tarvik::data {
class TDataSet;
}

class TFrmStockTakeTableInput : public TBaseModalInputForm {
    Q_OBJECT
public:
    TFrmStockTakeTableInput(QWidget* AOwner, tarvik::data::TDataSet& ADataSource1);

    QLineEdit* EdtPartNumber;
    QPushButton* btnPartNumber;  // "..."
    QLineEdit* DBEdit2;          // ActualQuantity
    QLineEdit* DBEdit3;          // ActualAmount
    QLineEdit *EdtName, *EdtSpecification, *EdtUnit, *EdtSupplier, *edtUnitPrice;
    TKeyComboBox* cboKF;
    TKeyComboBox* cboHw;

    // Whether the month table already has a row of the goods at the position (the window
    // answers it); such goods are refused.
    std::function<bool(const QString& APartNumber, const QString& AWarehouseCode, const QString& APositionCode)>
        RowExists;

    // Chooses the warehouse by its code and loads its positions; then the position.
    void SelectWarehouse(const QString& AWarehouseCode);
    void SelectPosition(const QString& APositionCode);

    void cboKFChange();
    void btnPartNumberClick();
    void EdtPartNumberExit();
    void DBEdit2Enter();
    void DBEdit2Exit();
    void DBEdit3Enter();
    void DBEdit3Exit();
    void BitBtn1Click();

private:
    void WriteField(const char* AName, const QVariant& AValue);
    double RowUnitPrice() const;
    void ClearGoods();

    tarvik::data::TDataSet& DataSource1;
    bool FAmountTyped = false;
};
