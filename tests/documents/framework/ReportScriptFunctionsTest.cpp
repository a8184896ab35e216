/*
 * Checks the money, date and text functions offered to report templates by running them as
 * template expressions. FunctionContext holds a registry with the standard and the report
 * functions; its Run parses a source text, evaluates it against that registry and returns the
 * result as text. A table pairs expressions with expected results, and two further tests cover
 * evaluation errors and the declarations stored in the registry. The fixture sets up a Chinese
 * language folder before each test and resets the program path afterwards.
 */
#include "documents/framework/ReportScriptFunctions.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/report/Expression.h"
#include "platform/report/FunctionRegistry.h"
#include "platform/report/StandardFunctions.h"
#include "platform/report/Values.h"
#include "tests/support/TempProgramDir.h"

#include <gtest/gtest.h>

namespace report_script_functions_test {

using namespace tarvik::report;

namespace {

// Variables and fields resolve to an empty value here, so test expressions can use only literals
// and functions.
class FunctionContext : public ExpressionContext {
public:
    FunctionContext() {
        // The standard functions are needed as well, because the date cases nest StrToDate inside
        // the function under test.
        RegisterStandardFunctions(m_registry);
        RegisterReportScriptFunctions(m_registry);
    }
    QVariant Variable(const QString&) override { return {}; }
    QVariant Field(const QString&, const QString&) override { return {}; }
    const FunctionRegistry& Functions() const override { return m_registry; }

    // A syntax error comes back as text, such as "<syntax: ...>", so a mistyped table entry shows
    // the parser's message in the failed comparison. An error during evaluation is not caught and
    // reaches the caller as ExpressionError.
    QString Run(const QString& source) {
        QString error;
        const Expression e = Expression::Parse(source, error);
        if (!e.IsValid()) return QStringLiteral("<syntax: ") + error + QLatin1Char('>');
        return ToText(e.Evaluate(*this));
    }

private:
    FunctionRegistry m_registry;
};

class ReportScriptFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file must be written and the path set before the strings are loaded. The temporary
        // folder belongs to the fixture and lasts for the whole test.
        m_dir.writeFile(QStringLiteral("Lang/Lang.ini"), "[Default]\nLanguage=CHINESE_SIMPLIFIED\n");
        SetExePath(m_dir.path());
        LoadLanguageStrings();
    }
    void TearDown() override { SetExePath(QString()); }

    tarvik::test::TempProgramDir m_dir;
    FunctionContext m_context;
};

// Both members are UTF-8 and are converted with fromUtf8. For MoneyDigit in the table, a positive
// index counts from the units leftwards, so in 5678.94 index 1 gives 8 and index 4 gives 5. A
// negative one counts the decimals, so -1 gives 9 and -2 gives 4. Index 0 or a place the number
// does not have gives an empty text. 1.999 is first rounded to 2.00, so index 1 gives 2.
// StringWrap ignores the case of its delimiter: x splits at X too.
struct Case {
    const char* expression;
    const char* result;
};

// Every amount is rounded to cents before it is split, so 1.999 reads as two in words and
// digits alike.
const Case kCases[] = {
    {"MoneyToCNCapital(0.5)", "元伍角整"},
    {"MoneyToCNCapital(500000)", "伍拾万元整"},
    {"MoneyToCNCapital(50000)", "伍万元整"},
    {"MoneyToCNCapital(100500)", "壹拾万零伍佰元整"},
    {"MoneyToCNCapital(1.999)", "贰元整"},
    {"MoneyToCNCapital(-12.34)", "负壹拾贰元叁角肆分"},
    {"MoneyToENCapital(105.50)", "SAY ONE HUNDRED FIVE DOLLARS AND FIFTY CENTS ONLY"},
    {"MoneyToENCapital(1000000)", "SAY ONE MILLION  DOLLARS ONLY"},
    {"MoneyToENCapital(1000500)", "SAY ONE MILLION FIVE HUNDRED DOLLARS ONLY"},
    {"MoneyToENCapital(1234567.05)",
     "SAY ONE MILLION TWO HUNDRED THIRTY-FOUR THOUSAND FIVE HUNDRED SIXTY-SEVEN DOLLARS AND FIVE CENTS ONLY"},
    {"MoneyToENCapital(0)", "SAY ZERO DOLLAR ONLY"},
    {"MoneyToENCapital(0.25)", "SAY TWENTY-FIVE CENTS ONLY"},
    {"MoneyToENCapital(-21)", "SAY MINUS TWENTY-ONE DOLLARS ONLY"},
    {"MoneyToENCapital(1.999)", "SAY TWO DOLLARS ONLY"},
    {"MoneyToENCapitalEx(105.5, 'EURO')", "ONE HUNDRED FIVE EURO AND FIFTY CENTS ONLY"},
    {"MoneyToENCapitalEx(0, 'EURO')", "ZERO EURO ONLY"},
    {"MoneyToENCapitalEx(-3, 'EURO')", "MINUS THREE EURO ONLY"},
    {"MoneyToENCapitalEx(0.3, 'EURO')", "THIRTY CENTS ONLY"},
    {"BAHTTEXT(21)", "ยี่สิบเอ็ดบาทถ้วน"},
    {"BAHTTEXT(1.50)", "หนึ่งบาทห้าสิบสตางค์"},
    {"BAHTTEXT(0.50)", "ห้าสิบสตางค์"},
    {"BAHTTEXT(0)", ""},
    {"BAHTTEXT(0.05)", "ห้าสตางค์"},
    {"BAHTTEXT(100)", "หนึ่งร้อยบาทถ้วน"},
    {"DigitToCN('12')", ""},
    {"DigitToCN('x')", ""},
    {"DigitToCN('0')", "零"},
    {"DigitToCN('7')", "柒"},
    {"MoneyDigit(5678.94, 1)", "8"},
    {"MoneyDigit(5678.94, 4)", "5"},
    {"MoneyDigit(5678.94, 5)", ""},
    {"MoneyDigit(5678.94, 0)", ""},
    {"MoneyDigit(5678.94, -1)", "9"},
    {"MoneyDigit(5678.94, -2)", "4"},
    {"MoneyDigit(5678, -1)", ""},
    {"MoneyDigit(1.999, 1)", "2"},
    {"MoneyDigit(1.999, -1)", ""},
    {"MoneyDigitToCN(5678.94, 4)", "伍"},
    {"MoneyDigitToCN(1.999, 1)", "贰"},
    {"MoneyDigitToCN(5678.94, 7)", ""},
    {"CYearOf(StrToDate('2024-02-09'))", "贰零贰肆"},
    {"CMonthOf(StrToDate('2024-11-30'))", "拾壹"},
    {"CMonthOf(StrToDate('2024-03-01'))", "叁"},
    {"CMonthOf(StrToDate('2024-10-01'))", "零壹拾"},
    {"CDayOf(StrToDate('2024-05-20'))", "零贰拾"},
    {"CDayOf(StrToDate('2024-05-10'))", "零壹拾"},
    {"CDayOf(StrToDate('2024-05-31'))", "叁拾壹"},
    {"CDayOf(StrToDate('2024-05-17'))", "壹拾柒"},
    {"DateToCStr(StrToDate('2024-02-09'))", "贰零贰肆年零贰月零玖日"},
    {"StringFloatSkipping('¥ 1,234.50 元/kg')", "1234.50"},
    {"StringToFloatSkipping('US$ -1,234.5')", "-1234.5"},
    {"StringToFloatDefSkipping('none', 7)", "7"},
    {"StringWrap('a|b|c', '|')", "a\n\rb\n\rc"},
    {"StringWrap('oneXtwoxthree', 'x')", "one\n\rtwo\n\rthree"},
};

} // namespace

TEST_F(ReportScriptFunctionsTest, EveryFunctionGivesItsResultInsideATemplateExpression) {
    // The expression is added to the message because a failing entry could not otherwise be told
    // from its neighbours.
    for (const Case& c : kCases)
        EXPECT_EQ(m_context.Run(QString::fromUtf8(c.expression)), QString::fromUtf8(c.result)) << c.expression;
}

// Run returns syntax errors as text, so an exception here proves that the source was parsed and
// that the function itself refused its argument. StringToFloatDefSkipping differs on purpose: for
// text without a number it returns the given default, 7 in the table.
TEST_F(ReportScriptFunctionsTest, NumberTextThatIsNoNumberAndNegativeBahtAreScriptErrors) {
    for (const char* source : {"StringToFloatSkipping('abc')", "BAHTTEXT(-1)"})
        EXPECT_THROW(m_context.Run(QString::fromUtf8(source)), ExpressionError) << source;
}

TEST_F(ReportScriptFunctionsTest, FunctionsAreListedUnderConversionWithTheirDeclarations) {
    // Declarations are compared letter for letter, including spacing such as "nDhsj :double", so
    // tidying one in the program means changing it here too.
    const std::pair<const char*, const char*> declarations[] = {
        {"StringFloatSkipping", "function StringFloatSkipping(s: string): string"},
        {"StringToFloatSkipping", "function StringToFloatSkipping(s: string): Extended"},
        {"StringToFloatDefSkipping", "function StringToFloatDefSkipping(s: string; const Default: Extended): Extended"},
        {"StringWrap", "function StringWrap(s,delimiter: string): string"},
        {"MoneyToCNCapital", "function MoneyToCNCapital(nDhsj :double): string"},
        {"MoneyToENCapital", "function MoneyToENCapital(nDigits: real): string"},
        {"MoneyToENCapitalEx", "function MoneyToENCapitalEx(nDigits: real; CurrencyUnit: string): string"},
        {"BAHTTEXT", "function BAHTTEXT(nDigits: double): string"},
        {"DigitToCN", "function DigitToCN(strDigits: string): string"},
        {"MoneyDigit", "function MoneyDigit(nDigits: real; nIdx: integer): string"},
        {"MoneyDigitToCN", "function MoneyDigitToCN(nDigits: real; nIdx: integer): string"},
        {"CYearOf", "function CYearOf(ADateTime: TDateTime): string"},
        {"CMonthOf", "function CMonthOf(ADateTime: TDateTime): string"},
        {"CDayOf", "function CDayOf(ADateTime: TDateTime): string"},
        {"DateToCStr", "function DateToCStr(ADateTime: TDateTime): string"},
    };
    for (const auto& [name, declaration] : declarations) {
        // The registry is searched by the lower-case name, while the declaration keeps the mixed
        // case.
        const ReportFunction* f = m_context.Functions().Find(QString::fromLatin1(name).toLower());
        // Stops the test on a missing function, because the next lines read through the pointer.
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->declaration, QString::fromLatin1(declaration));
        EXPECT_EQ(f->category, QStringLiteral("ctConv"));
    }
}

} // namespace report_script_functions_test
