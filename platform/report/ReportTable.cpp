#include "platform/report/ReportTable.h"

#include <algorithm>

namespace tarvik::report {

namespace {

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
        if (textsOnly && item.object.type != ObjectType::Text)
            continue;
        if (!band.empty() && (item.band != band.front()->band || item.band < 0) && !flush())
            return false;
        band.push_back(&item);
    }
    return flush();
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
    const size_t last = prepared.pages.empty() ? 0 : prepared.pages.size() - 1;
    for (size_t p = 0; p < prepared.pages.size(); ++p) {
        const bool go = ForEachBand(prepared.pages[p], true, [&](const std::vector<const PreparedItem*>& band) {
            const BandType type = band.front()->bandType;
            const bool repeated = type == BandType::PageHeader || type == BandType::ColumnHeader;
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
    ForEachTableRow(prepared, [&](const std::vector<const PreparedItem*>& cells, BandType type) {
        if (type == BandType::ColumnHeader && shape.headerRow < 0) {
            shape.headerRow = shape.rows;
            shape.header = TextsOf(cells);
        }
        if (type == BandType::PageHeader && pageHeaderRow < 0) {
            pageHeaderRow = shape.rows;
            pageHeader = TextsOf(cells);
        }
        shape.columns = std::max(shape.columns, static_cast<int>(cells.size()));
        ++shape.rows;
        return true;
    });
    if (shape.headerRow < 0) {
        shape.headerRow = pageHeaderRow;
        shape.header = pageHeader;
    }
    return shape;
}

ReportTable TableOfPages(const PreparedReport& prepared)
{
    const TableShape shape = ShapeOfTable(prepared);
    ReportTable table;
    table.columns = shape.columns;
    table.headerRow = shape.headerRow;
    table.rows.reserve(static_cast<size_t>(shape.rows));
    ForEachTableRow(prepared, [&table](const std::vector<const PreparedItem*>& cells, BandType) {
        table.rows.push_back(TextsOf(cells));
        return true;
    });
    return table;
}

} // namespace tarvik::report
