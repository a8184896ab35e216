#include "foundation/controls/TDBDateTime.h"

#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStyle>

#include <exception>

TDBDateTime::TDBDateTime(QWidget* parent) : QDateTimeEdit(QDateTime::currentDateTime(), parent) {
    setCalendarPopup(true);
    FCheckBox = new QCheckBox(this);
    FCheckBox->setObjectName(QStringLiteral("CheckBox"));
    FCheckBox->setChecked(true);
    FCheckBox->setFocusPolicy(Qt::NoFocus);
    FCheckBox->hide();
    FDataLink.OnDataChange = [this] { DataChange(); };
    FDataLink.OnUpdateData = [this] { UpdateData(); };
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { OperatorChange(); });
    connect(FCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        lineEdit()->setEnabled(on);
        OperatorChange();
    });
}

TDBDateTime::~TDBDateTime() { FDataLink.SetDataSet(nullptr); }

void TDBDateTime::SetShowCheckbox(bool Value) {
    FCheckBox->setVisible(Value);
    lineEdit()->setTextMargins(Value ? FCheckBox->sizeHint().width() + 2 : 0, 0, 0, 0);
    if (!Value) FCheckBox->setChecked(true);
}

bool TDBDateTime::ShowCheckbox() const { return !FCheckBox->isHidden(); }

bool TDBDateTime::Checked() const { return !ShowCheckbox() || FCheckBox->isChecked(); }

void TDBDateTime::SetChecked(bool Value) {
    const bool loading = std::exchange(FLoading, true);
    FCheckBox->setChecked(Value || !ShowCheckbox());
    lineEdit()->setEnabled(Checked());
    FLoading = loading;
}

void TDBDateTime::resizeEvent(QResizeEvent* e) {
    QDateTimeEdit::resizeEvent(e);
    const QSize box = FCheckBox->sizeHint();
    FCheckBox->setGeometry(4, (height() - box.height()) / 2, box.width(), box.height());
}

// The record moved or its values changed.
void TDBDateTime::DataChange() {
    const bool loading = std::exchange(FLoading, true);
    tarvik::data::TField* field = FDataLink.Field();
    if (field && !field->DisplayText().isEmpty()) {
        setDateTime(field->AsDateTime());
        SetChecked(true);
    } else if (!ShowCheckbox()) {
        QDateTime now = QDateTime::currentDateTime();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        setDateTime(now);
        if (field && FDataLink.Editing()) field->SetAsDateTime(now);
    } else {
        SetChecked(false); // the date stays as it was; the box tells there is none
    }
    FLoading = loading;
}

void TDBDateTime::UpdateData() {
    if (tarvik::data::TField* field = FDataLink.Field()) {
        if (Checked()) field->SetAsDateTime(dateTime());
        else field->Clear();
    }
}

// The operator's change marks the field for writing and puts the record into edit state; a
// record that refuses the edit shows its value again.
void TDBDateTime::OperatorChange() {
    if (FLoading || !FDataLink.Field()) return;
    FDataLink.Modified();
    if (!RunReported([this] { FDataLink.Edit(); })) DataChange();
}

// Leaving the picker writes its value; a refused value keeps the operator in the picker.
void TDBDateTime::focusOutEvent(QFocusEvent* e) {
    if (!RunReported([this] { FDataLink.UpdateRecord(); })) {
        setFocus();
        return;
    }
    QDateTimeEdit::focusOutEvent(e);
}

// Errors of the data set reach the operator as the application shows errors; a quiet abort
// only calls the operation off.
bool TDBDateTime::RunReported(const std::function<void()>& AAction) {
    try {
        AAction();
        return true;
    } catch (const tarvik::data::EAbort&) {
    } catch (const std::exception& ex) {
        tarvik::ui::MessageBox(this, QString::fromUtf8(ex.what()), tarvik::ui::TMsgCaption::Error,
                               tarvik::ui::TMsgIcon::Error);
    }
    return false;
}
