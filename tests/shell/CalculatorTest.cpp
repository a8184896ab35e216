// The calculator evaluates here, with + - * / ^ and parentheses.

#include "shell/ExpressionEval.h"
#include "shell/TfrmExp.h"
#include "tests/support/ShellTestSupport.h"

#include <QLineEdit>

namespace calculator_test {

namespace {

// Checks the expression evaluator on its own and then through the calculator window.
// EvaluateExpression returns no value and fills the error text when it refuses its input, and
// ExpressionResultText turns a value back into text with the given decimal separator.
TEST(Calculator, EvaluatesTheOperatorsItPromises) {
    // Powers group from the right, so 2^3^2 is 2^9 = 512 and not 64, and bind tighter than a
    // leading minus, so -2^2 is -4.
    const struct {
        const char* text;
        const char* result;
    } table[] = {
        {"2^3", "8"},          {"1+2*(4-3)+6/5", "4.2"}, {"1 + 2", "3"},  {"-2^2", "-4"},
        {"2^3^2", "512"},      {"(1+2)*-3", "-9"},       {"1.5e2/3", "50"}, {"10/4", "2.5"},
        {"0.1+0.2", "0.3"},
    };
    for (const auto& row : table) {
        QString error;
        const auto v = EvaluateExpression(row.text, '.', error);
        ASSERT_TRUE(v.has_value()) << row.text << ": " << error.toStdString();
        // In doubles 0.1+0.2 is slightly more than 0.3, so the text has to be rounded.
        EXPECT_EQ(ExpressionResultText(*v, '.'), row.result) << row.text;
    }
}

TEST(Calculator, RefusesWhatIsNoExpression) {
    for (const char* text : {"abc", "1+", "(2", "1/0", "2)", "select 1", "1;drop table wz"}) {
        QString error;
        EXPECT_FALSE(EvaluateExpression(text, '.', error).has_value()) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST(Calculator, UsesTheWorkstationsDecimalSeparator) {
    QString error;
    const auto v = EvaluateExpression("1,5*2", ',', error);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(ExpressionResultText(*v, ','), "3");
    EXPECT_EQ(ExpressionResultText(0.25, ','), "0,25");
}

TEST(Calculator, EnterInTheExpressionShowsTheResult) {
    TfrmExp calc;
    calc.show();
    QTest::keyClicks(calc.edtExp, "2^10-24");
    QTest::keyClick(calc.edtExp, Qt::Key_Return);
    EXPECT_EQ(calc.edtResult->text(), "1000");
    calc.close();
    EXPECT_FALSE(calc.isVisible());
}

} // namespace

} // namespace calculator_test
