#pragma once
// A category node dragged onto another with the mouse, as an operator does it.

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace treedrag {

// Accepts a drag entering or moving over the widget it filters, as the tree does for a drag
// that comes from itself.
class TAcceptDrags : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove) return false;
        static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
    }
};

// Pressed on the source node and moved past the drag distance, the tree starts its own drag.
// The offscreen platform ends a drag at once, so the drag's data then moves into the window
// over the target and is dropped there, as a platform delivers it.
inline void DragNode(QTreeWidget* ATree, QTreeWidgetItem* ASource, QTreeWidgetItem* ATarget) {
    ASSERT_TRUE(ATree && ASource && ATarget);
    ATree->scrollToItem(ASource);
    const QPoint start = ATree->visualItemRect(ASource).center();
    const QPoint end = ATree->visualItemRect(ATarget).center();
    QTest::mousePress(ATree->viewport(), Qt::LeftButton, {}, start);
    const int step = QApplication::startDragDistance() + 2;
    // The first move past the distance makes it a drag, the next one starts it.
    QTest::mouseMove(ATree->viewport(), start + QPoint(step, 0));
    QTest::mouseMove(ATree->viewport(), start + QPoint(step, step));
    // The drag's data, taken before the ended drag is deleted.
    QMimeData data;
    auto* drag = ATree->findChild<QDrag*>();
    ASSERT_NE(drag, nullptr) << "the tree started no drag";
    ASSERT_NE(drag->mimeData(), nullptr);
    for (const QString& format : drag->mimeData()->formats()) data.setData(format, drag->mimeData()->data(format));
    EXPECT_EQ(ATree->currentItem(), ASource);
    // The platform's drag takes the release; the tree only learns the button is up.
    QTest::mouseRelease(ATree->viewport(), Qt::LeftButton, {}, start);
    QWindow* window = ATree->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = ATree->window()->mapFromGlobal(ATree->viewport()->mapToGlobal(end));
    // Offscreen, a drop carries no source, so the tree would turn the drag away on entering;
    // the tree's own drags are let in for it.
    TAcceptDrags letIn;
    ATree->viewport()->installEventFilter(&letIn);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &drop);
}

} // namespace treedrag
