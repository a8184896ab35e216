#pragma once
// The title row of the data grid: plain titles, or stacked layers merged over neighbouring
// columns when the grid's SubTitle is on.

#include <QHeaderView>

class TDBGridH;

class TDBGridHHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TDBGridHHeader(TDBGridH* AGrid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TDBGridH* FGrid;
};
