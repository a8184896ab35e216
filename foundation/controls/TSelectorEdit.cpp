/*
 * Passes events and the cancel-mode notice to optional callbacks, and cuts the code out of its
 * text: "A1 - Bolt" gives "A1".
 */
#include "foundation/controls/TSelectorEdit.h"

#include "foundation/controls/CancelModeWatcher.h"

TSelectorEdit::TSelectorEdit(QWidget* parent) : QLineEdit(parent) {
    new CancelModeWatcher(this, [this] {
        if (OnCMCancelMode) OnCMCancelMode();
    });
}

QString TSelectorEdit::KeyText() const {
    const QString t = text().trimmed();
    const auto p = t.indexOf(QStringLiteral(" - "));
    return p < 0 ? t : t.left(p).trimmed();
}

bool TSelectorEdit::event(QEvent* e) {
    // The hook sees the event first but cannot keep it from the edit.
    if (OnWndProc) OnWndProc(e);
    return QLineEdit::event(e);
}
