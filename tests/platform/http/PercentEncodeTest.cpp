/*
 * Checks PercentEncode against fixed pairs: each value goes in as UTF-8 text and must come back
 * with its unreserved characters untouched and the rest as %XX bytes.
 */
#include "platform/http/PercentEncode.h"

#include <gtest/gtest.h>

namespace percent_encode_test {

namespace {

struct EncodeCase {
    const char* value;
    const char* encoded;
};

class PercentEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

} // namespace

TEST_P(PercentEncodeTest, EncodesEverythingButUnreservedCharacters) {
    EXPECT_EQ(PercentEncode(QString::fromUtf8(GetParam().value)), QString::fromLatin1(GetParam().encoded));
}

// The UTF-8 bytes are what gets encoded, not the code points: 照 becomes the three bytes %E7%85%A7.
INSTANTIATE_TEST_SUITE_P(
    Values, PercentEncodeTest,
    ::testing::Values(EncodeCase{"", ""}, EncodeCase{"AZaz09-._~", "AZaz09-._~"},
                      EncodeCase{"/files/2024/a b.jpg", "%2Ffiles%2F2024%2Fa%20b.jpg"},
                      EncodeCase{"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"}, EncodeCase{"1+1%", "1%2B1%25"},
                      EncodeCase{"照片", "%E7%85%A7%E7%89%87"}, EncodeCase{"\"'<>\\", "%22%27%3C%3E%5C"}));

} // namespace percent_encode_test
