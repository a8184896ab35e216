#include "foundation/forms/TBaseModalForm.h"

#include "foundation/forms/TImageList.h"

#include <QApplication>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <array>
#include <utility>

namespace {
bool IsMemo(const QWidget* w) { return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w); }
} // namespace

TBaseModalForm::TBaseModalForm(QWidget* parent) : TBaseForm(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消(ES&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    btnHelp = new QPushButton(QStringLiteral("帮助(&H)"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    for (QPushButton* b : {BitBtn1, BitBtn2, btnHelp}) b->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    qApp->installEventFilter(this);
}

void TBaseModalForm::btnHelpClick() {}

void TBaseModalForm::FormShow() {
    // The glyphs first: the buttons' height is part of what the layout restores.
    const std::array<std::pair<QPushButton*, const char*>, 3> glyphs{
        {{BitBtn1, "OK"}, {BitBtn2, "Cancel"}, {btnHelp, "Help"}}};
    for (const auto& [button, name] : glyphs) LoadGlyph(button, QString::fromLatin1(name));
    TBaseForm::FormShow();
    // The buttons are made before the dialog's own controls and so lead the focus chain: a
    // dialog that gives no control the focus would open on its OK button, where typing and
    // Enter go nowhere. The operator starts in the first field that takes typing.
    const QWidget* current = focusWidget();
    if (current && current != BitBtn1 && current != BitBtn2 && current != btnHelp) return;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractSpinBox*>(w) || IsMemo(w);
        if (!field) continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// Keys typed in any control of the dialog reach the dialog first.
bool TBaseModalForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w != this && isAncestorOf(w) && w->window() == this)
            if (FormKeyDown(w, static_cast<QKeyEvent*>(event))) return true;
    }
    return TBaseForm::eventFilter(watched, event);
}


bool TBaseModalForm::FormKeyDown(QWidget* AControl, QKeyEvent* e) {
    const int k = e->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        if (IsMemo(AControl) || qobject_cast<QPushButton*>(AControl)) return false;
        focusNextChild();
        return true;
    }
    if (k != Qt::Key_Up && k != Qt::Key_Down) return false;
    if (IsMemo(AControl)) return false;
    if (auto* cb = qobject_cast<QComboBox*>(AControl)) {
        if (k == Qt::Key_Up && cb->currentIndex() > 0) return false;
        if (k == Qt::Key_Down && cb->currentIndex() + 1 != cb->count()) return false;
    }
    if (k == Qt::Key_Up) focusPreviousChild();
    else focusNextChild();
    return true;
}

