#include "platform/report/ReportTable.h"

#include <algorithm>

namespace tarvik::report {

std::vector<std::vector<const PreparedItem*>> BandsOfPage(const PreparedPage& page, bool textsOnly)
{
    std::vector<std::vector<const PreparedItem*>> bands;
    int current = -2;
    for (const PreparedItem& item : page.items) {
        if (textsOnly && item.object.type != ObjectType::Text)
            continue;
        if (bands.empty() || item.band != current || item.band < 0) {
            bands.emplace_back();
            current = item.band;
        }
        bands.back().push_back(&item);
    }
    for (auto& band : bands)
        std::stable_sort(band.begin(), band.end(), [](const PreparedItem* a, const PreparedItem* b) {
            if (a->object.left != b->object.left)
                return a->object.left < b->object.left;
            return a->object.top < b->object.top;
        });
    return bands;
}

ReportTable TableOfPages(const PreparedReport& prepared)
{
    ReportTable table;
    int columnHeaderRow = -1, pageHeaderRow = -1;
    const size_t last = prepared.pages.empty() ? 0 : prepared.pages.size() - 1;
    for (size_t p = 0; p < prepared.pages.size(); ++p) {
        for (const auto& band : BandsOfPage(prepared.pages[p], true)) {
            const BandType type = band.front()->bandType;
            const bool repeated = type == BandType::PageHeader || type == BandType::ColumnHeader;
            if ((repeated && p > 0) || (type == BandType::PageFooter && p != last))
                continue;
            QStringList row;
            row.reserve(static_cast<qsizetype>(band.size()));
            for (const PreparedItem* item : band)
                row << item->object.text;
            if (type == BandType::ColumnHeader && columnHeaderRow < 0)
                columnHeaderRow = static_cast<int>(table.rows.size());
            if (type == BandType::PageHeader && pageHeaderRow < 0)
                pageHeaderRow = static_cast<int>(table.rows.size());
            table.columns = std::max(table.columns, static_cast<int>(row.size()));
            table.rows.push_back(std::move(row));
        }
    }
    table.headerRow = columnHeaderRow >= 0 ? columnHeaderRow : pageHeaderRow;
    return table;
}

} // namespace tarvik::report
