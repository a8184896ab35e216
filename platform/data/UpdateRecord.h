#pragma once
// One pending change of a data set's change log: what cached updates write to the database.

#include "platform/data/Bookmark.h"

#include <QVariant>
#include <vector>

namespace tarvik::data {

enum class TUpdateKind { Insert, Modify, Delete };

// Changes are kept net: a record inserted and then edited is one Insert with the latest
// values; a record edited twice is one Modify whose OldValues are those before the first
// edit; a record inserted and deleted again leaves no entry.
struct TUpdateRecord {
    TUpdateKind Kind = TUpdateKind::Modify;
    TBookmark Bookmark;
    std::vector<QVariant> OldValues; // empty for Insert
    std::vector<QVariant> NewValues; // empty for Delete
};

} // namespace tarvik::data
