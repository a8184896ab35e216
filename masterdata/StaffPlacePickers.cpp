/*
 * Turns two full list windows into modal pickers by giving each a TPickerChoice. PickEmployee
 * reads the current row of the accepted picker and writes its title into the edit, while
 * ShowPositionList takes nothing back from its screen.
 */
#include "masterdata/StaffPlacePickers.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/PickerChoice.h"
#include "platform/data/Field.h"

#include <QLineEdit>
#include <QPushButton>

TFrmGetEmployee::TFrmGetEmployee(QWidget* parent) : TFrmBmYg(parent) {
    setObjectName(QStringLiteral("FrmGetEmployee"));
    setWindowTitle(QStringLiteral("请选择员工"));
    FChoice = new TPickerChoice(*this, "BtnSelect", "N2");
    BtnSelect = FChoice->BtnSelect;
    S1 = FChoice->S1;
}

TFrmGetKFHW::TFrmGetKFHW(QWidget* parent) : TFrmkfhw(parent) {
    setObjectName(QStringLiteral("FrmGetKFHW"));
    setWindowTitle(QStringLiteral("请选择货位"));
    FChoice = new TPickerChoice(*this, "BtnSelect", "N4");
    BtnSelect = FChoice->BtnSelect;
    S1 = FChoice->S1;
}

void TFrmGetEmployee::FormShow() {
    FChoice->ApplyTexts();
    TFrmBmYg::FormShow();
}

void TFrmGetKFHW::FormShow() {
    FChoice->ApplyTexts();
    TFrmkfhw::FormShow();
}

void PickEmployee(QLineEdit* AEdit) {
    if (!AEdit || !AEdit->isEnabled() || !DM) return;
    TFrmGetEmployee picker;
    if (picker.exec() != QDialog::Accepted) return;
    // The picker lives on the stack, so its row has to be read before this routine returns. A
    // closed or empty set, or one without WorkingNO, leaves the edit as it was.
    tarvik::data::TDataSet* row = picker.DataSource1();
    if (!row || !row->Active() || row->IsEmpty()) return;
    const tarvik::data::TField* no = row->FindField(QStringLiteral("WorkingNO"));
    if (!no) return;
    AEdit->setText(GetEmployeeTitl(*DM, no->AsString()));
    // A plain QLineEdit gets just the text; a TSelectorEdit with a handler is also told of the new
    // value.
    auto* edit = qobject_cast<TSelectorEdit*>(AEdit);
    if (edit && edit->OnSetValue) edit->OnSetValue(edit);
}

void ShowPositionList() {
    TFrmGetKFHW screen;
    screen.BtnSelect->hide();
    screen.exec();
}
