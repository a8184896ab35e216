/*
 * Keeps picks as row identities, so they hold while the cursor and the order change; lookups
 * search the list from the front.
 */
#include "platform/data/BookmarkList.h"

#include "platform/data/DataSet.h"

#include <algorithm>

namespace tarvik::data {

bool TBookmarkList::Contains(const TBookmark& bookmark) const {
    return std::find(m_items.begin(), m_items.end(), bookmark) != m_items.end();
}

bool TBookmarkList::CurrentRowSelected() const {
    const TBookmark current = m_dataSet.GetBookmark();
    return current.IsValid() && Contains(current);
}

void TBookmarkList::SetCurrentRowSelected(bool selected) {
    const TBookmark current = m_dataSet.GetBookmark();
    // Leaving when nothing would change keeps duplicates out. A record still being inserted has no
    // valid bookmark and cannot be picked.
    if (!current.IsValid() || selected == Contains(current))
        return;
    if (selected)
        m_items.push_back(current);
    else
        std::erase(m_items, current);
}

void TBookmarkList::Refresh() {
    std::erase_if(m_items, [this](const TBookmark& b) { return !m_dataSet.BookmarkValid(b); });
}

} // namespace tarvik::data
