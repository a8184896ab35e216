#pragma once
// An arrow drawn between two places of a diagram: a shaft and a triangular head at one end,
// pointing up, left, down or right within the control's bounds. The head is outlined, or
// filled with the brush. The head's points follow every change of direction, head length or
// size.

#include <QBrush>
#include <QPen>
#include <QPoint>
#include <QWidget>

#include <array>

enum class TMdArrowDir { adUp, adLeft, adDown, adRight };

class TMdArrow : public QWidget {
    Q_OBJECT
public:
    explicit TMdArrow(QWidget* parent = nullptr);

    TMdArrowDir Direction() const { return FDirection; }
    void SetDirection(TMdArrowDir AValue);
    // The length of the head along the arrow.
    int ArrowHeight() const { return FArrowHeight; }
    void SetArrowHeight(int AValue);
    bool Filled() const { return FFilled; }
    void SetFilled(bool AValue);
    const QPen& Pen() const { return FPen; }
    void SetPen(const QPen& AValue);
    const QBrush& Brush() const { return FBrush; }
    void SetBrush(const QBrush& AValue);

    // The shaft's two ends and the head's four points (a closed triangle: the fourth repeats
    // the first), in the control's coordinates.
    QPoint ShaftFrom() const { return Computed().FShaft[0]; }
    QPoint ShaftTo() const { return Computed().FShaft[1]; }
    const std::array<QPoint, 4>& ArrowPoints() const { return Computed().FArrowPoints; }

    QSize sizeHint() const override { return {50, 20}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The points for the current size: a hidden control gets no resize events.
    const TMdArrow& Computed() const;
    void ComputePoints() const;

    TMdArrowDir FDirection = TMdArrowDir::adRight;
    int FArrowHeight = 10;
    bool FFilled = false;
    QPen FPen;
    QBrush FBrush;
    mutable QSize FComputedFor;
    mutable std::array<QPoint, 2> FShaft;
    mutable std::array<QPoint, 4> FArrowPoints;
};
