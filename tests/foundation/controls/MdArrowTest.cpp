// The arrow's shaft and head for each direction, from its size and head length.

#include "foundation/controls/TMdArrow.h"

#include <QImage>
#include <gtest/gtest.h>

namespace md_arrow_test {

namespace {

// One direction with the points the arrow must report for it in a widget of 41 by 19 pixels.
struct TArrowCase {
    TMdArrowDir Direction;
    QPoint From, To;
    // The outline is closed: its first point comes again as the last.
    std::array<QPoint, 4> Head;
};

TEST(MdArrow, ShaftAndHeadFollowDirectionSizeAndHeadLength) {
    // 41 x 19, head 10: w = 20, h = 9.
    const TArrowCase cases[] = {
        {TMdArrowDir::adDown, {20, 0}, {20, 8}, {QPoint(20, 18), QPoint(0, 8), QPoint(40, 8), QPoint(20, 18)}},
        {TMdArrowDir::adUp, {20, 18}, {20, 10}, {QPoint(0, 10), QPoint(20, 0), QPoint(40, 10), QPoint(0, 10)}},
        {TMdArrowDir::adLeft, {40, 9}, {10, 9}, {QPoint(10, 18), QPoint(0, 9), QPoint(10, 0), QPoint(10, 18)}},
        {TMdArrowDir::adRight, {0, 9}, {30, 9}, {QPoint(30, 18), QPoint(30, 0), QPoint(40, 9), QPoint(30, 18)}},
    };
    // The far edge is the side minus one, so an arrow to the right has its tip at x = 40 and its
    // shaft ends at 40 - 10 = 30; the middle across is 18 / 2 = 9.
    for (const TArrowCase& c : cases) {
        TMdArrow arrow;
        arrow.resize(41, 19);
        arrow.SetDirection(c.Direction);
        EXPECT_EQ(arrow.ShaftFrom(), c.From) << int(c.Direction);
        EXPECT_EQ(arrow.ShaftTo(), c.To) << int(c.Direction);
        EXPECT_EQ(arrow.ArrowPoints(), c.Head) << int(c.Direction);
    }
}

TEST(MdArrow, AChangeOfSizeOrHeadLengthMovesTheHead) {
    TMdArrow arrow;
    EXPECT_EQ(arrow.Direction(), TMdArrowDir::adRight);
    EXPECT_EQ(arrow.size(), QSize(50, 20));
    EXPECT_EQ(arrow.ShaftTo(), QPoint(39, 9));
    // The untouched head length is 10, since 49 - 10 = 39 above; with 5 the shaft reaches 49 - 5 =
    // 44, and after the resize 100 - 5 = 95.
    arrow.SetArrowHeight(5);
    EXPECT_EQ(arrow.ShaftTo(), QPoint(44, 9));
    arrow.resize(101, 21);
    EXPECT_EQ(arrow.ShaftTo(), QPoint(95, 10));
    EXPECT_EQ(arrow.ArrowPoints()[2], QPoint(100, 10));
}

TEST(MdArrow, AFilledHeadIsPaintedWithTheBrush) {
    TMdArrow arrow;
    arrow.resize(41, 41);
    arrow.SetDirection(TMdArrowDir::adDown);
    arrow.SetArrowHeight(20);
    arrow.SetPen(QPen(Qt::black));
    arrow.SetBrush(QBrush(Qt::red));
    // The shaft stops at y = 40 - 20 = 20, so the sample at y = 28 can show nothing but the head.
    const auto inside = [&] {
        QImage image(arrow.size(), QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it is filled before the arrow is rendered into it.
        image.fill(Qt::white);
        arrow.render(&image);
        return image.pixelColor(20, 28);  // inside the head, off the shaft's line
    };
    // The red brush is already set here; white shows that it stays unused until the head is set to
    // filled.
    EXPECT_EQ(inside(), QColor(Qt::white));
    arrow.SetFilled(true);
    EXPECT_EQ(inside(), QColor(Qt::red));
}

} // namespace

} // namespace md_arrow_test
