#pragma once
// A bookmark names one record of a data set for as long as the record exists, whatever
// the filter, index or sort in force.

#include <QtGlobal>

namespace tarvik::data {

struct TBookmark {
    qint64 Row = -1; // the record's identity inside its data set; -1 names no record
    bool IsValid() const { return Row >= 0; }
    bool operator==(const TBookmark&) const = default;
};

} // namespace tarvik::data
