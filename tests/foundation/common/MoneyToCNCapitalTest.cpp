/*
 * Writes a small language file into a temporary program folder, points the program at it and
 * compares the amounts MoneyToCNCapital spells out with known texts. The folder set with
 * SetExePath is shared by the whole process, so each test sets it before converting and clears it
 * afterwards.
 */
#include "foundation/common/MoneyToCNCapital.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"

#include <gtest/gtest.h>
#include <limits>

namespace money_to_cn_capital_test {

namespace {

// The capital-figure texts as a Chinese language file holds them.
const char CapitalTexts[] =
    "[strings]\n"
    "szdx=壹贰叁肆伍陆柒捌玖\n"
    "rmbdx=元拾佰仟万拾佰仟亿拾佰仟\n"
    "yuan=元\nwy=万元\nwan=万\nlin=零\nlinlin=零零\n"
    "jiao=角\nfeng=分\nzheng=整\nfu=负\n";

class MoneyToCNCapitalTest : public testing::Test {
protected:
    void SetUp() override {
        dir.writeFile(QStringLiteral("Lang/Lang.ini"), "[Default]\nLanguage=CAPITALS\n");
        dir.writeFile(QStringLiteral("Lang/CAPITALS.ini"), CapitalTexts);
        // Comes after both files are written, so that the program folder already holds its
        // language texts when it is named.
        SetExePath(dir.path());
    }
    // Runs before the member dir is destroyed, so the process is not left pointing at a folder
    // that is going away.
    void TearDown() override { SetExePath(QString()); }

    tarvik::test::TempProgramDir dir;
};

// Amounts are rounded to the fen first: 0.999 becomes one yuan, and 2.675 gives 68 fen although
// its double lies slightly below that value. The sign follows the rounded amount, so -0.001 has no
// minus text but -0.005 has one. A gap of zeros inside the figure gives a single 零, as in 100500.
TEST_F(MoneyToCNCapitalTest, WritesCorrectCapitalFiguresForEveryAmount) {
    const struct {
        double amount;
        const char* capitals;
    } cases[] = {
        {1001.5, "壹仟零壹元伍角整"},
        {100000, "壹拾万元整"},
        {0, "元整"},
        {0.5, "元伍角整"},
        {0.05, "元零伍分"},
        {500000, "伍拾万元整"},
        {50000, "伍万元整"},
        {100500, "壹拾万零伍佰元整"},
        {10005, "壹万零伍元整"},
        {1000500, "壹佰万零伍佰元整"},
        {1050000, "壹佰零伍万元整"},
        {100000000, "壹亿元整"},
        {100010000, "壹亿零壹万元整"},
        {1000000000, "壹拾亿元整"},
        {1000000001.01, "壹拾亿零壹元零壹分"},
        {2147483647.99, "贰拾壹亿肆仟柒佰肆拾捌万叁仟陆佰肆拾柒元玖角玖分"},
        {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {0.999, "壹元整"},
        {2.675, "贰元陆角捌分"},
        {10.1, "壹拾元壹角整"},
        {-0.001, "元整"},
        {-1001.5, "负壹仟零壹元伍角整"},
        {-0.005, "负元零壹分"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoneyToCNCapital(c.amount), QString::fromUtf8(c.capitals)) << c.amount;
}

// The limit is exclusive: 999999999999.99 is still written in the test above, while 1e12 gives an
// empty string, as do infinity and NaN.
TEST_F(MoneyToCNCapitalTest, GivesNoTextForAmountsBeyondItsRange) {
    EXPECT_EQ(MoneyToCNCapital(1e12), QString());
    EXPECT_EQ(MoneyToCNCapital(std::numeric_limits<double>::infinity()), QString());
    EXPECT_EQ(MoneyToCNCapital(std::numeric_limits<double>::quiet_NaN()), QString());
}

TEST_F(MoneyToCNCapitalTest, FollowsTheLanguageTexts) {
    dir.writeFile(QStringLiteral("Lang/CAPITALS.ini"),
                  QByteArray(CapitalTexts).replace("zheng=整", "zheng=正"));
    // The file was rewritten after SetUp had set the folder, so the strings are invalidated before
    // the next conversion.
    InvalidateLanguageStrings();
    EXPECT_EQ(MoneyToCNCapital(3), QStringLiteral("叁元正"));
}

} // namespace

namespace {

// Writes just the Lang.ini that names the language and no text file for it, so the expected
// figures do not come from CapitalTexts.
TEST(MoneyToCNCapitalShipped, ReadsTheShippedChineseTexts) {
    tarvik::test::TempProgramDir dir;
    dir.writeFile(QStringLiteral("Lang/Lang.ini"), "[Default]\nLanguage=CHINESE_SIMPLIFIED\n");
    SetExePath(dir.path());
    EXPECT_EQ(MoneyToCNCapital(1000000001.01), QStringLiteral("壹拾亿零壹元零壹分"));
    EXPECT_EQ(MoneyToCNCapital(-100500), QStringLiteral("负壹拾万零伍佰元整"));
    // A plain TEST has no TearDown, so the path is cleared here; a failed EXPECT does not leave
    // the test early and this line is still reached.
    SetExePath(QString());
}

} // namespace

} // namespace money_to_cn_capital_test
