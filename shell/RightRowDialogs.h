#pragma once
// The dialogs of one warehouse right (TFrmWarehouseRight) and one department right
// (TFrmDepartmentRight) of an operator: the code chosen from every warehouse or department,
// and whether he may read and write there. OK refuses an empty code and a code the operator
// has already (unless an edited row keeps its code).

#include "foundation/forms/TBaseModalForm.h"
#include "shell/RightRows.h"

class QCheckBox;
class QLabel;
class TKeyComboBox;

class TRightRowDialog : public TBaseModalForm {
    Q_OBJECT
public:
    enum class TMode { Browse, Edit, Insert };

    TRightRowDialog(TRightTable ATable, QWidget* parent);

    TKeyComboBox* cboCode;  // cboKF or cboBM
    QLabel* Label1;         // "*" and the kind
    QLabel* Label2;         // the required-field note
    QCheckBox* chkRead;
    QCheckBox* chkWrite;

    TMode Mode = TMode::Insert;
    int OperatorID = 0;
    QString SaveCode;       // the edited row's code before the change

    void FormShow() override;
    void BitBtn1Click();

private:
    TRightTable FTable;
};

class TFrmWarehouseRight : public TRightRowDialog {
    Q_OBJECT
public:
    explicit TFrmWarehouseRight(QWidget* parent = nullptr);
};

class TFrmDepartmentRight : public TRightRowDialog {
    Q_OBJECT
public:
    explicit TFrmDepartmentRight(QWidget* parent = nullptr);
};
