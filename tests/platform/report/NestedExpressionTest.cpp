// Expressions nested beyond any real template (a damaged or hostile file) are refused as
// expression errors; the engine keeps running.

#include "ReportTestSupport.h"

#include "platform/report/Expression.h"
#include "platform/report/FunctionRegistry.h"
#include "platform/report/Report.h"
#include "platform/report/StandardFunctions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvik::report {
namespace nested_expression_test {
namespace {

// Answers every variable and field with 1, whatever the name, so a result depends on the shape of
// the expression alone: "Qty + 1" gives 2. The standard functions are registered in the
// constructor because Abs has to resolve.
class Context : public ExpressionContext {
public:
    Context() { RegisterStandardFunctions(m_functions); }
    QVariant Variable(const QString&) override { return 1; }
    QVariant Field(const QString&, const QString&) override { return 1; }
    const FunctionRegistry& Functions() const override { return m_functions; }

private:
    FunctionRegistry m_functions;
};

// Puts the middle between equal numbers of openers and closers: "(", "1", ")" twice gives "((1))".
// With an empty close it builds a chain of prefix operators such as "not not true".
QString Nested(const QString& open, const QString& middle, const QString& close, int times)
{
    return open.repeated(times) + middle + close.repeated(times);
}

// Each source has to fail through the return value and the error text, not by exhausting the
// stack. Both ends of the message are checked: the start names the expression, the end gives the
// reason.
TEST(NestedExpression, TooDeepIsASyntaxErrorOfTheExpression)
{
    // Brackets, prefix operators, calls and flat chains are all covered. The chains of "+" and
    // "and" open no bracket and still have to meet the limit, so counting brackets alone would not
    // be enough. The last source, with 300 levels, lies just past 256, while the others exceed it
    // by far.
    const QString deep[] = {
        Nested(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), 5000),
        Nested(QStringLiteral("not "), QStringLiteral("true"), QString(), 50000),
        Nested(QStringLiteral("-"), QStringLiteral("1"), QString(), 50000),
        Nested(QStringLiteral("Abs("), QStringLiteral("1"), QStringLiteral(")"), 5000),
        QStringLiteral("1") + QStringLiteral(" + 1").repeated(100000),
        QStringLiteral("a") + QStringLiteral(" and a").repeated(100000),
        Nested(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), 300),
    };
    for (const QString& source : deep) {
        QString error;
        EXPECT_FALSE(Expression::Parse(source, error).IsValid()) << source.left(20).toStdString();
        // Only the first 20 characters of the quoted source are compared, so the check holds
        // whether the message repeats a long source whole or cuts it.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Error in expression \"") + source.left(20)))
            << error.left(60).toStdString();
        EXPECT_TRUE(error.endsWith(QLatin1String("nested more than 256 levels deep"))) << error.right(60).toStdString();
    }
}

TEST(NestedExpression, AFaultOfTheCharactersIsReportedBeforeTheDepth)
{
    // Both sources are also far too deep, so the message shows which check wins. The "$" stands
    // behind 5000 brackets and the open quote behind 50000 minus signs; a parser that gave up at
    // the depth limit first would not have reported either.
    const struct {
        QString source;
        QLatin1String fault;
    } cases[] = {
        {Nested(QStringLiteral("("), QStringLiteral("1 $"), QStringLiteral(")"), 5000),
         QLatin1String("unexpected character '$'")},
        {Nested(QStringLiteral("-"), QStringLiteral("1 + 'open"), QString(), 50000), QLatin1String("unterminated text")},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(Expression::Parse(c.source, error).IsValid());
        EXPECT_TRUE(error.endsWith(c.fault)) << error.right(60).toStdString();
    }
}

TEST(NestedExpression, ATemplateRefusesADeepExpressionWithTheExpressionsMessage)
{
    const QString deep[] = {
        Nested(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), 20000),
        QStringLiteral("1") + QStringLiteral(" + 1").repeated(100000),
    };
    for (const QString& source : deep) {
        QString expressionError, templateError;
        // Only the message is needed here, as the text the template's error is compared with.
        Expression::Parse(source, expressionError);
        // Literal text surrounds the expression, yet the template returned after the failure must
        // hold no expression at all.
        EXPECT_FALSE(TextTemplate::Parse(QStringLiteral("Total [") + source + QStringLiteral("] end"), templateError)
                         .HasExpressions());
        EXPECT_TRUE(expressionError.endsWith(QLatin1String("nested more than 256 levels deep")));
        // Equality, not a partial match: the template hands on the message of the expression with
        // nothing added in front or behind.
        EXPECT_EQ(templateError, expressionError);
    }
}

// The depth limit has to apply to each expression by itself. Ten thousand shallow ones in a single
// template would exceed 256 if the levels were added up across the template.
TEST(NestedExpression, ALongTemplateOfShallowExpressionsIsParsedWhole)
{
    Context ctx;
    QString error;
    const TextTemplate t =
        TextTemplate::Parse(QStringLiteral("[Qty + 1] pcs, ").repeated(10000) + QStringLiteral("end"), error);
    ASSERT_TRUE(error.isEmpty()) << error.left(80).toStdString();
    // Context answers 1 for Qty, so each "[Qty + 1] pcs, " becomes "2 pcs, ".
    EXPECT_EQ(t.Evaluate(ctx, QString()), QStringLiteral("2 pcs, ").repeated(10000) + QStringLiteral("end"));
}

TEST(NestedExpression, NestingOfRealTemplatesStillWorks)
{
    // These stay below the limit, and the values show that every level was evaluated. An odd count
    // of 201 "not" turns true into false, where an even count would give back the input. One plus
    // 200 times " + 1" makes 201.
    const struct {
        QString source;
        QString value;
    } cases[] = {
        {Nested(QStringLiteral("("), QStringLiteral("7"), QStringLiteral(")"), 200), QStringLiteral("7")},
        {Nested(QStringLiteral("not "), QStringLiteral("true"), QString(), 201), QStringLiteral("false")},
        {QStringLiteral("1") + QStringLiteral(" + 1").repeated(200), QStringLiteral("201")},
        {Nested(QStringLiteral("Abs("), QStringLiteral("-2"), QStringLiteral(")"), 100), QStringLiteral("2")},
    };
    for (const auto& c : cases) {
        Context ctx;
        QString error;
        const Expression e = Expression::Parse(c.source, error);
        ASSERT_TRUE(e.IsValid()) << error.left(80).toStdString();
        EXPECT_EQ(e.Evaluate(ctx).toString(), c.value) << c.source.left(20).toStdString();
    }
}

TEST(NestedExpression, ATemplateWithADeepExpressionStopsTheRunWithTheExpressionError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Deep.fr3"));
    const QByteArray deep = QByteArray("(").repeated(5000) + "1" + QByteArray(")").repeated(5000);
    test::WriteText(path, R"(<TarvikReport version="1">
  <Band type="ReportTitle" height="10"><Text width="90" height="8">[)" + deep + R"(]</Text></Band>
</TarvikReport>)");
    Report report;
    std::vector<QString> messages;
    report.OnMessage = [&messages](const QString& m) { messages.push_back(m); };
    report.LoadFromFile(path);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    EXPECT_FALSE(report.ExportToPdf(pdf));
    // The count covers loading and exporting together: the fault is reported once, not once for
    // each step.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(QLatin1String("Error in expression \"(((("))) << messages[0].left(60).toStdString();
    EXPECT_TRUE(messages[0].endsWith(QLatin1String("nested more than 256 levels deep")));
    EXPECT_FALSE(QFile::exists(pdf));

    // The same report object runs a sound template afterwards.
    test::WriteText(path, R"(<TarvikReport version="1">
  <Band type="ReportTitle" height="10"><Text width="90" height="8">Total [((1 + 2))]</Text></Band>
</TarvikReport>)");
    // Loading again must clear what the failed run left behind. The new template has brackets of
    // its own, and "((1 + 2))" prints as 3.
    report.LoadFromFile(path);
    ASSERT_TRUE(report.ExportToPdf(pdf));
    EXPECT_TRUE(test::PdfPages(pdf).value(0).contains(QLatin1String("Total 3")));
}

} // namespace

} // namespace nested_expression_test
} // namespace tarvik::report
