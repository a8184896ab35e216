/*
 * Lets the operator pick one warehouse or department code with its read and write flags, and
 * closes with OK only when the choice passes the checks. One shared class builds the controls and
 * takes its table-specific names and messages from TRightTable; the two derived classes only fix
 * that kind and finish the set-up. The caller sets Mode, OperatorID and SaveCode before showing
 * the dialog. Nothing is stored here: an accepted dialog only means that the caller may write the
 * row.
 */
#include "shell/RightRowDialogs.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"
#include "shell/DialogFit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

TRightRowDialog::TRightRowDialog(TRightTable ATable, QWidget* parent) : TBaseModalForm(parent), FTable(ATable) {
    const bool warehouse = ATable == TRightTable::Warehouse;
    setWindowTitle(warehouse ? QStringLiteral("库房权限") : QStringLiteral("部门权限"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Label1 = new QLabel(warehouse ? QStringLiteral("*库房") : QStringLiteral("*部门"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboCode = new TKeyComboBox(this);
    cboCode->setObjectName(warehouse ? QStringLiteral("cboKF") : QStringLiteral("cboBM"));
    cboCode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QStringList titles;
    if (warehouse) GetWarehouseList(*DM, titles, TFilter::fNoFilter);
    else GetDepartmentList(*DM, titles, TFilter::fNoFilter);
    cboCode->addItems(titles);
    // addItems makes the first entry of an empty combo box current. Without this reset a code
    // would be preselected and OK would not notice that none was chosen.
    cboCode->setCurrentIndex(-1);
    Label1->setBuddy(cboCode);
    chkRead = new QCheckBox(QStringLiteral("读"), this);
    chkRead->setObjectName(QStringLiteral("DBCheckBox1"));
    chkWrite = new QCheckBox(QStringLiteral("写"), this);
    chkWrite->setObjectName(QStringLiteral("DBCheckBox2"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cboCode, 0, 1, 1, 2);
    grid->addWidget(chkRead, 1, 1);
    grid->addWidget(chkWrite, 1, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    Label2 = new QLabel(QStringLiteral("注：* 为必填字段"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {BitBtn1, BitBtn2, btnHelp}) buttons->addWidget(b);
    layout->addLayout(buttons);
    // OK must reach accept() only through BitBtn1Click; with a direct connection left in place the
    // dialog would close even when the check refuses.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &TRightRowDialog::BitBtn1Click);
}

// The title suffix depends on Mode, so Mode must be set before the dialog is shown; Browse keeps
// the plain title.
void TRightRowDialog::FormShow() {
    TBaseModalForm::FormShow();
    if (Mode == TMode::Edit) setWindowTitle(windowTitle() + QStringLiteral(" - ") + GetLangString("xg"));
    else if (Mode == TMode::Insert) setWindowTitle(windowTitle() + QStringLiteral(" - ") + GetLangString("zj"));
}

void TRightRowDialog::BitBtn1Click() {
    const TRightTableDesc& d = RightTableDesc(FTable);
    const QString code = cboCode->KeyText();
    if (code.isEmpty()) {
        MessageBox(this, GetLangString(QLatin1String(d.EmptyKey)), TMsgCaption::Information, TMsgIcon::Information);
        cboCode->setFocus();
        return;
    }
    // An edited row that keeps its code skips the look, which would find the row itself and report
    // a duplicate. With SaveCode "A01", changing only the flags is accepted at once, while
    // choosing "A02" goes on to the look, as does every insert.
    if (Mode == TMode::Browse || (Mode == TMode::Edit && code == SaveCode)) {
        accept();
        return;
    }
    // A first look for the operator; the table's key decides when the row is stored. A look
    // that cannot read the rights stores nothing: the dialog stays open with the error.
    QString error;
    const std::optional<bool> exists = RightRowExists(*DM, FTable, OperatorID, code, error);
    if (!exists) {
        MessageBox(this, error, TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    if (*exists) {
        MessageBox(this, GetLangString(QLatin1String(d.DuplicateKey)), TMsgCaption::Information, TMsgIcon::Information);
        return;
    }
    accept();
}

// FormCreate runs here, once the shared constructor has built all the controls.
TFrmWarehouseRight::TFrmWarehouseRight(QWidget* parent) : TRightRowDialog(TRightTable::Warehouse, parent) {
    FitDialogToLayout(this);
    FormCreate();
    FitDialogToLayout(this);
}

TFrmDepartmentRight::TFrmDepartmentRight(QWidget* parent) : TRightRowDialog(TRightTable::Department, parent) {
    FitDialogToLayout(this);
    FormCreate();
    FitDialogToLayout(this);
}
