#pragma once
// The texts of prepared pages as a table, for the data exports: one row per printed band,
// one cell per text object in the order of its left edge. The page header and column
// header rows are taken once (from the first page) and the page footer once (from the
// last page), so a long report reads as one table.

#include "platform/report/PreparedReport.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace tarvik::report {

struct ReportTable {
    std::vector<QStringList> rows;
    int columns = 0;      // the most cells of a row
    int headerRow = -1;   // the row that names the columns (column header, else page header)
};

ReportTable TableOfPages(const PreparedReport& prepared);

// What a writer needs before the rows: how many, the most cells of a row, and the row that
// names the columns with its texts (column header, else page header; -1 and none without),
// with the left and right edges (millimetres) of each of its texts.
struct TableShape {
    int rows = 0;
    int columns = 0;
    int headerRow = -1;
    QStringList header;
    std::vector<std::pair<double, double>> headerSpans;
};
TableShape ShapeOfTable(const PreparedReport& prepared);

// The column of each cell of a row: a row with fewer or more texts than the header (a totals
// row, a title) puts each text under the header text where its left edge lies (else the one
// it overlaps most), so a total stands under the column it totals; a row whose texts cannot
// all be placed so, one to a column and in their order, keeps them one after the other.
std::vector<int> ColumnsOfRow(const std::vector<const PreparedItem*>& cells, const TableShape& shape);

// The same rows one after the other without building the table: `take` gets each row's text
// objects in the order of their left edge, and returns false to stop. False when it stopped.
using TableRowVisitor = std::function<bool(const std::vector<const PreparedItem*>& cells, BandType type)>;
bool ForEachTableRow(const PreparedReport& prepared, const TableRowVisitor& take);

// The bands of one page in printing order, each with its items sorted by their left edge
// (then their top); `textsOnly` leaves out everything but text objects.
std::vector<std::vector<const PreparedItem*>> BandsOfPage(const PreparedPage& page, bool textsOnly);

} // namespace tarvik::report
