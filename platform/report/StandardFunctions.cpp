/*
 * Fills a function registry with the string, date, conversion, format and math functions that
 * report expressions can call. Each entry joins the texts that describe the function with its
 * argument limits and a lambda that does the work. The lambdas read their arguments through S, N
 * and I, which convert whatever type was passed, and return the result as a variant. The strict
 * text conversions throw ExpressionError on input they cannot read instead of returning a default.
 */
#include "platform/report/StandardFunctions.h"

#include "platform/report/Expression.h"
#include "platform/report/FunctionRegistry.h"
#include "platform/report/ReportTexts.h"
#include "platform/report/Values.h"

#include <QDateTime>
#include <cmath>

namespace tarvik::report {

namespace {

using Args = const QVariantList&;

// QVariantList::value gives an invalid variant for a missing index, so these helpers never read
// past the end of the list.
QString S(Args a, int i) { return ToText(a.value(i)); }
double N(Args a, int i) { return ToNumber(a.value(i)); }
// The cast cuts towards zero: 2.9 becomes 2 and -2.9 becomes -2.
qlonglong I(Args a, int i) { return static_cast<qlonglong>(ToNumber(a.value(i))); }

// The rounding is done by FixedText with no decimals; its digits are only parsed back here.
qlonglong RoundHalfAway(double v) { return FixedText(v, 0).toLongLong(); }

// Blanks around the number are accepted, so " 42 " gives 42, but an empty text, "12abc" and "12.5"
// throw. The message quotes the text as it was passed, blanks included.
qlonglong ParseInteger(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw ExpressionError(
            Text(QStringLiteral("ReportInvalidInteger"), QStringLiteral("'%1' is not a valid integer value")).arg(text));
    return v;
}

} // namespace

void RegisterStandardFunctions(FunctionRegistry& r)
{
    // Wraps the registration so that each entry below reads category, name, declaration,
    // description, fewest and most arguments, then the call. Declaration and description are read
    // as UTF-8, name and category as Latin-1.
    const auto add = [&r](const char* category, const char* name, const char* declaration, const char* description,
                          int minArgs, int maxArgs, std::function<QVariant(Args)> call) {
        r.Register({QLatin1String(name), QLatin1String(category), QString::fromUtf8(declaration),
                    QString::fromUtf8(description), minArgs, maxArgs, std::move(call)});
    };

    // QString counts UTF-16 units, so a character outside the basic plane counts as two.
    add("ctString", "Length", "function Length(S: String): Integer", "Number of characters of S", 1, 1,
        [](Args a) { return QVariant(static_cast<qlonglong>(S(a, 0).size())); });
    // Turns the index from 1 into Qt's index from 0: Copy("Report", 3, 2) takes mid(2, 2), "po".
    // An index below 1 is raised to 1. A negative count is raised to 0, since mid would take -1 as
    // the whole rest of the text.
    add("ctString", "Copy", "function Copy(S: String; Index, Count: Integer): String",
        "Count characters of S from position Index (1 = first)", 3, 3,
        [](Args a) { return QVariant(S(a, 0).mid(std::max<qlonglong>(I(a, 1), 1) - 1, std::max<qlonglong>(I(a, 2), 0))); });
    // The text searched is the second argument. indexOf counts from 0 and gives -1 when nothing is
    // found, so adding 1 yields both the position from 1 and the 0 for absent. Case matters.
    add("ctString", "Pos", "function Pos(SubStr, S: String): Integer", "Position of SubStr in S, 0 when absent", 2, 2,
        [](Args a) { return QVariant(static_cast<qlonglong>(S(a, 1).indexOf(S(a, 0)) + 1)); });
    add("ctString", "UpperCase", "function UpperCase(S: String): String", "S in capitals", 1, 1,
        [](Args a) { return QVariant(S(a, 0).toUpper()); });
    add("ctString", "LowerCase", "function LowerCase(S: String): String", "S in small letters", 1, 1,
        [](Args a) { return QVariant(S(a, 0).toLower()); });
    add("ctString", "Trim", "function Trim(S: String): String", "S without leading and trailing blanks", 1, 1,
        [](Args a) { return QVariant(S(a, 0).trimmed()); });
    // Case matters here too, and the inserted text is not searched again.
    add("ctString", "StringReplace", "function StringReplace(S, OldPattern, NewPattern: String): String",
        "S with every OldPattern replaced by NewPattern", 3, 3,
        [](Args a) { return QVariant(S(a, 0).replace(S(a, 1), S(a, 2))); });
    add("ctString", "ExtractFilePath", "function ExtractFilePath(FileName: String): String",
        "The folder part of FileName, with its final separator", 1, 1, [](Args a) {
            const QString f = S(a, 0);
            // The later of the two separators wins, so mixed paths work: "data/in\a.txt" has them
            // at 4 and 7 and gives "data/in\". With neither, the index is -1 and left(0) is empty.
            const int i = static_cast<int>(std::max(f.lastIndexOf(QLatin1Char('/')), f.lastIndexOf(QLatin1Char('\\'))));
            return QVariant(f.left(i + 1));
        });

    // The three clock functions share a declared type but return different variants: a QDate here,
    // a QDateTime from Now and a QTime from Time.
    add("ctDate", "Date", "function Date: TDateTime", "Today", 0, 0,
        [](Args) { return QVariant(QDate::currentDate()); });
    add("ctDate", "Now", "function Now: TDateTime", "The current date and time", 0, 0,
        [](Args) { return QVariant(QDateTime::currentDateTime()); });
    add("ctDate", "Time", "function Time: TDateTime", "The current time of day", 0, 0,
        [](Args) { return QVariant(QTime::currentTime()); });
    // A negative number moves back, and the time of day is kept.
    add("ctDate", "IncDay", "function IncDay(ADate: TDateTime; NumberOfDays: Integer): TDateTime",
        "ADate moved by NumberOfDays days", 2, 2,
        [](Args a) { return QVariant(ToDateTime(a.value(0)).addDays(I(a, 1))); });
    add("ctDate", "DaysBetween", "function DaysBetween(ANow, AThen: TDateTime): Integer",
        "Whole days between two dates, never negative", 2, 2, [](Args a) {
            // Works on elapsed milliseconds, not calendar dates: 23 hours across midnight give 0
            // and 49 hours give 2. The absolute value makes the argument order irrelevant.
            const qint64 ms = std::llabs(ToDateTime(a.value(0)).msecsTo(ToDateTime(a.value(1))));
            return QVariant(static_cast<qlonglong>(ms / 86400000));
        });
    // For an invalid date QDate returns 0, and so do this function, MonthOf and DayOf.
    add("ctDate", "YearOf", "function YearOf(ADate: TDateTime): Integer", "The year of ADate", 1, 1,
        [](Args a) { return QVariant(static_cast<qlonglong>(ToDateTime(a.value(0)).date().year())); });
    add("ctDate", "MonthOf", "function MonthOf(ADate: TDateTime): Integer", "The month of ADate (1 to 12)", 1, 1,
        [](Args a) { return QVariant(static_cast<qlonglong>(ToDateTime(a.value(0)).date().month())); });
    add("ctDate", "DayOf", "function DayOf(ADate: TDateTime): Integer", "The day of the month of ADate", 1, 1,
        [](Args a) { return QVariant(static_cast<qlonglong>(ToDateTime(a.value(0)).date().day())); });

    // The argument passes through I, so 7.9 gives "7".
    add("ctConv", "IntToStr", "function IntToStr(Value: Integer): String", "Value as text", 1, 1,
        [](Args a) { return QVariant(QString::number(I(a, 0))); });
    add("ctConv", "FloatToStr", "function FloatToStr(Value: Extended): String", "Value as text", 1, 1,
        [](Args a) { return QVariant(ToText(N(a, 0))); });
    add("ctConv", "StrToInt", "function StrToInt(S: String): Integer", "The integer that S denotes", 1, 1,
        [](Args a) { return QVariant(ParseInteger(S(a, 0))); });
    // Shares its parser with StrToInt, so both accept the same 64-bit range.
    add("ctConv", "StrToInt64", "function StrToInt64(S: String): Int64", "The 64-bit integer that S denotes", 1, 1,
        [](Args a) { return QVariant(ParseInteger(S(a, 0))); });
    add("ctConv", "StrToFloat", "function StrToFloat(S: String): Extended", "The number that S denotes", 1, 1,
        [](Args a) {
            bool ok = false;
            const double v = S(a, 0).trimmed().toDouble(&ok);
            if (!ok)
                throw ExpressionError(Text(QStringLiteral("ReportInvalidFloat"), QStringLiteral("'%1' is not a valid number"))
                                          .arg(S(a, 0)));
            return QVariant(v);
        });
    add("ctConv", "BoolToStr", "function BoolToStr(B: Boolean; UseBoolStrs: Boolean = False): String",
        "\"True\" or \"False\" with UseBoolStrs, else \"-1\" or \"0\"", 1, 2, [](Args a) {
            const bool b = ToBool(a.value(0));
            // The second argument is optional, so the size is tested before its value counts.
            if (a.size() > 1 && ToBool(a.value(1)))
                return QVariant(b ? QStringLiteral("True") : QStringLiteral("False"));
            return QVariant(b ? QStringLiteral("-1") : QStringLiteral("0"));
        });
    add("ctConv", "StrToBool", "function StrToBool(S: String): Boolean",
        "The Boolean that S denotes: True/False (any case) or a number, non-zero being True", 1, 1, [](Args a) {
            const QString s = S(a, 0).trimmed();
            // The words are tried before the number. "2" gives True and "0.0" gives False, while
            // "yes" and an empty text throw. Both text forms that BoolToStr writes are read back
            // correctly.
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return QVariant(true);
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return QVariant(false);
            bool ok = false;
            const double v = s.toDouble(&ok);
            if (!ok)
                throw ExpressionError(
                    Text(QStringLiteral("ReportInvalidBoolean"), QStringLiteral("'%1' is not a valid Boolean value")).arg(s));
            return QVariant(v != 0);
        });
    add("ctConv", "DateToStr", "function DateToStr(ADate: TDateTime): String", "ADate as yyyy-mm-dd", 1, 1,
        [](Args a) { return QVariant(FormatDateTime(QStringLiteral("yyyy-mm-dd"), ToDateTime(a.value(0)))); });
    add("ctConv", "DateTimeToStr", "function DateTimeToStr(ADateTime: TDateTime): String",
        "ADateTime as yyyy-mm-dd hh:nn:ss", 1, 1, [](Args a) {
            // In these patterns nn stands for minutes, as mm is taken by the month.
            return QVariant(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), ToDateTime(a.value(0))));
        });
    // Keeps only the date, so any time of day in S is dropped.
    add("ctConv", "StrToDate", "function StrToDate(S: String): TDateTime", "The date that S (yyyy-mm-dd) denotes", 1, 1,
        [](Args a) { return QVariant(ToDateTime(a.value(0)).date()); });

    // The mask comes first and the value second, as in FormatDateTime below.
    add("ctFormat", "FormatFloat", "function FormatFloat(Format: String; Value: Extended): String",
        "Value through a number mask such as #,##0.00", 2, 2,
        [](Args a) { return QVariant(FormatFloat(S(a, 0), N(a, 1))); });
    add("ctFormat", "FormatDateTime", "function FormatDateTime(Format: String; DateTime: TDateTime): String",
        "DateTime through a pattern such as yyyy-mm-dd hh:nn", 2, 2,
        [](Args a) { return QVariant(FormatDateTime(S(a, 0), ToDateTime(a.value(1)))); });

    add("ctMath", "Round", "function Round(X: Extended): Int64", "X rounded to a whole number, halves away from zero", 1,
        1, [](Args a) { return QVariant(RoundHalfAway(N(a, 0))); });
    // Cuts towards zero, so -2.7 gives -2.
    add("ctMath", "Trunc", "function Trunc(X: Extended): Int64", "The whole part of X", 1, 1,
        [](Args a) { return QVariant(static_cast<qlonglong>(std::trunc(N(a, 0)))); });
    // Same cut as Trunc, but the result stays a double and is not bound to the 64-bit integer
    // range.
    add("ctMath", "Int", "function Int(X: Extended): Extended", "The whole part of X as a number", 1, 1,
        [](Args a) { return QVariant(std::trunc(N(a, 0))); });
    // The sign stays with the fraction: -2.75 gives -0.75.
    add("ctMath", "Frac", "function Frac(X: Extended): Extended", "The fractional part of X", 1, 1,
        [](Args a) { return QVariant(N(a, 0) - std::trunc(N(a, 0))); });
    add("ctMath", "Abs", "function Abs(X: Extended): Extended", "X without its sign", 1, 1, [](Args a) {
        // Integers take their own path, so the result stays an integer and large values do not
        // lose digits in a double.
        return IsInteger(a.value(0)) ? QVariant(std::llabs(a.value(0).toLongLong())) : QVariant(std::fabs(N(a, 0)));
    });
    // Compares as numbers but returns the original argument, so its type survives. On a tie the
    // first argument is returned, in Max as well.
    add("ctMath", "Min", "function Min(A, B: Extended): Extended", "The smaller of A and B", 2, 2,
        [](Args a) { return N(a, 0) <= N(a, 1) ? a.value(0) : a.value(1); });
    add("ctMath", "Max", "function Max(A, B: Extended): Extended", "The larger of A and B", 2, 2,
        [](Args a) { return N(a, 0) >= N(a, 1) ? a.value(0) : a.value(1); });

    // IIF is evaluated by the expression itself (only the chosen branch runs); it is listed
    // here for the designer.
    add("ctOther", "IIF", "function IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant",
        "TrueValue when Expr holds, else FalseValue", 3, 3,
        [](Args a) { return ToBool(a.value(0)) ? a.value(1) : a.value(2); });
}

} // namespace tarvik::report
