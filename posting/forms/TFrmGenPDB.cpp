/*
 * Starts a stock-take at a chosen moment, or closes the month without a count when the box is
 * ticked. The button joins the two pickers into one moment and passes it with the box's state to
 * GenStockTakeTable. A failure or a plain stock-take ends in a message with the dialog still open;
 * the uncounted case goes on to the carry-over dialog if the user holds that right.
 */
#include "posting/forms/TFrmGenPDB.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DateGuid.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/forms/LanguageLocale.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"
#include "posting/StockTake.h"
#include "posting/forms/TFrmJzxy.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

using namespace tarvik::ui;

TFrmGenPDB::TFrmGenPDB(TPostingContext& Context, QWidget* parent) : TBaseModalInputForm(parent), ctx(Context) {
    setObjectName(QStringLiteral("FrmGenPDB"));
    setWindowTitle(QStringLiteral("盘点表生成"));
    auto* grid = new QGridLayout(PanelClient);
    auto* note = new QLabel(QStringLiteral("    盘点一般在月底进行,目的是将电脑帐与实际数保持一致.当您生成盘点表后,系统进入盘点状态，在此期间，不能进行记帐，反记帐操作！直到盘点结束."), PanelClient);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);
    note->setAutoFillBackground(true);
    note->setStyleSheet(QStringLiteral("background:white"));
    note->setMargin(6);
    grid->addWidget(note, 0, 0, 1, 3);
    auto* dateLabel = new QLabel(QStringLiteral("盘点日期"), PanelClient);
    dateLabel->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(dateLabel, 1, 0);
    dtpDate = new QDateEdit(PanelClient);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    UseDateDisplayFormat(dtpDate);
    dtpDate->setCalendarPopup(true);
    grid->addWidget(dtpDate, 1, 1);
    dtpTime = new QTimeEdit(PanelClient);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    grid->addWidget(dtpTime, 1, 2);
    CheckBox1 = new QCheckBox(QStringLiteral("本月不盘点了"), PanelClient);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Ticked from the start, so pressing the button straight away takes the path without a count.
    CheckBox1->setChecked(true);
    grid->addWidget(CheckBox1, 2, 0, 1, 3);
    BitBtn1->setText(QStringLiteral("生成(&O)"));
    // With accept detached, pressing the button does not close the dialog, and the operator can
    // correct the moment after an error.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormCreate();
}

void TFrmGenPDB::FormShow() {
    TBaseModalInputForm::FormShow();
    // Proposes the business date and time, which may differ from the machine's clock.
    dtpDate->setDate(BusinessDateTime.date());
    dtpTime->setTime(BusinessDateTime.time());
}

void TFrmGenPDB::BitBtn1Click() {
    const QDateTime moment = CombineDateTime(QDateTime(dtpDate->date(), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), dtpTime->time()));
    QString message;
    // On false the reason is in message, and neither the success text nor the carry-over is
    // reached.
    if (!posting::GenStockTakeTable(ctx, moment, CheckBox1->isChecked(), message)) {
        MessageBox(this, message, TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    if (!CheckBox1->isChecked()) {
        MessageBox(this, GetLangString(QStringLiteral("GenStockTakeTableSuccess")), TMsgCaption::Information, TMsgIcon::Information);
        return;
    }
    // The carry-over is a right of its own: the month stays closed for it.
    if (!CheckRight(ctx.User.GoToNextMonth != 0)) return;
    // Runs modally on the same posting context; its result is not looked at, and this dialog is
    // still open when it returns.
    TFrmJzxy jzxy(ctx, this);
    jzxy.exec();
}
