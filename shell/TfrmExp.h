#pragma once
// The expression calculator: one window for the whole run, created hidden at start-up and
// only hidden when closed.

#include "foundation/forms/TBaseForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmExp : public TBaseForm {
    Q_OBJECT
public:
    explicit TfrmExp(QWidget* parent = nullptr);
    ~TfrmExp() override;

    QLabel* Label1;
    QLineEdit* edtExp;
    QPushButton* btnEqual;
    QLineEdit* edtResult;
    QCheckBox* chkAutoCopy;

    void btnEqualClick();
};

// The calculator of the program run (nullptr before start-up created it).
extern TfrmExp* frmExp;
