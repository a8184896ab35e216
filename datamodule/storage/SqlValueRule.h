#pragma once
// How one value of a document becomes SQL text, and how it is read back. The decision to
// write NULL is taken per value while the statement is built; a finished statement is never
// rewritten, so no text value can break out of its literal.

#include <QString>
#include <variant>

namespace tarvik::mysql {
class TMyValue;
}

enum class TValueRule {
    Text,               // escaped text in double quotes
    OptionalCode,       // as Text; NULL when empty (partner, employee, department, references)
    OptionalCodeBlank,  // as Text; NULL when empty or only blanks
    Date,               // the date text, escaped, in double quotes
    OptionalDate,       // as Date; NULL when empty
    Qty,                // FormatQtyFloat decimals
    Price,              // FormatPriceFloat decimals
    Amount,             // FormatAmountFloat decimals
    Integer,            // line numbers and flags
    TwoDecimals,        // hours and wages
    DiscountRate,       // ConvertDiscountRate, FormatDRFloat decimals; converted back on reading
    ExchangeRate,       // FormatExchangeRateFloat decimals
    TaxRate,            // four decimals: a rate of 0.065 stays 0.065
    KeptText,           // read only: the column's text, empty when NULL (posting stamps)
};

using TSqlArg = std::variant<QString, double, qint64>;

// Appends the value's SQL text. `bNullWord`: a text (or date) that reads "null" in any letter
// case is stored as NULL, the visible rule of the kinds whose statements convert it.
void AppendSqlValue(QString& sql, TValueRule rule, const TSqlArg& value, bool bNullWord);

// Reading back by the same rule: texts, numbers, date texts ("" when NULL), converted rates.
QString ReadTextValue(TValueRule rule, const tarvik::mysql::TMyValue& value);
double ReadFloatValue(TValueRule rule, const tarvik::mysql::TMyValue& value);
