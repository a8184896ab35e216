#pragma once
// The editable line grid of the document editors and input dialogs, and (without a fixed
// row) the totals row under list windows. Cells are text addressed by column and row as
// the string grid of the system addresses them: row 0 is the title row when the grid has
// a fixed row, and the first FixedCols columns are fixed. Columns are described by
// TImpColumn; cells are edited through the grid's own cell editor.

#include "foundation/controls/ImpGridTypes.h"
#include "foundation/controls/TGridFont.h"
#include "foundation/controls/TImpGridColumns.h"

#include <QFont>
#include <QHash>
#include <QSet>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TImpGridInplaceEdit;
class ImpStringgridModel;
class TGridTextWidths;

class TImpStringgrid : public QTableView {
    Q_OBJECT
public:
    enum TGridOption { goEditing = 1, goAlwaysShowEditor = 2, goTabs = 4 };

    explicit TImpStringgrid(QWidget* parent = nullptr);
    ~TImpStringgrid() override;

    TImpGridColumns* Columns() { return &FColumns; }
    const TImpGridColumns* Columns() const { return &FColumns; }

    // The language key of the comma list of column titles; the same key + "_" holds the
    // comma list of the columns' field names.
    QString SGColumnCommaTextIdent;
    // The value last taken from a drop-down pick list.
    QString CurrentValue;

    bool AutoColumnWidth() const { return FAutoColumnWidth; }
    void SetAutoColumnWidth(bool Value);
    int Options() const { return FOptions; }
    void SetOptions(int Value) { FOptions = Value; }

    // Geometry.
    int ColCount() const { return FColumns.Count(); }
    void SetColCount(int Value);
    int RowCount() const { return static_cast<int>(FCells.size()); }
    void SetRowCount(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value); // 0 or 1: the title row
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int AWidth); // -1 hides the column
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int Value);

    // Appearance defaults of the columns.
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    QColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(const QColor& Value);
    TGridFont GridFont() const { return FFont; }
    void SetGridFont(const TGridFont& Value);

    // Current cell. Setting it from code fires OnSelectCell as an operator's move does.
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    void SetCol(int Value) { MoveTo(Value, FRow); }
    void SetRow(int Value) { MoveTo(FCol, Value); }
    bool MoveTo(int ACol, int ARow);

    // Raw cells (what saving, totals and the document code read).
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& AValue);
    // The text as the operator may see it: masked money columns give asterisks. Display,
    // copy and export use this.
    QString GetDisplayValue(int ACol, int ARow) const;
    // Copies the current cell (or the selected cells, tab and line separated) as displayed.
    void CopyToClipboard() const;

    // Columns.
    void InitGrid(const QStringList& ATitles, const QVector<int>& AButtons,
                  const QVector<TAlignment>& AAlignments);
    int ToColIndex(const QString& AFieldName) const;
    void HideMoneyColumn(const QVector<int>& ACols);
    void SetColumnReadOnly(const QVector<int>& ACols, bool AHighlight);

    // Cells by index or field name.
    QString GetValue(int ACol, int ARow) const;
    QString GetValue(const QString& AFieldName, int ARow) const;
    double GetFloatValue(int ACol, int ARow) const;
    double GetFloatValue(const QString& AFieldName, int ARow) const;
    void SetValue(int ACol, int ARow, const QString& AValue);
    void SetValue(const QString& AFieldName, int ARow, const QString& AValue);
    int Occurs(int ACol, const QString& AValue) const;
    int IndexOfRow(int ACol, const QString& AValue, const QSet<int>& AExcludeRows = {}) const;

    // Rows.
    void AppendRow();
    void InsertRow();
    void DeleteCurrentRow();
    void DeleteRow(int ARow);
    void DeleteEmptyRow(const QVector<int>& ACols = {});
    bool IsAllRowEmpty(const QVector<int>& ACols = {}) const;

    // Snapshots: change detection of the whole grid.
    QString GetSnapShot() const;
    void SaveSnapShot() { fSnapShot = GetSnapShot(); }
    bool IsSnapShotChanged() const { return GetSnapShot() != fSnapShot; }

    // Movement between editable cells.
    void PerformNext();
    void PerformPrior();

    // Cell editor.
    bool EditorMode() const;
    void SetEditorMode(bool Value);
    TImpGridInplaceEdit* InplaceEditor() const { return FEditor; }
    bool CanEditModify() const;

    // Events. Sender is the grid unless said otherwise.
    std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
    std::function<void(QObject* Sender)> OnEditButtonClick;
    // Sender is the cell editor; the handler may replace the list.
    std::function<void(QObject* Sender, int Col, int Row, QStringList& Picklist)> OnPicklistDropdown;
    std::function<void(QObject* Sender)> OnPickListSelect;
    // Sender is the cell editor.
    std::function<void(QObject* Sender, int Col, int Row)> OnCellGotFocus;
    std::function<void(QObject* Sender, int Col, int Row)> OnCellLostFocus;
    // Key 0 swallows the key; the key-press handler may also replace the character.
    std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(QObject* Sender, QChar& Key)> OnKeyPress;
    std::function<void(QObject* Sender, int ACol, int ARow, const QString& Value)> OnSetEditText;
    std::function<void(QObject* Sender)> OnEnter;
    std::function<void(QObject* Sender)> OnExit;
    // Fired after a cell is painted, with the painter to draw more on it.
    std::function<void(QObject* Sender, QPainter* Canvas, int ACol, int ARow, const QRect& Rect)> OnDrawCell;

    // Cell rectangle in viewport coordinates (grid coordinates, title row included).
    QRect CellRect(int ACol, int ARow) const;

    // Used by the cell editor.
    void EditorKeyDown(int Key, Qt::KeyboardModifiers Shift);
    bool DoKeyPress(QChar& Key);
    bool DoKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void SetEditText(const QString& Value);
    void FireEditButtonClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* e) override;

private:
    friend class ImpStringgridModel;
    friend class ImpStringgridDelegate;

    void ShowEditor(const QString* AStartText = nullptr);
    void HideEditor();
    void UpdateEditorGeometry();
    void CreateEditor();
    bool IsEditableCell(int ACol, int ARow) const;
    bool HasEditableColumn() const;
    int GrowableWidth(int ACol) const; // the column's width when it may grow, else -1
    void GrowColumnTo(int ACol, int AWidth, int ATextWidth);
    void GrowColumnForTitle(int ACol);
    void GrowColumnForCell(int ACol, int ARow);
    void SyncCurrentIndex();
    void ResetModel();
    QVector<int> ColsOrAll(const QVector<int>& ACols) const;
    void ClearRow(int ARow);
    void CopyRow(int AFrom, int ATo);
    void RemoveLastRow();
    void FocusChanged(QWidget* AOld, QWidget* ANow);
    bool OwnsWidget(QWidget* w) const;

    TImpGridColumns FColumns;
    std::vector<QStringList> FCells; // row-major, fixed rows included
    ImpStringgridModel* FModel = nullptr;
    TImpGridInplaceEdit* FEditor = nullptr;
    QString FEditStartText;
    QString fSnapShot;
    QSet<int> FHiddenCols;
    bool FAutoColumnWidth = false;
    std::unique_ptr<TGridTextWidths> FTextWidths;  // the widths of the texts measured, per font
    int FOptions = 0;
    int FFixedRows = 1;
    int FFixedCols = 1;
    int FCol = 1;
    int FRow = 1;
    int FDefaultColWidth = 64;
    QColor FColor;
    QColor FFixedColor;
    TGridFont FFont;
    bool FSyncing = false;
    // The cell editor hands its focus from one cell to the next: the grid is not left.
    bool FRefocusing = false;
};
