/*
 * Turns menu tags and accounting period codes into date ranges, and a range with a document state
 * into an SQL condition. PresetDateRange counts from a business date, while PeriodDateRange
 * decodes a number by its digit count; both rest on the same small day, month, year and quarter
 * builders, whose ranges run from midnight to the last millisecond of the final day. Both work on
 * a local range and copy it out only on success, so the caller's range survives an unknown code.
 * DateBetweenSQL writes the two ends of a range as text through DateTimeSQLText.
 */
#include "foundation/lists/DateRange.h"

#include "foundation/common/FixedFormatSettings.h"

QDateTime StartOfTheDay(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
QDateTime EndOfTheDay(const QDate& d) { return QDateTime(d, QTime(23, 59, 59, 999)); }

namespace {

// Applied after addMonths, which shortens a day the target month lacks: 31 March less one month is
// the last day of February, and this still yields 1 February.
QDate FirstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }
QDate LastOfMonth(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }
// Qt numbers the days Monday 1 to Sunday 7, so a Wednesday goes back 2 days and a Sunday 6, to the
// Monday before it.
QDate Monday(const QDate& d) { return d.addDays(1 - d.dayOfWeek()); }

TDateRange Days(const QDate& from, const QDate& to) { return {StartOfTheDay(from), EndOfTheDay(to)}; }
TDateRange Day(const QDate& d) { return Days(d, d); }
// The argument must already be a Monday; the range is that day and the six after it.
TDateRange Week(const QDate& monday) { return Days(monday, monday.addDays(6)); }
// The range starts at the day passed, so anything but the first of the month would give a partial
// month.
TDateRange Month(const QDate& first) { return Days(first, LastOfMonth(first)); }
TDateRange Year(int y) { return Days(QDate(y, 1, 1), QDate(y, 12, 31)); }

// In the range `lo`..`hi` with its offset from `lo`.
bool In(int tag, int lo, int hi, int& offset) {
    // The offset is written only on a match, so in a chain of In calls joined by || it belongs to
    // the one that succeeded.
    if (tag < lo || tag > hi) return false;
    offset = tag - lo;
    return true;
}

} // namespace

// Quarter q covers months 3q-2 to 3q: q = 2 gives 1 April to 30 June. Accepting 0 and 5 lets
// callers step one quarter back or forward without handling the turn of the year themselves.
bool SetQuarter(int year, int q, TDateRange& range) {
    if (q < 0 || q > 5) return false;
    if (q == 0) { --year; q = 4; }
    if (q == 5) { ++year; q = 1; }
    range = Days(QDate(year, 3 * q - 2, 1), LastOfMonth(QDate(year, 3 * q, 1)));
    return true;
}

bool PresetDateRange(int tag, const QDateTime& D, TDateRange& range, TPickerEnable* enable) {
    static const QDateTime kLow(QDate(1899, 12, 31), QTime(0, 0));
    static const QDateTime kHigh(QDate(9999, 12, 31), QTime(23, 59, 59, 1));
    const QDate d = D.date();
    const int year = d.year();
    // Integer division maps months to quarters 1 to 4: May gives 4 - 7/3 = 2, December 4 - 0 = 4,
    // January 4 - 11/3 = 1.
    const int quarter = 4 - (12 - d.month()) / 3;
    TPickerEnable en = TPickerEnable::None;
    int k = 0;
    TDateRange r;

    // Before and After keep the time of day of D at their open end; the other presets use only its
    // date or fixed limits.
    if (tag == drBefore) { r = {kLow, D}; en = TPickerEnable::To; }
    else if (tag == drAfter) { r = {D, kHigh}; en = TPickerEnable::From; }
    else if (tag == drBetween) { r = Month(FirstOfMonth(d)); en = TPickerEnable::Both; }
    else if (tag == drAll) r = {kLow, kHigh};
    else if (tag == drToday) r = Day(d);
    else if (tag == drYesterday) r = Day(d.addDays(-1));
    else if (tag == drTomorrow) r = Day(d.addDays(1));
    else if (tag == drThisWeek) r = Week(Monday(d));
    else if (tag == drLastWeek) r = Week(Monday(d).addDays(-7));
    else if (tag == drNextWeek) r = Week(Monday(d).addDays(7));
    else if (In(tag, 51, 57, k)) r = Day(Monday(d).addDays(k));
    else if (In(tag, 59, 65, k)) r = Day(Monday(d).addDays(k - 7));
    else if (In(tag, 67, 73, k)) r = Day(Monday(d).addDays(k + 7));
    else if (tag == drThisMonth) r = Month(FirstOfMonth(d));
    else if (tag == drLastMonth) r = Month(FirstOfMonth(d.addMonths(-1)));
    else if (tag == drNextMonth) r = Month(FirstOfMonth(d.addMonths(1)));
    // Day items add whole days to the month's first day: day 31 of April is 1 May.
    else if (In(tag, 75, 105, k)) r = Day(FirstOfMonth(d).addDays(k));
    else if (In(tag, 107, 137, k)) r = Day(FirstOfMonth(d.addMonths(-1)).addDays(k));
    else if (In(tag, 140, 170, k)) r = Day(FirstOfMonth(d.addMonths(1)).addDays(k));
    else if (tag == drThisQuarter || tag == drLastQuarter || tag == drNextQuarter) {
        // In the first quarter "last" gives 0 and in the fourth "next" gives 5, which SetQuarter
        // carries into the neighbouring year.
        const int q = quarter + (tag == drLastQuarter ? -1 : tag == drNextQuarter ? 1 : 0);
        if (!SetQuarter(year, q, r)) return false;
    } else if (In(tag, 172, 174, k) || In(tag, 177, 179, k) || In(tag, 182, 184, k)) {
        // The three tag groups are the months of this, the last and the next quarter. For a date
        // in May 2024, tag 178 has k = 1 and shift -1: the quarter starts on 1 January, and one
        // month on gives February 2024.
        const int shift = tag >= 182 ? 1 : tag >= 177 ? -1 : 0;
        TDateRange q;
        SetQuarter(year, quarter + shift, q);
        r = Month(q.From.date().addMonths(k));
    } else if (tag == drThisYear) r = Year(year);
    else if (tag == drLastYear) r = Year(year - 1);
    else if (tag == drNextYear) r = Year(year + 1);
    else if (In(tag, 6, 9, k)) SetQuarter(year, k + 1, r);
    else if (In(tag, 187, 190, k)) SetQuarter(year - 1, k + 1, r);
    else if (In(tag, 204, 207, k)) SetQuarter(year + 1, k + 1, r);
    else if (tag >= 300 && tag <= 305) {
        // Tags come in pairs per year: 300 and 301 for this year, 302 and 303 for the last, 304
        // and 305 for the next. The even tag is the first half-year, the odd one the second.
        const int y = year + (tag <= 301 ? 0 : tag <= 303 ? -1 : 1);
        r = (tag % 2 == 0) ? Days(QDate(y, 1, 1), QDate(y, 6, 30)) : Days(QDate(y, 7, 1), QDate(y, 12, 31));
    } else if (In(tag, 10, 21, k)) r = Month(QDate(year, 1, 1).addMonths(k));
    else if (In(tag, 191, 202, k)) r = Month(QDate(year - 1, 1, 1).addMonths(k));
    else if (In(tag, 208, 219, k)) r = Month(QDate(year + 1, 1, 1).addMonths(k));
    else return false;

    range = r;
    if (enable) *enable = en;
    return true;
}

namespace {

// Zero and negative codes count as no digits, so they fall to the default case of PeriodDateRange
// and are refused.
int Digits(int v) { return v <= 0 ? 0 : int(QString::number(v).size()); }

// The range clamped to the listed periods: a start before the oldest period moves to that
// period's month of the start's year, an end after the newest to that month of the end's year.
void Clamp(TDateRange& r, int minPeriod, int maxPeriod) {
    const QDate f = r.From.date(), t = r.To.date();
    // With minPeriod 202403, a range starting on 1 January 2024 (202401) now starts on 1 March
    // 2024. The end is treated alike: maxPeriod 202410 cuts 31 December 2024 back to 31 October.
    if (f.year() * 100 + f.month() < minPeriod) r.From = StartOfTheDay(QDate(f.year(), minPeriod % 100, 1));
    if (maxPeriod < t.year() * 100 + t.month())
        r.To = EndOfTheDay(LastOfMonth(QDate(t.year(), maxPeriod % 100, 1)));
}

} // namespace

bool PeriodDateRange(int code, int minPeriod, int maxPeriod, TDateRange& range) {
    TDateRange r;
    switch (Digits(code)) {
    case 4:
        r = Year(code);
        Clamp(r, minPeriod, maxPeriod);
        break;
    case 5: {
        // 20242 splits into year 2024 and half 2, July to December.
        const int y = code / 10, h = code % 10;
        if (h == 1) r = Days(QDate(y, 1, 1), QDate(y, 6, 30));
        else if (h == 2) r = Days(QDate(y, 7, 1), QDate(y, 12, 31));
        else return false;
        Clamp(r, minPeriod, maxPeriod);
        break;
    }
    case 6: {
        const QDate first(code / 100, code % 100, 1);
        // Rejects month parts outside 1 to 12, such as 202413. A valid month is used whole,
        // without clamping.
        if (!first.isValid()) return false;
        r = Month(first);
        break;
    }
    case 7:
        // 2024003 splits into year 2024 and quarter 3.
        if (!SetQuarter(code / 1000, code % 1000, r)) return false;
        Clamp(r, minPeriod, maxPeriod);
        break;
    default:
        return false;
    }
    range = r;
    return true;
}

QString DateTimeSQLText(const QDateTime& value) { return DateTimeToStr(value, FixedFormatSettings); }

QString DateBetweenSQL(const QStringList& fields, int dateRangeIndex, int dateByIndex, int statIndex,
                       const TDateRange& range) {
    QString sql;
    if (dateRangeIndex == drAll) {
        sql = QStringLiteral("1=1");
    } else {
        const QString field = fields.value(dateByIndex >= 0 && dateByIndex < fields.size() ? dateByIndex : 0);
        // The three texts go into one arg call, so a percent sign in one of them is not taken for
        // a placeholder of the next.
        sql = QStringLiteral("%1 between \"%2\" and \"%3\"")
                  .arg(field, DateTimeSQLText(range.From), DateTimeSQLText(range.To));
    }
    // The state test needs the posting date column at index 1; with a single field the document
    // state is ignored.
    if (fields.size() >= 2) {
        // A range on the posting date already implies that the document is posted.
        if (statIndex == vsPosted && !(dateByIndex == 1 && dateRangeIndex != drAll))
            sql += QStringLiteral(" and %1 is not null").arg(fields[1]);
        else if (statIndex == vsUnposted)
            sql += QStringLiteral(" and %1 is null").arg(fields[1]);
    }
    return sql;
}
