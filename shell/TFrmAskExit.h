#pragma once
// The exit question of the main window (its own small dialog on this platform): OK leaves;
// the check box decides whether the question is asked at the next start.

#include "foundation/forms/TBaseForm.h"

class QCheckBox;
class QLabel;
class QPushButton;

class TFrmAskExit : public TBaseForm {
    Q_OBJECT
public:
    explicit TFrmAskExit(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* lbInfo;
    QCheckBox* chkDontAskAgain;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
};
