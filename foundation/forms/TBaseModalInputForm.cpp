/*
 * Builds a resizable dialog frame, a stretching client panel above a right-aligned button row, and
 * turns a plain Enter into a move to the next control. Derived dialogs put their own controls on
 * PanelClient, while the constructor moves the three buttons of the base class into
 * PanelBottomRight.
 */
#include "foundation/forms/TBaseModalInputForm.h"

#include "foundation/controls/TImpStringgrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TBaseModalInputForm::TBaseModalInputForm(QWidget* parent) : TBaseModalForm(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    PanelClient = new QWidget(this);
    PanelClient->setObjectName(QStringLiteral("PanelClient"));
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottomRight = new QWidget(PanelBottom);
    PanelBottomRight->setObjectName(QStringLiteral("PanelBottomRight"));
    auto* bottom = new QHBoxLayout(PanelBottom);
    bottom->addStretch();
    bottom->addWidget(PanelBottomRight);
    auto* buttons = new QHBoxLayout(PanelBottomRight);
    for (QPushButton* b : {BitBtn1, BitBtn2, btnHelp}) {
        b->setParent(PanelBottomRight);
        buttons->addWidget(b);
    }
    layout->addWidget(PanelClient, 1);
    layout->addWidget(PanelBottom);
}

bool TBaseModalInputForm::FormKeyDown(QWidget* AControl, QKeyEvent* e) {
    const int k = e->key();
    // Enter with Shift, Ctrl or another modifier is left to the control; so is the keypad Enter,
    // which carries the keypad modifier.
    if ((k != Qt::Key_Return && k != Qt::Key_Enter) || e->modifiers() != Qt::NoModifier) return false;
    if (qobject_cast<QPlainTextEdit*>(AControl) || qobject_cast<QTextEdit*>(AControl) ||
        qobject_cast<QPushButton*>(AControl))
        return false;
    // A cell editor is a descendant of its grid, so the parents are searched too.
    for (QWidget* w = AControl; w && w != this; w = w->parentWidget())
        if (qobject_cast<TImpStringgrid*>(w)) return false;
    focusNextChild();
    return true;
}
