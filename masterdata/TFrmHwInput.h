#pragma once
// The position dialog: code, name, place, costing method and frozen flag of the cached
// position row the caller appended or put in edit state. The costing method is offered as
// five items of which the second (last in, first out) stores the value of the first: posting
// costs no position last in, first out. OK checks the entries and writes them into the row.

#include "foundation/forms/TBaseModalInputForm.h"
#include "masterdata/MasterTreeLists.h"

class QCheckBox;
class QLineEdit;
class TRadioGroup;

class TFrmHwInput : public TBaseModalInputForm {
    Q_OBJECT
public:
    TFrmHwInput(QWidget* AOwner, tarvik::data::TDataSet& ADataSet);

    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3;
    TRadioGroup* RadioGroup1;
    QCheckBox* DBCheckBox1;
    // The code when the dialog opened; empty for a new position.
    QString FSavePositionNO;
    // The costing item chosen when the dialog was shown.
    int PriceMode = -1;

    // The item of a stored costing method and the method an item stores.
    static int PriceModeItem(int AValue);
    static int PriceModeValue(int AItem);

    void FormShow() override;
    void DBEdit1Exit();
    void BitBtn1Click();

private:
    tarvik::data::TDataSet& FDataSet;
    TRowEdits FEdits;
};
