#pragma once
// The records an operator has picked in a grid with multiple selection, by bookmark.

#include "platform/data/Bookmark.h"

#include <vector>

namespace tarvik::data {

class TDataSet;

class TBookmarkList {
public:
    explicit TBookmarkList(TDataSet& dataSet) : m_dataSet(dataSet) {}

    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool selected);
    int Count() const { return static_cast<int>(m_items.size()); }
    const TBookmark& Items(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    bool Contains(const TBookmark& bookmark) const;
    void Clear() { m_items.clear(); }
    // Drops bookmarks whose records no longer exist or are filtered out.
    void Refresh();

private:
    TDataSet& m_dataSet;
    std::vector<TBookmark> m_items; // in the order they were picked
};

} // namespace tarvik::data
