/*
 * Shows a modal dialog for an invoice's date, type, number, amount and memo, and carries the
 * values in and out through a TInvoiceInput. The constructor creates and wires the widgets before
 * FormCreate fills the type list; SetInput then prefills, and GetInput reads back once the dialog
 * is accepted. The date's check box decides whether the other fields are enabled, while an event
 * filter on the amount screens keys and reformats the text on focus changes.
 * InstallInvoiceInputDialog puts this sequence behind InvoiceDialog().
 */
#include "datamodule/forms/TFrmInvoiceInput.h"

#include "datamodule/DM.h"
#include "datamodule/DMValueLists.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/controls/TDBDateTime.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TLabeledEdit.h"
#include "foundation/forms/LanguageLocale.h"
#include "foundation/forms/WindowsFacts.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QToolButton>

// The static starts as an empty function object and is returned by reference, so whoever installs
// a picker assigns to the same object the button handler tests and calls.
TInvoiceTypePicker& InvoiceTypePicker() {
    static TInvoiceTypePicker picker;
    return picker;
}

TFrmInvoiceInput::TFrmInvoiceInput(QWidget* parent) : TBaseModalInputForm(parent) {
    setObjectName(QStringLiteral("FrmInvoiceInput"));
    setWindowTitle(QStringLiteral("登记发票"));
    auto* grid = new QGridLayout(PanelClient);
    const auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, PanelClient);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("开票日期"));
    dtpInvoiceDate = new TDBDateTime(PanelClient);
    dtpInvoiceDate->setObjectName(QStringLiteral("dtpInvoiceDate"));
    UseDateDisplayFormat(dtpInvoiceDate);
    dtpInvoiceDate->setCalendarPopup(true);
    dtpInvoiceDate->SetShowCheckbox(true);
    Label6 = label("Label6", QStringLiteral("发票类型"));
    cboInvoiceType = new TKeyComboBox(PanelClient);
    cboInvoiceType->setObjectName(QStringLiteral("cboInvoiceType"));
    cboInvoiceType->setEditable(false);
    cboInvoiceType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    sbtnMoreInvoiceType = new QToolButton(PanelClient);
    sbtnMoreInvoiceType->setObjectName(QStringLiteral("sbtnMoreInvoiceType"));
    sbtnMoreInvoiceType->setText(QStringLiteral("..."));
    // Clicking the button leaves keyboard focus where it was, so the click itself does not set off
    // the amount's focus-out formatting.
    sbtnMoreInvoiceType->setFocusPolicy(Qt::NoFocus);
    lbeInvoiceNO = new TLabeledEdit(PanelClient);
    lbeInvoiceNO->setObjectName(QStringLiteral("lbeInvoiceNO"));
    lbeInvoiceNO->SetEditLabelCaption(QStringLiteral("*票号"));
    lbeInvoiceAmount = new TLabeledEdit(PanelClient);
    lbeInvoiceAmount->setObjectName(QStringLiteral("lbeInvoiceAmount"));
    lbeInvoiceAmount->SetEditLabelCaption(QStringLiteral("发票金额"));
    lbeInvoiceAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbInvoiceMemo = label("lbInvoiceMemo", QStringLiteral("发票备注"));
    MemoInvoice = new QPlainTextEdit(PanelClient);
    MemoInvoice->setObjectName(QStringLiteral("MemoInvoice"));
    MemoInvoice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoInvoice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoInvoice->setLineWrapMode(QPlainTextEdit::NoWrap);

    // The labelled edits carry their label above them, so each takes two rows' room.
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(dtpInvoiceDate, 1, 0);
    grid->addWidget(Label6, 0, 1);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(cboInvoiceType, 1);
    typeRow->addWidget(sbtnMoreInvoiceType);
    grid->addLayout(typeRow, 1, 1);
    // Row 2 holds no widget; its minimum height of one edit leaves room for the captions above the
    // two edits in row 3.
    grid->setRowMinimumHeight(2, lbeInvoiceNO->sizeHint().height());
    grid->addWidget(lbeInvoiceNO, 3, 0);
    grid->addWidget(lbeInvoiceAmount, 3, 1);
    grid->addWidget(lbInvoiceMemo, 4, 0, 1, 2);
    grid->addWidget(MemoInvoice, 5, 0, 1, 2);
    grid->setRowStretch(5, 1);

    connect(dtpInvoiceDate->CheckBox(), &QCheckBox::toggled, this, [this] { dtpInvoiceDateChange(); });
    connect(sbtnMoreInvoiceType, &QToolButton::clicked, this, [this] { sbtnMoreInvoiceTypeClick(); });
    lbeInvoiceAmount->installEventFilter(this);
    // Comes last because it fills cboInvoiceType, which must exist by then. Called from a
    // constructor, it runs this class's version even if a subclass overrides it.
    FormCreate();
}

void TFrmInvoiceInput::FormCreate() {
    TBaseModalInputForm::FormCreate();
    LoadInvoiceTypes();
}

void TFrmInvoiceInput::LoadInvoiceTypes() {
    QStringList types;
    // Without a data module the list stays empty and the combo ends up cleared.
    if (DM) GetFieldValueList(*DM, types, QStringLiteral("invoicetype"), QStringLiteral("invoicetype"), QString(),
                              QString(), false);
    cboInvoiceType->clear();
    cboInvoiceType->addItems(types);
}

void TFrmInvoiceInput::SetInput(const TInvoiceInput& AInput) {
    cboInvoiceType->SetKeyText(AInput.InvoiceType);
    dtpInvoiceDate->setDate(AInput.InvoiceDate);
    // Ticks the box without consulting AInput.bDated, so the dialog opens with its fields enabled.
    dtpInvoiceDate->SetChecked(true);
    lbeInvoiceNO->setText(AInput.InvoiceNO);
    lbeInvoiceAmount->setText(AInput.AmountText);
    MemoInvoice->setPlainText(AInput.InvoiceMemo);
    // Password echo changes just the display; text() still returns the real amount for GetInput
    // and the formatting.
    if (AInput.bMaskAmount) lbeInvoiceAmount->setEchoMode(QLineEdit::Password);
    // Called directly because the check box emits toggled only on a change of state; a box already
    // ticked would not trigger the update.
    dtpInvoiceDateChange();
}

// Unticking the date disables fields without clearing them, so their old contents are copied here
// too; callers must look at bDated before using the rest.
void TFrmInvoiceInput::GetInput(TInvoiceInput& AInput) const {
    AInput.bDated = IsDateTimePickerChecked(dtpInvoiceDate);
    AInput.InvoiceDate = dtpInvoiceDate->date();
    AInput.InvoiceType = cboInvoiceType->currentText();
    AInput.InvoiceNO = lbeInvoiceNO->text();
    AInput.AmountText = lbeInvoiceAmount->text();
    AInput.InvoiceMemo = MemoInvoice->toPlainText();
}

void TFrmInvoiceInput::dtpInvoiceDateChange() {
    const bool dated = IsDateTimePickerChecked(dtpInvoiceDate);
    for (QWidget* w : {static_cast<QWidget*>(cboInvoiceType), static_cast<QWidget*>(sbtnMoreInvoiceType),
                       static_cast<QWidget*>(lbeInvoiceNO), static_cast<QWidget*>(lbeInvoiceAmount),
                       static_cast<QWidget*>(MemoInvoice)})
        w->setEnabled(dated);
}

void TFrmInvoiceInput::sbtnMoreInvoiceTypeClick() {
    if (!InvoiceTypePicker()) return;
    const TInvoiceTypePick pick = InvoiceTypePicker()(this);
    if (pick.bUpdate) {
        // Must be read before LoadInvoiceTypes, whose clear() drops the selection.
        const QString shown = cboInvoiceType->currentText();
        LoadInvoiceTypes();
        cboInvoiceType->SetKeyText(shown);
    }
    // Comes after the reload so that a type newly added in the picker is already in the list when
    // it is selected.
    if (!pick.InvoiceType.trimmed().isEmpty()) cboInvoiceType->SetKeyText(pick.InvoiceType.trimmed());
}

// Judges one character, not the whole number: "1E-5" passes, and so does "E+E".
bool TFrmInvoiceInput::IsAmountKey(QChar AKey) {
    // Keeps out characters such as the full-width digit U+FF11, which isDigit() would accept.
    if (AKey.unicode() > 255) return false;
    if (AKey == QChar(8) || AKey == QChar(13) || AKey.isDigit()) return true;
    // The decimal sign follows the default locale: where that is a comma, a typed "." is refused.
    return QStringLiteral("+-Ee").contains(AKey) || AKey == QLocale().decimalPoint().front();
}

void TFrmInvoiceInput::lbeInvoiceAmountEnter() {
    lbeInvoiceAmount->setText(StringFloatSkipping(lbeInvoiceAmount->text()));
}

// Also runs when the window is deactivated, since Qt sends FocusOut then as well.
void TFrmInvoiceInput::lbeInvoiceAmountExit() {
    lbeInvoiceAmount->setText(FormatFloatN(StringToFloatDefSkipping(lbeInvoiceAmount->text(), 0), FormatAmountFloat));
}

bool TFrmInvoiceInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbeInvoiceAmount) {
        switch (event->type()) {
        case QEvent::FocusIn: lbeInvoiceAmountEnter(); break;
        case QEvent::FocusOut: lbeInvoiceAmountExit(); break;
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            const QString text = k->text();
            // Arrow keys give empty text and Backspace a control character, so neither is screened
            // here and both reach the edit.
            if (text.size() == 1 && text[0].isPrint() && !IsAmountKey(text[0])) {
                QApplication::beep();
                return true;
            }
            break;
        }
        default: break;
        }
    }
    return TBaseModalInputForm::eventFilter(watched, event);
}

void InstallInvoiceInputDialog() {
    // The lambda captures nothing and builds a fresh dialog per call. GetInput runs after
    // acceptance, so cancelling leaves AInput as it was.
    InvoiceDialog() = [](TInvoiceInput& AInput) {
        TFrmInvoiceInput dialog(QApplication::activeWindow());
        dialog.SetInput(AInput);
        if (dialog.exec() != QDialog::Accepted) return false;
        dialog.GetInput(AInput);
        return true;
    };
}
