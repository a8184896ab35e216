/*
 * Checks how a report text is split into lines and how much room those lines take. A table of
 * cases feeds one parameterised test, which takes the line width from a sample text measured with
 * the same object, so the expected breaks do not hang on the metrics of the installed font. A
 * separate test covers the empty text and compares two font sizes with each other instead of with
 * fixed numbers.
 */
#include "platform/report/TextLines.h"

#include <gtest/gtest.h>

namespace tarvik::report {
namespace text_lines_test {
namespace {

struct BreakCase {
    const char* name;
    const char* text;
    const char* fits;  // the width: just enough for this text
    bool wrap;
    std::vector<const char*> lines;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BreakCase; a failing case is then reported by its name.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

// In "中文，报表" two characters fit, but the comma may not begin line two, so 文 moves down with it:
// "中", "文，", "报表". In "well-known" the room for "well-kno" is not used up, because the only break
// is after the hyphen.
const BreakCase kBreaks[] = {
    {"WordsWrapAtSpaces", "alpha beta gamma", "alpha beta", true, {"alpha beta", "gamma"}},
    {"BlanksAtTheEndOfALineAreDropped", "alpha    beta", "alpha", true, {"alpha", "beta"}},
    {"AWordLongerThanTheLineBreaksWhereTheLineEnds", "abcdefghij", "abcd", true, {"abcd", "efgh", "ij"}},
    {"ChineseBreaksBetweenCharacters", "中文报表打印", "中文报", true, {"中文报", "表打印"}},
    {"ClosingPunctuationNeverBeginsALine", "中文，报表", "中文", true, {"中", "文，", "报表"}},
    {"PunctuationStaysWithItsWords", "报表（中文）", "报表（", true, {"报表", "（中", "文）"}},
    {"ChineseAndLatinBreakAtTheirBorder", "数量qty", "数量q", true, {"数量", "qty"}},
    {"AfterAHyphen", "well-known", "well-kno", true, {"well-", "known"}},
    {"NotBetweenAHyphenAndADigit", "ab 2024-01", "ab 2024-0", true, {"ab", "2024-01"}},
    {"LineBreaksOfTheTextAlwaysBreak", "one\ntwo\r\nthree", "one two three four", true, {"one", "two", "three"}},
    {"WithoutWordWrapOnlyLineBreaks", "alpha beta gamma\nend", "alpha", false, {"alpha beta gamma", "end"}},
    {"AFinalLineBreakEndsWithAnEmptyLine", "one\n", "one", true, {"one", ""}},
};

class TextBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TextBreaks, BreakAsAReaderExpects)
{
    ReportObject object;
    const TextLines measure(object);
    const BreakCase& c = GetParam();
    // The extra 0.01 keeps a rounding difference from pushing the last fitting character to the
    // next line.
    const std::vector<PreparedLine> lines =
        measure.Lines(QString::fromUtf8(c.text), measure.Width(QString::fromUtf8(c.fits)) + 0.01, c.wrap);
    std::vector<QString> texts;
    for (const PreparedLine& line : lines)
        texts.push_back(line.text);
    std::vector<QString> expected;
    for (const char* line : c.lines)
        expected.push_back(QString::fromUtf8(line));
    EXPECT_EQ(texts, expected);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_DOUBLE_EQ(lines[i].top, static_cast<double>(i) * lines[0].height);
        EXPECT_GT(lines[i].height, 3.0);  // 10 points and some leading
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, TextBreaks, ::testing::ValuesIn(kBreaks),
                         [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(TextLines, AnEmptyTextHasNoLinesAndBiggerFontsTakeMoreRoom)
{
    ReportObject small, big;
    big.fontSize = 20;
    big.bold = true;
    EXPECT_TRUE(TextLines(small).Lines(QString(), 50, true).empty());
    // The factor is 1.9 and not 2 to leave room for rounding in the font metrics.
    EXPECT_GT(TextLines(big).Width(QStringLiteral("Total")), 1.9 * TextLines(small).Width(QStringLiteral("Total")));
    EXPECT_GT(TextLines(big).Lines(QStringLiteral("x"), 50, true).at(0).height,
              1.9 * TextLines(small).Lines(QStringLiteral("x"), 50, true).at(0).height);
}

} // namespace

} // namespace text_lines_test
} // namespace tarvik::report
