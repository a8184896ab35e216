/*
 * Runs tables of entry paths and link targets through IsSafeEntryPath and IsSafeLinkTarget and
 * compares each answer with the expected one. Both functions judge the text alone, so no archive
 * or folder is set up. A new rule is covered by adding a row to a table; the failing row's text is
 * printed with the failure.
 */
#include "platform/archive/ArchivePaths.h"

#include <gtest/gtest.h>

namespace archive_paths_test {

namespace {

struct PathCase {
    const char* path;
    bool safe;
};

struct LinkCase {
    const char* entry;
    const char* target;
    bool safe;
};

class EntryPathTest : public ::testing::TestWithParam<PathCase> {};
class LinkTargetTest : public ::testing::TestWithParam<LinkCase> {};

} // namespace

TEST_P(EntryPathTest, StaysInsideTheTargetFolder) {
    EXPECT_EQ(IsSafeEntryPath(QString::fromUtf8(GetParam().path)), GetParam().safe) << GetParam().path;
}

// Dots inside a name are harmless, as in a..b/c.., while a/.. is refused although it only leads
// back to the target folder itself. A backslash counts as a separator on every platform, and a
// drive letter is refused even without a slash.
INSTANTIATE_TEST_SUITE_P(
    Paths, EntryPathTest,
    ::testing::Values(PathCase{"TarvikQvt", true}, PathCase{"report/CHINESE/报表.fr3", true}, PathCase{"./up", true},
                      PathCase{"a/", true}, PathCase{"a..b/c..", true}, PathCase{"", false},
                      PathCase{"../evil", false}, PathCase{"a/../../evil", false}, PathCase{"a/..", false},
                      PathCase{"..\\evil", false}, PathCase{"a\\..\\..\\evil", false}, PathCase{"/etc/passwd", false},
                      PathCase{"\\Windows\\evil", false}, PathCase{"C:/evil", false}, PathCase{"c:evil", false}));

TEST_P(LinkTargetTest, StaysInsideTheTargetFolder) {
    EXPECT_EQ(IsSafeLinkTarget(QString::fromUtf8(GetParam().entry), QString::fromUtf8(GetParam().target)),
              GetParam().safe)
        << GetParam().entry << " -> " << GetParam().target;
}

// A target is resolved from the folder holding the link: docs/current with ../v2/docs gives
// v2/docs, while docs/up with ../.. ends one level above the root.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkTargetTest,
    ::testing::Values(LinkCase{"current", "v2", true}, LinkCase{"docs/current", "../v2/docs", true},
                      LinkCase{"a/b/c", "../../x", true}, LinkCase{"a/./b", "../x", true}, LinkCase{"self", ".", true},
                      LinkCase{"link", "..", false}, LinkCase{"docs/up", "../..", false},
                      LinkCase{"a/b", "x/../../../y", false}, LinkCase{"link", "/etc", false},
                      LinkCase{"link", "", false}, LinkCase{"../link", "x", false}, LinkCase{"a/b", "..\\..\\x", false}));

} // namespace archive_paths_test
