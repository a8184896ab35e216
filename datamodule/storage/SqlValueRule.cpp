/*
 * Turns one document value into SQL text according to its rule, and turns a column back into the
 * text or number a record holds. On writing, texts and dates become NULL or an escaped quoted
 * literal, while numbers become plain digits with the decimals of their rule. Discount rates pass
 * through ConvertDiscountRate on the way out and again on the way back, so the two sides must
 * change together.
 */
#include "datamodule/storage/SqlValueRule.h"

#include "foundation/common/DBSettings.h"
#include "foundation/common/DiscountRate.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/Rounding.h"
#include "foundation/common/SqlText.h"
#include "platform/mysql/MyQuery.h"

namespace {

constexpr int TaxRateDecimals = 4;

void AppendQuoted(QString& sql, const QString& text) {
    sql += QLatin1Char('"');
    sql += EscapeSQLStr(text);
    sql += QLatin1Char('"');
}

bool IsNullWord(const QString& text) { return text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0; }

int DecimalsOf(TValueRule rule) {
    switch (rule) {
    case TValueRule::Qty: return FormatQtyFloat;
    case TValueRule::Price: return FormatPriceFloat;
    case TValueRule::Amount: return FormatAmountFloat;
    case TValueRule::DiscountRate: return FormatDRFloat;
    case TValueRule::ExchangeRate: return FormatExchangeRateFloat;
    case TValueRule::TaxRate: return TaxRateDecimals;
    // TwoDecimals ends here, and so would a new numeric rule that gets no case of its own.
    default: return 2;
    }
}

double AsDouble(const TSqlArg& v) {
    if (const double* d = std::get_if<double>(&v))
        return *d;
    if (const qint64* i = std::get_if<qint64>(&v))
        return static_cast<double>(*i);
    // A text given under a numeric rule is written as 0 rather than refused.
    return 0;
}

} // namespace

void AppendSqlValue(QString& sql, TValueRule rule, const TSqlArg& value, bool bNullWord) {
    switch (rule) {
    case TValueRule::Text:
    case TValueRule::KeptText:
    case TValueRule::OptionalCode:
    case TValueRule::OptionalCodeBlank:
    case TValueRule::Date:
    case TValueRule::OptionalDate: {
        // The value must hold a QString here: std::get throws std::bad_variant_access for a
        // number.
        const QString text = std::get<QString>(value);
        const bool optional = rule == TValueRule::OptionalCode || rule == TValueRule::OptionalDate;
        // Two blanks become NULL under OptionalCodeBlank but stay a quoted literal under
        // OptionalCode, which tests the untrimmed text.
        if ((optional && text.isEmpty()) || (rule == TValueRule::OptionalCodeBlank && text.trimmed().isEmpty()) ||
            (bNullWord && IsNullWord(text)))
            sql += QLatin1String("NULL");
        else
            AppendQuoted(sql, text);
        return;
    }
    case TValueRule::Integer:
        // A qint64 is printed directly, because a detour through double loses digits above 2^53. A
        // double is cut toward zero, so 2.9 gives 2.
        sql += QString::number(std::holds_alternative<qint64>(value) ? std::get<qint64>(value)
                                                                      : static_cast<qint64>(AsDouble(value)));
        return;
    case TValueRule::DiscountRate:
        sql += FormatFloatFixed(ConvertDiscountRate(AsDouble(value)), DecimalsOf(rule));
        return;
    default:
        sql += FormatFloatFixed(AsDouble(value), DecimalsOf(rule));
        return;
    }
}

QString ReadTextValue(TValueRule rule, const tarvik::mysql::TMyValue& value) {
    if (value.IsNull())
        return QString();
    if (rule == TValueRule::Date || rule == TValueRule::OptionalDate) {
        const QDateTime dt = value.AsDateTime();
        return dt.isValid() ? DateTimeToStr(dt, FixedFormatSettings) : QString();
    }
    return value.AsString();
}

double ReadFloatValue(TValueRule rule, const tarvik::mysql::TMyValue& value) {
    const double v = value.AsFloat();
    return rule == TValueRule::DiscountRate ? ConvertDiscountRate(v) : v;
}
