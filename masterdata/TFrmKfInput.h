#pragma once
// The warehouse dialog: code, name, address, the employee in charge and the frozen flag of
// the cached warehouse row the caller appended or put in edit state. OK checks the entries
// and writes them into the row; the caller writes the row to the database.

#include "foundation/forms/TBaseModalInputForm.h"
#include "masterdata/MasterTreeLists.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TSelectorEdit;

class TFrmKfInput : public TBaseModalInputForm {
    Q_OBJECT
public:
    TFrmKfInput(QWidget* AOwner, tarvik::data::TDataSet& ADataSet);

    QLineEdit *DBEdit1, *DBEdit2;
    QPlainTextEdit* DBMemo1;
    TSelectorEdit* edtEE;
    QCheckBox* DBCheckBox1;
    // The code when the dialog opened; empty for a new warehouse.
    QString FSaveWarehouseCode;

    void FormShow() override;
    void DBEdit1Exit();
    void BitBtn1Click();

private:
    tarvik::data::TDataSet& FDataSet;
    TRowEdits FEdits;
};
