/*
 * Feeds expression and template source through the parser and evaluator, and checks the printed
 * text, the syntax messages and the run-time errors. Table cases go through one helper that parses
 * the source, evaluates it against a small fixed context and turns the value into text. That
 * context supplies a few variables, echoes data set fields and owns a registry filled with the
 * standard functions. The remaining tests call the parser, the formatter or the registry directly,
 * where a table of text results can't show the behaviour.
 */
#include "platform/report/Expression.h"
#include "platform/report/FunctionRegistry.h"
#include "platform/report/StandardFunctions.h"
#include "platform/report/Values.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace tarvik::report {
namespace expression_test {
namespace {

// Holds the fixed data that expected results rely on: `Qty * Price` is 7.5 because 3 and 2.5 are
// returned below. Changing a value here changes results in several tables.
class Context : public ExpressionContext {
public:
    Context() { RegisterStandardFunctions(m_functions); }
    QVariant Variable(const QString& name) override
    {
        // Counted before the name is compared, so a lookup of an unknown name counts too.
        ++variableCalls;
        if (name == QLatin1String("Qty"))
            return 3;
        if (name == QLatin1String("Price"))
            return 2.5;
        if (name == QLatin1String("Customer"))
            return QStringLiteral("ACME");
        // An unknown name gives an invalid QVariant and raises no error; the cases `Unknown` and
        // `_x` take this path.
        return {};
    }
    QVariant Field(const QString& dataSet, const QString& field) override
    {
        // Echoing both names shows how the parser split a reference: `<Lines."a<b>.c">` must
        // arrive as `Lines` and `a<b>.c`, without the quotes.
        return dataSet + QLatin1Char('.') + field;
    }
    const FunctionRegistry& Functions() const override { return m_functions; }
    int variableCalls = 0;

private:
    FunctionRegistry m_functions;
};

// Builds a new context for each call, so no state passes between cases. The check on the error is
// non-fatal, so evaluation still runs after a failed parse and a case may report two failures.
QString Eval(const QString& source)
{
    Context ctx;
    QString error;
    const Expression e = Expression::Parse(source, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return ToText(e.Evaluate(ctx));
}

// Both pointers refer to string literals, which live as long as the program, so gtest can copy a
// case freely.
struct Case {
    const char* expression;
    const char* result;
};

class ExpressionCases : public ::testing::TestWithParam<Case> {};

TEST_P(ExpressionCases, EvaluatesToTheTextTemplatesPrint)
{
    // Decoding as UTF-8 matters for the field name with Chinese characters. Comparing as
    // std::string compares contents, not pointers, and keeps failure output readable.
    EXPECT_EQ(Eval(QString::fromUtf8(GetParam().expression)).toStdString(), GetParam().result);
}

// Covers precedence and mixed types: `-Qty + 1` negates first, giving -3 + 1 = -2, and `'No. ' +
// 5` joins as text. `0.1 + 0.2` must print 0.3 although the sum in doubles is slightly larger.
INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionCases,
    ::testing::Values(Case{"1 + 2 * 3", "7"}, Case{"(1 + 2) * 3", "9"}, Case{"7 / 2", "3.5"}, Case{"7 div 2", "3"},
                      Case{"7 mod 2", "1"}, Case{"-Qty + 1", "-2"}, Case{"Qty * Price", "7.5"},
                      Case{"'Dear ' + Customer", "Dear ACME"}, Case{"'No. ' + 5", "No. 5"},
                      Case{"'it''s'", "it's"}, Case{"Qty > 2 and Price < 3", "True"},
                      Case{"not (Qty = 3) or false", "False"}, Case{"'abc' < 'abd'", "True"},
                      Case{"Qty <> 3", "False"}, Case{"IIF(Qty >= 3, 'many', 'few')", "many"},
                      Case{"<Lines.\"Part number\">", "Lines.Part number"}, Case{"<Lines.Qty>", "Lines.Qty"},
                      Case{"<frxUserDataSet1.\"数量\">", "frxUserDataSet1.数量"}, Case{"Unknown", ""},
                      Case{"0.1 + 0.2", "0.3"}));

// 9007199254740993 is 2^53 + 1, which a double can't hold, so that case fails if whole numbers
// pass through floating point. 2.675 is stored slightly below its decimal value yet must round up
// to 2.68. The 29 days from 1 February to 1 March come from the leap year 2024.
INSTANTIATE_TEST_SUITE_P(
    StandardFunctions, ExpressionCases,
    ::testing::Values(Case{"Length('abc')", "3"}, Case{"Copy('abcdef', 2, 3)", "bcd"}, Case{"Pos('c', 'abc')", "3"},
                      Case{"UpperCase('ab') + LowerCase('CD')", "ABcd"}, Case{"Trim('  x ')", "x"},
                      Case{"StringReplace('a-b-c', '-', '/')", "a/b/c"}, Case{"BoolToStr(True)", "-1"},
                      Case{"BoolToStr(False, True)", "False"}, Case{"StrToBool('true')", "True"},
                      Case{"StrToBool('0')", "False"}, Case{"StrToInt64('9007199254740993') + 1", "9007199254740994"},
                      Case{"StrToInt('42') * 2", "84"}, Case{"DaysBetween('2024-03-01', '2024-02-01')", "29"},
                      Case{"DaysBetween(StrToDate('2024-01-01'), StrToDate('2024-01-01'))", "0"},
                      Case{"ExtractFilePath('C:\\report\\CHS\\a.fr3')", "C:\\report\\CHS\\"},
                      Case{"ExtractFilePath('/opt/report/a.fr3')", "/opt/report/"},
                      Case{"ExtractFilePath('a.fr3')", ""}, Case{"FormatFloat('#,##0.00', 1234567.005)", "1,234,567.01"},
                      Case{"FormatFloat('0.##', 2.5)", "2.5"}, Case{"FormatFloat('0.00', 2.675)", "2.68"},
                      Case{"FormatFloat('0', -0.4)", "0"}, Case{"Round(2.5) + Round(-2.5)", "0"}, Case{"Round(1.5)", "2"},
                      Case{"Trunc(-2.7)", "-2"}, Case{"Abs(-3)", "3"}, Case{"Max(2, 5)", "5"},
                      Case{"FormatDateTime('yyyy-mm-dd hh:nn', StrToDate('2024-02-09'))", "2024-02-09 00:00"},
                      Case{"DateToStr(IncDay(StrToDate('2024-02-28'), 2))", "2024-03-01"},
                      Case{"YearOf(StrToDate('2024-02-09')) * 100 + MonthOf(StrToDate('2024-02-09'))", "202402"}));

// Exercises the splitting into tokens: `1e+1 div 3` is 10 div 3 = 3, so the plus belongs to the
// number. Each doubled quote inside a text stands for one, and `Lines.Part number` has 5 + 1 + 11
// = 17 characters.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ExpressionCases,
    ::testing::Values(Case{"1.5e2 + 1", "151"}, Case{"2E-1 * 10", "2"}, Case{"1e+1 div 3", "3"},
                      Case{"\t1\n+\r2", "3"}, Case{"Qty>=3", "True"}, Case{"Qty<>3", "False"},
                      Case{"Qty<=3", "True"}, Case{"1<2", "True"}, Case{"2>1", "True"}, Case{"7 DIV 2 + 7 Mod 2", "4"},
                      Case{"NOT TRUE", "False"}, Case{"_x", ""}, Case{"'a''''b'", "a''b"}, Case{"'' + 'x'", "x"},
                      Case{"'[x]'", "[x]"}, Case{"< Lines .\"Qty\">", "Lines.Qty"},
                      Case{"<My Lines.Qty_2>", "My Lines.Qty_2"}, Case{"<Lines.\"a<b>.c\">", "Lines.a<b>.c"},
                      Case{"Length(<Lines.\"Part number\">)", "17"}));

TEST(Expression, SyntaxErrorsNameTheirFault)
{
    // Each fault is the exact tail of the message. In `<Lines."Qty" + 1` no `>` closes the
    // reference, and the fault reported is the dot, not a missing bracket.
    const struct {
        const char* source;
        const char* fault;
    } cases[] = {
        {"1 + $", "unexpected character '$'"}, {"1 2", "unexpected '2'"},
        {"'it''s' 'x''y'", "unexpected 'x'y'"}, {"1 +", "unexpected end"},
        {"(1", "')' expected"}, {"1.x", "unexpected character '.'"},
        {"1e", "unexpected 'e'"}, {"<Lines.\"Qty\" + 1", "unexpected character '.'"},
        // A character that belongs to no token is the fault, even after a fault of the order.
        {"1 2 $", "unexpected character '$'"}, {"(1 + ) 'open", "unterminated text"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(Expression::Parse(QLatin1String(c.source), error).IsValid()) << c.source;
        EXPECT_EQ(error.toStdString(), QStringLiteral("Error in expression \"%1\": %2")
                                           .arg(QLatin1String(c.source), QLatin1String(c.fault))
                                           .toStdString());
    }
}

TEST(Expression, IifEvaluatesOnlyTheChosenBranch)
{
    Context ctx;
    QString error;
    // The condition uses literals only, so any counted lookup could come only from `Customer` in
    // the branch not taken.
    const Expression e = Expression::Parse(QStringLiteral("IIF(1 = 1, 'yes', Customer)"), error);
    EXPECT_EQ(e.Evaluate(ctx).toString(), QStringLiteral("yes"));
    EXPECT_EQ(ctx.variableCalls, 0);
}

TEST(Expression, SyntaxErrorsAreReportedWithTheExpression)
{
    // Checks only that the message quotes the source, leaving the exact wording to the table of
    // faults above.
    for (const char* bad : {"1 +", "(1", "'open", "1 ? 2", "Copy('a',"}) {
        QString error;
        EXPECT_FALSE(Expression::Parse(QLatin1String(bad), error).IsValid()) << bad;
        EXPECT_TRUE(error.contains(QLatin1String(bad))) << error.toStdString();
    }
}

TEST(Expression, RunTimeErrorsRaiseExpressionError)
{
    Context ctx;
    // These faults must surface as exceptions from Evaluate: a zero divisor, an unknown function,
    // too few arguments and text that isn't a number. The message from Parse isn't examined.
    for (const char* bad : {"1 / 0", "NoSuchFunction(1)", "Copy('a')", "StrToInt('x')"}) {
        QString error;
        const Expression e = Expression::Parse(QLatin1String(bad), error);
        EXPECT_THROW(e.Evaluate(ctx), ExpressionError) << bad;
    }
}

TEST(TextTemplate, EvaluatesBracketPartsThroughTheDisplayFormat)
{
    Context ctx;
    QString error;
    // The last part holds a quoted `[x]`, so the template parser must not take the bracket inside
    // the quotes as the end of the part.
    const TextTemplate t = TextTemplate::Parse(QStringLiteral("Total [Qty * Price] for [Customer] ['[x]']"), error);
    ASSERT_TRUE(error.isEmpty());
    // The numeric format changes 7.5 to 7.50 but leaves the text values as they are.
    EXPECT_EQ(t.Evaluate(ctx, QStringLiteral("#,##0.00")), QStringLiteral("Total 7.50 for ACME [x]"));
    EXPECT_EQ(t.Evaluate(ctx, QString()), QStringLiteral("Total 7.5 for ACME [x]"));
}

TEST(TextTemplate, DateValuesUseTheDateFormat)
{
    // `mm` means the month here; minutes are written `nn`, as in the FormatDateTime case above.
    EXPECT_EQ(FormatValue(QDate(2024, 2, 9), QStringLiteral("dd.mm.yyyy")), QStringLiteral("09.02.2024"));
    EXPECT_EQ(FormatValue(QStringLiteral("text"), QStringLiteral("0.00")), QStringLiteral("text"));
}

TEST(FunctionRegistry, ListsFunctionsByCategoryWithDeclarations)
{
    // A local registry keeps the function added below out of the other tests.
    FunctionRegistry registry;
    RegisterStandardFunctions(registry);
    // The comparison is sensitive to order, so adding or reordering a category among the standard
    // functions fails here.
    EXPECT_EQ(registry.Categories(), (QStringList{"ctString", "ctDate", "ctConv", "ctFormat", "ctMath", "ctOther"}));
    // Lookup ignores case. The check is fatal because the next statement dereferences a lookup
    // result.
    ASSERT_NE(registry.Find(QStringLiteral("daysbetween")), nullptr);
    EXPECT_EQ(registry.Find(QStringLiteral("DaysBetween"))->declaration,
              QStringLiteral("function DaysBetween(ANow, AThen: TDateTime): Integer"));
    registry.Register({QStringLiteral("Twice"), QStringLiteral("ctConv"), QStringLiteral("function Twice(X: Integer): Integer"),
                       QString(), 1, 1, [](const QVariantList& a) { return QVariant(a[0].toLongLong() * 2); }});
    const auto conv = registry.InCategory(QStringLiteral("ctConv"));
    // A later registration must come last in its category, after the standard functions already
    // there.
    EXPECT_EQ(conv.back()->name, QStringLiteral("Twice"));
}

} // namespace

} // namespace expression_test
} // namespace tarvik::report
