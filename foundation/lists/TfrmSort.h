#pragma once
// The three-level sort dialog of list windows: for each level a column and ascending or
// descending. The list window fills and reads it.

#include "foundation/forms/TBaseModalForm.h"

class QComboBox;
class QRadioButton;

class TfrmSort : public TBaseModalForm {
    Q_OBJECT
public:
    explicit TfrmSort(QWidget* parent = nullptr);

    // Level 0 (main key), 1 and 2.
    QComboBox* cboFields(int ALevel) const { return FFields[ALevel]; }
    QRadioButton* rbAsc(int ALevel) const { return FAsc[ALevel]; }
    QRadioButton* rbDesc(int ALevel) const { return FDesc[ALevel]; }

private:
    QComboBox* FFields[3];
    QRadioButton* FAsc[3];
    QRadioButton* FDesc[3];
};
