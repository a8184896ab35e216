#pragma once
// A table whose cells a reader has gathered whole (a worksheet that its library or its own
// format keeps in memory anyway): the used range of the cells holding a value, its first row
// the header, every row after it a record, empty ones inside the range included.

#include "platform/import/ImportSource.h"

#include <vector>

namespace tarvik::importing {

struct GridCell {
    int row = 0;
    int column = 0;
    QString text;  // never empty: an empty cell is not gathered
};

class GridTable : public ImportTable {
public:
    // The cells in any order.
    explicit GridTable(std::vector<GridCell> cells);
    bool Next(SourceRow& row, ImportError& error) override;

private:
    std::vector<GridCell> m_cells;  // sorted by row and column
    size_t m_next = 0;
    int m_firstColumn = 0;
    int m_columns = 0;
    int m_row = 0;      // the row the next record comes from
    int m_lastRow = 0;
};

} // namespace tarvik::importing
