// A keyword searched with LIKE matches only itself: its wildcards and backslash are escaped,
// then the text is escaped for its double quotes.

#include "foundation/common/SqlLike.h"

#include <gtest/gtest.h>

TEST(SqlLike, WildcardsBackslashAndQuotesMatchOnlyThemselves) {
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
