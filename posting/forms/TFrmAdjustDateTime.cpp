/*
 * Lets the operator set the shared BusinessDateTime. Opening the form fills both pickers from the
 * machine's clock; the OK button joins them into one moment, stores it and closes. A change made
 * in a picker clears the caller's flag at once through the reference, even if the dialog is then
 * cancelled.
 */
#include "posting/forms/TFrmAdjustDateTime.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DateGuid.h"
#include "foundation/forms/LanguageLocale.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

TFrmAdjustDateTime::TFrmAdjustDateTime(bool& DateFollowsClock, QWidget* parent)
    : TBaseModalInputForm(parent), followsClock(DateFollowsClock) {
    setObjectName(QStringLiteral("FrmAdjustDateTime"));
    setWindowTitle(QStringLiteral("调整业务日期"));
    auto* grid = new QGridLayout(PanelClient);
    auto* dateLabel = new QLabel(QStringLiteral("业务日期"), PanelClient);
    dateLabel->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(dateLabel, 0, 0);
    dtpDate = new QDateEdit(PanelClient);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    UseDateDisplayFormat(dtpDate);
    dtpDate->setCalendarPopup(true);
    grid->addWidget(dtpDate, 0, 1);
    dtpTime = new QTimeEdit(PanelClient);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    grid->addWidget(dtpTime, 0, 2);
    const auto changed = [this] {
        if (!filling) followsClock = false;
    };
    connect(dtpDate, &QDateEdit::dateChanged, this, changed);
    connect(dtpTime, &QTimeEdit::timeChanged, this, changed);
    // The plain accept is detached because the handler accepts by itself, after it has stored the
    // moment.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormCreate();
}

void TFrmAdjustDateTime::FormShow() {
    TBaseModalInputForm::FormShow();
    // The workstation's clock, not the business date.
    const QDateTime now = QDateTime::currentDateTime();
    // Setting a picker from code sends the same change signal as an operator's edit; while this is
    // true the signal leaves followsClock alone.
    filling = true;
    dtpDate->setDate(now.date());
    dtpTime->setTime(now.time());
    filling = false;
}

void TFrmAdjustDateTime::BitBtn1Click() {
    // The date goes in at midnight and the time on a fixed day, so each argument carries only the
    // half its picker holds.
    BusinessDateTime = CombineDateTime(QDateTime(dtpDate->date(), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), dtpTime->time()));
    accept();
}
