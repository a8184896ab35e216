/*
 * Checks language selection and text lookup by pointing the library at a temporary program folder
 * and reading back what it resolves. A pointer file, Lang/Lang.ini, names the language; that name
 * then selects a file under Lang/ and a custom file of the same name in the program folder itself.
 * The program path is state shared by all tests in the process, so tests that set it also reset it
 * with an empty path. The locale tests pass the folder directly, except the first-start test,
 * which goes through the shared path and Qt's default locale.
 */
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "tests/support/TempProgramDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace language_test {

namespace {

using tarvik::test::TempProgramDir;

// A program folder whose language is TEST, with a language file and a custom file.
class LanguageTest : public ::testing::Test {
protected:
    // Outlives TearDown, so the shared path is reset before this folder object is destroyed. Its
    // path() ends in a slash, which is why names are appended without one.
    TempProgramDir dir;
    void SetUp() override {
        // Lower case on purpose: the file names expected later are upper case.
        dir.writeFile("Lang/Lang.ini", "[Default]\nLanguage=test\n");
        // "both" stands in [strings] and in [FrmDemo] with different texts, so a result shows
        // which section answered. "dup" is there twice to pin down that the first one counts.
        dir.writeFile("Lang/TEST.ini",
                      "[strings]\nboth=from language\nlangonly=language text\nemptycustom=language wins\n"
                      "dup=first\ndup=second\n[FrmDemo]\nbtnOK.Caption=OK from language\n"
                      "both=section language\n");
        // The empty values test that a blank custom entry does not hide the language file's text.
        dir.writeFile("TEST.ini",
                      "[strings]\nboth=from custom\nemptycustom=\ncustomonly=custom text\n"
                      "[FrmDemo]\nbtnOK.Caption=\nlbName.Caption=renamed label\n");
        SetExePath(dir.path());
    }
    void TearDown() override { SetExePath({}); }
};

TEST_F(LanguageTest, FileNamesFollowTheUpperCasedPointer) {
    EXPECT_EQ(GetLanguageName(), "TEST");
    EXPECT_EQ(GetLanguageFileName(), dir.path() + "Lang/TEST.ini");
    EXPECT_EQ(GetCustomLanguageFileName(), dir.path() + "TEST.ini");
}

// GetLangString consults the custom file first, GetLangFileString the language file only:
// "customonly" gives "custom text" from the first and an empty text from the second. "BOTH" shows
// that key case is ignored.
TEST_F(LanguageTest, CustomTextsWinAndEmptyOnesFallThrough) {
    const struct {
        const char* key;
        const char* lang;
        const char* fileOnly;
    } cases[] = {
        {"both", "from custom", "from language"},
        {"BOTH", "from custom", "from language"},
        {"langonly", "language text", "language text"},
        {"customonly", "custom text", ""},
        {"emptycustom", "language wins", "language wins"},
        {"dup", "first", "first"},
        {"absent", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetLangString(c.key), QString::fromUtf8(c.lang)) << c.key;
        EXPECT_EQ(GetLangFileString(c.key), QString::fromUtf8(c.fileOnly)) << c.key;
    }
}

// The form's section in either file comes before both [strings] tables. "both" therefore gives
// "section language", although the custom [strings] holds "from custom". The section is asked for
// as "frmdemo" but written as FrmDemo, so its case must not matter.
TEST_F(LanguageTest, ReadLangStringTriesCustomSectionLanguageSectionStringsThenDefault) {
    const struct {
        const char* key;
        const char* defaultText;
        const char* expected;
    } cases[] = {
        {"lbName.Caption", "built-in", "renamed label"},
        {"btnOK.Caption", "built-in", "OK from language"},  // empty custom text falls through
        {"both", "built-in", "section language"},
        {"langonly", "built-in", "language text"},          // from the "strings" tables
        {"customonly", "built-in", "custom text"},
        {"absent", "built-in", "built-in"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLangString("frmdemo", c.key, c.defaultText), QString::fromUtf8(c.expected)) << c.key;
}

// The language files are kept parsed between reads: a file changed on disk, or saved through
// the program, is read again, even when its size stays.
TEST_F(LanguageTest, ReadLangStringFollowsALanguageFileChangedOfTheSameSize) {
    // This first read fills the cache that the later steps must get past.
    EXPECT_EQ(ReadLangString("frmdemo", "lbName.Caption", "x"), "renamed label");
    const QString custom = dir.path() + "TEST.ini";
    const QDateTime stamp = QFileInfo(custom).lastModified();

    // Written by another program: same size, another time stamp.
    dir.writeFile("TEST.ini", "[strings]\nboth=from custom\nemptycustom=\ncustomonly=custom text\n"
                              "[FrmDemo]\nbtnOK.Caption=\nlbName.Caption=RENAMED LABEL\n");
    {
        // A quick rewrite could land on the same time stamp as the original, so the stamp is moved
        // five seconds on to make the change visible.
        QFile f(custom);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp.addSecs(5), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(ReadLangString("frmdemo", "lbName.Caption", "x"), "RENAMED LABEL");

    // Saved through the program with the old time stamp put back: read again all the same.
    TMemIniFile ini(custom);
    ini.WriteString("FrmDemo", "lbName.Caption", "Renamed Label");
    ASSERT_TRUE(ini.UpdateFile());
    {
        // With the stamp equal to the one at the previous read, the time cannot reveal the change;
        // the save through UpdateFile has to.
        QFile f(custom);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp.addSecs(5), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(ReadLangString("frmdemo", "lbName.Caption", "x"), "Renamed Label");
}

TEST_F(LanguageTest, ALanguageWithoutFileGivesEmptyTexts) {
    dir.writeFile("Lang/Lang.ini", "[Default]\nLanguage=GERMAN\n");
    // Loads the texts again after the pointer changed. Neither GERMAN file exists, and the texts
    // of TEST must not linger.
    LoadLanguageStrings();
    EXPECT_EQ(GetLangString("both"), "");
}

// A Chinese locale falls back to CHINESE_SIMPLIFIED, even for Macau, where the system name is
// empty; the other locales without a file fall back to ENGLISH.
TEST(DefaultLanguage, TheLocaleDecidesAndALanguageWithoutFileFallsBack) {
    TempProgramDir dir;  // ships CHINESE_SIMPLIFIED and ENGLISH
    // An empty section is enough: the file's presence makes FRENCH eligible, not its texts.
    dir.writeFile("Lang/FRENCH.ini", "[strings]\n");
    const QString lang = dir.path() + "Lang";
    const struct {
        QLocale locale;
        const char* system;
        const char* chosen;
    } cases[] = {
        {QLocale(QLocale::Chinese, QLocale::China), "CHINESE_SIMPLIFIED", "CHINESE_SIMPLIFIED"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "CHINESE_TRADITIONAL", "CHINESE_SIMPLIFIED"},
        {QLocale(QLocale::Chinese, QLocale::Macau), "", "CHINESE_SIMPLIFIED"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "ENGLISH", "ENGLISH"},
        {QLocale(QLocale::French, QLocale::France), "FRENCH", "FRENCH"},
        {QLocale(QLocale::German, QLocale::Germany), "GERMAN", "ENGLISH"},
        {QLocale(QLocale::Lithuanian, QLocale::Lithuania), "LITHUANIAN", "ENGLISH"},
        {QLocale(QLocale::Persian, QLocale::Iran), "FARSI", "ENGLISH"},
        {QLocale(QLocale::Swahili, QLocale::Kenya), "ENGLISH", "ENGLISH"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemLanguageName(c.locale), QString::fromUtf8(c.system)) << c.system;
        EXPECT_EQ(DefaultLanguageName(c.locale, lang), QString::fromUtf8(c.chosen)) << c.system;
    }
}

TEST(DefaultLanguage, TheFirstStartWritesTheChosenLanguageBack) {
    TempProgramDir dir;
    SetExePath(dir.path());
    // Holds the current default locale. The check before the restore is an EXPECT, which does not
    // leave the test, so the locale is put back even on a mismatch.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(GetLanguageName(), "ENGLISH");
    QLocale::setDefault(saved);
    // Must follow GetLanguageName, the call that picks ENGLISH for the German locale and stores
    // it.
    EXPECT_TRUE(dir.readFile("Lang/Lang.ini").contains("Language=ENGLISH"));
    EXPECT_FALSE(GetLangString("MTError").isEmpty());
    SetExePath({});
}

// Case is ignored and an empty name counts as known. LANG is the base name of the pointer file,
// which lies among the language files.
TEST(KnownLanguages, TheMenuOffersOnlyListedNames) {
    EXPECT_TRUE(IsKnownLanguage("english"));
    EXPECT_TRUE(IsKnownLanguage(""));
    EXPECT_FALSE(IsKnownLanguage("LITHUANIAN"));
    EXPECT_FALSE(IsKnownLanguage("LANG"));
}

TEST(ProgramFolder, CacheFolderIsCreatedUnderTheProgramFolder) {
    TempProgramDir dir;
    SetExePath(dir.path());
    EXPECT_EQ(GetExePath(), dir.path());
    EXPECT_EQ(GetCachePath(), dir.path() + "cache/");
    // Checked after GetCachePath, since asking for the path is what creates the folder.
    EXPECT_TRUE(QFileInfo(dir.path() + "cache").isDir());
    SetExePath({});
    // Even with the path reset, callers can append a file name directly.
    EXPECT_TRUE(GetExePath().endsWith('/'));
}

} // namespace

} // namespace language_test
