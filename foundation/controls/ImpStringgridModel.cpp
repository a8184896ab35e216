/*
 * Feeds the grid's cells to a Qt table view and paints them. The model holds no cell data: each
 * request is answered from the grid, with FixedRows added to the model row to get the grid row.
 * The grid reports its changes through CellChanged, RowsInserted, RowsRemoved and Reset, the last
 * three called in pairs around the change. The delegate reads colours, fonts and text from the
 * grid directly, not through the model's roles.
 */
#include "foundation/controls/ImpStringgridModel.h"

#include "foundation/controls/TImpStringgrid.h"

#include <QPainter>
#include <qdrawutil.h>

namespace {

Qt::Alignment ToQtAlignment(TAlignment a) {
    switch (a) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Draws the text clipped to the rectangle over a filled background, left at DX, right three
// pixels from the edge, or centred.
void DrawCellText(QPainter* p, const QRect& r, int dx, int dy, const QString& text, TAlignment a) {
    const QFontMetrics fm(p->font());
    const int w = fm.horizontalAdvance(text);
    int x = r.left() + dx;
    // QRect::right() is left + width - 1, hence the + 1. In a cell at 0 of width 100, a text 40
    // wide starts at 57 and ends three pixels before the edge; centred it starts at 30.
    if (a == taRightJustify) x = r.right() + 1 - w - 3;
    else if (a == taCenter) x = r.left() + r.width() / 2 - w / 2;
    p->save();
    p->setClipRect(r);
    p->drawText(QPoint(x, r.top() + dy + fm.ascent()), text);
    p->restore();
}

} // namespace

int ImpStringgridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // A grid with fewer rows than fixed rows would give a negative count, which a model must not
    // report.
    return std::max(0, FGrid->RowCount() - FGrid->FixedRows());
}

int ImpStringgridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FGrid->ColCount();
}

QVariant ImpStringgridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int col = index.column();
    // With one fixed row, model row 2 is grid row 3.
    const int row = index.row() + FGrid->FixedRows();
    const TImpColumn* c = FGrid->Columns()->Items(col);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return FGrid->GetDisplayValue(col, row);
    case Qt::FontRole: return c->Font().Font;
    case Qt::ForegroundRole: return c->Font().Color;
    case Qt::BackgroundRole: return col < FGrid->FixedCols() ? c->Title()->Color() : c->Color();
    case Qt::TextAlignmentRole: return QVariant::fromValue(ToQtAlignment(c->Alignment()));
    default: return {};
    }
}

QVariant ImpStringgridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= FGrid->ColCount()) return {};
    const TImpColumnTitle* t = FGrid->Columns()->Items(section)->Title();
    switch (role) {
    case Qt::DisplayRole: return t->Caption();
    case Qt::FontRole: return t->Font().Font;
    case Qt::ForegroundRole: return t->Font().Color;
    case Qt::BackgroundRole: return t->Color();
    case Qt::TextAlignmentRole: return QVariant::fromValue(ToQtAlignment(t->Alignment()));
    default: return {};
    }
}

Qt::ItemFlags ImpStringgridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Fixed cells stay enabled but cannot be selected.
    if (index.column() < FGrid->FixedCols()) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Takes a model row, so the caller has already subtracted the fixed rows; the same holds for the
// row ranges below.
void ImpStringgridModel::CellChanged(int ACol, int AModelRow) {
    const QModelIndex i = index(AModelRow, ACol);
    emit dataChanged(i, i);
}

// Call with ABegin true before the grid's row count changes and with false after it. Qt requires
// this bracket, and rowCount reads the grid live, so a change outside it would leave the view out
// of step. AFirst and ALast are inclusive and are ignored by the closing call.
void ImpStringgridModel::RowsInserted(int AFirst, int ALast, bool ABegin) {
    if (ABegin) beginInsertRows({}, AFirst, ALast);
    else endInsertRows();
}

void ImpStringgridModel::RowsRemoved(int AFirst, int ALast, bool ABegin) {
    if (ABegin) beginRemoveRows({}, AFirst, ALast);
    else endRemoveRows();
}

void ImpStringgridModel::Reset(bool ABegin) {
    if (ABegin) beginResetModel();
    else endResetModel();
}

ImpStringgridDelegate::ImpStringgridDelegate(TImpStringgrid* AGrid) : QStyledItemDelegate(AGrid), FGrid(AGrid) {}

void ImpStringgridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const int col = index.column();
    const int row = index.row() + FGrid->FixedRows();
    const TImpColumn* c = FGrid->Columns()->Items(col);
    const bool fixed = col < FGrid->FixedCols();
    QRect r = option.rect;
    int d = 2;
    TGridFont f = c->Font();
    QColor brush = c->Color();
    if (fixed) {
        // The inset leaves room for the raised edge. With the offset cut to 1, left-aligned text
        // still begins two pixels from the cell's edge, as in ordinary cells.
        r.adjust(1, 1, -1, -1);
        d = 1;
        f = c->Title()->Font();
        brush = c->Title()->Color();
    }
    painter->save();
    // Fills the whole cell, not the inset r, so no unpainted rim is left around a fixed cell.
    painter->fillRect(option.rect, brush);
    painter->setFont(f.Font);
    painter->setPen(f.Color);
    DrawCellText(painter, r, d, d, FGrid->GetDisplayValue(col, row), c->Alignment());
    painter->restore();
    // Runs after the painter is restored, so the hook does not inherit the cell's font and pen.
    // The edge and the focus frame are drawn later and stay on top of what it paints.
    if (FGrid->OnDrawCell) FGrid->OnDrawCell(FGrid, painter, col, row, r);
    if (fixed) {
        qDrawShadeRect(painter, option.rect, option.palette, false, 1);
    } else if (col == FGrid->Col() && row == FGrid->Row() && FGrid->hasFocus()) {
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height; the adjustment keeps the frame inside the cell.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}
