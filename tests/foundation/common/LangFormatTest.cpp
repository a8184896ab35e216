// The place holders of language texts filled in order.

#include "foundation/common/LangFormat.h"

#include <gtest/gtest.h>

namespace lang_format_test {

namespace {

struct FormatCase {
    const char* format;
    QVariantList args;
    const char* text;
};

// Arguments are used up in order, and %.*f takes two: 3 as the precision, then 1.5, giving 1.500.
// Plain %f prints two decimals. A holder without an argument becomes empty, surplus arguments are
// ignored, and unknown or unfinished holders such as %x and "%.2" stay as written.
TEST(FormatLangText, FillsThePlaceHoldersInOrder) {
    const FormatCase cases[] = {
        {"%s is %f KB; from %d KB it is refused.", {"a.pdf", 50.0009765625, 50}, "a.pdf is 50.00 KB; from 50 KB it is refused."},
        {"%.3f MB of %d MB", {9.99999904632568, 10}, "10.000 MB of 10 MB"},
        {"%.1f%% done", {12.25}, "12.3% done"},
        {"%s and %s", {"one"}, "one and "},
        {"no holders", {"x"}, "no holders"},
        {"trailing %", {}, "trailing %"},
        {"%x stays", {"v"}, "%x stays"},
        {"%.*f of %S, line %D", {3, 1.5, "R1", 2}, "1.500 of R1, line 2"},
        {"%f is missing", {}, " is missing"},
        {"ends in %.2", {1.0}, "ends in %.2"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatLangText(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.text)) << c.format;
}

} // namespace

} // namespace lang_format_test
