/*
 * Lets the operator choose the year and month in which the books open and hands them to
 * posting::MakeBill. FormShow picks one of two states: a row in pdate means the books are open and
 * ShowOpened locks the controls, otherwise the choice starts at the business date. BitBtn1Click
 * does the opening and, on success, ends in the same locked state. The window stays open
 * throughout, so its state label and message boxes report the outcome.
 */
#include "posting/forms/TFrmOpenAccount.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"
#include "posting/AccountOpening.h"
#include "posting/PeriodCheck.h"
#include "posting/PostingText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QPushButton>
#include <QSpinBox>

using namespace tarvik::ui;

TFrmOpenAccount::TFrmOpenAccount(TPostingContext& Context, QWidget* parent) : TBaseModalInputForm(parent), ctx(Context) {
    setObjectName(QStringLiteral("FrmOpenAccount"));
    setWindowTitle(QStringLiteral("进销存系统开帐"));
    auto* grid = new QGridLayout(PanelClient);
    auto* info = new QWidget(PanelClient);
    info->setObjectName(QStringLiteral("Panel1"));
    info->setAutoFillBackground(true);
    info->setStyleSheet(QStringLiteral("#Panel1 { background:white }"));
    auto* infoLayout = new QVBoxLayout(info);
    const char* notes[][2] = {
        {"Label1", "在<开帐>之前，请确保货品库存帐期初数录入等初始化工作已经完成。"},
        {"Label2", "注意：只有先<开帐>，然后才能进行单据记帐；<开帐>之后还可以选择菜单<帮助>|<环境恢复>进行反开帐操作。"}};
    for (const auto& [name, text] : notes) {
        auto* note = new QLabel(QString::fromUtf8(text), info);
        note->setObjectName(QLatin1String(name));
        note->setWordWrap(true);
        note->setTextFormat(Qt::PlainText);
        infoLayout->addWidget(note);
    }
    grid->addWidget(info, 0, 0, 1, 5);
    auto* label5 = new QLabel(QStringLiteral("开帐业务期间"), PanelClient);
    label5->setObjectName(QStringLiteral("Label5"));
    grid->addWidget(label5, 1, 0);
    edtYear = new QSpinBox(PanelClient);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    edtYear->setRange(1899, 9999);
    edtYear->setGroupSeparatorShown(false);
    grid->addWidget(edtYear, 1, 1);
    auto* label6 = new QLabel(QStringLiteral("年"), PanelClient);
    label6->setObjectName(QStringLiteral("Label6"));
    grid->addWidget(label6, 1, 2);
    ComboBox1 = new QComboBox(PanelClient);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Index 0 is "01" and index 11 is "12", so code that selects a month uses month - 1, while
    // BitBtn1Click reads the text: "08" becomes 8.
    for (int m = 1; m <= 12; ++m) ComboBox1->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    grid->addWidget(ComboBox1, 1, 3);
    auto* label7 = new QLabel(QStringLiteral("期"), PanelClient);
    label7->setObjectName(QStringLiteral("Label7"));
    grid->addWidget(label7, 1, 4);
    Label3 = new QLabel(PanelClient);
    Label3->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(Label3, 2, 0, 1, 5);
    // Without this disconnect a click would also accept and close the dialog, even when the
    // question is answered with no or MakeBill fails.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormCreate();
}

void TFrmOpenAccount::ShowOpened(int year, int month) {
    for (QWidget* w : {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(edtYear), static_cast<QWidget*>(ComboBox1)}) w->setEnabled(false);
    Label3->setText(GetLangString(QStringLiteral("NowStateMakedBill")));
    edtYear->setValue(year);
    ComboBox1->setCurrentIndex(month - 1);
}

void TFrmOpenAccount::FormShow() {
    TBaseModalInputForm::FormShow();
    tarvik::mysql::TMyQuery q(ctx.Conn);
    // The order makes the one row fetched the earliest period: with 2023/11 and 2024/02 in pdate,
    // 2023/11 is shown as the opening period.
    q.Open(QStringLiteral("select system_year,system_month from pdate order by system_year,system_month limit 0,1"));
    if (q.RecordCount() > 0) {
        ShowOpened(int(q.Value(0, 0).AsInteger()), int(q.Value(0, 1).AsInteger()));
        return;
    }
    BitBtn1->setEnabled(true);
    Label3->setText(GetLangString(QStringLiteral("NowStateNotMakedBill")));
    edtYear->setValue(BusinessDateTime.date().year());
    ComboBox1->setCurrentIndex(BusinessDateTime.date().month() - 1);
}

void TFrmOpenAccount::BitBtn1Click() {
    // No is the default button, so pressing Enter at once opens nothing.
    if (MessageBox(this, GetLangString(QStringLiteral("SureToMakeBill")), TMsgCaption::Information, TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Called after the confirmation, so a no saves nothing, and before MakeBill, so the opening
    // can take in what was still unsaved. An unset callback is skipped.
    if (SavePendingOpeningStock) SavePendingOpeningStock();
    const int year = edtYear->value(), month = ComboBox1->currentText().toInt();
    QString message;
    // On failure the controls stay enabled and the chosen period stays on screen, so the operator
    // can correct the cause and try again.
    if (!posting::MakeBill(ctx, year, month, message)) {
        MessageBox(this, message, TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    ShowOpened(year, month);
    // The period is read back through the connection after the opening, not built from the year
    // and month chosen here.
    if (ShowCurrentPeriod) ShowCurrentPeriod(FormatLang(QStringLiteral("xtqj"), {posting::GetCurrentQJ(ctx.Conn)}));
    MessageBox(this, GetLangString(QStringLiteral("MakeBillSuccess")), TMsgCaption::Information, TMsgIcon::Information);
}
