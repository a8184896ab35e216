/*
 * Checks copying and clearing of master records, and the conversion of dates, times and numbers to
 * and from text with FixedFormatSettings. The conversion tests run under a German default locale,
 * so a routine that fell back on the default would show dots in dates and a decimal comma.
 */
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/MasterRecords.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace records_test {

namespace {

TEST(CopyRecWZ, GivesAnIndependentCopyOfEveryField) {
    RecWZ source;
    source.PartNumber = QStringLiteral("WZ001");
    source.Name = QStringLiteral("螺丝");
    source.UnitPrice = 1.25;
    source.Reserved9 = QStringLiteral("spare");
    source.Block = true;

    // Holds an old memo beforehand, which shows that the copy also overwrites a target field with
    // the source's empty one.
    RecWZ copy;
    copy.Memo = QStringLiteral("old");
    CopyRecWZ(source, copy);
    // Changed after the copy, so the check of copy.Name below fails if both records share the
    // field.
    source.Name = QStringLiteral("changed");

    EXPECT_EQ(copy.PartNumber, QStringLiteral("WZ001"));
    EXPECT_EQ(copy.Name, QStringLiteral("螺丝"));
    EXPECT_EQ(copy.UnitPrice, 1.25);
    EXPECT_EQ(copy.Reserved9, QStringLiteral("spare"));
    EXPECT_TRUE(copy.Block);
    EXPECT_TRUE(copy.Memo.isEmpty());
}

// Each field gets a value other than its blank one first; text must end up empty and numbers 0.
TEST(ClearMem, BlanksEveryField) {
    RecCustomer customer;
    customer.CustomerNO = QStringLiteral("C1");
    customer.DR = 95;
    customer.block = 1;
    ClearMem(customer);
    EXPECT_TRUE(customer.CustomerNO.isEmpty());
    EXPECT_EQ(customer.DR, 0);
    EXPECT_EQ(customer.block, 0);
}

class FixedFormat : public testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // The default locale is process-wide, so without this later tests in the same run would still
    // see German.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Hours are written without a leading zero, minutes and seconds with one: 9:07:08. A time of
// exactly midnight is left out, so that value gives the bare date.
TEST_F(FixedFormat, WritesDatesAndTimesTheSameWhateverTheLocale) {
    const QDateTime value(QDate(2024, 3, 5), QTime(9, 7, 8));
    EXPECT_EQ(DateTimeToStr(value, FixedFormatSettings), QStringLiteral("2024-03-05 9:07:08"));
    EXPECT_EQ(DateToStr(value.date(), FixedFormatSettings), QStringLiteral("2024-03-05"));
    EXPECT_EQ(TimeToStr(QTime(23, 59, 1), FixedFormatSettings), QStringLiteral("23:59:01"));
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2024, 3, 5), QTime(0, 0)), FixedFormatSettings),
              QStringLiteral("2024-03-05"));
}

TEST_F(FixedFormat, ReadsBackDatesAndNumbers) {
    QDateTime read;
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("2024-03-05 9:07:08"), read, FixedFormatSettings));
    EXPECT_EQ(read, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 8)));
    // Month and day may lack their leading zeros, and a text without a time reads as midnight.
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("2024-3-5"), read, FixedFormatSettings));
    EXPECT_EQ(read, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("05.03.2024"), read, FixedFormatSettings));

    double number = 0;
    ASSERT_TRUE(TryStrToFloat(QStringLiteral("1234.5"), number, FixedFormatSettings));
    EXPECT_EQ(number, 1234.5);
    // The comma is refused both as decimal sign and as thousands separator; the number must use a
    // point and no grouping.
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1234,5"), number, FixedFormatSettings));
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1,234.5"), number, FixedFormatSettings));
}

} // namespace

} // namespace records_test
