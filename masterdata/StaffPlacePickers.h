#pragma once
// The employee picker ("请选择员工") on the departments-and-staff list and the warehouse-and-
// position screen ("请选择货位") on the warehouses list: the full lists (every change made in
// them is kept) with the choice of a row added.

#include "masterdata/TFrmBmYg.h"
#include "masterdata/TFrmkfhw.h"

class QLineEdit;
class QPushButton;
class TPickerChoice;

class TFrmGetEmployee : public TFrmBmYg {
    Q_OBJECT
public:
    explicit TFrmGetEmployee(QWidget* parent = nullptr);
    void FormShow() override;
    QPushButton* BtnSelect;
    QAction* S1;

private:
    TPickerChoice* FChoice;
};

class TFrmGetKFHW : public TFrmkfhw {
    Q_OBJECT
public:
    explicit TFrmGetKFHW(QWidget* parent = nullptr);
    void FormShow() override;
    QPushButton* BtnSelect;
    QAction* S1;

private:
    TPickerChoice* FChoice;
};

// The employee selector's edit button: the picker, and on Select the employee's title in the
// edit with its OnSetValue fired once. Nothing for a disabled edit; Cancel leaves the edit.
void PickEmployee(QLineEdit* AEdit);
// The warehouse and position selectors' edit button: the screen for viewing and keeping
// warehouses and positions, without Select; a double click or Enter closes it.
void ShowPositionList();
