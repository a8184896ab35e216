#pragma once
// The warehouse and position cells of a line grid that keeps a place per line (the stock-in,
// stock-out and trade editors with a warehouse per line; the transfer holds two of them, for
// the source and the target). The editor tells it its columns and message keys and calls it
// from its grid handlers; it keeps the two cells of each row consistent:
// - the warehouse list offers the warehouses the operator may read, the position list the
//   positions of the row's warehouse;
// - a warehouse chosen with the mouse fills the row's position when the warehouse has only
//   one; a warehouse changed by typing or choosing empties the position, except a position
//   that choice just filled for that very warehouse;
// - goods entered in a row take the goods picker's stock row (bare codes), else with automatic
//   matching the matched place, else the place of the row above;
// - before a save every line with goods must name both.
// Cells hold titles ("code - name"); the code of a cell is the text before the first " - ".

#include "foundation/common/CommonEnums.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TImpStringgrid;

class TLineWarehouseCells {
public:
    struct TColumns {
        int Warehouse = -1;
        int Position = -1;
        int PartNumber = -1;
        int Quantity = -1;
    };
    struct TTexts {
        const char* WarehouseEmpty = "WarehouseNameEmpty";
        const char* PositionEmpty = "PositionNameEmpty";
        // What stands between each text and the row number.
        const char* WarehouseRow = " Line NO: ";
        const char* PositionRow = " Line NO: ";
    };

    TLineWarehouseCells(TImpStringgrid* AGrid, TColumns AColumns, TTexts ATexts);
    // With the texts "WarehouseNameEmpty" and "PositionNameEmpty".
    TLineWarehouseCells(TImpStringgrid* AGrid, TColumns AColumns);

    const TColumns& Columns() const { return FColumns; }
    // The code part of a cell text.
    static QString CodeOf(const QString& ACellText);
    static QStringList WarehouseTitles(TFilter AFilter);
    QString WarehouseCode(int ARow) const;
    QString PositionCode(int ARow) const;

    // The warehouse column's list: the warehouses the operator may change, the only ones the
    // save takes (or every warehouse, with TFilter::fNoFilter: a transfer's target). It is read
    // again each time it drops down.
    void FillWarehouseList(TFilter AFilter = TFilter::fFilter);
    // A list drops down: the warehouses as FillWarehouseList chose them, or the positions of
    // the row's warehouse.
    void PicklistDropdown(int ACol, int ARow, QStringList& APicklist) const;
    // An item of a list was taken with the mouse in the grid's current cell.
    void PickListSelect();
    // The cursor left the cell, whose text on entry was AOldText. Answers whether the row's
    // position changed (the editor then recomputes what depends on it).
    bool CellLeft(int ACol, int ARow, const QString& AOldText);
    // Goods were entered in the row: the place they come with. Answers true when the goods
    // picker handed over a stock row (its quantity went into the row).
    bool GoodsEntered(int ARow, const QString& APartNumber, const std::function<QString(double)>& AFormatQty);
    // A drawn line: the place matching proposes for the goods, or nothing.
    void MatchDrawnLine(int ARow, const QString& APartNumber);
    // Every row with goods names a warehouse and a position; otherwise the first that does not
    // is named in a box ("WarehouseNameEmpty Line NO: 3") and the grid takes the focus.
    bool CheckRows(QWidget* AParent) const;

    // Called when a row's position changed (a choice or a typed change).
    std::function<void(int ARow)> OnPositionChanged;

private:
    void SetPlace(int ARow, const QString& AWarehouse, const QString& APosition, bool ATitles);

    TImpStringgrid* FGrid;
    TColumns FColumns;
    TTexts FTexts;
    // The row whose position a mouse choice of its warehouse filled, and that warehouse.
    int FChosenRow = -1;
    // The warehouse list the editor asked for, if any.
    bool FWarehouseListed = false;
    TFilter FWarehouseFilter = TFilter::fFilter;
    QString FChosenWarehouse;
};

// The refusal of an empty position: the text of the key (APositionKey), and when the
// warehouse has no position at all yet, that it has none and where one is added (otherwise
// every document of the warehouse is refused with no way out in sight).
QString PositionEmptyText(const QString& AWarehouseCode, const char* APositionKey = "PositionNameEmpty");
