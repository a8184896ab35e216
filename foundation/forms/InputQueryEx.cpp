/*
 * Builds a modal dialog around either a memo or a single line, runs it, and copies the text back
 * only when it was accepted. Exactly one of memo and edit is set by then, and the code after the
 * run tells the two cases apart by that. Where a text can be refused at OK, the button's link to
 * the dialog is replaced by a check that accepts the dialog itself.
 */
#include "foundation/forms/InputQueryEx.h"

#include "foundation/common/LangFormat.h"
#include "foundation/controls/PasswordCharStyle.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/forms/TBaseModalForm.h"
#include "foundation/language/Language.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Its own class, so that its buttons take their texts from its own language section.
class TFrmInputQuery : public TBaseModalForm {
    Q_OBJECT
public:
    explicit TFrmInputQuery(QWidget* parent) : TBaseModalForm(parent) {}
};

} // namespace

bool InputQueryEx(const QString& ACaption, const QString& APrompt, QString& Value, QChar APasswordChar,
                  bool AMultiLine, bool ANumbersOnly, TNumberRule ANumberRule, int AMaxLength) {
    TFrmInputQuery dlg(QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("FrmInputQuery"));
    auto* layout = new QVBoxLayout(&dlg);
    QPlainTextEdit* memo = nullptr;
    QLineEdit* edit = nullptr;
    // Built in every case, with '*' as a filler, but put to use only when a password character is
    // given.
    PasswordCharStyle style(APasswordChar.isNull() ? QChar('*') : APasswordChar);
    if (AMultiLine) {
        dlg.setWindowTitle(ACaption + QStringLiteral(" - ") + APrompt);
        memo = new QPlainTextEdit(Value, &dlg);
        memo->setObjectName(QStringLiteral("Memo1"));
        layout->addWidget(memo);
        if (AMaxLength > 0) {
            // A memo has no limit of its own: a text its column cannot hold is refused at OK.
            QObject::disconnect(dlg.BitBtn1, &QPushButton::clicked, &dlg, nullptr);
            QObject::connect(dlg.BitBtn1, &QPushButton::clicked, &dlg, [&dlg, memo, AMaxLength] {
                // The length counts UTF-16 units, and a line break counts as one.
                if (memo->toPlainText().size() <= AMaxLength) return dlg.accept();
                memo->setFocus(Qt::OtherFocusReason);
                ShowBalloonTip(memo, FormatLangText(GetLangString(QStringLiteral("TextTooLong")), {AMaxLength}),
                               QStringLiteral("MTInformation"), TBalloonIcon::Warning);
            });
        }
    } else {
        dlg.setWindowTitle(ACaption);
        auto* label = new QLabel(APrompt, &dlg);
        label->setObjectName(QStringLiteral("Label1"));
        edit = new QLineEdit(Value, &dlg);
        edit->setObjectName(QStringLiteral("Edit1"));
        // A starting value longer than the limit is cut to it here, before the operator sees it.
        if (AMaxLength > 0) edit->setMaxLength(AMaxLength);
        if (!APasswordChar.isNull()) {
            edit->setStyle(&style);
            edit->setEchoMode(QLineEdit::Password);
        }
        auto* combo = new TKeyComboBox(&dlg);
        combo->setObjectName(QStringLiteral("ComboBox1"));
        combo->hide();
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(combo);
        if (ANumbersOnly) {
            dlg.BindNumberEdit(edit);
            // Removes what the click had connected to the dialog, so that accepting is left to the
            // check below alone.
            QObject::disconnect(dlg.BitBtn1, &QPushButton::clicked, &dlg, nullptr);
            QObject::connect(dlg.BitBtn1, &QPushButton::clicked, &dlg, [&dlg, edit, ANumberRule] {
                // A refusal has already moved the focus and shown the balloon, so it only has to
                // leave the dialog open. A blank line is not refused, so OK can return an empty
                // text.
                if (!RefuseEditNumber(edit, ANumberRule, true)) dlg.accept();
            });
        }
    }
    layout->addWidget(dlg.BitBtn1);
    layout->addWidget(dlg.BitBtn2);
    dlg.btnHelp->hide();
    dlg.FormCreate();
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (ok) Value = memo ? memo->toPlainText() : edit->text();
    // The style was declared after the dialog and is destroyed before it, while the edit lives on
    // as the dialog's child. A widget does not own its style, so the edit has to let go of it
    // here.
    if (edit) edit->setStyle(nullptr);
    return ok;
}

#include "InputQueryEx.moc"
