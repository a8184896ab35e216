#pragma once
// Conversions between the value kinds of expressions (numbers, texts, Booleans, dates) and
// the display formats of report texts.

#include <QString>
#include <QVariant>

namespace tarvik::report {

bool IsNumber(const QVariant& v);
bool IsInteger(const QVariant& v);
bool IsDateTime(const QVariant& v);
double ToNumber(const QVariant& v);  // texts are read as numbers; unreadable: 0
bool ToBool(const QVariant& v);
QString ToText(const QVariant& v);
QDateTime ToDateTime(const QVariant& v);
// The order of two values as expressions compare them: numbers (and Booleans) by value,
// dates by time, a number and a text as numbers, texts by their characters.
int CompareValues(const QVariant& a, const QVariant& b);

// The decimal text of v with exactly `decimals` decimals, rounded half away from zero on
// its decimal value (2.675 gives 2.68), with "," between thousands when asked.
QString FixedText(double v, int decimals, bool thousands = false);

// A number mask: "0" a digit always shown, "#" a digit shown when needed, "," thousands,
// "." the decimal point ("#,##0.00", "0.###").
QString FormatFloat(const QString& mask, double v);

// Date and time patterns: yyyy yy m mm mmm mmmm d dd ddd dddd h hh n nn s ss zzz
// ("m" after "h" means minutes), other letters and quoted text kept as they stand.
QString FormatDateTime(const QString& pattern, const QDateTime& v);

// A value shown through a text object's display format: numbers through FormatFloat,
// dates through FormatDateTime, everything else (and an empty format) as plain text.
QString FormatValue(const QVariant& v, const QString& format);

} // namespace tarvik::report
