/*
 * Checks TMemIniFile against real files in a temporary directory: what it reads from given bytes,
 * what it writes back, and when a parsed file is reused. The fixture's helpers put raw bytes on
 * disk and fetch them again, so line ends, byte order marks and blank lines are compared exactly.
 * Changes made through an object stay in memory until UpdateFile, which is why write tests call it
 * before looking at the file. The last tests deal with parses shared between objects; they wait
 * after writing, because a file read too soon after its change is not kept.
 */
#include "platform/ini/TMemIniFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace t_mem_ini_file_test {

namespace {

// Every test gets its own directory, removed with the fixture, so the same default name can be
// used throughout.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString& name = QStringLiteral("test.ini")) const { return dir.filePath(name); }
    // Replaces the whole file, and closes it on return so that an object made next sees all the
    // bytes. A failed ASSERT leaves only this helper; the test goes on.
    void write(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini")) const {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that can't be opened gives the same empty result as an empty one.
    QByteArray read(const QString& name = QStringLiteral("test.ini")) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Holds the awkward cases together: padded keys and values, a key repeated in other case, a second
// '=', a comment that looks like a key, and a section that comes twice.
const QByteArray kSample =
    "; comment line\r\n"
    "[Switch]\r\n"
    "  Mode  =  2  \r\n"
    "Name= \"quoted text\" \r\n"
    "mode=9\r\n"
    "eq=a=b\r\n"
    "; key=hidden\r\n"
    "\r\n"
    "[Other]\r\n"
    "x=1\r\n"
    "[SWITCH]\r\n"
    "late=1\r\n";

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

TEST_F(IniFileTest, ReadsTrimmedValuesCaseInsensitivelyFirstOccurrenceWinning) {
    write(kSample);
    const TMemIniFile ini(file());
    const ReadCase cases[] = {
        {"switch", "MODE", "2"},                // case-insensitive; first of two lines wins
        {"Switch", "name", "\"quoted text\""},  // trimmed, quotes kept
        {"switch", "eq", "a=b"},                // key ends at the first '='
        {"switch", "; key", "<none>"},          // comment lines are no keys
        {"switch", "late", "<none>"},           // a repeated section is not read
        {"other", "x", "1"},
        {"missing", "x", "<none>"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<none>"), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
}

// A number must be readable as a whole: "4x" is not taken as 4, nor "1,5" as 1, since a comma is
// no decimal point here. An absent key gives the default too.
TEST_F(IniFileTest, TypedReadsFallBackToTheDefaultOnUnreadableText) {
    write("[s]\nint=42\nneg=-3\nbad=4x\nzero=0\nfloat=0.25\nfbad=1,5\n");
    const TMemIniFile ini(file());
    EXPECT_EQ(ini.ReadInteger("s", "int", 7), 42);
    EXPECT_EQ(ini.ReadInteger("s", "neg", 7), -3);
    EXPECT_EQ(ini.ReadInteger("s", "bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("s", "absent", 7), 7);
    // The default is the opposite of the expected answer, so falling back to it would fail; the
    // same holds for the next line.
    EXPECT_FALSE(ini.ReadBool("s", "zero", true));
    EXPECT_TRUE(ini.ReadBool("s", "int", false));
    EXPECT_TRUE(ini.ReadBool("s", "bad", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "float", 1.0), 0.25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "fbad", 1.0), 1.0);
}

// The lists give names as spelled in the file, whatever case was asked for. Later duplicates drop
// out: neither the second mode nor the second [SWITCH] appears, and the values come back trimmed,
// as "Mode=2".
TEST_F(IniFileTest, SectionsAndKeysKeepFileOrder) {
    write(kSample);
    const TMemIniFile ini(file());
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Switch", "Other"}));
    EXPECT_EQ(ini.ReadSection("switch"), (QStringList{"Mode", "Name", "eq"}));
    EXPECT_EQ(ini.ReadSectionValues("switch"), (QStringList{"Mode=2", "Name=\"quoted text\"", "eq=a=b"}));
    EXPECT_TRUE(ini.SectionExists("OTHER"));
    EXPECT_FALSE(ini.SectionExists("none"));
    EXPECT_TRUE(ini.ValueExists("switch", "NAME"));
    EXPECT_FALSE(ini.ValueExists("other", "name"));
}

TEST_F(IniFileTest, WritesAppendKeysToTheirSectionAndSectionsToTheEnd) {
    write("; head\n[a]\nk=1\n\n[b]\nm=2\n");
    TMemIniFile ini(file());
    ini.WriteString("A", "new", "v");
    ini.WriteInteger("c", "n", 5);
    ini.WriteString("b", "M", "3");
    ASSERT_TRUE(ini.UpdateFile());
    // The new key goes before the blank line that closes [a], not after it. The rewritten key
    // keeps its spelling m though M was asked for, and [c] is set off by a blank line. The
    // comment, the LF line ends and the lack of a mark survive.
    EXPECT_EQ(read(), QByteArray("; head\n[a]\nk=1\nnew=v\n\n[b]\nm=3\n\n[c]\nn=5\n"));
}

// A window's layout writes thousands of new keys into one section, then rewrites some of them:
// each rewrite must land on its own line, whatever was appended after it.
TEST_F(IniFileTest, KeysAppendedOneByOneAreFoundAndRewrittenInPlace) {
    write("[grid]\nfirst=0\n\n[next]\nx=1\n");
    TMemIniFile ini(file());
    for (int i = 0; i < 3000; ++i) ini.WriteInteger("grid", QStringLiteral("col%1").arg(i), i);
    // This writes the line a=b=parsed, which reads as key a with value b=parsed. The next write
    // must therefore find that line and turn it into a=again instead of adding another.
    ini.WriteString("grid", "a=b", "parsed");  // the line's key is "a"
    ini.WriteString("grid", "a", "again");
    ini.WriteInteger("grid", "col1500", -1);
    ini.WriteInteger("grid", "FIRST", 7);
    EXPECT_EQ(ini.ReadInteger("grid", "col0", -9), 0);
    EXPECT_EQ(ini.ReadInteger("grid", "col2999", -9), 2999);
    EXPECT_EQ(ini.ReadInteger("grid", "col1500", -9), -1);
    EXPECT_EQ(ini.ReadString("grid", "a", ""), QStringLiteral("again"));
    // The keys are first, the 3000 col keys and a single a.
    EXPECT_EQ(ini.ReadSection("grid").size(), 3002);
    ASSERT_TRUE(ini.UpdateFile());
    const QByteArray text = read();
    EXPECT_TRUE(text.startsWith("[grid]\nfirst=7\ncol0=0\ncol1=1\n")) << text.left(60).constData();
    // The neighbours are checked too, so a rewrite that landed one line off would show.
    EXPECT_TRUE(text.contains("\ncol1499=1499\ncol1500=-1\ncol1501=1501\n"));
    EXPECT_TRUE(text.endsWith("\ncol2999=2999\na=again\n\n[next]\nx=1\n")) << text.right(60).constData();
}

TEST_F(IniFileTest, AnUnchangedWriteLeavesTheFileAndItsTimeStampAlone) {
    write("[s]\nk=value\nn=5\n");
    // An hour back, so a save during the test can't happen to produce the same time stamp.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(before, QFileDevice::FileModificationTime));
    }
    TMemIniFile ini(file());
    ini.WriteString("S", "K", "value");
    ini.WriteInteger("s", "n", 5);
    // Names match without regard to case, and equal values are no change. UpdateFile then has
    // nothing to save and still reports success.
    EXPECT_FALSE(ini.Modified());
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(QFileInfo(file()).lastModified(), before);

    ini.WriteString("s", "k", "Value");  // differs in case: a change
    EXPECT_TRUE(ini.Modified());
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_NE(QFileInfo(file()).lastModified(), before);
}

// writtenPrefix is what the file must start with after a save, which shows whether it carries a
// mark.
struct EncodingCase {
    const char* name;
    QByteArray bytes;
    QByteArray writtenPrefix;
};

TEST_F(IniFileTest, DecodesByMarkOrContentAndWritesUtf8) {
    // GB18030 is not one of Qt's built-in encodings, so whether the encoder exists depends on how
    // Qt was built; without it the test stops here.
    QStringEncoder gb("GB18030");
    ASSERT_TRUE(gb.isValid());
    const QString chinese = QStringLiteral("入库单");
    // These bytes carry no mark, so the encoding has to be recognised from the content alone.
    const QByteArray gbBytes = "[s]\r\nk=" + QByteArray(gb(chinese)) + "\r\n";
    const EncodingCase cases[] = {
        {"utf8 with mark", "\xEF\xBB\xBF[s]\r\nk=" + chinese.toUtf8() + "\r\n", "\xEF\xBB\xBF[s]"},
        {"utf8 without mark", "[s]\r\nk=" + chinese.toUtf8() + "\r\n", "[s]"},
        {"gb18030", gbBytes, "\xEF\xBB\xBF[s]"},  // converted to UTF-8 once
    };
    for (const EncodingCase& c : cases) {
        write(c.bytes);
        {
            TMemIniFile ini(file());
            EXPECT_EQ(ini.ReadString("s", "k", {}), chinese) << c.name;
            // A real change is needed, or UpdateFile would leave the old bytes in place and
            // nothing would be converted.
            ini.WriteString("s", "new", QStringLiteral("出库"));
            ASSERT_TRUE(ini.UpdateFile());
        }
        const QByteArray written = read();
        EXPECT_TRUE(written.startsWith(c.writtenPrefix)) << c.name;
        // A fresh object reads the saved bytes, so both the old text and the added text must have
        // come through the same encoding.
        const TMemIniFile again(file());
        EXPECT_EQ(again.ReadString("s", "k", {}), chinese) << c.name;
        EXPECT_EQ(again.ReadString("s", "new", {}), QStringLiteral("出库")) << c.name;
    }
}

TEST_F(IniFileTest, ANewFileIsUtf8WithMarkAndCanBeOwnerOnly) {
    TMemIniFile ini(file("new.ini"));
    EXPECT_FALSE(ini.FileExisted());
    ini.WriteString("Database", "password", "x");
    // Set before UpdateFile, since the permissions are checked on the file which that call
    // creates.
    ini.SetOwnerOnly(true);
    ASSERT_TRUE(ini.UpdateFile());
    // A new file gets CRLF line ends and a mark, and no blank line before its first section; an
    // existing LF file without a mark keeps its form, as the tests above show.
    EXPECT_EQ(read("new.ini"), QByteArray("\xEF\xBB\xBF[Database]\r\npassword=x\r\n"));
    const QFileDevice::Permissions perms = QFileInfo(file("new.ini")).permissions();
    EXPECT_TRUE(perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteOther));
}

// Saving without a change succeeds and creates nothing, so merely looking for settings leaves no
// empty file behind.
TEST_F(IniFileTest, AMissingFileReadsEmptyAndIsNotCreatedWithoutAWrite) {
    TMemIniFile ini(file("absent.ini"));
    EXPECT_EQ(ini.ReadString("s", "k", "d"), "d");
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_FALSE(QFileInfo::exists(file("absent.ini")));
}

} // namespace

// The limit itself is still allowed: MaxFileSize bytes are read, one byte more is refused. A
// refused file counts as not existing and shows no sections, so Unreadable is what tells it from a
// missing one.
TEST_F(IniFileTest, AFileBeyondTheSizeLimitReadsAsUnreadableAndEmpty) {
    // The closing ';' makes all the filler one comment line, so the file reaches its size without
    // gaining keys.
    const QByteArray head = "[Database]\r\nhost=h0\r\n;";
    const struct {
        qint64 size;
        bool unreadable;
    } cases[] = {{TMemIniFile::MaxFileSize, false}, {TMemIniFile::MaxFileSize + 1, true}, {3 * TMemIniFile::MaxFileSize, true}};
    for (const auto& c : cases) {
        write(head + QByteArray(c.size - head.size(), 'x'));
        const TMemIniFile ini(file());
        EXPECT_EQ(ini.Unreadable(), c.unreadable) << c.size;
        EXPECT_EQ(ini.FileExisted(), !c.unreadable) << c.size;
        EXPECT_EQ(ini.ReadString("Database", "host", "none"), c.unreadable ? "none" : "h0") << c.size;
        EXPECT_EQ(ini.ReadSections().isEmpty(), c.unreadable) << c.size;
    }
    EXPECT_FALSE(TMemIniFile(file("missing.ini")).Unreadable());
}

// A file is parsed once and its parse serves the next readers while the file stays as it was:
// every change after a read, by this program or another, at once or later, is read again.
TEST_F(IniFileTest, AFileChangedAfterItWasReadIsReadAgain) {
    // Long enough for the file to count as settled, so that its parse is kept and the cases with
    // settled set really test a kept parse.
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
    const struct {
        const char* name;
        bool settled;  // read long enough after its last change for its parse to be kept
        bool throughProgram;
    } cases[] = {{"in place, the same size, later", true, false},
                 {"in place, the same size, at once", false, false},
                 {"saved by another object", true, true}};
    // Each case changes one digit, so the size stays the same and can't give the change away.
    // Without the wait, both writes may also fall on nearly the same time stamp.
    for (const auto& c : cases) {
        write("[S]\r\nx=1\r\n");
        if (c.settled) settle();
        EXPECT_EQ(TMemIniFile(file()).ReadString("S", "x", ""), "1") << c.name;
        // Read twice so that the second object can be served from the parse the first one left.
        EXPECT_EQ(TMemIniFile(file()).ReadString("S", "x", ""), "1") << c.name;
        if (c.throughProgram) {
            TMemIniFile other(file());
            other.WriteString("S", "x", "2");
            ASSERT_TRUE(other.UpdateFile());
        } else {
            write("[S]\r\nx=2\r\n");
        }
        EXPECT_EQ(TMemIniFile(file()).ReadString("S", "x", ""), "2") << c.name;
    }
}

// Compares the results of Parsed themselves, not their contents: equal means the same parse was
// handed out again, different after ForgetParsed means the file was parsed anew.
TEST_F(IniFileTest, AnUnchangedFileIsParsedOnceUntilForgotten) {
    write("[S]\r\nx=1\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto first = TMemIniFile::Parsed(file());
    EXPECT_EQ(TMemIniFile::Parsed(file()), first);
    TMemIniFile::ForgetParsed();
    const auto again = TMemIniFile::Parsed(file());
    EXPECT_NE(again, first);
    EXPECT_EQ(again->ReadString("S", "x", ""), "1");
    // A missing file still gives a usable, empty result, not null.
    EXPECT_FALSE(TMemIniFile::Parsed(file("missing.ini"))->FileExisted());
}

// Objects may start from one shared parse, so a write must not reach it. Neither the changed value
// nor the new section may show in an object made afterwards, while the writer goes on seeing its
// own change.
TEST_F(IniFileTest, AChangeNotSavedStaysWithItsObject) {
    write("[S]\r\nx=1\r\n");
    // Without this wait the parse might not be kept, and the two objects would have nothing in
    // common to test.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    TMemIniFile changed(file());
    changed.WriteString("S", "x", "9");
    changed.WriteString("T", "y", "new");
    const TMemIniFile next(file());
    EXPECT_EQ(next.ReadString("S", "x", ""), "1");
    EXPECT_FALSE(next.SectionExists("T"));
    EXPECT_FALSE(next.Modified());
    EXPECT_EQ(changed.ReadString("S", "x", ""), "9");
}

} // namespace t_mem_ini_file_test
