/*
 * Arrange does both the measuring and the placing, so heightForWidth and setGeometry wrap at the
 * same points. The layout owns its items: takeAt hands one back to the caller, and the destructor
 * deletes what is left.
 */
#include "foundation/controls/TFlowLayout.h"

#include <algorithm>

TFlowLayout::TFlowLayout(QWidget* parent) : QLayout(parent) {}

TFlowLayout::~TFlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void TFlowLayout::addItem(QLayoutItem* item) { FItems.append(item); }

QLayoutItem* TFlowLayout::takeAt(int index) {
    if (index < 0 || index >= FItems.size()) return nullptr;
    return FItems.takeAt(index);
}

int TFlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

QSize TFlowLayout::sizeHint() const {
    // One row of everything, as wide as it needs.
    int width = 0, height = 0;
    // Spacing is added after each item, the last included, so the hint is one spacing wider than
    // the row.
    for (const QLayoutItem* item : FItems) {
        if (item->isEmpty()) continue;
        width += item->sizeHint().width() + spacing();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize TFlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : FItems)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int TFlowLayout::Arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* item : FItems) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        // QRect::right() is x + width - 1, hence the + 1. In an area 100 wide from 0, with x at
        // 55, an item 45 wide fits and one of 46 wraps. The first item of a row stays there even
        // when too wide.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + spacing();
            rowHeight = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spacing();
        rowHeight = std::max(rowHeight, hint.height());
    }
    // The top margin is already in y, as area starts below it; only the bottom one is added.
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}
