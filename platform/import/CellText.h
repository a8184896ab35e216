#pragma once
// The canonical texts of cell values and the field names of a header row, shared by every
// reader so that each format gives the same texts for the same table.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvik::importing {

// "." as the decimal point, no grouping, whole numbers without ".0", at most 15 significant
// digits, no exponent below 1e15. Not-a-number and infinities give an empty text.
QString NumberText(double value);
// "yyyy-MM-dd", or "yyyy-MM-dd HH:mm:ss" when the time of day is not midnight.
QString DateTimeText(const QDateTime& value);
QString DateText(QDate value);
// A spreadsheet serial day number (days since 1899-12-30, or since 1904-01-01 in a workbook
// of the 1904 date system) as a date or date-time text; empty when out of range.
QString SerialDateText(double serial, bool date1904 = false);

// Header cells made into field names: trimmed, a blank one named F1, F2 … by its position,
// a repeated one given the lowest free number after it ("Name", "Name1", …).
QStringList MakeFieldNames(const QStringList& header);

// The QStringDecoder name of a Windows code page; empty when there is none.
QByteArray CodePageEncoding(int codePage);

} // namespace tarvik::importing
