#pragma once
// Changing the business date and time of this workstation ("调整业务日期").

#include "foundation/forms/TBaseModalInputForm.h"

class QDateEdit;
class QTimeEdit;

class TFrmAdjustDateTime : public TBaseModalInputForm {
    Q_OBJECT
public:
    // `DateFollowsClock` is the program's date-follows-clock flag: an operator's change in
    // either picker clears it.
    TFrmAdjustDateTime(bool& DateFollowsClock, QWidget* parent = nullptr);
    void FormShow() override;

    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;

private:
    void BitBtn1Click();
    bool& followsClock;
    bool filling = false;
};
