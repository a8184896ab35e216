/*
 * Checks decimal rounding and what is built on it: comparisons at a given number of places,
 * whole-package division and the reversal of discount rates. Numbers count as equal when their
 * rounded texts agree, so the formatting cases also explain the comparison cases. The discount
 * test works on the global switch bdrat and has to put it back.
 */
#include "foundation/common/DiscountRate.h"
#include "foundation/common/FloatCompare.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/Rounding.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace float_compare_test {

namespace {

// The double nearest 2.675 lies slightly below it, so rounding the binary value would give 2.67;
// the expected 2.68 needs the short decimal form. A result of zero loses its minus sign, and -1
// decimals acts like 0.
TEST(FormatFloatFixed, RoundsHalfAwayFromZeroOnTheDecimalValue) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.675, 2, "2.68"},     {1.005, 2, "1.01"},    {-2.675, 2, "-2.68"},  {0.125, 2, "0.13"},
        {1.004, 2, "1.00"},     {-0.001, 2, "0.00"},   {-0.005, 2, "-0.01"},  {9.995, 2, "10.00"},
        {999.5, 0, "1000"},     {0.5, 0, "1"},         {-0.5, 0, "-1"},       {1234.5678, 3, "1234.568"},
        {1e15, 2, "1000000000000000.00"}, {3, -1, "3"}, {0.1 + 0.2, 2, "0.30"}, {1.45, 1, "1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloatFixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(FormatFloatFixed(std::numeric_limits<double>::quiet_NaN(), 2), QStringLiteral("NAN"));
    EXPECT_EQ(FormatFloatFixed(-std::numeric_limits<double>::infinity(), 2), QStringLiteral("-INF"));
    EXPECT_DOUBLE_EQ(RoundHalfAway(2.675, 2), 2.68);
}

TEST(PrecisionComparisons, TreatNumbersThatPrintAlikeAsEqual) {
    EXPECT_TRUE(IsSameFloat(2, 1.004, 1.0));
    EXPECT_FALSE(IsSameFloat(2, 1.005, 1.0));
    EXPECT_TRUE(IsSameFloat(2, -0.001, 0));
    EXPECT_FALSE(IsGreaterFloat(2, 1.004, 1.0));
    EXPECT_TRUE(IsGreaterFloat(2, 1.006, 1.0));
    // 0.996 rounds to 1.00 at two places, so it is not less than 1; 0.99 stays 0.99 and is.
    EXPECT_FALSE(IsLessFloat(2, 0.996, 1.0));
    EXPECT_TRUE(IsLessFloat(2, 0.99, 1.0));
    EXPECT_FALSE(IsNegativeFloat(2, -0.001));
    EXPECT_TRUE(IsNegativeFloat(2, -0.005));
    EXPECT_FALSE(IsPositiveFloat(2, 0.004));
    EXPECT_TRUE(IsPositiveFloat(8, 0.000001));
}

TEST(WholePackages, FloatModAndFloatDivCountExactMultiplesAsTheSpecialCase) {
    const struct {
        double x, y;
        double mod;
        int div;
    } cases[] = {
        {10, 5, 0, 1}, {12, 5, 2, 2}, {3, 5, 3, 0}, {5, 5, 0, 0}, {0, 5, 0, 0},
        {9.999, 5, 0, 1},  // a rest that prints like the package counts as none
    };
    // For 9.999 and 5 the rest 4.999 prints as 5.00, so the mod becomes 0, while the quotient
    // stays 1.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(FloatMod(c.x, c.y, 2), c.mod) << c.x << " " << c.y;
        EXPECT_EQ(FloatDiv(c.x, c.y, 2), c.div) << c.x << " " << c.y;
    }
}

TEST(WholePackages, AZeroRateEndsAtOnce) {
    // A zero rate hands the whole quantity back as the rest and counts no packages, so no division
    // by zero takes place.
    EXPECT_DOUBLE_EQ(FloatMod(7, 0, 2), 7);
    EXPECT_EQ(FloatDiv(7, 0, 2), 0);
    EXPECT_EQ(FloatDiv(7, -1, 2), 0);
}

TEST(ConvertDiscountRate, ReversesTheRateOnlyWithTheSwitchOn) {
    const bool saved = bdrat;
    bdrat = true;
    EXPECT_DOUBLE_EQ(ConvertDiscountRate(95), 5);
    // With the switch on the rate becomes 100 minus itself: 95 gives 5, and a second call gives 95
    // again.
    EXPECT_DOUBLE_EQ(ConvertDiscountRate(ConvertDiscountRate(95)), 95);
    bdrat = false;
    EXPECT_DOUBLE_EQ(ConvertDiscountRate(95), 95);
    bdrat = saved;
}

} // namespace

} // namespace float_compare_test
