#include "foundation/controls/TSPBtnClearComoBox.h"

#include <QComboBox>

TSPBtnClearComoBox::TSPBtnClearComoBox(QWidget* parent) : QToolButton(parent) {
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    setText(QStringLiteral("x"));
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, &TSPBtnClearComoBox::Clicked);
}

// Clearing a selection raises the box's change event; an empty box stays quiet.
void TSPBtnClearComoBox::Clicked() {
    if (!ComoboxObject || ComoboxObject->currentIndex() < 0) return;
    ComoboxObject->setCurrentIndex(-1);
}
