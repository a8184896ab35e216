#include "foundation/common/PYCode.h"
#include "foundation/common/PYCodeTable.h"

#include <gtest/gtest.h>

namespace py_code_test {

namespace {

TEST(GetPYCode, ReplacesChineseCharactersByTheirInitials) {
    const std::pair<const char*, const char*> cases[] = {
        {"中国人", "ZGR"},
        {"行", "X"},
        {"不锈钢螺丝M8x20", "BXGLSM8x20"},
        {"ABC-123 abc", "ABC-123 abc"},
        {"（红色）", "（HS）"},        // full-width brackets lie outside the table
        {"一龥", "YY"},                // first and last character of the table
        {"〇", "〇"},                  // U+3007 lies before it
        {"", ""},
    };
    for (const auto& [input, initials] : cases)
        EXPECT_EQ(GetPYCode(QString::fromUtf8(input)), QString::fromUtf8(initials)) << input;
}

TEST(PYCodeTable, HoldsOneUpperCaseInitialOrStarPerCharacter) {
    for (int i = 0; i < PYCodeTableSize; ++i) {
        const char c = PYCodeTable[i];
        ASSERT_TRUE((c >= 'A' && c <= 'Z') || c == '*') << "at " << i;
    }
    EXPECT_EQ(PYCodeTable[PYCodeTableSize], '\0');
}

} // namespace

} // namespace py_code_test
