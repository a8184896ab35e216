/*
 * Translates between item texts and the codes in front of their separator: it reads the code from
 * the current text and selects an item through three ever looser matching passes.
 */
#include "foundation/controls/TKeyComboBox.h"

#include <QLineEdit>
#include <QSignalBlocker>

QString TKeyComboBox::KeyText() const {
    const QString t = currentText();
    const auto p = t.indexOf(QStringLiteral(" - "));
    // Only the first separator counts: "12 - Bolts - M6" gives "12".
    return p < 0 ? QString() : t.left(p).trimmed();
}

void TKeyComboBox::SetKeyText(const QString& Value) {
    const QSignalBlocker block(this);
    setCurrentIndex(-1);
    const QString v = Value.trimmed();
    if (v.isEmpty()) return;
    int found = -1;
    // Each loop also stops once found is set, so a looser pass runs only when the stricter ones
    // failed.
    for (int i = 0; i < count() && found < 0; ++i)
        if (itemText(i) == Value) found = i;
    for (int i = 0; i < count() && found < 0; ++i)
        if (itemText(i).startsWith(v)) found = i;
    for (int i = 0; i < count() && found < 0; ++i)
        if (itemText(i).contains(v)) found = i;
    setCurrentIndex(found);
}

QWidget* TKeyComboBox::EditHandle() const { return lineEdit(); }
