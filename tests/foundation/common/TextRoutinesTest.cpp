/*
 * Pins the exact output of the small text and date routines: escaping for SQL and JSON, hex text,
 * splitting, picking an item, joining date and time, new identifiers and the search for a code in
 * a quoted SQL list. The last of these builds on the first, since its lists are written with
 * EscapeSQLStr and must be read back by the same rules.
 */
#include "foundation/common/DateGuid.h"
#include "foundation/common/SplitStr.h"
#include "foundation/common/SqlText.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace text_routines_test {

namespace {

struct TextCase {
    QString input;
    QString expected;
};

// Backslashes have to be doubled first. Done after the quotes, the step would also double the
// backslash just put before a quote, and the quote would end the SQL text. So a\"' becomes a, two
// backslashes, then \" and \'. Line breaks and tabs pass through unchanged.
TEST(EscapeSQLStr, DoublesBackslashesBeforeEscapingQuotes) {
    const TextCase cases[] = {
        {QStringLiteral("a\\\"'"), QStringLiteral("a\\\\\\\"\\'")},
        {QStringLiteral("O'Brien"), QStringLiteral("O\\'Brien")},
        {QStringLiteral("line\r\nbreak\t"), QStringLiteral("line\r\nbreak\t")},
        {QString(), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeSQLStr(c.input), c.expected) << c.input.toStdString();
}

// The slash is escaped too, which JSON permits but does not require. A tab is left as it is, so
// the result holds a raw tab character.
TEST(EscapeJSONStr, EscapesBackslashSlashQuoteAndLineBreaks) {
    const TextCase cases[] = {
        {QStringLiteral("\r\n"), QStringLiteral("\\r\\n")},
        {QStringLiteral("a/b\\c\"d"), QStringLiteral("a\\/b\\\\c\\\"d")},
        {QStringLiteral("tab\t"), QStringLiteral("tab\t")},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeJSONStr(c.input), c.expected) << c.input.toStdString();
}

// Works on UTF-16 code units, not on UTF-8 bytes: 库 is the one unit 5E93. Units below 0x10 are
// padded to two digits and larger ones take as many as they need, so 0x1FF gives three.
TEST(StrToHex, WritesEachCodeUnitWithAtLeastTwoUpperCaseDigits) {
    EXPECT_EQ(StrToHex(QStringLiteral("stock_1")), QStringLiteral("73746F636B5F31"));
    EXPECT_EQ(StrToHex(QString(QChar(0x0A))), QStringLiteral("0A"));
    EXPECT_EQ(StrToHex(QStringLiteral("库")), QStringLiteral("5E93"));
    EXPECT_EQ(StrToHex(QString(QChar(0x1FF))), QStringLiteral("1FF"));
}

TEST(HostToServer, GivesTheHostUnchanged) {
    EXPECT_EQ(HostToServer(QStringLiteral("db.example:3307")), QStringLiteral("db.example:3307"));
}

// One empty piece at the very end is dropped, not all of them: "a,b,," still ends with an empty
// piece. Empty text gives no pieces, and an empty delimiter gives the whole text as one piece. The
// delimiter may be several characters long and is matched as a whole, blanks included.
TEST(SplitStr, KeepsInnerAndLeadingEmptyPiecesAndDropsATrailingOne) {
    const struct {
        QString text;
        QString delimiter;
        QStringList pieces;
    } cases[] = {
        {QStringLiteral("a,,b,"), QStringLiteral(","), {"a", "", "b"}},
        {QStringLiteral(",a"), QStringLiteral(","), {"", "a"}},
        {QStringLiteral("a,b,,"), QStringLiteral(","), {"a", "b", ""}},
        {QString(), QStringLiteral(","), {}},
        {QStringLiteral("abc"), QString(), {"abc"}},
        {QStringLiteral("abc"), QStringLiteral(";"), {"abc"}},
        {QStringLiteral("WZ002 = 3.00"), QStringLiteral(" = "), {"WZ002", "3.00"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitStr(c.text, c.delimiter), c.pieces) << c.text.toStdString();
}

// Indexes count from 0, so with two items both -1 and 2 lie outside and give an empty string
// instead of a failure.
TEST(GetStrArrayItem, GivesEmptyTextOutsideTheArray) {
    const QStringList items{QStringLiteral("x"), QStringLiteral("y")};
    EXPECT_EQ(GetStrArrayItem(items, 1), QStringLiteral("y"));
    EXPECT_EQ(GetStrArrayItem(items, -1), QString());
    EXPECT_EQ(GetStrArrayItem(items, 2), QString());
}

// The 23:00 of the first value and the day of the second must both disappear from the result.
TEST(CombineDateTime, TakesTheDayOfTheFirstAndTheTimeOfTheSecond) {
    const QDateTime date(QDate(2024, 5, 6), QTime(23, 0));
    const QDateTime time(QDate(1899, 12, 30), QTime(8, 30));
    EXPECT_EQ(CombineDateTime(date, time), QDateTime(QDate(2024, 5, 6), QTime(8, 30)));
}

// The digits come without the braces and hyphens of the usual GUID notation.
TEST(NewGUIDStr, Gives32UpperCaseHexDigitsAndNewValues) {
    const QString first = NewGUIDStr();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, NewGUIDStr());
}

} // namespace

// The list holds entries in double quotes, escaped as EscapeSQLStr does, with commas between them;
// the code is passed raw. A match needs a whole entry, so neither "1" nor a text reaching from one
// entry into the next is found, while a comma inside quotes is an entry like others. Letter case
// and trailing blanks are ignored, leading blanks are not. An empty list or one with missing
// quotes gives false.
TEST(IsCodeInSQLList, TestsMembershipOfTheSetAsTheDatabaseComparesCodes) {
    const struct {
        QString list, code;
        bool member;
    } cases[] = {
        {QStringLiteral("\"01\",\"02\""), QStringLiteral("02"), true},
        {QStringLiteral("\"01\",\"02\""), QStringLiteral(","), false},  // the text between two entries
        {QStringLiteral("\"01\",\"02\""), QStringLiteral("1"), false},
        {QStringLiteral("\"01\",\"02\""), QStringLiteral("01\",\"02"), false},
        {QStringLiteral("\"ab\""), QStringLiteral("AB  "), true},  // letter case and trailing blanks
        {QStringLiteral("\"ab\""), QStringLiteral(" ab"), false},  // leading blanks count
        {QStringLiteral("\"库一\",\"倉\""), QStringLiteral("倉"), true},
        {QStringLiteral("\"") + EscapeSQLStr(QStringLiteral("a\"b\\'")) + QStringLiteral("\",\"c\""), QStringLiteral("a\"b\\'"), true},
        {QStringLiteral("\"") + EscapeSQLStr(QStringLiteral(",")) + QStringLiteral("\""), QStringLiteral(","), true},
        {QStringLiteral("\"\""), QStringLiteral("01"), false},
        {QString(), QString(), false},
        {QStringLiteral("\"01"), QStringLiteral("01"), false},  // damaged: no closing quote
        {QStringLiteral("01,02"), QStringLiteral("01"), false},  // damaged: not quoted
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCodeInSQLList(c.list, c.code), c.member) << c.list.toStdString() << " / " << c.code.toStdString();
}

} // namespace text_routines_test
