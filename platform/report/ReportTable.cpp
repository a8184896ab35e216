/*
 * Turns the positioned objects of prepared pages into table rows, one per printed band that holds
 * text. ForEachBand groups and sorts the items of a page, and ForEachTableRow builds on it to walk
 * all pages while dropping repeated headers and footers. ShapeOfTable walks the rows twice to find
 * the header and the column count, and ColumnsOfRow uses that header to place the cells of each
 * row. The cells are pointers into the prepared report, which must stay alive and unchanged while
 * they are used.
 */
#include "platform/report/ReportTable.h"

#include <algorithm>

namespace tarvik::report {

namespace {

// Items with equal left and top compare as equal, and the stable sort then keeps their printing
// order.
bool LeftToRight(const PreparedItem* a, const PreparedItem* b)
{
    if (a->object.left != b->object.left)
        return a->object.left < b->object.left;
    return a->object.top < b->object.top;
}

// Calls `take` with the items of each printed band of the page in turn, sorted by their
// left edge; one buffer serves every band. Stops when `take` returns false, and says so.
template <class Take>
bool ForEachBand(const PreparedPage& page, bool textsOnly, Take take)
{
    std::vector<const PreparedItem*> band;
    // An empty buffer counts as success, so a page without matching items does not stop the walk.
    // The buffer is cleared after each call, so `take` must copy the vector if it wants to keep
    // it.
    const auto flush = [&] {
        if (band.empty())
            return true;
        if (!std::is_sorted(band.begin(), band.end(), LeftToRight))
            std::stable_sort(band.begin(), band.end(), LeftToRight);
        const bool go = take(band);
        band.clear();
        return go;
    };
    for (const PreparedItem& item : page.items) {
        // Skipped before the band test, so with `textsOnly` a band without texts yields no call at
        // all.
        if (textsOnly && item.object.type != ObjectType::Text)
            continue;
        // A new band number ends the current band, and an item with a negative number stands
        // alone: numbers 3, 3, 4, -1, -1 give four bands.
        if (!band.empty() && (item.band != band.front()->band || item.band < 0) && !flush())
            return false;
        band.push_back(&item);
    }
    // The last band has no following item to trigger its flush.
    return flush();
}

std::vector<std::pair<double, double>> SpansOf(const std::vector<const PreparedItem*>& cells)
{
    std::vector<std::pair<double, double>> spans;
    spans.reserve(cells.size());
    for (const PreparedItem* item : cells)
        spans.emplace_back(item->object.left, item->object.left + item->object.width);
    return spans;
}

QStringList TextsOf(const std::vector<const PreparedItem*>& cells)
{
    QStringList row;
    row.reserve(static_cast<qsizetype>(cells.size()));
    for (const PreparedItem* item : cells)
        row << item->object.text;
    return row;
}

} // namespace

std::vector<std::vector<const PreparedItem*>> BandsOfPage(const PreparedPage& page, bool textsOnly)
{
    std::vector<std::vector<const PreparedItem*>> bands;
    ForEachBand(page, textsOnly, [&bands](const std::vector<const PreparedItem*>& band) {
        bands.push_back(band);
        return true;
    });
    return bands;
}

bool ForEachTableRow(const PreparedReport& prepared, const TableRowVisitor& take)
{
    // The empty case is split off because size() - 1 would wrap round in an unsigned type.
    const size_t last = prepared.pages.empty() ? 0 : prepared.pages.size() - 1;
    for (size_t p = 0; p < prepared.pages.size(); ++p) {
        const bool go = ForEachBand(prepared.pages[p], true, [&](const std::vector<const PreparedItem*>& band) {
            const BandType type = band.front()->bandType;
            const bool repeated = type == BandType::PageHeader || type == BandType::ColumnHeader;
            // With three pages, headers come from page index 0 and the footer from index 2.
            // Returning true skips the band and lets the walk go on.
            if ((repeated && p > 0) || (type == BandType::PageFooter && p != last))
                return true;
            return take(band, type);
        });
        if (!go)
            return false;
    }
    return true;
}

TableShape ShapeOfTable(const PreparedReport& prepared)
{
    TableShape shape;
    int pageHeaderRow = -1;
    QStringList pageHeader;
    std::vector<std::pair<double, double>> pageHeaderSpans;
    ForEachTableRow(prepared, [&](const std::vector<const PreparedItem*>& cells, BandType type) {
        if (type == BandType::ColumnHeader && shape.headerRow < 0) {
            // The counter is raised only at the end of the visit, so here it is the index of this
            // row from 0.
            shape.headerRow = shape.rows;
            shape.header = TextsOf(cells);
            shape.headerSpans = SpansOf(cells);
        }
        if (type == BandType::PageHeader && pageHeaderRow < 0) {
            pageHeaderRow = shape.rows;
            pageHeader = TextsOf(cells);
            pageHeaderSpans = SpansOf(cells);
        }
        ++shape.rows;
        return true;
    });
    // A column header wins even when a page header came earlier; the page header serves only when
    // there is none. With neither, the row stays -1 and the spans stay empty.
    if (shape.headerRow < 0) {
        shape.headerRow = pageHeaderRow;
        shape.header = pageHeader;
        shape.headerSpans = pageHeaderSpans;
    }
    // The columns: the most a row takes once its texts are placed under the header.
    ForEachTableRow(prepared, [&](const std::vector<const PreparedItem*>& cells, BandType) {
        // The shape is still incomplete here, but ColumnsOfRow reads only the header spans, which
        // the first walk has settled.
        const std::vector<int> columns = ColumnsOfRow(cells, shape);
        // Columns rise along a row, so the last one is the highest.
        if (!columns.empty())
            shape.columns = std::max(shape.columns, columns.back() + 1);
        return true;
    });
    return shape;
}

std::vector<int> ColumnsOfRow(const std::vector<const PreparedItem*>& cells, const TableShape& shape)
{
    std::vector<int> columns(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        columns[i] = static_cast<int>(i);
    const auto& spans = shape.headerSpans;
    // Without a header, or with as many cells as it has, the cells simply take columns 0, 1, 2 and
    // so on.
    if (spans.empty() || cells.size() == spans.size())
        return columns;
    constexpr double kTolerance = 0.5;  // millimetres
    int previous = -1;
    std::vector<int> placed(cells.size(), -1);
    // With header spans 0-40, 40-80 and 80-120, texts starting at 0 and 80 get columns 0 and 2.
    // The tolerance puts a text starting at 39.8 in column 1, not 0. Texts right of the whole
    // header get columns 3, 4 and so on.
    for (size_t i = 0; i < cells.size(); ++i) {
        const double left = cells[i]->object.left, right = left + cells[i]->object.width;
        int best = -1;
        double bestOverlap = 0;
        for (size_t h = 0; h < spans.size() && best < 0; ++h)
            if (left >= spans[h].first - kTolerance && left < spans[h].second - kTolerance)
                best = static_cast<int>(h);
        for (size_t h = 0; h < spans.size() && best < 0; ++h) {
            const double overlap = std::min(right, spans[h].second) - std::max(left, spans[h].first);
            if (overlap > bestOverlap + 1e-9) {
                bestOverlap = overlap;
                best = static_cast<int>(h);
            }
        }
        // A text beside the header's last column goes after it.
        if (best < 0 && left >= spans.back().second - kTolerance)
            best = std::max(previous + 1, static_cast<int>(spans.size()));
        // Also catches an unplaced text, whose -1 is never above `previous`. One such text, or two
        // under the same header, discards all placements, and the row falls back to consecutive
        // columns.
        if (best <= previous)
            return columns;
        placed[i] = previous = best;
    }
    return placed;
}

ReportTable TableOfPages(const PreparedReport& prepared)
{
    const TableShape shape = ShapeOfTable(prepared);
    ReportTable table;
    table.columns = shape.columns;
    table.headerRow = shape.headerRow;
    table.rows.reserve(static_cast<size_t>(shape.rows));
    ForEachTableRow(prepared, [&](const std::vector<const PreparedItem*>& cells, BandType) {
        const std::vector<int> columns = ColumnsOfRow(cells, shape);
        QStringList row;
        for (size_t i = 0; i < cells.size(); ++i) {
            // Empty cells fill the skipped columns: columns 0 and 2 give text, empty, text.
            // Nothing is added after the last text, so rows may be shorter than the table's column
            // count.
            while (row.size() < columns[i])
                row << QString();
            row << cells[i]->object.text;
        }
        table.rows.push_back(row);
        return true;
    });
    return table;
}

} // namespace tarvik::report
