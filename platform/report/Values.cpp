/*
 * Converts loosely typed values for comparing and printing, by rules that do not depend on the
 * user's locale. The type tests decide the route: FormatValue sends numbers to a mask, dates to a
 * pattern and the rest to plain text, and CompareValues brings both sides to one kind first.
 * Floating-point output, masked or plain, runs through FixedText, so a change to its rounding
 * shows in ToText and FormatFloat alike. The functions keep no state between calls.
 */
#include "platform/report/Values.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tarvik::report {

// Booleans are left out, so FormatValue shows True or False even when a mask is set; CompareValues
// lets them in by its own test.
bool IsNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

bool IsInteger(const QVariant& v) { return IsNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float; }

bool IsDateTime(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime;
}

// Text is read with a point as the decimal sign and no group separators: "2.5" gives 2.5, while
// "1,234" gives 0.
double ToNumber(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return v.toDouble();
}

// Text is true when it is the word "true" in any case or a number other than zero; "yes" and empty
// text are false.
bool ToBool(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (s.toDouble() != 0);
    }
    return IsNumber(v) ? ToNumber(v) != 0 : v.toBool();
}

QDateTime ToDateTime(const QVariant& v)
{
    // startOfDay is the first moment that exists on that day, which is later than 00:00 where a
    // clock change skips midnight.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Each pattern must match the whole text. What none matches, such as the form with a T, is
        // left to the ISO reader, and unreadable text comes back as an invalid date.
        for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
            const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(pattern));
            if (d.isValid())
                return d;
        }
        return QDateTime::fromString(s, Qt::ISODate);
    }
    return v.toDateTime();
}

QString ToText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Ten decimals are written and the idle zeros cut off again. The test for the point ends
        // the loop once the point is gone, which keeps 100 from shrinking to 1.
        QString s = FixedText(v.toDouble(), 10);
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return v.toString();
    }
}

// The first test that fits decides. True equals 1, and a date equals a date-time at the start of
// that day. A number against text reads the text, so unreadable text ties with 0. Two texts go by
// character codes, which puts "10" before "9".
int CompareValues(const QVariant& a, const QVariant& b)
{
    if ((IsNumber(a) || a.typeId() == QMetaType::Bool) && (IsNumber(b) || b.typeId() == QMetaType::Bool)) {
        const double x = ToNumber(a), y = ToNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (IsDateTime(a) && IsDateTime(b)) {
        const QDateTime x = ToDateTime(a), y = ToDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (IsNumber(a) || IsNumber(b)) {
        const double x = ToNumber(a), y = ToNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return ToText(a).compare(ToText(b));
}

// Rounds on decimal digits, because binary 2.675 lies just below its decimal value and would round
// down. With two decimals, point is 1 and keep is 3; kept is 267, and the next digit, 5, raises it
// to 268.
QString FixedText(double v, int decimals, bool thousands)
{
    if (!std::isfinite(v))
        return QString::number(v);
    // Fifteen significant digits are the decimal value the number stands for.
    const QString e = QString::number(std::fabs(v), 'e', 14);
    // The character skipped at index 1 is the decimal point. The variable point counts the digits
    // before it: 1 for 2.675, 3 for 250, -1 for 0.05.
    QString digits = e.left(1) + e.mid(2, 14);
    int point = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt() + 1;
    if (point < 0) {
        digits = QString(-point, QLatin1Char('0')) + digits;
        point = 0;
    }
    const int keep = point + decimals;
    // Rounding reads the digit at index keep, so there must be at least one digit more than is
    // kept.
    while (digits.size() <= keep)
        digits += QLatin1Char('0');
    QString kept = digits.left(keep);
    if (digits[keep] >= QLatin1Char('5')) {
        int i = kept.size() - 1;
        for (; i >= 0; --i) {
            if (kept[i] == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        // The carry ran past the front: 9.99 with one decimal has kept 99, which becomes 00 and
        // then 100, and point moves to 2 for 10.0. An empty kept lands here too, so 0.5 without
        // decimals gives 1.
        if (i < 0) {
            kept.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    QString whole = kept.left(point);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    if (thousands)
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    const QString fraction = kept.mid(point);
    // The sign depends on the rounded digits, so -0.001 with two decimals gives 0.00 without a
    // minus.
    const bool zero =
        std::none_of(kept.cbegin(), kept.cend(), [](QChar c) { return c > QLatin1Char('0') && c <= QLatin1Char('9'); });
    return (v < 0 && !zero ? QStringLiteral("-") : QString()) + whole
        + (decimals > 0 ? QLatin1Char('.') + fraction : QString());
}

QString FormatFloat(const QString& mask, double v)
{
    const int point = mask.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? mask : mask.left(point);
    const QString fraction = point < 0 ? QString() : mask.mid(point + 1);
    const int required = static_cast<int>(fraction.count(QLatin1Char('0')));
    const int optional = static_cast<int>(fraction.count(QLatin1Char('#')));
    // Rounded once to the longest form the mask allows, the number then loses at most one zero per
    // "#" of the fraction: with "0.0#", 2.5 stays 2.5 and 2 gives 2.0.
    QString s = FixedText(v, required + optional, whole.contains(QLatin1Char(',')));
    for (int i = 0; i < optional && s.endsWith(QLatin1Char('0')); ++i)
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    const int minWhole = static_cast<int>(whole.count(QLatin1Char('0')));
    // Without a "0" before the point the lone zero is dropped: "#.##" shows 0.5 as .5 and zero as
    // empty text.
    if (minWhole == 0 && (s.startsWith(QLatin1String("0.")) || s == QLatin1String("0")))
        s.remove(0, 1);
    return s;
}

// Translates the pattern into Qt's letters, where M is the month, m the minutes and H the 24-hour
// clock. "d/m/yyyy h:mm" becomes "d/M/yyyy H:mm": the h sets afterHour, and the next run of m uses
// it up.
QString FormatDateTime(const QString& pattern, const QDateTime& v)
{
    QString qt;
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = pattern.indexOf(c, i + 1);
            const QString literal = pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            // An apostrophe inside a Qt literal is written twice. A quote without an end takes the
            // rest of the pattern.
            qt += QLatin1Char('\'') + QString(literal).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
            i = end < 0 ? static_cast<int>(pattern.size()) : end + 1;
            continue;
        }
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c.toLower())
            ++run;
        const QChar l = c.toLower();
        const auto times = [](QChar ch, int n) { return QString(n, ch); };
        if (l == QLatin1Char('y')) {
            qt += run >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
        } else if (l == QLatin1Char('m') && afterHour) {
            qt += times(QLatin1Char('m'), std::min(run, 2));
            afterHour = false;
        } else if (l == QLatin1Char('m')) {
            qt += times(QLatin1Char('M'), std::min(run, 4));
        } else if (l == QLatin1Char('n')) {
            qt += times(QLatin1Char('m'), std::min(run, 2));
        } else if (l == QLatin1Char('d')) {
            qt += times(QLatin1Char('d'), std::min(run, 4));
        } else if (l == QLatin1Char('h')) {
            qt += times(QLatin1Char('H'), std::min(run, 2));
            afterHour = true;
        } else if (l == QLatin1Char('s')) {
            qt += times(QLatin1Char('s'), std::min(run, 2));
        } else if (l == QLatin1Char('z')) {
            qt += QStringLiteral("zzz");
        } else if (c.isLetter()) {
            qt += QLatin1Char('\'') + pattern.mid(i, run) + QLatin1Char('\'');
        } else {
            qt += pattern.mid(i, run);
        }
        i += run;
    }
    return QLocale::c().toString(v, qt);
}

QString FormatValue(const QVariant& v, const QString& format)
{
    // Caught first, because an empty mask has no decimals and would print 2.5 as 3.
    if (format.isEmpty())
        return ToText(v);
    if (IsNumber(v))
        return FormatFloat(format, ToNumber(v));
    if (IsDateTime(v))
        return FormatDateTime(format, ToDateTime(v));
    return ToText(v);
}

} // namespace tarvik::report
