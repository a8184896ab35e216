/*
 * Shows a data set's records and keeps the view's current row and the data set's current record in
 * step in both directions. SetDataSet builds a model over the data set and one column object per
 * field; the delegate and the header look the columns up by visual position to paint them. A move
 * in the view goes through currentChanged to the model, a move of the data set comes back through
 * SyncCurrentRow, and FMovingDataSet keeps the first from being echoed as the second. The wheel
 * and Shift+click step the data set itself.
 */
#include "foundation/controls/TDBGridH.h"

#include "foundation/controls/CancelModeWatcher.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridHHeader.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QWheelEvent>

using tarvik::data::TDataSet;
using tarvik::data::TDataSetModel;

namespace {

// What the grid tells readers of its model (accessibility, the window checks) is a column's
// title as the header draws it; a column without a title gives its field's name.
class TTitledModel : public TDataSetModel {
public:
    // AColumns: the grid's columns by model column.
    TTitledModel(tarvik::data::TDataSet& ADataSet, const std::vector<std::unique_ptr<TDBGridColumn>>& AColumns)
        : TDataSetModel(ADataSet), FColumns(AColumns) {}
    // The title is looked up at each call, so a changed caption is given from the next call on.
    // While the column list is still empty, as during SetDataSet, the base model answers.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < static_cast<int>(FColumns.size()))
            if (const TDBGridColumn* c = FColumns[static_cast<size_t>(section)].get(); !c->TitleCaption().isEmpty())
                return c->TitleCaption();
        return TDataSetModel::headerData(section, orientation, role);
    }

private:
    const std::vector<std::unique_ptr<TDBGridColumn>>& FColumns;
};

} // namespace

namespace {

// Cells in the column's font and alignment, then the grid's after-draw hook.
class DBGridHDelegate : public QStyledItemDelegate {
public:
    explicit DBGridHDelegate(TDBGridH* g) : QStyledItemDelegate(g), FGrid(g) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        // The model column is a logical index, while Columns takes the visual position, which
        // differs once a column has been moved.
        const TDBGridColumn* c = FGrid->Columns(FGrid->horizontalHeader()->visualIndex(index.column()));
        if (c) {
            o.font = c->Font().Font;
            o.palette.setColor(QPalette::Text, c->Font().Color);
            o.displayAlignment = c->Alignment() == taRightJustify ? Qt::AlignRight | Qt::AlignVCenter
                                 : c->Alignment() == taCenter     ? Qt::AlignCenter
                                                                  : Qt::AlignLeft | Qt::AlignVCenter;
        }
        // The hook runs before the text is drawn and starts from the column's own font colour,
        // which stays in use if the hook leaves it alone.
        if (FGrid->OnDrawColumnCell) {
            QColor color = o.palette.color(QPalette::Text);
            FGrid->OnDrawColumnCell(index.row(), const_cast<TDBGridColumn*>(c), color);
            o.palette.setColor(QPalette::Text, color);
        }
        QStyledItemDelegate::paint(p, o, index);
        FGrid->FireAfterDraw(p, option.rect, FGrid->horizontalHeader()->visualIndex(index.column()), false,
                             option.state & QStyle::State_Selected);
    }

    // The base paint calls this on its own copy of the option, where the model's font and
    // alignment could replace the column's; both are put back afterwards.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
        const QFont f = o->font;
        const Qt::Alignment a = o->displayAlignment;
        QStyledItemDelegate::initStyleOption(o, index);
        o->font = f;
        o->displayAlignment = a;
    }

private:
    TDBGridH* FGrid;
};

} // namespace

TDBGridH::TDBGridH(QWidget* parent) : QTableView(parent) {
    FHeader = new TDBGridHHeader(this);
    setHorizontalHeader(FHeader);
    FHeader->setSectionsMovable(true);
    verticalHeader()->hide();
    setItemDelegate(new DBGridHDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetDefaultRowHeight(24);
    FCancelWatcher = new CancelModeWatcher(this, [this] {
        if (OnCMCancelMode) OnCMCancelMode();
    });
    connect(FHeader, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (OnTitleClick) OnTitleClick(FHeader->visualIndex(logical));
    });
}

TDBGridH::~TDBGridH() {
    FColumns.clear();
    // The view lets go of the model here, while the members still exist; the base destructor runs
    // only after they are gone.
    setModel(nullptr);
}

void TDBGridH::SetDataSet(TDataSet* ADataSet) {
    FColumns.clear();
    setModel(nullptr);
    FModel.reset();
    FDataSet = ADataSet;
    if (!ADataSet) return;
    FModel = std::make_unique<TTitledModel>(*ADataSet, FColumns);
    setModel(FModel.get());
    for (int i = 0; i < ADataSet->FieldCount(); ++i)
        FColumns.push_back(std::make_unique<TDBGridColumn>(this, i, ADataSet->Fields(i).FieldName()));
    connect(FModel.get(), &TDataSetModel::currentRowChanged, this, &TDBGridH::SyncCurrentRow);
    // setModel gives the view a new selection model, so this connection is made after it and anew
    // at each binding.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (FModel && cur.isValid()) FModel->setCurrentRow(cur.row());
            });
    SyncCurrentRow(FModel->currentRow());
}

void TDBGridH::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The data set moves before the view scrolls to the row, so that what follows its record
    // (a statement sent ahead for the new line) is answered while the view does its part.
    if (FModel && current.isValid()) {
        // While the flag is set, SyncCurrentRow ignores the model's signal for this same row; the
        // flag falls back before the base class does its part.
        const QScopedValueRollback<bool> moving(FMovingDataSet, true);
        FModel->setCurrentRow(current.row());
    }
    QTableView::currentChanged(current, previous);
    emit CurrentShown();
}

void TDBGridH::SyncCurrentRow(int ARow) {
    if (!FModel || ARow < 0) return;
    // The record followed the view's own move: the view scrolls to it next.
    if (FMovingDataSet && ARow == currentIndex().row()) return;
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex i = FModel->index(ARow, col);
    // With multiple selection only the current cell moves and the marked rows stay; otherwise the
    // new row replaces the selected one.
    if (i != currentIndex())
        selectionModel()->setCurrentIndex(i, FMultiSelect ? QItemSelectionModel::NoUpdate
                                                          : QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
    scrollTo(i);
}

void TDBGridH::SetSubTitle(bool Value) {
    FSubTitle = Value;
    updateGeometries();
    FHeader->viewport()->update();
}

void TDBGridH::SetMultiSelect(bool Value) {
    FMultiSelect = Value;
    setSelectionMode(Value ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

int TDBGridH::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }
void TDBGridH::SetDefaultRowHeight(int Value) {
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(Value);
}

// During SetDataSet the header already has its sections while the column list is still being
// filled; the smaller count keeps Columns within both.
int TDBGridH::ColumnCount() const {
    return std::min(static_cast<int>(FColumns.size()), FHeader->count());
}

// FColumns stays in model order when columns are moved, and the header translates the position.
// With fields A, B, C and C moved to the front, position 0 gives logical 2, which is C.
TDBGridColumn* TDBGridH::Columns(int AIndex) const {
    if (AIndex < 0 || AIndex >= ColumnCount()) return nullptr;
    const int logical = FHeader->logicalIndex(AIndex);
    if (logical < 0 || logical >= ColumnCount()) return nullptr;
    return FColumns[static_cast<size_t>(logical)].get();
}

int TDBGridH::ToColIdx(const QString& AName) const {
    for (int i = 0; i < ColumnCount(); ++i)
        if (Columns(i)->FieldName().compare(AName, Qt::CaseInsensitive) == 0) return i;
    return ColumnCount();
}

// A missing name gives ColumnCount(), which Columns turns into nullptr.
TDBGridColumn* TDBGridH::ToColumn(const QString& AName) const { return Columns(ToColIdx(AName)); }

QStringList TDBGridH::ColumnTitles() const {
    QStringList titles;
    for (int i = 0; i < ColumnCount(); ++i) titles << Columns(i)->TitleCaption();
    return titles;
}

void TDBGridH::SetColumnTitles(const QStringList& ATitles) {
    for (int i = 0; i < ColumnCount() && i < ATitles.size(); ++i) Columns(i)->SetTitleCaption(ATitles[i]);
}

int TDBGridH::LeftCol() const { return FHeader->visualIndexAt(0); }

int TDBGridH::GetRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

// Both sides count from 1, so a grid without a current cell agrees with a model row of -1: each
// gives 0.
bool TDBGridH::IsCurrent() const {
    return FModel && GetRow() == FModel->currentRow() + 1;
}

QList<int> TDBGridH::SelectedRows() const {
    QList<int> rows;
    if (!selectionModel()) return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A title Sum|Net gives 2 layers; a title without a bar, even an empty one, gives 1. Only a
// missing column gives 0, and the list is then left untouched.
int TDBGridH::SplitTitle(QStringList* AList, int DataCol) const {
    const TDBGridColumn* c = Columns(DataCol);
    if (!c) return 0;
    const QStringList layers = c->TitleCaption().split(QLatin1Char('|'));
    if (AList) *AList = layers;
    return static_cast<int>(layers.size());
}

int TDBGridH::TitleRowHeight() const { return FHeader->height(); }

// One layer of a stacked title, widened over the neighbours whose layers down to this one
// are the same (and who have as many layers).
QRect TDBGridH::GetLayerRect(QStringList* AList, const QRect& ARect, int DataCol, int ALayer) const {
    // Example: two columns 50 wide at x 0 and 50, titled Sum|Net and Sum|Gross, in a header 40
    // high. For the second column layer 0 widens left to x 0 and spans y 0 to 19, while layer 1
    // keeps its 50 and spans y 20 to 39.
    QRect r = ARect;
    if (!Columns(DataCol)) return r;
    QStringList own;
    SplitTitle(&own, DataCol);
    if (AList) *AList = own;
    // All layers from the top down to this one must match, so A|X and B|X stay apart at layer 1
    // although both read X there. Comparing the layer counts first also keeps other[k] in range.
    const auto sameGroup = [&](int n) {
        QStringList other;
        if (SplitTitle(&other, n) != own.size()) return false;
        for (int k = 0; k <= ALayer && k < own.size(); ++k)
            if (other[k] != own[k]) return false;
        return true;
    };
    for (int n = DataCol - 1; n >= 0; --n) {
        const int logical = FHeader->logicalIndex(n);
        // A hidden column neither adds width nor ends the group, so the columns on both sides of
        // it can still merge.
        if (FHeader->isSectionHidden(logical)) continue;
        if (!sameGroup(n)) break;
        r.setLeft(r.left() - FHeader->sectionSize(logical));
    }
    for (int n = DataCol + 1; n < ColumnCount(); ++n) {
        const int logical = FHeader->logicalIndex(n);
        if (FHeader->isSectionHidden(logical)) continue;
        if (!sameGroup(n)) break;
        r.setRight(r.right() + FHeader->sectionSize(logical));
    }
    const int layerHeight = FHeader->height() / std::max<int>(1, own.size());
    r.setTop(ALayer * layerHeight);
    r.setBottom((ALayer + 1) * layerHeight - 1);
    return r;
}

void TDBGridH::FireAfterDraw(QPainter* p, const QRect& r, int DataCol, bool Title, bool Selected) {
    TDBGridColumn* c = Columns(DataCol);
    if (!c) return;
    if (Title && AfterDrawColumnTitle) AfterDrawColumnTitle(this, p, r, DataCol, c, Selected);
    if (AfterDrawColumnCell) AfterDrawColumnCell(this, p, r, DataCol, c, Selected);
}

bool TDBGridH::event(QEvent* e) {
    if (OnWndProc) OnWndProc(e);
    return QTableView::event(e);
}

bool TDBGridH::viewportEvent(QEvent* e) {
    // Mouse, wheel and paint events of the cell area arrive here and not in event, so the hook is
    // called in both places.
    if (OnWndProc) OnWndProc(e);
    return QTableView::viewportEvent(e);
}

// One record per wheel message, however many notches it carries.
void TDBGridH::wheelEvent(QWheelEvent* e) {
    // Accepted even without an open data set, so that a surrounding scroll area does not take the
    // wheel instead.
    e->accept();
    if (!FDataSet || !FDataSet->Active()) return;
    if (e->angleDelta().y() < 0) FDataSet->Next();
    else FDataSet->Prior();
}

void TDBGridH::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (!(shift && FMultiSelect && FDataSet && FDataSet->Active() && e->button() == Qt::LeftButton)) {
        QTableView::mousePressEvent(e);
        return;
    }
    const int target = rowAt(e->position().toPoint().y());
    if (target < 0) return;
    setUpdatesEnabled(false);
    const int from = FModel->currentRow();
    QItemSelection marked;
    // The data set is walked record by record and each row reached is marked: from row 2 to row 5
    // these are 3, 4 and 5, from 5 to 3 they are 4 and 3. A click on the current row adds no
    // marks.
    for (int r = from; r != target;) {
        if (target > r) {
            FDataSet->Next();
            ++r;
        } else {
            FDataSet->Prior();
            --r;
        }
        marked.select(FModel->index(r, 0), FModel->index(r, FModel->columnCount() - 1));
    }
    SyncCurrentRow(FModel->currentRow());
    selectionModel()->select(marked, QItemSelectionModel::Select);
    setUpdatesEnabled(true);
}
