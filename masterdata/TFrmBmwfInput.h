#pragma once
// The department dialog: number and name of the cached department row the caller appended or
// put in edit state. OK checks the entries and writes them into the row; the caller writes the
// row (and, for a new number, the sub-departments that follow it) to the database.

#include "foundation/forms/TBaseModalInputForm.h"
#include "masterdata/MasterTreeLists.h"

class QLineEdit;

class TFrmBmwfInput : public TBaseModalInputForm {
    Q_OBJECT
public:
    TFrmBmwfInput(QWidget* AOwner, tarvik::data::TDataSet& ADataSet);

    QLineEdit *DBEdit1, *DBEdit2;
    // The number when the dialog opened; empty for a new department.
    QString FSaveDepNO;

    void FormShow() override;
    void DBEdit1Exit();
    void BitBtn1Click();

private:
    tarvik::data::TDataSet& FDataSet;
    TRowEdits FEdits;
};
