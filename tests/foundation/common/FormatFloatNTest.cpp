/*
 * Checks number output with group separators and a fixed number of decimals. Rounding goes half
 * away from zero on the decimal value, and the separators come from the default locale, so each
 * test sets that locale before formatting. The last test closes the circle by feeding the
 * formatted text to the skipping reader.
 */
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace format_float_n_test {

namespace {

struct NCase {
    double value;
    int decimals;
    const char* text;
};

TEST(FormatFloatN, GroupsThousandsAndRoundsHalfAwayOnTheDecimalValue) {
    QLocale::setDefault(QLocale::c());
    const NCase cases[] = {
        {0, 2, "0.00"},           {2.5, 2, "2.50"},           {1234567.5, 2, "1,234,567.50"},
        {999.995, 2, "1,000.00"}, {-1234.5, 0, "-1,235"},     {2.675, 2, "2.68"},
        {1.005, 2, "1.01"},       {-0.004, 2, "0.00"},        {100, 0, "100"},
        {1000, -1, "1,000"},      {-123456.125, 2, "-123,456.13"}, {7.5, 4, "7.5000"},
    };
    for (const NCase& c : cases)
        EXPECT_EQ(FormatFloatN(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " at " << c.decimals;
}

TEST(FormatFloatN, FollowsTheLocaleAndReadsBackThroughTheSkippingReader) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = FormatFloatN(1234567.25, 2);
    EXPECT_EQ(text, QStringLiteral("1.234.567,25"));
    // The reader needs the same locale as the writer; going back to C also leaves that default for
    // later tests.
    QLocale::setDefault(QLocale::c());
    EXPECT_DOUBLE_EQ(StringToFloatDefSkipping(FormatFloatN(1234567.25, 2), 0), 1234567.25);
}

} // namespace

} // namespace format_float_n_test
