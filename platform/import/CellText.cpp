/*
 * Turns cell values into one fixed text form, independent of the locale, and header cells into
 * unique field names. Serial dates are first converted to a date and time and then share
 * DateTimeText with real ones, so both give the same text. The functions keep no state and answer
 * input they cannot represent with an empty text.
 */
#include "platform/import/CellText.h"

#include <QSet>
#include <QStringDecoder>
#include <QTimeZone>

#include <cmath>

namespace tarvik::importing {

QString NumberText(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e15)
        return QString::number(value, 'g', 15);
    // Fifteen significant digits in fixed notation, trailing zeros removed.
    const int intDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    // 1234.5 has 4 digits before the point and gets 11 decimals; 0.05 gives -1 and gets 16, as its
    // leading zeros are not significant.
    const int decimals = std::clamp(15 - intDigits, 0, 340);
    QString text = QString::number(value, 'f', decimals);
    // Without a point the trailing zeros belong to the number, as in 100.
    if (text.contains(u'.')) {
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == u'0')
            --end;
        if (end > 0 && text[end - 1] == u'.')
            --end;
        text.truncate(end);
    }
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

QString DateText(QDate value) { return value.toString(QStringLiteral("yyyy-MM-dd")); }

QString DateTimeText(const QDateTime& value)
{
    if (value.time() == QTime(0, 0))
        return DateText(value.date());
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString SerialDateText(double serial, bool date1904)
{
    // Beyond the year 9999 no spreadsheet shows a date either.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    double days = std::floor(serial);
    // Milliseconds of the day, rounded so that 0.5 days is exactly noon.
    qint64 ms = std::llround((serial - days) * 86400000.0);
    // Rounding can reach a full day: 1.9999999999 becomes 86400000 ms and is carried to midnight
    // of day 2.
    if (ms >= 86400000) {
        days += 1;
        ms = 0;
    }
    // Serial 45292.5 in the 1900 system gives 2024-01-01 12:00:00.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // Cut to whole seconds; UTC has no daylight saving gap that could shift the time.
    const QDateTime at(base.addDays(static_cast<qint64>(days)), QTime(0, 0).addMSecs(static_cast<int>(ms / 1000 * 1000)),
                       Qt::UTC);
    return DateTimeText(at);
}

QStringList MakeFieldNames(const QStringList& header)
{
    QStringList names;
    QSet<QString> taken;  // compared without regard to case, as a database compares column names
    for (qsizetype i = 0; i < header.size(); ++i) {
        QString name = header[i].trimmed();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(i + 1);
        // Made-up names pass this test too: "F2" followed by a blank cell gives "F2" and "F21".
        // The headers "Name", "name", "Name1" become "Name", "name1", "Name11".
        if (taken.contains(name.toCaseFolded())) {
            for (int n = 1;; ++n) {
                const QString candidate = name + QString::number(n);
                if (!taken.contains(candidate.toCaseFolded())) {
                    name = candidate;
                    break;
                }
            }
        }
        taken.insert(name.toCaseFolded());
        names.append(name);
    }
    return names;
}

QByteArray CodePageEncoding(int codePage)
{
    QByteArray name;
    switch (codePage) {
    case 936: name = "GB18030"; break;  // a superset of GBK that decodes every GBK byte sequence
    case 950: name = "Big5"; break;
    case 65001: name = "UTF-8"; break;
    case 1200: name = "UTF-16LE"; break;
    case 10000: name = "macintosh"; break;
    case 437: name = "IBM437"; break;
    case 850: name = "IBM850"; break;
    case 932: name = "Shift_JIS"; break;
    case 949: name = "windows-949"; break;
    default:
        if (codePage >= 1250 && codePage <= 1258)
            name = "windows-" + QByteArray::number(codePage);
        break;
    }
    // Which encodings Qt can decode beyond its built-in ones depends on its build, so even a
    // listed page may give an empty name.
    if (name.isEmpty() || !QStringDecoder(name.constData()).isValid())
        return {};
    return name;
}

} // namespace tarvik::importing
