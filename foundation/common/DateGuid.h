#pragma once
// Date-and-time merging and GUID text.

#include <QDateTime>
#include <QString>

// The day of `date` at the time of day of `time` (an editor's date picker and time picker).
QDateTime CombineDateTime(const QDateTime& date, const QDateTime& time);
// A new GUID as 32 upper-case hexadecimal digits without braces and dashes (unique photo names).
QString NewGUIDStr();
