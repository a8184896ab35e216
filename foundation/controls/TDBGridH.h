#pragma once
// The data grid of list windows, report windows and pickers: the records of a data set,
// one column per field, with stacked titles (a title split into layers at every "|",
// equal upper layers of neighbouring columns merged into one cell), after-draw hooks,
// one record per wheel message, Shift+click ranges and column lookup by field name.

#include "foundation/controls/TDBGridColumn.h"

#include <QColor>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
#include <QStringList>
class TDBGridHHeader;
class CancelModeWatcher;

namespace tarvik::data {
class TDataSet;
class TDataSetModel;
} // namespace tarvik::data

class TDBGridH : public QTableView {
    Q_OBJECT
    // The column titles in the columns' current order: how the language files name them
    // ("<grid>.Columns[<n>].Title.Caption"), read when the window is built, before the
    // operator's stored order is restored.
    Q_PROPERTY(QStringList columnTitles READ ColumnTitles WRITE SetColumnTitles)
public:
    using TDrawColumnCellEvent = std::function<void(QObject* Sender, QPainter* Canvas, const QRect& Rect,
                                                    int DataCol, TDBGridColumn* Column, bool Selected)>;

    explicit TDBGridH(QWidget* parent = nullptr);
    ~TDBGridH() override;

    // Binds the grid to a data set (nullptr unbinds); one column per field.
    void SetDataSet(tarvik::data::TDataSet* ADataSet);
    tarvik::data::TDataSet* DataSet() const { return FDataSet; }

    bool SubTitle() const { return FSubTitle; }
    void SetSubTitle(bool Value);
    bool AutoColumnWidth() const { return FAutoColumnWidth; }
    void SetAutoColumnWidth(bool Value) { FAutoColumnWidth = Value; }
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int Value);

    // Columns in their current order, left to right.
    int ColumnCount() const;
    TDBGridColumn* Columns(int AIndex) const;
    int ToColIdx(const QString& AName) const; // ColumnCount() when none
    TDBGridColumn* ToColumn(const QString& AName) const;
    QStringList ColumnTitles() const;
    // Titles beyond the column count are ignored.
    void SetColumnTitles(const QStringList& ATitles);
    int LeftCol() const;

    int GetRow() const; // the title row is row 0
    bool IsCurrent() const;
    // The selected records as model rows (multiple selection).
    QList<int> SelectedRows() const;

    int SplitTitle(QStringList* AList, int DataCol) const;
    QRect GetLayerRect(QStringList* AList, const QRect& ARect, int DataCol, int ALayer) const;
    int TitleRowHeight() const;

    TDrawColumnCellEvent AfterDrawColumnCell;
    // Before a data cell is drawn: the window may change the font colour of the cell of the
    // record at ARow (its position among the grid's rows).
    std::function<void(int ARow, TDBGridColumn* Column, QColor& AFontColor)> OnDrawColumnCell;
    TDrawColumnCellEvent AfterDrawColumnTitle;
    // Every event of the grid and its viewport reaches this first.
    std::function<void(QEvent* Message)> OnWndProc;
    // The operator pressed the mouse on another control while the grid had the focus.
    std::function<void()> OnCMCancelMode;
    // A click on a column title; the column's current position, counted from 0.
    std::function<void(int AColumnIndex)> OnTitleClick;

    // Used by the title painter and the cell painter.
    void FireAfterDraw(QPainter* p, const QRect& r, int DataCol, bool Title, bool Selected);

signals:
    // The current row moved and the view was brought to it: what the move started on the
    // data set (a statement sent ahead for the new record) can be finished now.
    void CurrentShown();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    friend class TDBGridHHeader;
    void SyncCurrentRow(int ARow);

    tarvik::data::TDataSet* FDataSet = nullptr;
    bool FMovingDataSet = false;  // the data set follows the view's new current row
    std::unique_ptr<tarvik::data::TDataSetModel> FModel;
    std::vector<std::unique_ptr<TDBGridColumn>> FColumns; // by model column
    TDBGridHHeader* FHeader;
    CancelModeWatcher* FCancelWatcher;
    bool FSubTitle = false;
    bool FAutoColumnWidth = false;
    bool FMultiSelect = false;
};
