#pragma once
// A combo box whose items read code, " - ", text and which is addressed by the code.

#include <QComboBox>

class TKeyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TKeyComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

    // The text before the first " - ", trimmed; empty when the text has none.
    QString KeyText() const;
    // Selects the first item equal to the value, else the first beginning with it trimmed,
    // else the first containing it trimmed; nothing stays selected otherwise. No change event.
    void SetKeyText(const QString& Value);
    // The inner edit (balloon tips are placed on it); none for a list-only box.
    QWidget* EditHandle() const;
};
