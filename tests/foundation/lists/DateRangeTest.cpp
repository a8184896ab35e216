// The date strip's presets around a fixed business date, its periods and its condition text.

#include "tests/support/QtPrinters.h"
#include "foundation/lists/DateRange.h"

#include <gtest/gtest.h>

namespace date_range_test {

namespace {

// Checks how a preset code or an accounting period becomes a date range, and how a range becomes
// an SQL condition. The functions are called directly, without a window or a database. Preset rows
// pair a business date and a code with the expected range, while the period test passes the first
// and last listed month as limits. Both compare ranges through this text, which runs to the
// millisecond so that the exact end of a day shows. The condition test goes the other way and
// turns one fixed range into text for several columns and states.
QString Text(const TDateRange& r) {
    return r.From.toString("yyyy-MM-dd HH:mm:ss.zzz") + " / " + r.To.toString("yyyy-MM-dd HH:mm:ss.zzz");
}

// One table row: the business date without a time, the preset's code and the expected range in the
// form Text gives.
struct PresetCase {
    const char* businessDate;
    int tag;
    const char* range;
};

class Preset : public ::testing::TestWithParam<PresetCase> {};

TEST_P(Preset, GivesTheRangeAroundTheBusinessDate) {
    const auto& c = GetParam();
    // The half past two shows which presets keep the time of day: code 1 ends at 14:30 and code 2
    // starts there, while the whole-day presets ignore it.
    const QDateTime d(QDate::fromString(c.businessDate, "yyyy-MM-dd"), QTime(14, 30));
    TDateRange r;
    ASSERT_TRUE(PresetDateRange(c.tag, d, r));
    EXPECT_EQ(Text(r), c.range) << "tag " << c.tag;
}

// Adjacent literals join, so DAY("2024-05-01", "2024-05-31") reads "2024-05-01 00:00:00.000 /
// 2024-05-31 23:59:59.999". The arguments must therefore be string literals.
#define DAY(a, b) a " 00:00:00.000 / " b " 23:59:59.999"
// Several dates are picked for their edges. 2024-05-15 is a Wednesday, and code 24 gives Monday
// the 13th to Sunday the 19th. From 31 March, code 27 gives all of February, 29 days in a leap
// year. From February, code 29 steps back over the new year to October to December 2023.
INSTANTIATE_TEST_SUITE_P(
    Cases, Preset,
    ::testing::Values(
        PresetCase{"2024-05-15", 1, "1899-12-31 00:00:00.000 / 2024-05-15 14:30:00.000"},
        PresetCase{"2024-05-15", 2, "2024-05-15 14:30:00.000 / 9999-12-31 23:59:59.001"},
        PresetCase{"2024-05-15", 3, DAY("2024-05-01", "2024-05-31")},
        PresetCase{"2024-05-15", 4, "1899-12-31 00:00:00.000 / 9999-12-31 23:59:59.001"},
        PresetCase{"2024-05-15", 22, DAY("2024-05-15", "2024-05-15")},
        PresetCase{"2024-05-01", 23, DAY("2024-04-30", "2024-04-30")},
        PresetCase{"2024-05-15", 32, DAY("2024-05-16", "2024-05-16")},
        PresetCase{"2024-05-15", 24, DAY("2024-05-13", "2024-05-19")},
        PresetCase{"2024-05-15", 25, DAY("2024-05-06", "2024-05-12")},
        PresetCase{"2024-05-15", 33, DAY("2024-05-20", "2024-05-26")},
        PresetCase{"2024-05-15", 57, DAY("2024-05-19", "2024-05-19")},
        PresetCase{"2024-05-15", 59, DAY("2024-05-06", "2024-05-06")},
        PresetCase{"2024-05-15", 67, DAY("2024-05-20", "2024-05-20")},
        PresetCase{"2024-05-15", 26, DAY("2024-05-01", "2024-05-31")},
        PresetCase{"2024-03-31", 27, DAY("2024-02-01", "2024-02-29")},
        PresetCase{"2024-12-15", 34, DAY("2025-01-01", "2025-01-31")},
        PresetCase{"2024-04-10", 105, DAY("2024-05-01", "2024-05-01")},
        PresetCase{"2024-03-10", 136, DAY("2024-03-01", "2024-03-01")},
        PresetCase{"2024-05-15", 28, DAY("2024-04-01", "2024-06-30")},
        PresetCase{"2024-05-15", 29, DAY("2024-01-01", "2024-03-31")},
        PresetCase{"2024-02-10", 29, DAY("2023-10-01", "2023-12-31")},
        PresetCase{"2024-11-10", 35, DAY("2025-01-01", "2025-03-31")},
        PresetCase{"2024-05-15", 174, DAY("2024-06-01", "2024-06-30")},
        PresetCase{"2024-02-10", 177, DAY("2023-10-01", "2023-10-31")},
        PresetCase{"2024-05-15", 30, DAY("2024-01-01", "2024-12-31")},
        PresetCase{"2024-05-15", 31, DAY("2023-01-01", "2023-12-31")},
        PresetCase{"2024-05-15", 9, DAY("2024-10-01", "2024-12-31")},
        PresetCase{"2024-05-15", 187, DAY("2023-01-01", "2023-03-31")},
        PresetCase{"2024-05-15", 205, DAY("2025-04-01", "2025-06-30")},
        PresetCase{"2024-05-15", 300, DAY("2024-01-01", "2024-06-30")},
        PresetCase{"2024-05-15", 303, DAY("2023-07-01", "2023-12-31")},
        PresetCase{"2024-05-15", 304, DAY("2025-01-01", "2025-06-30")},
        PresetCase{"2024-05-15", 11, DAY("2024-02-01", "2024-02-29")},
        PresetCase{"2024-05-15", 202, DAY("2023-12-01", "2023-12-31")},
        PresetCase{"2024-05-15", 208, DAY("2025-01-01", "2025-01-31")}));
#undef DAY

} // namespace

TEST(DateRangePreset, UnknownCodeChangesNothing) {
    TDateRange r{QDateTime(QDate(2020, 1, 1), QTime()), QDateTime(QDate(2020, 1, 2), QTime())};
    // A copy is taken first, so that both ends can be compared after the two refused codes.
    const TDateRange before = r;
    EXPECT_FALSE(PresetDateRange(5, QDateTime::currentDateTime(), r));
    EXPECT_FALSE(PresetDateRange(999, QDateTime::currentDateTime(), r));
    EXPECT_EQ(r.From, before.From);
    EXPECT_EQ(r.To, before.To);
}

// The limits are July 2023 and February 2024. The year 2023 starts in July instead of January, and
// 2024001 stops on 29 February, the end of the last listed month. 20232 gives July to December,
// and the six digits 202402 give that single month.
TEST(DateRangePeriod, PeriodsAreClampedToTheListedMonths) {
    TDateRange r;
    ASSERT_TRUE(PeriodDateRange(2023, 202307, 202402, r));
    EXPECT_EQ(Text(r), "2023-07-01 00:00:00.000 / 2023-12-31 23:59:59.999");
    ASSERT_TRUE(PeriodDateRange(2024001, 202307, 202402, r));
    EXPECT_EQ(Text(r), "2024-01-01 00:00:00.000 / 2024-02-29 23:59:59.999");
    ASSERT_TRUE(PeriodDateRange(20232, 202307, 202402, r));
    EXPECT_EQ(Text(r), "2023-07-01 00:00:00.000 / 2023-12-31 23:59:59.999");
    ASSERT_TRUE(PeriodDateRange(202402, 202307, 202402, r));
    EXPECT_EQ(Text(r), "2024-02-01 00:00:00.000 / 2024-02-29 23:59:59.999");
    // A number that fits none of these forms is refused with false.
    EXPECT_FALSE(PeriodDateRange(123, 202307, 202402, r));
}

// The arguments after the column names are the range code, the index of the date column and the
// state. State 1 asks for a filled second column and state 2 for an empty one.
TEST(DateRangeCondition, TextOfTheChosenColumnAndState) {
    const QStringList f{"OperatDate", "KeepingAccountDate"};
    TDateRange r{StartOfTheDay(QDate(2024, 5, 1)), EndOfTheDay(QDate(2024, 5, 31))};
    // The start is written as a bare date and the end to the second; the milliseconds of
    // EndOfTheDay are dropped.
    EXPECT_EQ(DateBetweenSQL(f, 26, 0, 0, r), "OperatDate between \"2024-05-01\" and \"2024-05-31 23:59:59\"");
    EXPECT_EQ(DateBetweenSQL(f, 26, 0, 1, r),
              "OperatDate between \"2024-05-01\" and \"2024-05-31 23:59:59\" and KeepingAccountDate is not null");
    // A between on KeepingAccountDate already shuts out null values, so the extra test for state 1
    // is left out.
    EXPECT_EQ(DateBetweenSQL(f, 26, 1, 1, r),
              "KeepingAccountDate between \"2024-05-01\" and \"2024-05-31 23:59:59\"");
    // Code 4 sets no limits, so 1=1 stands in for the range. Nothing shuts out nulls then, and the
    // test for state 1 is written even though the same column is chosen.
    EXPECT_EQ(DateBetweenSQL(f, 4, 1, 1, r), "1=1 and KeepingAccountDate is not null");
    EXPECT_EQ(DateBetweenSQL(f, 4, 0, 2, r), "1=1 and KeepingAccountDate is null");
    // With a single column there is no second date to test, so state 2 adds nothing.
    EXPECT_EQ(DateBetweenSQL({"OperatDate"}, 4, 0, 2, r), "1=1");
}

} // namespace date_range_test

#undef DAY
