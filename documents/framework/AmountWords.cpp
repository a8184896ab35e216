/*
 * Writes amounts and dates in words: English, Thai and Chinese capital figures. Most functions
 * first round to cents as text and then work on the digits of that text, so the words agree with
 * the printed figure and no binary fraction gets in. The two English functions share EnglishWords
 * and differ in the sentence they build around its parts. Amounts that cannot be put into words
 * mostly give an empty string, but BAHTTEXT throws on a negative one.
 */
#include "documents/framework/AmountWords.h"

#include "foundation/common/ConvertError.h"
#include "foundation/common/MoneyToCNCapital.h"
#include "foundation/common/Rounding.h"
#include "foundation/language/Language.h"

#include <array>
#include <cmath>

namespace {

// The amount rounded to cents, split at the decimal point: "1.999" gives {"2", "00"}.
struct CentsSplit {
    QString whole;     // plain digits, "0" below one
    QString fraction;  // two digits
};

// The sign is dropped here, so callers that need it ask RoundsBelowZero. The text ends in a point
// and two digits, hence the 3 characters cut off: 1234.5 becomes "1234.50" and then "1234" and
// "50".
CentsSplit SplitCents(double amount) {
    const QString fixed = FormatFloatFixed(std::fabs(amount), 2);
    return {fixed.left(fixed.size() - 3), fixed.right(2)};
}

// Tests the rounded amount, so -0.004 is not called minus while -0.01 is.
bool RoundsBelowZero(double amount) { return amount < 0 && FormatFloatFixed(std::fabs(amount), 2) != QLatin1String("0.00"); }

// ---- English

const std::array<const char*, 20> kOnes = {"",        "ONE",     "TWO",       "THREE",    "FOUR",
                                           "FIVE",    "SIX",     "SEVEN",     "EIGHT",    "NINE",
                                           "TEN",     "ELEVEN",  "TWELVE",    "THIRTEEN", "FOURTEEN",
                                           "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
// Indexed by the tens digit. The first two entries are empty because numbers below 20 are taken
// from kOnes.
const std::array<const char*, 10> kTens = {"", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

// Words of a group of up to three digits; the last group of the dollars and the cents join
// the hundreds to the rest with " AND ", the thousands and millions with a blank.
QString GroupWords(const QString& digits, bool withAnd) {
    // The conversion drops leading zeros, so "045" reads as FORTY-FIVE, and "000" gives no words
    // at all.
    const int v = digits.toInt();
    if (v <= 0) return {};
    if (v < 20) return QLatin1String(kOnes[v]);
    if (v < 100) {
        QString words = QLatin1String(kTens[v / 10]);
        if (v % 10 != 0) words += QLatin1Char('-') + QLatin1String(kOnes[v % 10]);
        return words;
    }
    QString words = QLatin1String(kOnes[v / 100]) + QLatin1String(" HUNDRED");
    const int rest = v % 100;
    if (rest != 0) words += (withAnd ? QLatin1String(" AND ") : QLatin1String(" ")) + GroupWords(QString::number(rest), withAnd);
    return words;
}

// Below one thousand million the groups are words; beyond it no words are given.
constexpr qsizetype kMaxEnglishDigits = 9;

// An empty dollars or cents means that part is zero; callers choose their sentence by it. When
// valid is false the words are to be ignored.
struct EnglishParts {
    QString dollars;
    QString cents;
    bool valid = true;
};

EnglishParts EnglishWords(double amount) {
    const CentsSplit split = SplitCents(amount);
    EnglishParts parts;
    // The digits are counted after rounding: 999999999.999 becomes 1000000000.00, which has ten
    // digits and is refused.
    if (!std::isfinite(amount) || split.whole.size() > kMaxEnglishDigits) {
        parts.valid = false;
        return parts;
    }
    const QString w = split.whole == QLatin1String("0") ? QString() : split.whole;
    if (!w.isEmpty()) {
        const qsizetype n = w.size();
        QString text = GroupWords(w.right(3), true);
        if (n > 3) {
            // Takes the up to three digits before the last three: "12" from "12345" and "345" from
            // "12345678".
            const QString thousands = w.mid(std::max<qsizetype>(0, n - 6), std::min<qsizetype>(3, n - 3));
            // A zero group is skipped, so 1000005 does not get a THOUSAND after its MILLION.
            if (thousands.toInt() != 0) text = GroupWords(thousands, false) + QLatin1String(" THOUSAND ") + text;
        }
        if (n > 6) text = GroupWords(w.left(n - 6), false) + QLatin1String(" MILLION ") + text;
        parts.dollars = text;
    }
    parts.cents = GroupWords(split.fraction, true);
    return parts;
}

// Only the last " AND" of the sentence stays (the one before the cents, when there are cents).
QString KeepLastAnd(QString text) {
    // The leading blank matters: without it the search would also hit the end of THOUSAND.
    // Removing the blank with the word leaves the one behind it to separate the neighbours.
    static const QString kAnd = QStringLiteral(" AND");
    for (;;) {
        const qsizetype first = text.indexOf(kAnd);
        if (first < 0 || text.indexOf(kAnd, first + kAnd.size()) < 0) return text;
        text.remove(first, kAnd.size());
    }
}

// ---- Chinese capital figures

const QString kCapitalDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

QString CapitalDigit(int d) { return d >= 0 && d <= 9 ? QString(kCapitalDigits.at(d)) : QString(); }

// ---- Thai

const std::array<const char*, 10> kThaiDigits = {"", "หนึ่ง", "สอง", "สาม", "สี่", "ห้า", "หก", "เจ็ด", "แปด", "เก้า"};
// By position from the right of the amount in satang.
const std::array<const char*, 12> kThaiPlaces = {"สตางค์", "สิบ", "บาท", "สิบ", "ร้อย", "พัน",
                                                 "หมื่น",  "แสน", "ล้าน", "สิบ", "ร้อย", "พัน"};

// The Thai tables hold UTF-8 bytes, so they cannot go through QLatin1String like the English ones.
QString Utf8(const char* s) { return QString::fromUtf8(s); }

} // namespace

// For 1234.5 the parts are ONE THOUSAND TWO HUNDRED AND THIRTY-FOUR and FIFTY; KeepLastAnd then
// drops the first AND, which leaves SAY ONE THOUSAND TWO HUNDRED THIRTY-FOUR DOLLARS AND FIFTY
// CENTS ONLY.
QString MoneyToENCapital(double nDigits) {
    const EnglishParts p = EnglishWords(nDigits);
    if (!p.valid) return {};
    QString text;
    if (!p.dollars.isEmpty() && !p.cents.isEmpty())
        text = p.dollars + QLatin1String(" DOLLARS AND ") + p.cents + QLatin1String(" CENTS ONLY");
    else if (!p.dollars.isEmpty())
        text = p.dollars + QLatin1String(" DOLLARS ONLY");
    else if (!p.cents.isEmpty())
        text = p.cents + QLatin1String(" CENTS ONLY");
    else
        text = QStringLiteral("ZERO DOLLAR ONLY");
    text.prepend(RoundsBelowZero(nDigits) ? QLatin1String("SAY MINUS ") : QLatin1String("SAY "));
    return KeepLastAnd(text);
}

QString AmountInInterfaceWords(double nDigits) {
    // The Chinese capital figures have no English texts: an English printout reads its amount
    // in English words.
    if (GetLanguageName().compare(QLatin1String("ENGLISH"), Qt::CaseInsensitive) == 0) return MoneyToENCapital(nDigits);
    return MoneyToCNCapital(nDigits);
}

// Same parts without SAY, with the unit inserted as given; the cents are still called CENTS. 1
// with the unit USD gives ONE USD ONLY.
QString MoneyToENCapitalEx(double nDigits, const QString& CurrencyUnit) {
    const EnglishParts p = EnglishWords(nDigits);
    if (!p.valid) return {};
    QString text;
    if (!p.dollars.isEmpty() && !p.cents.isEmpty())
        text = p.dollars + QLatin1Char(' ') + CurrencyUnit + QLatin1String(" AND ") + p.cents + QLatin1String(" CENTS ONLY");
    else if (!p.dollars.isEmpty())
        text = p.dollars + QLatin1Char(' ') + CurrencyUnit + QLatin1String(" ONLY");
    else if (!p.cents.isEmpty())
        text = p.cents + QLatin1String(" CENTS ONLY");
    else
        text = QLatin1String("ZERO ") + CurrencyUnit + QLatin1String(" ONLY");
    if (RoundsBelowZero(nDigits)) text.prepend(QLatin1String("MINUS "));
    return KeepLastAnd(text);
}

QString BAHTTEXT(double nDigits) {
    if (!std::isfinite(nDigits)) return {};
    const QString fixed = FormatFloatFixed(nDigits, 2);
    if (fixed.startsWith(QLatin1Char('-')))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(fixed));
    // Without the point the digits count satang, so 12.50 becomes "1250" and the position from the
    // right is the index into kThaiPlaces.
    QString satang = fixed;
    satang.remove(QLatin1Char('.'));
    while (satang.size() > 1 && satang.front() == QLatin1Char('0')) satang.remove(0, 1);
    const qsizetype n = satang.size();
    // More than twelve digits have no place name, so amounts from ten thousand million baht up
    // give an empty string.
    if (n > static_cast<qsizetype>(kThaiPlaces.size())) return {};
    const bool exact = satang.endsWith(QLatin1String("00"));
    QString result;
    for (qsizetype k = 0; k < n; ++k) {
        const int d = satang.at(n - 1 - k).digitValue();
        const bool first = k == n - 1;
        QString word;
        if (d == 0) {
            // The unit is spoken even when its digit is zero: 10.00 needs บาท after สิบ.
            if (k == 2) word = Utf8(kThaiPlaces[2]);
            else if (k == 8) word = Utf8(kThaiPlaces[8]);
            else if (k == 0 && n >= 2 && !exact) word = Utf8(kThaiPlaces[0]);
        } else if ((k == 1 || k == 3) && d == 1) {
            word = QStringLiteral("สิบ");
        } else if ((k == 1 || k == 3) && d == 2) {
            word = QStringLiteral("ยี่สิบ");
        } else if ((k == 0 || k == 2) && d == 1 && !first) {
            // A final one after higher digits is เอ็ด, but a leading one is not: 21.00 ends in
            // เอ็ดบาท, 1.00 reads หนึ่งบาท.
            word = QStringLiteral("เอ็ด") + Utf8(kThaiPlaces[k]);
        } else {
            word = Utf8(kThaiDigits[d]) + Utf8(kThaiPlaces[k]);
        }
        result.prepend(word);
    }
    if (exact) result += QStringLiteral("ถ้วน");
    return result;
}

// Text that is no number, including the empty string, and numbers outside 0 to 9 give an empty
// string.
QString DigitToCN(const QString& strDigits) {
    bool ok = false;
    const int d = strDigits.toInt(&ok);
    return ok ? CapitalDigit(d) : QString();
}

// Positive positions count the whole digits leftwards from the units, negative ones the cents
// rightwards from the point. For 1234.56, 1 gives "4", 4 gives "1", -1 gives "5" and -2 gives "6";
// 0 and positions beyond the digits give an empty string.
QString MoneyDigit(double nDigits, int nIdx) {
    if (!std::isfinite(nDigits)) return {};
    const CentsSplit split = SplitCents(nDigits);
    const QString whole = split.whole == QLatin1String("0") ? QString() : split.whole;
    // Cents of 00 are blank in both positions, whereas 50 still shows its zero at -2.
    const QString cents = split.fraction == QLatin1String("00") ? QString() : split.fraction;
    if (nIdx >= 1 && nIdx <= whole.size()) return whole.at(whole.size() - nIdx);
    if (nIdx <= -1 && -nIdx <= cents.size()) return cents.at(-nIdx - 1);
    return {};
}

QString MoneyDigitToCN(double nDigits, int nIdx) { return DigitToCN(MoneyDigit(nDigits, nIdx)); }

QString CYearOf(const QDate& ADateTime) {
    QString result;
    for (const QChar ch : QStringLiteral("%1").arg(ADateTime.year(), 4, 10, QLatin1Char('0')))
        result += CapitalDigit(ch.digitValue());
    return result;
}

QString CMonthOf(const QDate& ADateTime) {
    const int m = ADateTime.month();
    // January, February and October get a leading 零, as is usual on Chinese bank bills; the other
    // months do not.
    if (m == 1 || m == 2) return QStringLiteral("零") + CapitalDigit(m);
    if (m >= 3 && m <= 9) return CapitalDigit(m);
    if (m == 10) return QStringLiteral("零壹拾");
    if (m == 11) return QStringLiteral("拾壹");
    if (m == 12) return QStringLiteral("拾贰");
    return {};
}

QString CDayOf(const QDate& ADateTime) {
    const int d = ADateTime.day();
    if (d < 1 || d > 31) return {};
    // Comes before the test for one digit so that 10, 20 and 30 get a leading 零 and no digit after
    // 拾: 20 gives 零贰拾, while 5 gives 零伍 and 15 gives 壹拾伍.
    if (d % 10 == 0) return QStringLiteral("零") + CapitalDigit(d / 10) + QStringLiteral("拾");
    if (d < 10) return QStringLiteral("零") + CapitalDigit(d);
    return CapitalDigit(d / 10) + QStringLiteral("拾") + CapitalDigit(d % 10);
}

QString DateToCStr(const QDate& ADateTime) {
    return CYearOf(ADateTime) + QStringLiteral("年") + CMonthOf(ADateTime) + QStringLiteral("月") + CDayOf(ADateTime) +
           QStringLiteral("日");
}

QString StringWrap(const QString& s, const QString& delimiter) {
    // Replacing an empty text would insert the line break between all characters, so the string is
    // returned as it is.
    if (delimiter.isEmpty()) return s;
    QString result = s;
    return result.replace(delimiter, QStringLiteral("\n\r"), Qt::CaseInsensitive);
}
