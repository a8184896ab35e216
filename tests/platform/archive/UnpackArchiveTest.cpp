/*
 * Builds real archives with WriteArchive in a temporary folder, unpacks them with UnpackArchive
 * and inspects the disk afterwards. The parameterised tests run once for zip and once for gzipped
 * tar. Besides the plain case they cover progress, existing files, links and entries that would
 * leave the target. A refusal has to return false, put a message into error and, where an entry or
 * link points outside, leave the target folder empty.
 */
#include "ArchiveWriter.h"
#include "platform/archive/UnpackArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace unpack_archive_test {

namespace {

// Octal file types for ArchiveItem::type; regular files are written out as 0100000 in the tests.
constexpr unsigned kFolder = 040000;
constexpr unsigned kLink = 0120000;
constexpr unsigned kFifo = 010000;

// A file that cannot be opened gives an empty array, so comparing with non-empty content also
// fails when the file is missing.
QByteArray ReadFile(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The content most tests start from. The report file has no folder entries of its own, so the
// unpacker must create its parents. It stays last because a test fetches its content with back().
std::vector<ArchiveItem> Release() {
    QByteArray large(200000, '\0');
    // The bytes run 0, 138, 25 and so on, repeating only after 251 bytes. That period does not
    // divide the usual power-of-two block sizes, so a lost or swapped block changes the content.
    for (qsizetype i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7919 % 251);
    return {{"tarvikqvt", {}, kFolder, 0755, {}},
            {"tarvikqvt/readme.txt", "release notes", 0100000, 0644, {}},
            {"tarvikqvt/up", "#!/bin/sh\n", 0100000, 0755, {}},
            {"report/CHINESE_SIMPLIFIED/报表.fr3", large, 0100000, 0644, {}}};
}

class UnpackArchiveTest : public ::testing::TestWithParam<ArchiveKind> {
protected:
    // Declared first because the initialisers of archive and target use it. The install folder is
    // not created here, so a test that needs it beforehand makes it itself.
    QTemporaryDir dir;
    QString archive = dir.filePath("release.arc");
    QString target = dir.filePath("install");
    QString error;

    bool Unpack(ExistingFiles existing = ExistingFiles::Overwrite, const UnpackProgress& progress = {}) {
        return UnpackArchive(archive, target, existing, progress, error);
    }
    // Hidden and System are included so that leftover dot files, broken links and fifos are listed
    // too. A missing target gives an empty list, which counts as nothing written.
    QStringList TargetContents() const {
        return QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    }
};

} // namespace

TEST_P(UnpackArchiveTest, UnpacksFilesFoldersAndPermissions) {
    WriteArchive(archive, GetParam(), Release());
    ASSERT_TRUE(Unpack()) << error.toStdString();
    EXPECT_EQ(ReadFile(target + "/tarvikqvt/readme.txt"), "release notes");
    EXPECT_EQ(ReadFile(target + "/report/CHINESE_SIMPLIFIED/报表.fr3"), Release().back().content);
    EXPECT_TRUE(QFileInfo(target + "/tarvikqvt/up").isExecutable());
    EXPECT_FALSE(QFileInfo(target + "/tarvikqvt/readme.txt").isExecutable());
    EXPECT_TRUE(error.isEmpty());
}

// The total is the size of the archive file, not of the unpacked content, and the last call must
// reach it. Two calls may report the same value, but none may go back.
TEST_P(UnpackArchiveTest, ProgressClimbsToTheArchiveSize) {
    WriteArchive(archive, GetParam(), Release());
    std::vector<qint64> done;
    qint64 total = 0;
    ASSERT_TRUE(Unpack(ExistingFiles::Overwrite, [&](qint64 bytes, qint64 all) {
        done.push_back(bytes);
        total = all;
    }));
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(total, QFileInfo(archive).size());
    EXPECT_EQ(done.back(), total);
    for (size_t i = 1; i < done.size(); ++i) EXPECT_LE(done[i - 1], done[i]);
}

TEST_P(UnpackArchiveTest, ExistingFilesAreKeptOrReplacedAsAsked) {
    WriteArchive(archive, GetParam(), Release());
    ASSERT_TRUE(QDir().mkpath(target + "/tarvikqvt"));
    QFile local(target + "/tarvikqvt/readme.txt");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("local notes");
    local.close();

    // Keep works file by file: the local readme.txt survives while the missing file up is still
    // unpacked beside it.
    ASSERT_TRUE(Unpack(ExistingFiles::Keep)) << error.toStdString();
    EXPECT_EQ(ReadFile(local.fileName()), "local notes");
    EXPECT_EQ(ReadFile(target + "/tarvikqvt/up"), "#!/bin/sh\n");

    ASSERT_TRUE(Unpack(ExistingFiles::Overwrite)) << error.toStdString();
    EXPECT_EQ(ReadFile(local.fileName()), "release notes");
}

// The bad entry comes after all the good ones, so an unpacker that wrote while checking would
// already have left files behind. The empty target shows that nothing of the archive stays.
TEST_P(UnpackArchiveTest, EntryLeavingTheTargetRefusesTheWholeArchive) {
    const QString outside = dir.filePath("outside.txt");
    for (const QString& bad : {QStringLiteral("../outside.txt"), QStringLiteral("tarvikqvt/../../outside.txt"),
                               outside, QStringLiteral("..\\outside.txt")}) {
        std::vector<ArchiveItem> items = Release();
        items.push_back({bad, "evil", 0100000, 0644, {}});
        WriteArchive(archive, GetParam(), items);
        EXPECT_FALSE(Unpack()) << bad.toStdString();
        EXPECT_TRUE(error.contains("outside.txt")) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(outside));
        EXPECT_TRUE(TargetContents().isEmpty()) << TargetContents().join(' ').toStdString();
    }
}

// The link text is relative to tarvikqvt, where the link lies, so reading through it must give the
// content of readme.txt.
TEST_P(UnpackArchiveTest, LinkInsideTheTargetIsUnpacked) {
    std::vector<ArchiveItem> items = Release();
    items.push_back({"tarvikqvt/notes", {}, kLink, 0777, "readme.txt"});
    WriteArchive(archive, GetParam(), items);
    ASSERT_TRUE(Unpack()) << error.toStdString();
    EXPECT_TRUE(QFileInfo(target + "/tarvikqvt/notes").isSymLink());
    EXPECT_EQ(ReadFile(target + "/tarvikqvt/notes"), "release notes");
}

// From tarvikqvt the first step up reaches the target, and the other two end two levels above it.
// The second entry would then be written through that link.
TEST_P(UnpackArchiveTest, LinkPointingOutsideRefusesTheArchive) {
    std::vector<ArchiveItem> items = Release();
    items.push_back({"tarvikqvt/etc", {}, kLink, 0777, "../../.."});
    items.push_back({"tarvikqvt/etc/evil", "evil", 0100000, 0644, {}});
    WriteArchive(archive, GetParam(), items);
    EXPECT_FALSE(Unpack());
    EXPECT_TRUE(error.contains("tarvikqvt/etc")) << error.toStdString();
    EXPECT_TRUE(TargetContents().isEmpty());
}

// The entry path itself is harmless here; only a look at the disk shows that its folder is a link
// leading elsewhere. The link must also survive the refusal, even though Overwrite is in force.
TEST_P(UnpackArchiveTest, NothingIsWrittenThroughALinkAlreadyOnDisk) {
    const QString elsewhere = dir.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QFile::link(elsewhere, target + "/tarvikqvt"));
    WriteArchive(archive, GetParam(), {{"tarvikqvt/readme.txt", "release notes", 0100000, 0644, {}}});
    EXPECT_FALSE(Unpack());
    EXPECT_TRUE(error.contains("tarvikqvt/readme.txt")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/readme.txt"));
    EXPECT_TRUE(QFileInfo(target + "/tarvikqvt").isSymLink());
}

// Covers two failures: a file that exists but holds no archive, and a file that does not exist.
TEST_P(UnpackArchiveTest, FileThatIsNoArchiveFailsWithAMessage) {
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, 'n'));
    file.close();
    EXPECT_FALSE(Unpack());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(UnpackArchive(dir.filePath("missing.zip"), target, ExistingFiles::Overwrite, {}, error));
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, UnpackArchiveTest, ::testing::Values(ArchiveKind::Zip, ArchiveKind::TarGz),
                         [](const auto& info) { return info.param == ArchiveKind::Zip ? "Zip" : "TarGz"; });

// Tar has an entry type for a fifo, so this case stands outside the format parameter and uses a
// tar alone.
TEST(UnpackArchive, SpecialFilesRefuseTheArchive) {
    QTemporaryDir dir;
    const QString archive = dir.filePath("special.tar.gz");
    WriteArchive(archive, ArchiveKind::TarGz, {{"pipe", {}, kFifo, 0644, {}}});
    QString error;
    EXPECT_FALSE(UnpackArchive(archive, dir.filePath("out"), ExistingFiles::Overwrite, {}, error));
    EXPECT_TRUE(error.contains("pipe"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out/pipe")));
}

} // namespace unpack_archive_test
