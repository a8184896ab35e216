/*
 * Checks how numbers are read from text that people type, with currency signs, units and group
 * separators around them. StringFloatSkipping first keeps just the characters a number can use,
 * and the skipping readers then convert what is left, raising an error or returning a default when
 * it is no number. The stricter checks IsFloatStr and IsDigitStr judge the text as it stands. The
 * decimal separator comes from the default QLocale, which the tests share as global state.
 */
#include "foundation/common/ConvertError.h"
#include "foundation/common/FloatText.h"

#include <QLocale>
#include <bit>
#include <gtest/gtest.h>

namespace float_text_test {

namespace {

// Sets a known default locale before each test, because the separators depend on it, and resets it
// to C afterwards, so a test may switch to German without undoing it.
class FloatText : public testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Characters are picked one by one, without checking that they form a number: the comma goes as a
// group separator, and E stays as an exponent sign.
TEST_F(FloatText, SkippingKeepsSignsDigitsExponentAndDecimalSeparator) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("¥1,234.50 元"), QStringLiteral("1234.50")},
        {QStringLiteral("-12 kg"), QStringLiteral("-12")},
        {QStringLiteral("+1.5E3x"), QStringLiteral("+1.5E3")},
        {QStringLiteral("１２"), QString()},  // full-width digits lie above code 255
        {QStringLiteral("abc"), QString()},
    };
    for (const auto& [input, kept] : cases) EXPECT_EQ(StringFloatSkipping(input), kept) << input.toStdString();
}

TEST_F(FloatText, ReadsPricesTypedWithCurrencySignsAndSeparators) {
    EXPECT_DOUBLE_EQ(StringToFloatSkipping(QStringLiteral("¥1,234.50 元")), 1234.5);
    EXPECT_DOUBLE_EQ(StringToFloatSkipping(QStringLiteral("$ -0.25")), -0.25);
    EXPECT_DOUBLE_EQ(StringToFloatDefSkipping(QStringLiteral("1e2 pcs"), 7), 100);
    EXPECT_DOUBLE_EQ(StringToFloatDefSkipping(QStringLiteral("n/a"), 7), 7);
    // The kept text "1-2" is no number, so the -1 here is the default and not a parsed value.
    EXPECT_DOUBLE_EQ(StringToFloatDefSkipping(QStringLiteral("1-2"), -1), -1);
    EXPECT_THROW(StringToFloatSkipping(QStringLiteral("kg")), EConvertError);
}

// Plain decimal numbers, read without the general conversion, give the very value (to the
// bit) and the same refusals as the general conversion of the kept text.
TEST_F(FloatText, PlainDecimalsReadAsTheGeneralConversion) {
    const QString cases[] = {
        QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("-0.00"), QStringLiteral("1,234.50"),
        QStringLiteral("0.1"), QStringLiteral("0.30000000000000004"), QStringLiteral("123456789012345.678"),
        QStringLiteral("99999999999999999999.99"), QStringLiteral("12.345678901234567890123"),
        QStringLiteral("000123.4500"), QStringLiteral("¥-12.5 元"), QStringLiteral("1.7976931348623157"),
        QString(70, QLatin1Char('9')), QStringLiteral("1.2.3"), QStringLiteral("--1"), QStringLiteral("5."),
        QStringLiteral(".5"), QStringLiteral("-.5"), QStringLiteral("-"), QString(), QStringLiteral("1e3"),
        QStringLiteral("+7"), QStringLiteral("3-"), QStringLiteral("0.000000000000000000001"),
    };
    // The general conversion of the kept text serves as the reference. The cases include
    // 99999999999999999999.99, whose digits do not fit a 64-bit integer, and signs or points in
    // odd places. The default 7.5 is not among the inputs, so it can only mean a refusal.
    for (const QString& input : cases) {
        bool ok = false;
        const double general = StringFloatSkipping(input).toDouble(&ok);
        const double read = StringToFloatDefSkipping(input, 7.5);
        if (!ok) {
            EXPECT_EQ(read, 7.5) << input.toStdString();
            continue;
        }
        // Comparing bits tells -0 from 0, which == treats as equal, and shows a difference in the
        // last place.
        EXPECT_EQ(std::bit_cast<quint64>(read), std::bit_cast<quint64>(general)) << input.toStdString();
    }
}

TEST_F(FloatText, UsesTheLocalesDecimalSeparator) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // With German settings the comma is the decimal separator and stays, while the point is
    // dropped: "1.234,50" becomes "1234,50".
    EXPECT_EQ(StringFloatSkipping(QStringLiteral("1.234,50 €")), QStringLiteral("1234,50"));
    EXPECT_DOUBLE_EQ(StringToFloatSkipping(QStringLiteral("1.234,50 €")), 1234.5);
    EXPECT_TRUE(IsFloatStr(QStringLiteral("1.234,5")));
}

// Allowed characters alone are not enough: "1-2" and "-" hold nothing else and still fail. The
// exponent form "1e3" is refused here although the skipping readers accept it.
TEST_F(FloatText, IsFloatStrAllowsOnlySignsDigitsAndSeparators) {
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("1,234.5"), true}, {QStringLiteral("-3"), true},
        {QStringLiteral("12 "), false},    {QStringLiteral("1e3"), false},
        {QString(), false},                {QStringLiteral("-"), false},
        {QStringLiteral("1-2"), false},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(IsFloatStr(input), expected) << input.toStdString();
}

TEST_F(FloatText, IsDigitStrRefusesBlanksAndSigns) {
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("0123"), true}, {QStringLiteral(" 12"), false}, {QStringLiteral("12 "), false},
        {QString(), false},             {QStringLiteral("  "), false},  {QStringLiteral("-1"), false},
        {QStringLiteral("1.0"), false},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(IsDigitStr(input), expected) << input.toStdString();
}

// Leading blanks are passed over and a unit after the number is ignored, but "1.2.3" gives 0 and
// not 1.2. A result of 0 can thus also mean that no number was found.
TEST_F(FloatText, ExtractLeadingFloatReadsTheNumberAtTheStart) {
    const std::pair<QString, double> cases[] = {
        {QStringLiteral("12.5kg"), 12.5}, {QStringLiteral("kg12"), 0},  {QStringLiteral("1.2.3"), 0},
        {QStringLiteral("  -3 pcs"), -3}, {QStringLiteral(""), 0},      {QStringLiteral("-"), 0},
        {QStringLiteral(".5m"), 0.5},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_DOUBLE_EQ(ExtractLeadingFloat(input), expected) << input.toStdString();
}

TEST_F(FloatText, VarToIntAndVarToFloatGiveZeroForWhatIsNoNumber) {
    EXPECT_EQ(VarToInt(QVariant(QStringLiteral(" 42 "))), 42);
    EXPECT_EQ(VarToInt(QVariant()), 0);
    // Text with a fraction is no integer, so it gives 0 and is not cut to 12.
    EXPECT_EQ(VarToInt(QVariant(QStringLiteral("12.5"))), 0);
    EXPECT_EQ(VarToInt(QVariant(7)), 7);
    EXPECT_DOUBLE_EQ(VarToFloat(QVariant(QStringLiteral(" 2.5 "))), 2.5);
    EXPECT_DOUBLE_EQ(VarToFloat(QVariant(QStringLiteral("abc"))), 0);
    EXPECT_DOUBLE_EQ(VarToFloat(QVariant()), 0);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A variant that already holds a double must keep its value under a comma locale, while text
    // such as "1,5" is read with the comma as decimal separator.
    EXPECT_DOUBLE_EQ(VarToFloat(QVariant(1.5)), 1.5);
    EXPECT_DOUBLE_EQ(VarToFloat(QVariant(QStringLiteral("1,5"))), 1.5);
}

} // namespace

} // namespace float_text_test
