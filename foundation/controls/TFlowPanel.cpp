/*
 * The flow layout's item order is the one record of the panel's order; index lookups read it, and
 * adding or moving a control rebuilds the tab order from it.
 */
#include "foundation/controls/TFlowPanel.h"

#include "foundation/controls/TFlowLayout.h"

#include <algorithm>

TFlowPanel::TFlowPanel(QWidget* parent) : QFrame(parent), FLayout(new TFlowLayout(this)) {
    FLayout->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a surrounding layout would not ask for the height that the wrapped rows
    // need.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TFlowPanel::AddControl(QWidget* AControl) {
    AControl->setParent(this);
    FLayout->addWidget(AControl);
    ChainTabOrder();
}

int TFlowPanel::ControlCount() const { return FLayout->count(); }

QWidget* TFlowPanel::Controls(int AIndex) const {
    QLayoutItem* item = FLayout->itemAt(AIndex);
    return item ? item->widget() : nullptr;
}

int TFlowPanel::ControlIndex(const QWidget* AControl) const {
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i) == AControl) return i;
    return -1;
}

void TFlowPanel::SetControlIndex(QWidget* AControl, int AIndex) {
    const int from = ControlIndex(AControl);
    if (from < 0) return;
    // With three controls, 9 becomes 2 and -4 becomes 0. The control was found above, so the count
    // is at least 1 and the range is valid.
    const int to = std::clamp(AIndex, 0, ControlCount() - 1);
    if (from == to) return;
    FLayout->MoveItem(from, to);
    ChainTabOrder();
}

// Tab walks the panels in their line order; inside a panel its own order stays.
void TFlowPanel::ChainTabOrder() {
    // The whole focus chain is copied first, because setTabOrder relinks the chain that
    // nextInFocusChain walks.
    QList<QWidget*> chain;
    QWidget* w = this;
    do {
        chain << w;
        w = w->nextInFocusChain();
    } while (w && w != this);
    QList<QWidget*> order;
    for (int i = 0; i < ControlCount(); ++i) {
        QWidget* control = Controls(i);
        for (QWidget* c : std::as_const(chain))
            if ((c == control || control->isAncestorOf(c)) && c->focusPolicy() & Qt::TabFocus) order << c;
    }
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
