// A string value stands in its double quotes escaped; a keyword searched with LIKE matches only
// itself: its wildcards and backslash are escaped, then the text is escaped for its quotes.

#include "foundation/common/SqlValue.h"

#include <gtest/gtest.h>

namespace sql_value_test {

TEST(SqlValue, LikeWildcardsBackslashAndQuotesMatchOnlyThemselves) {
    const struct {
        const char* Text;
        const char* Pattern;
    } cases[] = {
        {"plain", "plain"},       {"50%_off", "50\\\\%\\\\_off"}, {"%5", "\\\\%5"},
        {"a\\b", "a\\\\\\\\b"},   {"say \"x\"", "say \\\"x\\\""},  {"it's", "it\\'s"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeSQLLike(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Pattern)) << c.Text;
}

TEST(SqlValue, AQuotedValueKeepsPercentTextsAndEscapesQuotes) {
    const struct {
        const char* Text;
        const char* Quoted;
    } cases[] = {
        {"%5", "\"%5\""}, {"a\"b", "\"a\\\"b\""}, {"x\\y", "\"x\\\\y\""}, {"", "\"\""}, {"50%_off", "\"50%_off\""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotedSQLStr(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Quoted)) << c.Text;
}

} // namespace sql_value_test
