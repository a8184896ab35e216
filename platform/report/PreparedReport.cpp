/*
 * Searches a page's text objects for a string, ignoring case; an empty string matches any text
 * object.
 */
#include "platform/report/PreparedReport.h"

namespace tarvik::report {

bool PreparedPage::Contains(const QString& text) const
{
    for (const PreparedItem& item : items)
        if (item.object.type == ObjectType::Text && item.object.text.contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace tarvik::report
