/*
 * Draws a shaft and a triangular head from points cached for one widget size. A new direction, a
 * new head length and resize events recompute the points, while pen, brush and fill only repaint.
 * The point getters and painting go through Computed, which recomputes first when the widget's
 * size no longer matches the cached one.
 */
#include "foundation/controls/TMdArrow.h"

#include <QPainter>
#include <QPolygon>

TMdArrow::TMdArrow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    resize(50, 20);
    // A widget not yet shown gets its resize event only later, so the first points are computed
    // here.
    ComputePoints();
}

void TMdArrow::SetDirection(TMdArrowDir AValue) {
    if (FDirection == AValue) return;
    FDirection = AValue;
    ComputePoints();
    update();
}

void TMdArrow::SetArrowHeight(int AValue) {
    if (FArrowHeight == AValue) return;
    FArrowHeight = AValue;
    ComputePoints();
    update();
}

void TMdArrow::SetFilled(bool AValue) {
    if (FFilled == AValue) return;
    FFilled = AValue;
    update();
}

void TMdArrow::SetPen(const QPen& AValue) {
    FPen = AValue;
    update();
}

void TMdArrow::SetBrush(const QBrush& AValue) {
    FBrush = AValue;
    update();
}

void TMdArrow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ComputePoints();
}

// With W and H the size, w and h the middle (rounded toward zero) and A the head's length.
const TMdArrow& TMdArrow::Computed() const {
    if (FComputedFor != size()) ComputePoints();
    return *this;
}

// Const, with the points and their size mutable, so that the const getters can refresh the cache.
void TMdArrow::ComputePoints() const {
    FComputedFor = size();
    const int W = width(), H = height();
    // The last pixel is at W - 1 and H - 1: at 50 by 20, w is 24 and h is 9.
    const int w = (W - 1) / 2, h = (H - 1) / 2, A = FArrowHeight;
    switch (FDirection) {
    case TMdArrowDir::adUp:
        FShaft = {QPoint(w, H - 1), QPoint(w, A)};
        FArrowPoints = {QPoint(0, A), QPoint(w, 0), QPoint(W - 1, A), QPoint(0, A)};
        break;
    case TMdArrowDir::adLeft:
        FShaft = {QPoint(W - 1, h), QPoint(A, h)};
        FArrowPoints = {QPoint(A, H - 1), QPoint(0, h), QPoint(A, 0), QPoint(A, H - 1)};
        break;
    case TMdArrowDir::adDown:
        FShaft = {QPoint(w, 0), QPoint(w, H - 1 - A)};
        FArrowPoints = {QPoint(w, H - 1), QPoint(0, H - 1 - A), QPoint(W - 1, H - 1 - A), QPoint(w, H - 1)};
        break;
    // At 50 by 20 with a head of 10, the shaft runs from (0, 9) to (39, 9) and the head has its
    // tip at (49, 9).
    case TMdArrowDir::adRight:
        FShaft = {QPoint(0, h), QPoint(W - 1 - A, h)};
        FArrowPoints = {QPoint(W - 1 - A, H - 1), QPoint(W - 1 - A, 0), QPoint(W - 1, h), QPoint(W - 1 - A, H - 1)};
        break;
    }
}

void TMdArrow::paintEvent(QPaintEvent*) {
    Computed();
    QPainter p(this);
    p.setPen(FPen);
    p.setBrush(FBrush);
    p.drawLine(FShaft[0], FShaft[1]);
    // drawPolyline does not close its line; the repeated fourth point makes it draw the third
    // side.
    const QPolygon head(QList<QPoint>(FArrowPoints.begin(), FArrowPoints.end()));
    if (FFilled) p.drawPolygon(head);
    else p.drawPolyline(head);
}
