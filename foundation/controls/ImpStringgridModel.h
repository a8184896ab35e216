#pragma once
// The item model between the line grid's cells and its table view: model rows are the
// grid's data rows (the title row is the view's header). Internal to the line grid.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

class TImpStringgrid;

class ImpStringgridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ImpStringgridModel(TImpStringgrid* AGrid) : QAbstractTableModel(nullptr), FGrid(AGrid) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void CellChanged(int ACol, int AModelRow);
    void RowsInserted(int AFirst, int ALast, bool ABegin);
    void RowsRemoved(int AFirst, int ALast, bool ABegin);
    void Reset(bool ABegin);

private:
    TImpStringgrid* FGrid;
};

// Paints the line grid's cells: column colour and font, the column's alignment with the
// grid's text offsets, fixed cells as raised title cells, then the owner's draw hook.
class ImpStringgridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ImpStringgridDelegate(TImpStringgrid* AGrid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TImpStringgrid* FGrid;
};
