#pragma once
// What an export reads of a grid, whatever its kind: the shown columns (title, alignment,
// kind of value, field name) and the rows as the grid shows them, one at a time. Data grids
// (TDBGridH over a data set), line grids (TImpStringgrid), list views (TListView) and tree
// views (any other QTreeWidget) each have one source. Values are display texts, so what the
// window masks stays masked in the file.

#include "foundation/controls/ImpGridTypes.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class QWidget;

namespace tarvik::exchange {

enum class TExportGridKind { DataGrid, StringGrid, ListView, TreeView };

// The kind of value a column holds, from its field (data grids) or its alignment (line grids:
// right-aligned columns are numeric).
enum class TExportValueKind { Text, Integer, Float, Boolean, Date, Time, DateTime, Blob };

struct TExportColumn {
    QString Title;
    QString FieldName;  // data grids; empty for a column without a field
    TAlignment Alignment = taLeftJustify;
    TExportValueKind Kind = TExportValueKind::Text;
    bool HasField = true;  // a data-grid column without a field keeps its place, empty
    int Position = 0;      // position among all the grid's columns, shown or not
};

class TExportTable {
public:
    virtual ~TExportTable() = default;
    virtual TExportGridKind Kind() const = 0;
    // The component's name (the sheet's name in a workbook).
    virtual QString Name() const = 0;
    // Every column of the grid, shown or not (the column limit of the BIFF writer).
    virtual int AllColumnCount() const = 0;
    const QVector<TExportColumn>& Columns() const { return m_columns; }
    // False for a data grid whose data set is closed.
    virtual bool IsOpen() const { return true; }
    // Number of rows (records, data rows, items, nodes).
    virtual int RowCount() const = 0;
    // Walks the rows: Begin once (data grids silence their controls and keep their place),
    // First, then Text of the current row and Next until Eof, End once (restores).
    virtual void Begin() {}
    virtual void End() {}
    virtual void First() = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    // The display text of shown column `column` (an index into Columns()) in the current row.
    virtual QString Text(int column) = 0;
    // Tree views: the level of the current node (0 for a root node).
    virtual int Level() const { return 0; }
    // A text of the first data row (line grids: the number format of a right-aligned column).
    virtual QString FirstRowText(int column) { (void)column; return QString(); }

protected:
    QVector<TExportColumn> m_columns;
};

// The source of a grid, or none for a widget of no grid kind.
std::unique_ptr<TExportTable> MakeExportTable(QWidget* AGrid);
// The kind of a grid; false for a widget of no grid kind.
bool ExportGridKind(QWidget* AGrid, TExportGridKind& AKind);

// The routine that refills a detail data grid for its master's current record (empty: the
// grid follows its master by itself).
using TRefillRoutine = std::function<void()>;

} // namespace tarvik::exchange
