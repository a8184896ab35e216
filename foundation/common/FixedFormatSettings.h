#pragma once
// Number and date formats for SQL text. Every number, date and time put into SQL text, and
// every such value read back from text, goes through FixedFormatSettings, so the text never
// depends on the workstation's regional settings: a date-time reads like 2024-03-05 9:07:08.

#include <QDateTime>
#include <QString>

struct TFormatSettings {
    QString DecimalSeparator;
    QString ThousandSeparator;  // empty: no grouping
    QString DateSeparator;
    QString TimeSeparator;
    QString ShortDateFormat;  // Qt date pattern
    QString LongDateFormat;
    QString ShortTimeFormat;  // Qt time pattern
    QString LongTimeFormat;
};

// Decimal separator ".", date separator "-", time separator ":", dates "yyyy-MM-dd", times
// "H:mm:ss" (hour without a leading zero), no thousands separator.
extern const TFormatSettings FixedFormatSettings;

// The date in the short date format.
QString DateToStr(const QDate& date, const TFormatSettings& fs);
// The time in the long time format.
QString TimeToStr(const QTime& time, const TFormatSettings& fs);
// The date, a blank and the time; the time is left out when it is exactly midnight.
QString DateTimeToStr(const QDateTime& value, const TFormatSettings& fs);
// Reads a date, or a date, a blank and a time (seconds optional; one- or two-digit fields).
// False, leaving `value` alone, when the text is not such a date.
bool TryStrToDateTime(const QString& text, QDateTime& value, const TFormatSettings& fs);
// Reads a number with the decimal separator of `fs` (sign and exponent allowed, surrounding
// blanks ignored, no thousands separators). False, leaving `value` alone, when the text is not
// a finite number.
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& fs);
