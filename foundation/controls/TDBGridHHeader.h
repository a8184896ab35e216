#pragma once
// The title row of the data grid: plain titles, or stacked layers merged over neighbouring
// columns when the grid's SubTitle is on.

#include <QFont>
#include <QHeaderView>
#include <QStringList>

class TDBGridH;

class TDBGridHHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TDBGridHHeader(TDBGridH* AGrid);
    QSize sizeHint() const override;

protected:
    bool event(QEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // What the title row's size is measured from: the titles (a hidden one marked), the font,
    // the style and the layering. The grid's model is reset whenever its data set is reopened,
    // which makes the header forget its size; while these stay the same the titles are not
    // measured again.
    struct TMeasured {
        QStringList Titles;
        QFont Font;
        const QStyle* Style = nullptr;
        bool SubTitle = false;
        bool SortIndicator = false;
        bool operator==(const TMeasured&) const = default;
    };
    TMeasured Measured() const;

    TDBGridH* FGrid;
    mutable bool FHintValid = false;
    mutable TMeasured FHintOf;
    mutable QSize FHint;
};
