#include "documents/framework/ReportScriptFunctions.h"

#include "documents/framework/AmountWords.h"
#include "foundation/common/ConvertError.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/MoneyToCNCapital.h"
#include "platform/report/Expression.h"
#include "platform/report/FunctionRegistry.h"
#include "platform/report/Report.h"
#include "platform/report/Values.h"

#include <QDateTime>

using namespace tarvik::report;

namespace {

using Args = const QVariantList&;

// QList::value returns an invalid QVariant for an index past the end, so a missing argument
// reaches the conversion as an empty value instead of reading outside the list.
QString S(Args a, int i) { return ToText(a.value(i)); }
double F(Args a, int i) { return ToNumber(a.value(i)); }
// The cast cuts the fraction towards zero: 2.9 becomes 2 and -1.7 becomes -1.
int I(Args a, int i) { return static_cast<int>(ToNumber(a.value(i))); }
QDate D(Args a, int i) { return ToDateTime(a.value(i)).date(); }

// A conversion error of a routine surfaces as a script error of the template.
template <class Fn>
std::function<QVariant(Args)> Guarded(Fn fn) {
    // The closure holds its own copy of fn because it outlives this call inside the registry.
    // EConvertError alone is translated; other exceptions pass through unchanged.
    return [fn](Args a) -> QVariant {
        try {
            return fn(a);
        } catch (const EConvertError& e) {
            throw ExpressionError(e.Message());
        }
    };
}

} // namespace

void RegisterReportScriptFunctions(FunctionRegistry& registry) {
    const auto add = [&registry](const char* name, const char* declaration, const char* description, int arguments,
                                 std::function<QVariant(Args)> call) {
        // The one count fills both argument-number fields of the entry, so a function with an
        // optional argument cannot be registered through this helper.
        registry.Register({QLatin1String(name), QStringLiteral("ctConv"), QString::fromUtf8(declaration),
                           QString::fromUtf8(description), arguments, arguments, std::move(call)});
    };
    add("StringFloatSkipping", "function StringFloatSkipping(s: string): string",
        "The characters of s that can belong to a number", 1, [](Args a) { return QVariant(StringFloatSkipping(S(a, 0))); });
    // Guarded, unlike the Def form below, which is handed the value to fall back on as its second
    // argument.
    add("StringToFloatSkipping", "function StringToFloatSkipping(s: string): Extended", "The number in s after skipping",
        1, Guarded([](Args a) { return QVariant(StringToFloatSkipping(S(a, 0))); }));
    add("StringToFloatDefSkipping", "function StringToFloatDefSkipping(s: string; const Default: Extended): Extended",
        "The number in s after skipping, or Default", 2,
        [](Args a) { return QVariant(StringToFloatDefSkipping(S(a, 0), F(a, 1))); });
    add("StringWrap", "function StringWrap(s,delimiter: string): string",
        "s with every delimiter replaced by a line break", 2, [](Args a) { return QVariant(StringWrap(S(a, 0), S(a, 1))); });
    add("MoneyToCNCapital", "function MoneyToCNCapital(nDhsj :double): string", "The amount in Chinese capital figures",
        1, [](Args a) { return QVariant(MoneyToCNCapital(F(a, 0))); });
    add("MoneyToENCapital", "function MoneyToENCapital(nDigits: real): string",
        "The amount in English words, dollars and cents", 1, [](Args a) { return QVariant(MoneyToENCapital(F(a, 0))); });
    add("MoneyToENCapitalEx", "function MoneyToENCapitalEx(nDigits: real; CurrencyUnit: string): string",
        "The amount in English words with the given currency word", 2,
        [](Args a) { return QVariant(MoneyToENCapitalEx(F(a, 0), S(a, 1))); });
    add("BAHTTEXT", "function BAHTTEXT(nDigits: double): string", "The amount in Thai words, baht and satang", 1,
        Guarded([](Args a) { return QVariant(BAHTTEXT(F(a, 0))); }));
    add("DigitToCN", "function DigitToCN(strDigits: string): string", "One digit as a Chinese capital figure", 1,
        [](Args a) { return QVariant(DigitToCN(S(a, 0))); });
    // The position passes through I, so an nIdx of 1.9 asks for position 1.
    add("MoneyDigit", "function MoneyDigit(nDigits: real; nIdx: integer): string",
        "The digit of the amount at a position (1 the ones, -1 the tenths)", 2,
        [](Args a) { return QVariant(MoneyDigit(F(a, 0), I(a, 1))); });
    add("MoneyDigitToCN", "function MoneyDigitToCN(nDigits: real; nIdx: integer): string",
        "The digit of the amount at a position as a Chinese capital figure", 2,
        [](Args a) { return QVariant(MoneyDigitToCN(F(a, 0), I(a, 1))); });
    // The date functions take their argument through D, which drops the time of day.
    add("CYearOf", "function CYearOf(ADateTime: TDateTime): string", "The year in Chinese capital figures", 1,
        [](Args a) { return QVariant(CYearOf(D(a, 0))); });
    add("CMonthOf", "function CMonthOf(ADateTime: TDateTime): string", "The month in the bill-date form", 1,
        [](Args a) { return QVariant(CMonthOf(D(a, 0))); });
    add("CDayOf", "function CDayOf(ADateTime: TDateTime): string", "The day in the bill-date form", 1,
        [](Args a) { return QVariant(CDayOf(D(a, 0))); });
    add("DateToCStr", "function DateToCStr(ADateTime: TDateTime): string", "The whole date in the bill-date form", 1,
        [](Args a) { return QVariant(DateToCStr(D(a, 0))); });
}

void PrepareSystemReport(Report& report) { RegisterReportScriptFunctions(report.Functions()); }
