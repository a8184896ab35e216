#pragma once
// A report-style list: one row per item, captioned columns the operator can resize, hide
// and show again. Forms keep its column widths in their layout; a width of 0 is a hidden
// column.

#include <QTreeWidget>

class TListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TListView(QWidget* parent = nullptr);

    int ColumnCount() const { return columnCount(); }
    QString ColumnCaption(int AIndex) const;
    // 0 for a hidden column.
    int ColumnWidth(int AIndex) const;
    // 0 hides the column; a negative width fits the column to its contents, as the
    // desktop's list views do; any other value shows it at that width.
    void SetColumnWidth(int AIndex, int AWidth);
};
