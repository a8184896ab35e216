/*
 * Lets the operator choose a month with its beginning or end, or the state before the books were
 * opened, and passes the choice to the object that PeriodUndo() returns. FormShow refills the
 * month list from table pdate at each showing. BitBtn1Click then checks the choice, asks for
 * confirmation, runs the undo under a progress bar and reports the outcome. Two signal handlers
 * from the constructor keep the month list and rbUnOpen mutually exclusive. A refused undo leaves
 * the dialog open for another choice, while an exception closes it as rejected.
 */
#include "shell/TFrmUncarryOver.h"

#include "datamodule/DM.h"
#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"
#include "shell/PeriodServices.h"
#include "platform/ui/MessageBox.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

TFrmUncarryOver::TFrmUncarryOver(QWidget* parent) : TBaseModalInputForm(parent) {
    setWindowTitle(QStringLiteral("环境恢复"));
    auto* layout = new QVBoxLayout(PanelClient);
    auto* info = new QLabel(QStringLiteral("将系统所处的业务期间回退到您指定的月份状态，所涉及月份的单据会变成未记账。"),
                            PanelClient);
    info->setObjectName(QStringLiteral("lbInfo"));
    info->setWordWrap(true);
    info->setStyleSheet(QStringLiteral("background: white; padding: 6px;"));
    layout->addWidget(info);
    auto* grid = new QGridLayout;
    lbToMonth = new QLabel(QStringLiteral("环境恢复到"), PanelClient);
    lbToMonth->setObjectName(QStringLiteral("lbToMonth"));
    ComboBoxMonths = new QComboBox(PanelClient);
    ComboBoxMonths->setObjectName(QStringLiteral("ComboBoxMonths"));
    rbFirst = new QRadioButton(QStringLiteral("月初"), PanelClient);
    rbFirst->setObjectName(QStringLiteral("rbFirst"));
    rbEnd = new QRadioButton(QStringLiteral("月末(盘点前)"), PanelClient);
    rbEnd->setObjectName(QStringLiteral("rbEnd"));
    rbUnOpen = new QRadioButton(QStringLiteral("系统开账前(反开帐)"), PanelClient);
    rbUnOpen->setObjectName(QStringLiteral("rbUnOpen"));
    rbEnd->setChecked(true);
    grid->addWidget(lbToMonth, 0, 0);
    grid->addWidget(ComboBoxMonths, 0, 1);
    grid->addWidget(rbFirst, 1, 1);
    grid->addWidget(rbEnd, 2, 1);
    grid->addWidget(rbUnOpen, 3, 1);
    layout->addLayout(grid);
    lbProgress = new QLabel(PanelClient);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    ProgressBar1 = new QProgressBar(PanelClient);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    layout->addWidget(lbProgress);
    layout->addWidget(ProgressBar1);
    lbProgress->hide();
    ProgressBar1->hide();
    // activated comes only from the user's own choice, so the clear() and setCurrentIndex(-1) in
    // FormShow do not touch the radio buttons.
    connect(ComboBoxMonths, &QComboBox::activated, this, [this] {
        if (rbUnOpen->isChecked()) rbEnd->setChecked(true);
    });
    // toggled also fires when rbUnOpen is switched off by the handler above; without the test on
    // "on", the month just picked would be cleared again.
    connect(rbUnOpen, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ComboBoxMonths->setCurrentIndex(-1);
    });
    // The direct link to accept() would close the dialog before the undo has run; BitBtn1Click
    // accepts by itself after success.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    resize(420, 300);
    FormCreate();
}

void TFrmUncarryOver::FormShow() {
    TBaseModalInputForm::FormShow();
    ComboBoxMonths->clear();
    try {
        // The month is padded to two digits, 2024 and 3 giving "2024-03", because BitBtn1Click
        // cuts year and month out at fixed positions.
        auto rows = DM->DataFrom(
            "select concat(system_year,\"-\",if(system_month<10,\"0\",\"\"),system_month) from pdate "
            "order by system_year desc,system_month desc");
        for (rows->First(); !rows->Eof(); rows->Next()) ComboBoxMonths->addItem(rows->Fields(0).AsString());
    } catch (const std::exception& e) {
        MessageBox(nullptr, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
    }
    // Adding to an empty combo box selects its first item, so the index is reset to make the user
    // pick a month deliberately.
    ComboBoxMonths->setCurrentIndex(-1);
}

void TFrmUncarryOver::BitBtn1Click() {
    const QString month = ComboBoxMonths->currentIndex() >= 0 ? ComboBoxMonths->currentText() : QString();
    if (!rbUnOpen->isChecked() && month.isEmpty()) {
        MessageBox(nullptr, GetLangString("plsselmonth"), TMsgCaption::Information, TMsgIcon::Information);
        return;
    }
    QRadioButton* chosen = rbUnOpen->isChecked() ? rbUnOpen : rbFirst->isChecked() ? rbFirst : rbEnd;
    if (MessageBox(nullptr, FormatLangText(GetLangString("AskUncarryover"), {month, chosen->text()}), TMsgCaption::Warning,
                   TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Without an undo object the method ends here, before the wait cursor and the progress bar are
    // switched on.
    TPeriodUndo* undo = PeriodUndo();
    if (!undo) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lbProgress->setText(windowTitle() + QStringLiteral("..."));
    lbProgress->show();
    ProgressBar1->show();
    const auto restore = [this] {
        QApplication::restoreOverrideCursor();
        lbProgress->hide();
        ProgressBar1->hide();
    };
    try {
        QString error;
        // "2024-03" is split into 2024 and 3; the flag from rbFirst tells the beginning of the
        // month from its end.
        const bool ok = rbUnOpen->isChecked()
                            ? undo->UnOpenAccount(error, ProgressBar1)
                            : undo->UnCarryOver(month.mid(0, 4).toInt(), month.mid(5, 2).toInt(), rbFirst->isChecked(),
                                                error, ProgressBar1);
        restore();
        // A false result is a refusal explained in error, not an exception, so the choice can be
        // changed and tried again.
        if (!ok) {
            MessageBox(nullptr, error, TMsgCaption::Information, TMsgIcon::Error);
            return;
        }
        if (FrmMain) FrmMain->RefreshPeriod();
        MessageBox(nullptr, GetLangString("Finished"), TMsgCaption::Information, TMsgIcon::Information);
        accept();
    } catch (const std::exception& e) {
        restore();
        MessageBox(nullptr, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
        reject();
    }
}
