/*
 * Sets up a tree widget as a flat list of rows and ties column width to visibility, so that a
 * width of 0 reads back as a hidden column.
 */
#include "foundation/controls/TListView.h"

#include <QHeaderView>

TListView::TListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(false);
}

QString TListView::ColumnCaption(int AIndex) const { return headerItem()->text(AIndex); }

int TListView::ColumnWidth(int AIndex) const { return isColumnHidden(AIndex) ? 0 : columnWidth(AIndex); }

void TListView::SetColumnWidth(int AIndex, int AWidth) {
    // Any nonzero width, negative ones included, brings a hidden column back before it is sized.
    setColumnHidden(AIndex, AWidth == 0);
    if (AWidth < 0) resizeColumnToContents(AIndex);
    else if (AWidth > 0) setColumnWidth(AIndex, AWidth);
}
