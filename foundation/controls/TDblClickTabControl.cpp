/*
 * A tab bar that reports left double clicks and presses of its scroll buttons through callbacks.
 */
#include "foundation/controls/TDblClickTabControl.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>

TDblClickTabControl::TDblClickTabControl(QWidget* parent) : QTabBar(parent) {
    setUsesScrollButtons(true);
    // The base constructor has already created the scroll buttons, so they are found as children
    // here.
    for (QToolButton* b : findChildren<QToolButton*>())
        connect(b, &QToolButton::pressed, this, [this] {
            if (OnScrollClick) OnScrollClick(this);
        });
}

void TDblClickTabControl::mouseDoubleClickEvent(QMouseEvent* e) {
    QTabBar::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
}
