#pragma once
// The date ranges of the date strip: calendar presets around the business date, accounting
// periods, and the SQL condition over the chosen date column and document state.

#include <QDateTime>
#include <QString>
#include <QStringList>

struct TDateRange {
    QDateTime From;
    QDateTime To;
};

// Which pickers a preset leaves for the operator to change.
enum class TPickerEnable { None, To, From, Both };

// Preset codes of the range menu (the menu items' tags).
enum TDateRangePreset : int {
    drBefore = 1, drAfter = 2, drBetween = 3, drAll = 4,
    drToday = 22, drYesterday = 23, drTomorrow = 32,
    drThisWeek = 24, drLastWeek = 25, drNextWeek = 33,
    drThisMonth = 26, drLastMonth = 27, drNextMonth = 34,
    drThisQuarter = 28, drLastQuarter = 29, drNextQuarter = 35,
    drThisYear = 30, drLastYear = 31, drNextYear = 36,
};

QDateTime StartOfTheDay(const QDate& d);
QDateTime EndOfTheDay(const QDate& d); // 23:59:59.999

// Quarter q (1 to 4) of a year; 0 is the last quarter of the year before and 5 the first of
// the year after. False (range unchanged) for any other q.
bool SetQuarter(int year, int q, TDateRange& range);

// The range of a preset for business date D. False, range unchanged, for an unknown code.
bool PresetDateRange(int tag, const QDateTime& D, TDateRange& range, TPickerEnable* enable = nullptr);

// The range of a period code: a year (4 digits), a half-year Y*10+H (5), a month Y*100+M (6)
// or a quarter Y*1000+Q (7), clamped to the listed periods minPeriod..maxPeriod (Y*100+M).
// False, range unchanged, for any other length.
bool PeriodDateRange(int code, int minPeriod, int maxPeriod, TDateRange& range);

// A date-time as SQL text: "yyyy-mm-dd H:mm:ss", the date alone at midnight.
QString DateTimeSQLText(const QDateTime& value);

// States of the document-state menu.
enum TVoucherStat : int { vsAll = 0, vsPosted = 1, vsUnposted = 2 };

// The condition over the date column at dateByIndex of `fields` (whose second entry holds the
// posting date) and the document state. The preset "all" gives "1=1". A date type beyond the
// fields given takes the first field.
QString DateBetweenSQL(const QStringList& fields, int dateRangeIndex, int dateByIndex, int statIndex,
                       const TDateRange& range);
