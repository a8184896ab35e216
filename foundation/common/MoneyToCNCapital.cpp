#include "foundation/common/MoneyToCNCapital.h"

#include "foundation/common/Rounding.h"
#include "foundation/language/Language.h"

#include <cmath>

namespace {

// Whole parts up to 9999,9999,9999: groups of yuan, ten thousands and hundred millions.
constexpr qsizetype MaxWholeDigits = 12;

struct CapitalTexts {
    QString szdx = GetLangString(QStringLiteral("szdx"));
    QString rmbdx = GetLangString(QStringLiteral("rmbdx"));
    QString yuan = GetLangString(QStringLiteral("yuan"));
    QString wy = GetLangString(QStringLiteral("wy"));
    QString wan = GetLangString(QStringLiteral("wan"));
    QString lin = GetLangString(QStringLiteral("lin"));
    QString jiao = GetLangString(QStringLiteral("jiao"));
    QString feng = GetLangString(QStringLiteral("feng"));
    QString zheng = GetLangString(QStringLiteral("zheng"));
    QString fu = GetLangString(QStringLiteral("fu"));

    QString Figure(QChar digit) const { return szdx.mid(digit.digitValue() - 1, 1); }
    // 拾, 佰 or 仟 for the 2nd, 3rd or 4th place of a group; nothing for its first place.
    QString UnitInGroup(qsizetype place) const {
        const qsizetype inGroup = (place - 1) % 4;
        return inGroup == 0 ? QString() : rmbdx.mid(inGroup, 1);
    }
    QString HundredMillion() const { return rmbdx.mid(8, 1); }
};

bool AllZero(QStringView digits) {
    for (const QChar ch : digits)
        if (ch != QLatin1Char('0')) return false;
    return true;
}

// The whole yuan, ending with "yuan" (or "wy" when the last non-zero group is the ten thousands).
QString WholePart(const QString& whole, const CapitalTexts& t) {
    if (AllZero(whole)) return t.yuan;
    QString result;
    bool written = false;       // a non-zero place has been written
    bool zeroPending = false;   // zero places since the last written figure
    bool groupWritten = false;  // the current group of four places has a non-zero figure
    const qsizetype length = whole.size();
    for (qsizetype i = 0; i < length; ++i) {
        const qsizetype place = length - i;  // counted from the yuan place, from 1
        const QChar digit = whole.at(i);
        if (digit != QLatin1Char('0')) {
            if (zeroPending) result += t.lin;
            result += t.Figure(digit) + t.UnitInGroup(place);
            written = groupWritten = true;
            zeroPending = false;
        } else if (written) {
            zeroPending = true;
        }
        if ((place - 1) % 4 != 0) continue;
        // The last place of a group: its unit, and the end when every lower place is zero.
        const bool restZero = AllZero(QStringView(whole).mid(i + 1));
        if (place == 1) return result + t.yuan;
        if (place == 5) {
            if (groupWritten && restZero) return result + t.wy;
            if (groupWritten) result += t.wan;
        } else if (groupWritten) {
            result += t.HundredMillion();
        }
        if (restZero) return result + t.yuan;
        groupWritten = false;
    }
    return result;
}

QString Decimals(QChar j, QChar f, const CapitalTexts& t) {
    if (j == QLatin1Char('0') && f == QLatin1Char('0')) return t.zheng;
    QString result = j == QLatin1Char('0') ? t.lin : t.Figure(j) + t.jiao;
    result += f == QLatin1Char('0') ? t.zheng : t.Figure(f) + t.feng;
    return result;
}

} // namespace

QString MoneyToCNCapital(double X) {
    if (!std::isfinite(X)) return {};
    // The whole part is taken from the amount rounded to fen, so 0.999 reads 壹元整.
    const QString fixed = FormatFloatFixed(std::fabs(X), 2);
    const QString whole = fixed.left(fixed.size() - 3);
    if (whole.size() > MaxWholeDigits) return {};
    const CapitalTexts t;
    if (whole.size() >= 9 && t.rmbdx.size() < 9) return {};

    QString result = WholePart(whole, t) + Decimals(fixed.at(fixed.size() - 2), fixed.back(), t);
    if (X < 0 && fixed != QLatin1String("0.00")) result.prepend(t.fu);
    return result;
}
