/*
 * Turns each kind of grid widget into one row-by-row source that the file writers can read alike.
 * MakeExportTable asks ExportGridKind for the kind and builds the matching source, whose
 * constructor fixes the list of exported columns; hiding or moving a column later does not change
 * that list. Line grids and views are walked with a cursor kept in the source. A data grid is
 * walked by moving its data set's own record pointer, so there Begin and End must bracket the
 * walk.
 */
#include "reports/exchange/ExportTable.h"

#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpGridColumns.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TListView.h"
#include "platform/data/Bookmark.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <optional>

namespace tarvik::exchange {

namespace {

using tarvik::data::TDataSet;
using tarvik::data::TField;
using tarvik::data::TFieldType;

TExportValueKind KindOf(TFieldType type) {
    switch (type) {
    case TFieldType::Integer: return TExportValueKind::Integer;
    case TFieldType::Float: return TExportValueKind::Float;
    case TFieldType::Boolean: return TExportValueKind::Boolean;
    case TFieldType::Date: return TExportValueKind::Date;
    case TFieldType::Time: return TExportValueKind::Time;
    case TFieldType::DateTime: return TExportValueKind::DateTime;
    case TFieldType::Blob: return TExportValueKind::Blob;
    case TFieldType::String: break;
    }
    return TExportValueKind::Text;
}

// Walks a data grid through its data set. Entry i of m_columns belongs to entry i of m_fields, so
// both must be filled together. The fields are looked up once, in the constructor; a data set
// closed at that moment leaves every column without a field.
class TDataGridTable : public TExportTable {
public:
    explicit TDataGridTable(TDBGridH* AGrid) : m_grid(AGrid), m_dataSet(AGrid->DataSet()) {
        std::vector<TDBGridColumn*> ordered;
        for (int i = 0; i < AGrid->ColumnCount(); ++i) ordered.push_back(AGrid->Columns(i));
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](TDBGridColumn* a, TDBGridColumn* b) { return a->Index() < b->Index(); });
        int position = 0;
        for (TDBGridColumn* c : ordered) {
            // The position is counted before the skip, so hidden columns use up a number: with the
            // second of three columns hidden, the others get positions 0 and 2. The totals row is
            // matched by these numbers.
            const int at = position++;
            if (!c->Visible() || c->Width() == -1) continue;
            TExportColumn column;
            column.Title = c->TitleCaption();
            column.FieldName = c->FieldName();
            column.Alignment = c->Alignment();
            column.Position = at;
            // A column whose field is not found stays in the list with a null pointer; Text then
            // gives an empty string and the columns after it keep their places.
            TField* field = Active() ? m_dataSet->FindField(c->FieldName()) : nullptr;
            column.HasField = field != nullptr;
            if (field) column.Kind = KindOf(field->DataType());
            m_fields.push_back(field);
            m_columns.push_back(column);
        }
    }
    TExportGridKind Kind() const override { return TExportGridKind::DataGrid; }
    QString Name() const override { return m_grid->objectName(); }
    int AllColumnCount() const override { return m_grid->ColumnCount(); }
    bool IsOpen() const override { return Active(); }
    int RowCount() const override { return Active() ? m_dataSet->RecordCount() : 0; }
    void Begin() override {
        if (!Active()) return;
        m_dataSet->DisableControls();
        m_mark = m_dataSet->GetBookmark();
    }
    void End() override {
        if (!Active()) return;
        // The bookmark is checked because its record may be gone by the end of the walk. The
        // controls are enabled again either way.
        if (m_mark && m_dataSet->BookmarkValid(*m_mark)) m_dataSet->GotoBookmark(*m_mark);
        m_mark.reset();
        m_dataSet->EnableControls();
    }
    void First() override {
        if (Active()) m_dataSet->First();
    }
    // A closed or empty data set counts as being at its end, so a loop that tests Eof first does
    // not reach Next or Text on it.
    bool Eof() const override { return !Active() || m_dataSet->IsEmpty() || m_dataSet->Eof(); }
    void Next() override { m_dataSet->Next(); }
    QString Text(int column) override {
        TField* field = m_fields.value(column);
        return field ? field->DisplayText() : QString();
    }

private:
    bool Active() const { return m_dataSet && m_dataSet->Active(); }
    TDBGridH* m_grid;
    TDataSet* m_dataSet;
    QVector<TField*> m_fields;
    std::optional<tarvik::data::TBookmark> m_mark;
};

class TStringGridTable : public TExportTable {
public:
    explicit TStringGridTable(TImpStringgrid* AGrid) : m_grid(AGrid) {
        for (int c = 0; c < AGrid->ColCount(); ++c) {
            // A column of width -1 is left out but still uses up its index, so Position stays the
            // real grid column that GetDisplayValue needs.
            if (AGrid->ColWidths(c) == -1) continue;
            TExportColumn column;
            column.Title = AGrid->Columns()->Items(c)->Title()->Caption();
            column.FieldName = AGrid->Columns()->Items(c)->FieldName();
            column.Alignment = AGrid->Columns()->Items(c)->Alignment();
            column.Kind = column.Alignment == taRightJustify ? TExportValueKind::Float : TExportValueKind::Text;
            column.Position = c;
            m_columns.push_back(column);
        }
    }
    TExportGridKind Kind() const override { return TExportGridKind::StringGrid; }
    QString Name() const override { return m_grid->objectName(); }
    int AllColumnCount() const override { return m_grid->ColCount(); }
    int RowCount() const override { return std::max(0, m_grid->RowCount() - FirstDataRow()); }
    void First() override { m_row = FirstDataRow(); }
    bool Eof() const override { return m_row >= m_grid->RowCount(); }
    void Next() override { ++m_row; }
    QString Text(int column) override { return m_grid->GetDisplayValue(m_columns[column].Position, m_row); }
    // Reads the row directly and leaves m_row alone, so a format can be asked for before or during
    // a walk.
    QString FirstRowText(int column) override {
        return FirstDataRow() < m_grid->RowCount() ? m_grid->GetDisplayValue(m_columns[column].Position, FirstDataRow())
                                                   : QString();
    }

private:
    // A grid with its title row keeps its data from row 1; one without it from row 0.
    int FirstDataRow() const { return std::max(1, m_grid->FixedRows()); }
    TImpStringgrid* m_grid;
    int m_row = 0;
};

// List and tree views: the items of a QTreeWidget in their flat order.
class TTreeTable : public TExportTable {
public:
    // A tree view gets no columns at all: its rows are read with Text(0) and Level instead of a
    // loop over Columns().
    TTreeTable(QTreeWidget* AView, bool AListView) : m_view(AView), m_list(AListView) {
        const int count = AView->columnCount();
        for (int c = 0; c < (AListView ? count : 0); ++c) {
            TExportColumn column;
            column.Title = AView->headerItem() ? AView->headerItem()->text(c) : QString();
            const Qt::Alignment a = Qt::Alignment(AView->headerItem() ? AView->headerItem()->textAlignment(c) : 0);
            column.Alignment = a & Qt::AlignRight ? taRightJustify : a & Qt::AlignHCenter ? taCenter : taLeftJustify;
            column.Position = c;
            m_columns.push_back(column);
        }
    }
    TExportGridKind Kind() const override { return m_list ? TExportGridKind::ListView : TExportGridKind::TreeView; }
    QString Name() const override { return m_view->objectName(); }
    int AllColumnCount() const override { return m_view->columnCount(); }
    int RowCount() const override {
        if (m_list) return m_view->topLevelItemCount();
        int n = 0;
        // The iterator visits a parent before its children and enters collapsed nodes too, so the
        // count covers the whole loaded tree.
        for (QTreeWidgetItemIterator it(m_view); *it; ++it) ++n;
        return n;
    }
    void First() override {
        // The item pointers are collected afresh at each First. No item may be deleted until the
        // walk ends, as Text and Level read through them.
        m_items.clear();
        if (m_list)
            for (int i = 0; i < m_view->topLevelItemCount(); ++i) m_items.push_back(m_view->topLevelItem(i));
        else
            for (QTreeWidgetItemIterator it(m_view); *it; ++it) m_items.push_back(*it);
        m_at = 0;
    }
    bool Eof() const override { return m_at >= m_items.size(); }
    void Next() override { ++m_at; }
    QString Text(int column) override {
        return m_list ? m_items[m_at]->text(m_columns[column].Position) : m_items[m_at]->text(0);
    }
    int Level() const override {
        // Counts the ancestors: a root has none and gives 0, its grandchild gives 2.
        int level = 0;
        for (const QTreeWidgetItem* p = m_items[m_at]->parent(); p; p = p->parent()) ++level;
        return level;
    }

private:
    QTreeWidget* m_view;
    bool m_list;
    QVector<QTreeWidgetItem*> m_items;
    qsizetype m_at = 0;
};

} // namespace

bool ExportGridKind(QWidget* AGrid, TExportGridKind& AKind) {
    // The order matters: a TListView is also a QTreeWidget, so testing for the tree first would
    // export list views as trees. AKind is left untouched when the answer is false.
    if (qobject_cast<TDBGridH*>(AGrid)) AKind = TExportGridKind::DataGrid;
    else if (qobject_cast<TImpStringgrid*>(AGrid)) AKind = TExportGridKind::StringGrid;
    else if (qobject_cast<TListView*>(AGrid)) AKind = TExportGridKind::ListView;
    else if (qobject_cast<QTreeWidget*>(AGrid)) AKind = TExportGridKind::TreeView;
    else return false;
    return true;
}

std::unique_ptr<TExportTable> MakeExportTable(QWidget* AGrid) {
    TExportGridKind kind;
    if (!ExportGridKind(AGrid, kind)) return nullptr;
    switch (kind) {
    case TExportGridKind::DataGrid: return std::make_unique<TDataGridTable>(qobject_cast<TDBGridH*>(AGrid));
    case TExportGridKind::StringGrid: return std::make_unique<TStringGridTable>(qobject_cast<TImpStringgrid*>(AGrid));
    case TExportGridKind::ListView: return std::make_unique<TTreeTable>(qobject_cast<QTreeWidget*>(AGrid), true);
    case TExportGridKind::TreeView: return std::make_unique<TTreeTable>(qobject_cast<QTreeWidget*>(AGrid), false);
    }
    return nullptr;
}

} // namespace tarvik::exchange
