// The flow panel lines its panels up left to right, wraps them where the width ends and
// takes the height its rows need; a hidden panel takes no room.

#include "foundation/controls/TFlowPanel.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace flow_panel_test {

TEST(FlowPanel, PanelsWrapIntoRowsAndThePanelTakesTheirHeight) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* flow = new TFlowPanel(&window);
    layout->addWidget(flow);
    layout->addStretch(1);
    QList<QWidget*> panels;
    for (int i = 0; i < 3; ++i) {
        auto* p = new QWidget;
        p->setFixedSize(120, 30);
        flow->AddControl(p);
        panels << p;
    }
    // Where each panel stands, as column and row of the flow; -1 for a hidden one.
    struct Case { int width; bool middleHidden; QList<QPoint> cell; int rows; };
    const Case cases[] = {
        {400, false, {{0, 0}, {1, 0}, {2, 0}}, 1},
        {300, false, {{0, 0}, {1, 0}, {0, 1}}, 2},
        {130, false, {{0, 0}, {0, 1}, {0, 2}}, 3},
        {300, true, {{0, 0}, {-1, -1}, {1, 0}}, 1},
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int s = flow->layout()->spacing();
    for (const Case& c : cases) {
        panels[1]->setHidden(c.middleHidden);
        window.resize(c.width, 400);
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i) {
            if (c.cell[i].x() < 0) continue;
            EXPECT_EQ(panels[i]->pos(), QPoint(c.cell[i].x() * (120 + s), c.cell[i].y() * (30 + s)))
                << "width " << c.width << " panel " << i;
        }
        EXPECT_EQ(flow->height(), c.rows * 30 + (c.rows - 1) * s) << "width " << c.width;
    }
}

} // namespace flow_panel_test
