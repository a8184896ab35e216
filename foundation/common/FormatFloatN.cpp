/*
 * Takes the rounded text from FormatFloatFixed and rebuilds it with the locale's separators, so
 * grouping never changes the rounding.
 */
#include "foundation/common/FormatFloatN.h"

#include "foundation/common/Rounding.h"

#include <QLocale>

QString FormatFloatN(double value, int decimals) {
    const QString plain = FormatFloatFixed(value, decimals);
    if (plain.isEmpty() || !plain.back().isDigit()) return plain;  // NAN, INF, -INF
    const QLocale locale;
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const int start = negative ? 1 : 0;
    const int dot = plain.indexOf(QLatin1Char('.'));
    const int intEnd = dot < 0 ? static_cast<int>(plain.size()) : dot;
    const QString group = locale.groupSeparator();
    QString out;
    out.reserve(plain.size() + plain.size() / 3 + 2);
    if (negative) out += QLatin1Char('-');
    for (int i = start; i < intEnd; ++i) {
        const int left = intEnd - i;
        // A separator goes in where a multiple of three digits is left: 1234567 gets one before 2
        // and 5. The test against start keeps -123456 from becoming "-,123,456".
        if (i > start && left % 3 == 0) out += group;
        out += plain[i];
    }
    if (dot >= 0) {
        out += locale.decimalPoint();
        out += QStringView(plain).mid(dot + 1);
    }
    return out;
}
