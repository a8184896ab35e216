/*
 * Turns dates, times and numbers into text and back under a TFormatSettings that the caller
 * passes. FixedFormatSettings is the locale-independent set, while RegionalFormatSettings builds
 * one from the default QLocale at each call. Writing follows the date and time patterns, whereas
 * reading builds its own patterns from the separators, so both halves of a settings value matter.
 */
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/RegionalFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

const TFormatSettings FixedFormatSettings{
    QStringLiteral("."),     QString(),
    QStringLiteral("-"),     QStringLiteral(":"),
    QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-dd"),
    QStringLiteral("H:mm:ss"),    QStringLiteral("H:mm:ss"),
};

TFormatSettings RegionalFormatSettings() {
    const QLocale locale;
    // A time pattern's zone field ("t", "tt", "ttt", "tttt") with the blank before it; quoted
    // literal text is left alone.
    static const QRegularExpression zone(QStringLiteral("\\s*t+(?=(?:[^']*'[^']*')*[^']*$)"));
    // With the zone field removed, "h:mm:ss AP t" becomes "h:mm:ss AP". Where the zone stands
    // first, a blank stays in front, which trimmed() below takes off.
    QString longTime = locale.timeFormat(QLocale::LongFormat);
    longTime.remove(zone);
    QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    shortTime.remove(zone);
    return TFormatSettings{locale.decimalPoint(),
                           locale.groupSeparator(),
                           QString(),
                           QString(),
                           locale.dateFormat(QLocale::ShortFormat),
                           locale.dateFormat(QLocale::LongFormat),
                           shortTime.trimmed(),
                           longTime.trimmed()};
}

QString DateToStr(const QDate& date, const TFormatSettings& fs) {
    return date.toString(fs.ShortDateFormat);
}

QString TimeToStr(const QTime& time, const TFormatSettings& fs) {
    return time.toString(fs.LongTimeFormat);
}

QString DateTimeToStr(const QDateTime& value, const TFormatSettings& fs) {
    const QString date = DateToStr(value.date(), fs);
    // 2024-03-05 0:00:00 gives just "2024-03-05", which TryStrToDateTime reads back as midnight.
    if (value.time() == QTime(0, 0)) return date;
    return date + QLatin1Char(' ') + TimeToStr(value.time(), fs);
}

bool TryStrToDateTime(const QString& text, QDateTime& value, const TFormatSettings& fs) {
    // arg() fills both %1 marks, so "-" gives "yyyy-M-d"; the single M and d also accept two
    // digits.
    const QString date = QStringLiteral("yyyy%1M%1d").arg(fs.DateSeparator);
    const QString time = QStringLiteral("H%1m").arg(fs.TimeSeparator);
    const QStringList patterns{date, date + QLatin1Char(' ') + time,
                               date + QLatin1Char(' ') + time + fs.TimeSeparator + QLatin1Char('s')};
    const QString trimmed = text.trimmed();
    // A pattern must match the whole text: "2024-03-05 9:07" fails the first and is read by the
    // second.
    for (const QString& pattern : patterns) {
        const QDateTime read = QDateTime::fromString(trimmed, pattern);
        if (read.isValid()) {
            value = read;
            return true;
        }
    }
    return false;
}

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& fs) {
    QString plain = text.trimmed();
    if (fs.DecimalSeparator != QLatin1String(".")) {
        // With "," as separator, "1,5" is read as 1.5, but "1.5" is refused rather than taken for
        // a decimal number.
        if (plain.contains(QLatin1Char('.'))) return false;
        plain.replace(fs.DecimalSeparator, QLatin1String("."));
    }
    bool ok = false;
    const double read = plain.toDouble(&ok);
    if (!ok || !std::isfinite(read)) return false;
    value = read;
    return true;
}
