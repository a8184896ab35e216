#pragma once
// Named index definitions and the locate options of a data set.

#include <QString>
#include <QStringList>

namespace tarvik::data {

struct TIndexDef {
    QString Name;
    QStringList Fields;      // key fields, most significant first
    QStringList DescFields;  // those of the key fields that sort descending
    bool CaseInsensitive = false;
};

struct TLocateOptions {
    bool CaseInsensitive = false;
    bool PartialKey = false; // a text key matches every value that starts with it
};

} // namespace tarvik::data
