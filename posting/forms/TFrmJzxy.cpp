/*
 * Carries the current month over into the next, closing it without a count on the way if asked.
 * Opening the form shows the period and finds out whether the month still takes postings; if it
 * does, the no-count box appears and has to be ticked before the button works. The button then
 * runs GenStockTakeTable first and goes on to CarryOver only if that succeeds, with the progress
 * bar fed by a callback.
 */
#include "posting/forms/TFrmJzxy.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"
#include "posting/CarryOver.h"
#include "posting/PeriodCheck.h"
#include "posting/StockTake.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace tarvik::ui;

TFrmJzxy::TFrmJzxy(TPostingContext& Context, QWidget* parent) : TBaseModalForm(parent), ctx(Context) {
    setObjectName(QStringLiteral("FrmJzxy"));
    setWindowTitle(QStringLiteral("结转下月"));
    auto* grid = new QGridLayout(this);
    const auto text = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        return l;
    };
    grid->addWidget(text("Label1", "以下是本期期间，请您确认："), 0, 0, 1, 3);
    grid->addWidget(text("Label2", "当前期间:"), 1, 0);
    lbdqqj = new QLabel(this);
    lbdqqj->setObjectName(QStringLiteral("lbdqqj"));
    grid->addWidget(lbdqqj, 1, 1, 1, 2);
    grid->addWidget(text("Label3", "请将该月数据记帐结束后，进行月结。"), 2, 0, 1, 3);
    grid->addWidget(text("Label4", "目的是将本月各明细商品期末库存转入下月期初库存（月报库）！"), 3, 0, 1, 3);
    LbState = new QLabel(this);
    LbState->setObjectName(QStringLiteral("LbState"));
    grid->addWidget(LbState, 4, 0, 1, 3);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    grid->addWidget(ProgressBar1, 5, 0, 1, 3);
    CheckBox1 = new QCheckBox(QStringLiteral("本月不盘点了"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    grid->addWidget(CheckBox1, 6, 0, 1, 3);
    BitBtn1->setText(QStringLiteral("结转下月(&N)"));
    grid->addWidget(BitBtn1, 7, 0);
    grid->addWidget(BitBtn2, 7, 1);
    grid->addWidget(btnHelp, 7, 2);
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // The button follows the box only while the box is offered. The test is isHidden, which
    // reports an explicit hide; isVisible would also be false while the window itself is not on
    // screen.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (!CheckBox1->isHidden()) BitBtn1->setEnabled(on);
    });
    FormCreate();
}

void TFrmJzxy::FormShow() {
    TBaseModalForm::FormShow();
    lbdqqj->setText(posting::GetCurrentQJ(ctx.Conn));
    // The refusal text is not shown; the answer only decides whether the box is offered.
    QString message;
    // The box is offered only while the month is still open and uncounted.
    const bool open = posting::CanKeepingAccount(ctx.Conn, BusinessDateTime, message, false);
    CheckBox1->setHidden(!open);
    // A month that no longer takes postings needs no tick, so the button works at once; otherwise
    // it stays grey until the box is ticked.
    BitBtn1->setEnabled(!open || CheckBox1->isChecked());
}

void TFrmJzxy::BitBtn1Click() {
    QString message;
    // A tick counts only while the box is shown. On failure the return comes before the
    // carry-over, and the button stays enabled for another try.
    if (!CheckBox1->isHidden() && CheckBox1->isChecked() &&
        !posting::GenStockTakeTable(ctx, BusinessDateTime, true, message)) {
        MessageBox(this, message, TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    LbState->setText(GetLangString(QStringLiteral("InCarry")));
    // Draws the label now; an ordinary update would wait until control is back in the event loop,
    // and CarryOver is called directly from this handler.
    repaint();
    if (posting::CarryOver(ctx, message, [this](int percent) { ProgressBar1->setValue(percent); })) {
        LbState->setText(GetLangString(QStringLiteral("Finished")));
    } else {
        LbState->clear();
        ProgressBar1->setValue(0);
        MessageBox(this, message, TMsgCaption::Error, TMsgIcon::Error);
        WriteLog(message);
    }
    // Reached after success and failure alike, so a second press right afterwards does not start
    // the carry-over again.
    BitBtn1->setEnabled(false);
    BitBtn2->setText(GetLangString(QStringLiteral("Finished")));
}
