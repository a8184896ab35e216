#pragma once
// The period undo ("环境恢复"): the Administrator takes the books back to the beginning or the
// end of a chosen month, or to before the opening of the books, through the period
// subsystem's undo operations.

#include "foundation/forms/TBaseModalInputForm.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QRadioButton;

class TFrmUncarryOver : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmUncarryOver(QWidget* parent = nullptr);

    QLabel* lbProgress;
    QProgressBar* ProgressBar1;
    QLabel* lbToMonth;
    QComboBox* ComboBoxMonths;
    QRadioButton* rbFirst;
    QRadioButton* rbEnd;
    QRadioButton* rbUnOpen;

    void FormShow() override;
    void BitBtn1Click();
};
