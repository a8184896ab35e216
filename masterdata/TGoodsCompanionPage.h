#pragma once
// One companion page of the goods dialog: a line grid over the rows of one table that
// belongs to the goods item (its units, customer prices, sale-way prices, opening stock,
// promotions, special purchases). A page is described once (grid, title key, table, delete
// statement, key columns, load statement, number columns); the engine loads it once, keeps
// the grid's snapshot and writes it back as one delete followed by one multi-row insert in
// the goods item's transaction. The arithmetic between the cells is the dialog's.

#include "foundation/forms/CellNumbers.h"

#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QPushButton;
class TImpStringgrid;
namespace tarvik::mysql {
class TMyQuery;
}

struct TCompanionPageDesc {
    const char* TabName;     // object name of the page
    const char* Caption;     // caption of the page (the language file's text is shown)
    const char* GridName;    // object name of the grid
    const char* TitleKey;    // language key of the comma list of column titles
    int ColCount;
    int FixedCols;           // 1: column 0 is the grid's fixed column (row numbers)
    const char* DeleteHead;  // the part number follows, then DeleteTail
    const char* DeleteTail;
    QVector<int> KeyCols;    // a row with text in none of them is empty
    const char* LoadSQL;     // %1 is the escaped part number
    QVector<int> Buttons;    // per column: 0 none, 1 ellipsis, 2 pick list
    QVector<int> NumberKeyCols;  // only the keys of a number are taken
    // Columns shown as plain numbers while selected and formatted with the decimals when
    // left; the decimals are read when the cell is left (they are settings).
    QVector<std::pair<int, const int*>> FormattedCols;
    // Number columns that take only numbers above 0 (the others of the two lists above take
    // any number).
    QVector<int> PositiveCols = {};
};

class TGoodsCompanionPage : public QWidget {
    Q_OBJECT
public:
    TGoodsCompanionPage(const TCompanionPageDesc& ADesc, QWidget* parent);

    const TCompanionPageDesc& Desc;
    TImpStringgrid* Grid;
    QPushButton *btnAddRow, *btnDeleteRow, *btnImport, *btnExport;
    QHBoxLayout* Buttons;  // the row of the page's buttons (a page may add its own)
    bool Loaded = false;
    int RecordCount = 0;
    // Appended to the load and the delete statement: rows outside it are neither shown nor
    // deleted.
    QString LoadCondition, DeleteCondition;

    // Reads the rows of the part number once: one grid row per record (AFill fills it from
    // the query's record) and one empty row, the caption with the count, the snapshot taken.
    // AAfterSnapShot runs between the snapshot and the end (the units renumber there).
    // Answers the number of records; 0 when the page was loaded before.
    int Load(const QString& APartNumber,
             const std::function<void(const tarvik::mysql::TMyQuery& AQuery, int ARecord, int ARow)>& AFill);
    // A new item has no rows to load: the empty grid is the snapshot its edits compare with.
    void StartEmpty();
    // The grid differs from the snapshot taken when the page was loaded.
    bool Changed() const;
    // Writes the grid for the part number in the open transaction: the delete alone when no
    // row has text in the key columns, otherwise the empty rows are removed and the delete
    // and the insert of one tuple per row (ATuple) run as one batch. False when the batch
    // failed (the data module has shown the error).
    bool Write(const QString& APartNumber, const QString& AInsertHead, const std::function<QString(int ARow)>& ATuple);
    QString DeleteStatement(const QString& APartNumber) const;
    // Rows from the first data row to the last.
    int FirstRow() const;
    int LastRow() const;
    // The grid's cells with text in none of the key columns.
    bool IsRowEmpty(int ARow) const;
    bool AllRowsEmpty() const;
    // The columns whose cells hold numbers, and what each takes.
    bool IsNumberCol(int ACol) const;
    TNumberRule RuleOf(int ACol) const;
    // OK asks the page before anything is written: a number cell of a row in use that holds no
    // number its column takes (the cursor's cell first, then the first in the grid's order).
    bool NumberCellsRefused() const;
    // That cell gets the cursor and the balloon saying why (the caller shows the page first).
    void TellRefusedNumberCell();
    // The caption of the page with the count of its rows in use, as after loading; without a
    // count when none is.
    void ShowRowCount();

    // The cell last left, for the dialog's arithmetic: called with the column and row being
    // left and the text the cell had when it was entered.
    std::function<void(int ACol, int ARow, const QString& AOld)> OnCellLeft;
    // Called before a cell is selected; may refuse it.
    std::function<void(int ACol, int ARow, bool& ACanSelect)> OnSelecting;

private:
    void SelectCell(int ACol, int ARow, bool& ACanSelect);
    QString CellRefusal(int ACol, int ARow) const;
    bool FirstRefusedCell(int& ACol, int& ARow) const;
    void FormatLeftCell(int ACol, int ARow);
    void LeaveCell(int ACol, int ARow);
    QString FEntered;  // the text of the current cell when it was entered
    // A message box or picker shown while a cell is left takes the focus from the grid: that
    // exit is not a second leaving of the cell.
    bool FLeaving = false;
};

// Fixed-format number for a statement: the decimals given, "." as the separator.
QString SqlNumber(double AValue, int ADecimals);
// The cell read as a number; 0 when it holds none.
double CellNumber(const TImpStringgrid* AGrid, int ACol, int ARow);
// Text before the first " - " of a "code - name" cell.
QString CodeOfTitle(const QString& ATitle);

// After a committed save the cache holds what was written: the entry of the stored number
// is dropped and the new number's entry replaced (none when nothing was written).
template <typename TCache, typename TValue>
void ReplaceCacheEntry(TCache& ACache, const QString& AStored, const QString& ANew, const TValue& AWritten) {
    if (!AStored.isEmpty()) ACache.Remove(AStored);
    ACache.Remove(ANew);
    if (!AWritten.empty()) ACache.Put(ANew, std::make_unique<TValue>(AWritten));
}
