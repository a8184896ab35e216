#include "foundation/common/FloatText.h"

#include "foundation/common/ConvertError.h"
#include "foundation/common/FixedFormatSettings.h"

#include <QLocale>

#include <charconv>
#include <cstddef>

namespace {

TFormatSettings LocaleFormatSettings(const QLocale& ALocale = QLocale()) {
    TFormatSettings fs = FixedFormatSettings;
    fs.DecimalSeparator = ALocale.decimalPoint();
    fs.ThousandSeparator = ALocale.groupSeparator();
    return fs;
}

// The digits, signs, exponent letters and decimal separators of the text, in order.
QString KeptForFloat(const QString& S, const QString& ADecimal) {
    QString kept;
    kept.reserve(S.size());
    for (const QChar ch : S) {
        if (ch.unicode() > 255) continue;
        if ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('+') ||
            ch == QLatin1Char('-') || ch == QLatin1Char('E') || ch == QLatin1Char('e') ||
            ADecimal == ch)
            kept += ch;
    }
    return kept;
}

// The kept text of a plain decimal number, an optional "-" and digits with at most one "."
// between digits, read straight from the characters to the value the general reading gives
// (both round correctly). False, and the value left alone, for any other kept text: signs
// elsewhere, "+", exponents, a point without digits on both sides, nothing at all.
bool TryPlainDecimal(const QString& S, double& value) {
    char kept[64];
    std::size_t n = 0;
    bool point = false;
    for (const QChar ch : S) {
        const char16_t c = ch.unicode();
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && c != u'.' && c != u'-' && c != u'+' && c != u'E' && c != u'e') continue;  // skipped
        if (n == sizeof kept) return false;
        if (c == u'+' || c == u'E' || c == u'e') return false;
        if (c == u'-' && n > 0) return false;
        if (c == u'.' && (point || n == 0 || kept[n - 1] == '-')) return false;
        point = point || c == u'.';
        kept[n++] = static_cast<char>(c);
    }
    if (n == 0 || kept[n - 1] < '0' || kept[n - 1] > '9') return false;
    double read = 0;
    const auto [end, error] = std::from_chars(kept, kept + n, read);
    if (error != std::errc() || end != kept + n) return false;
    value = read;
    return true;
}

// Grid cells are read by the thousand: the locale is asked once per number, and a plain
// decimal number under the point as separator is read without the general conversion.
bool TrySkippedToFloat(const QString& S, double& value) {
    const QLocale locale;
    if (locale.decimalPoint() == QLatin1String(".") && TryPlainDecimal(S, value)) return true;
    const TFormatSettings fs = LocaleFormatSettings(locale);
    return TryStrToFloat(KeptForFloat(S, fs.DecimalSeparator), value, fs);
}

bool IsNumericVariant(const QVariant& V) {
    switch (V.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

QString StringFloatSkipping(const QString& S) { return KeptForFloat(S, QLocale().decimalPoint()); }

double StringToFloatSkipping(const QString& S) {
    double value = 0;
    if (!TrySkippedToFloat(S, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(S));
    return value;
}

double StringToFloatDefSkipping(const QString& S, double Default) {
    double value = Default;
    return TrySkippedToFloat(S, value) ? value : Default;
}

bool IsFloatStr(const QString& S) {
    if (S.isEmpty()) return false;
    const TFormatSettings fs = LocaleFormatSettings();
    for (const QChar ch : S) {
        const bool allowed = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
                             ch == QLatin1Char('+') || ch == QLatin1Char('-') ||
                             fs.DecimalSeparator == ch || fs.ThousandSeparator == ch;
        if (!allowed) return false;
    }
    double value = 0;
    return TrySkippedToFloat(S, value);
}

bool IsDigitStr(const QString& S) {
    if (S.trimmed().isEmpty()) return false;
    for (const QChar ch : S)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

double ExtractLeadingFloat(const QString& S) {
    const QString trimmed = S.trimmed();
    qsizetype length = 0;
    while (length < trimmed.size()) {
        const QChar ch = trimmed.at(length);
        if (!(ch.isDigit() && ch.unicode() < 128) && ch != QLatin1Char('-') && ch != QLatin1Char('.'))
            break;
        ++length;
    }
    double value = 0;
    return TryStrToFloat(trimmed.left(length), value, FixedFormatSettings) ? value : 0;
}

int VarToInt(const QVariant& V) {
    if (V.isNull()) return 0;
    bool ok = false;
    const int value = V.toString().trimmed().toInt(&ok);
    return ok ? value : 0;
}

double VarToFloat(const QVariant& V) {
    if (V.isNull()) return 0;
    // A number held as a number needs no text round trip (which would depend on the locale).
    if (IsNumericVariant(V)) return V.toDouble();
    double value = 0;
    return TryStrToFloat(V.toString().trimmed(), value, LocaleFormatSettings()) ? value : 0;
}
