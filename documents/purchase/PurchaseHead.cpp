/*
 * Gives head edits two behaviours through Qt event filters, each a child of the widget it serves
 * and destroyed with it: one drops unwanted key presses, the other adds a combo box's text to its
 * list on loss of focus.
 */
#include "documents/purchase/PurchaseHead.h"

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/trade/lines/TTradeLineEngine.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class TNumberKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() != QEvent::KeyPress) return QObject::eventFilter(AWatched, AEvent);
        const QString text = static_cast<QKeyEvent*>(AEvent)->text();
        // Keys without text, such as arrows, and control characters, such as Backspace, pass
        // through, so editing and moving still work.
        if (text.isEmpty() || text[0] < QLatin1Char(' ') || TTradeLineEngine::IsNumberKey(text[0])) return false;
        TBaseVoucherForm::MessageBeep();
        return true;
    }
};

class TKeepItems : public QObject {
public:
    explicit TKeepItems(QComboBox* ABox) : QObject(ABox), FBox(ABox) {}
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::FocusOut) {
            const QString text = FBox->currentText();
            if (!text.trimmed().isEmpty() && FBox->findText(text, Qt::MatchExactly) < 0) {
                FBox->addItem(text);
                FBox->setCurrentText(text);
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    QComboBox* FBox;
};

} // namespace

void AcceptNumberKeysOnly(QLineEdit* AEdit) { AEdit->installEventFilter(new TNumberKeys(AEdit)); }

void KeepEnteredItems(QComboBox* ABox) {
    auto* keep = new TKeepItems(ABox);
    ABox->installEventFilter(keep);
    // The inner edit exists only in an editable box. If both widgets report the loss of focus, the
    // second finds the text already listed.
    if (ABox->lineEdit()) ABox->lineEdit()->installEventFilter(keep);
}
