/*
 * Turns loose cells into a table: the constructor sorts them and takes the first used row as the
 * header, and Next then delivers one row per call. Both move m_next through the sorted cells, so
 * no row is searched for.
 */
#include "platform/import/GridTable.h"

#include "platform/import/CellText.h"

#include <algorithm>
#include <climits>

namespace tarvik::importing {

// The sort must be stable: cells for the same place keep their given order, on which the rule that
// the later one stands depends.
GridTable::GridTable(std::vector<GridCell> cells) : m_cells(std::move(cells))
{
    std::stable_sort(m_cells.begin(), m_cells.end(), [](const GridCell& a, const GridCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    if (m_cells.empty())
        return;
    int first = INT_MAX, last = INT_MIN;
    for (const GridCell& c : m_cells) {
        first = std::min(first, c.column);
        last = std::max(last, c.column);
    }
    m_firstColumn = first;
    // Columns 2 to 5 give 4, and column 2 becomes index 0.
    m_columns = last - first + 1;
    const int headerRow = m_cells.front().row;
    QStringList header(m_columns);
    while (m_next < m_cells.size() && m_cells[m_next].row == headerRow) {
        header[m_cells[m_next].column - first] = m_cells[m_next].text;
        ++m_next;
    }
    m_fields = MakeFieldNames(header);
    m_row = headerRow + 1;
    m_lastRow = m_cells.back().row;
    // A header in row 3 and a last cell in row 7 give 4 records.
    m_count = m_lastRow - headerRow;
}

bool GridTable::Next(SourceRow& row, ImportError&)
{
    if (m_columns == 0 || m_row > m_lastRow)
        return false;
    // Starts with every value null, so a row without cells still comes out at full width.
    row = SourceRow(m_columns);
    while (m_next < m_cells.size() && m_cells[m_next].row == m_row) {
        // A cell given twice: the later one stands, as a spreadsheet program shows it.
        row[m_cells[m_next].column - m_firstColumn] = m_cells[m_next].text;
        ++m_next;
    }
    ++m_row;
    return true;
}

} // namespace tarvik::importing
