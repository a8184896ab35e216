#pragma once
// The layout of a flow panel: items left to right, wrapping into rows; hidden items take no
// room. Its height follows from the width it is given.

#include <QLayout>
#include <QList>

class TFlowLayout : public QLayout {
public:
    explicit TFlowLayout(QWidget* parent);
    ~TFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(FItems.size()); }
    QLayoutItem* itemAt(int index) const override { return FItems.value(index); }
    QLayoutItem* takeAt(int index) override;
    void MoveItem(int AFrom, int ATo) { FItems.move(AFrom, ATo); invalidate(); }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items inside the rectangle (or only measures) and gives the height used.
    int Arrange(const QRect& rect, bool place) const;
    QList<QLayoutItem*> FItems;
};
