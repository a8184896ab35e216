#pragma once
// Whether a line grid shows its texts whole: the title of every shown column fits its header
// section as the style draws it (margins included), and every cell text fits its column.

#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionHeader>

namespace tarvik::test {

// The width the header needs to show the column's title whole.
inline int TitleWidthNeeded(const TImpStringgrid& AGrid, int ACol) {
    const QHeaderView* h = AGrid.horizontalHeader();
    const TImpColumnTitle* t = AGrid.Columns()->Items(ACol)->Title();
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.section = ACol;
    opt.text = t->Caption();
    opt.fontMetrics = QFontMetrics(t->Font().Font);
    return h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width();
}

// The shown columns whose title is cut, as "title: width < needed".
inline QStringList CutTitles(const TImpStringgrid& AGrid) {
    QStringList cut;
    for (int c = AGrid.FixedCols(); c < AGrid.ColCount(); ++c) {
        if (AGrid.ColWidths(c) < 0) continue;
        const int width = AGrid.horizontalHeader()->sectionSize(c);
        const int needed = TitleWidthNeeded(AGrid, c);
        if (width < needed)
            cut << QStringLiteral("%1: %2 < %3")
                       .arg(AGrid.Columns()->Items(c)->Title()->Caption(), QString::number(width), QString::number(needed));
    }
    return cut;
}

// The cells of shown columns whose text is cut, as "row,column text: width < needed" (the
// grid draws a cell's text 2 pixels in from its left edge).
inline QStringList CutCells(const TImpStringgrid& AGrid) {
    QStringList cut;
    for (int c = AGrid.FixedCols(); c < AGrid.ColCount(); ++c) {
        if (AGrid.ColWidths(c) < 0) continue;
        const QFontMetrics fm(AGrid.Columns()->Items(c)->Font().Font);
        const int width = AGrid.horizontalHeader()->sectionSize(c);
        for (int r = AGrid.FixedRows(); r < AGrid.RowCount(); ++r) {
            const QString text = AGrid.GetDisplayValue(c, r);
            const int needed = fm.horizontalAdvance(text) + 4;
            if (!text.isEmpty() && width < needed)
                cut << QStringLiteral("%1,%2 %3: %4 < %5")
                           .arg(QString::number(r), QString::number(c), text, QString::number(width),
                                QString::number(needed));
        }
    }
    return cut;
}

} // namespace tarvik::test
