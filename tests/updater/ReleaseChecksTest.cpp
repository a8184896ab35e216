/*
 * Checks the steps between finding a release and having it installed: file checksums, the choice
 * of server, the signature and content of the version list, and unpacking an archive over an
 * installation. The first two tests compare single functions with known values, using TestRelease
 * for keys and signed lists. The last one applies a series of archives to one temporary
 * installation, so each step relies on the files the previous step left.
 */
#include "updater/ReleaseChecks.h"
#include "updater/ReleaseInstall.h"
#include "updater/TUpdater.h"

#include "tests/platform/archive/ArchiveWriter.h"
#include "tests/updater/TestRelease.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace release_checks_test {

namespace {

using namespace tarvik::updater;
using tarvik::test::TestRelease;

// The i / 251 term keeps the data from repeating every 256 bytes: byte 0 is 0, but byte 256 is
// (1792 + 1) & 0xFF = 1. A checksum over the wrong stretch of the file is then likely to differ.
QByteArray Bytes(int size) {
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) data[i] = char((i * 7 + i / 251) & 0xFF);
    return data;
}

// Starts from all ones and inverts at the end, as CRC-32 requires. The length is passed as 16
// bits, so data must stay below 65536 bytes.
qint32 CrcOfBytes(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    UpdateCRC32(reinterpret_cast<const uchar*>(data.constData()), quint16(data.size()), crc);
    return qint32(~crc);
}

TEST(PublishedValues, CrcOfTheFirstSizeModulo65536BytesAndTheTextsAndServerChoice) {
    QTemporaryDir dir;
    // The file is closed when the lambda returns, so its bytes are written out before GetFileCRC32
    // opens it by name.
    const auto file = [&](int size) {
        const QString name = dir.filePath(QString::number(size));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes(size));
        return name;
    };
    // The check value of the standard CRC-32.
    EXPECT_EQ(CrcOfBytes("123456789"), qint32(0xCBF43926u));
    // 65536 modulo 65536 is 0, so no bytes are read and the CRC of nothing is 0. For 70000 the
    // remainder is 4464, and only that many bytes count. A missing file and a folder give 0 as
    // well, so 0 alone does not tell these cases apart.
    EXPECT_EQ(GetFileCRC32(file(65536)), 0);
    EXPECT_EQ(GetFileCRC32(file(70000)), CrcOfBytes(Bytes(70000).left(4464)));
    EXPECT_EQ(GetFileCRC32(file(1000)), CrcOfBytes(Bytes(1000)));
    EXPECT_EQ(GetFileCRC32(dir.filePath(QStringLiteral("missing"))), 0);
    EXPECT_EQ(GetFileCRC32(dir.path()), 0);

    // CRC values are published as signed decimal text: 0xCBF43926 is 3421780262, which less
    // 4294967296 is -873187034. Blanks around the number are accepted, while trailing letters or a
    // number beyond 32 bits give 0.
    const std::pair<const char*, qint32> texts[] = {
        {"abc", 0}, {"", 0}, {"-873187034", qint32(0xCBF43926u)}, {" 17 ", 17}, {"12abc", 0}, {"99999999999", 0}};
    for (const auto& [text, value] : texts) EXPECT_EQ(CrcValueOf(text), value) << text;

    struct Ping {
        int domestic, overseas;
        bool domesticTaken;
    };
    // A tie goes to the domestic server, including 999 against 999; one unit more, 41 against 40,
    // is enough to lose.
    const Ping pings[] = {{40, 40, true}, {41, 40, false}, {999, 999, true}, {12, 999, true}, {999, 3, false}};
    for (const Ping& p : pings)
        EXPECT_EQ(DomesticIsFaster(p.domestic, p.overseas), p.domesticTaken) << p.domestic << "/" << p.overseas;
}

TEST(PublishedValues, OnlyTheSignersKeyVerifiesTheListsExactBytes) {
    const TestRelease release;
    const QByteArray xml = TestRelease::VersionXml("1.2.3.4", "5", QString(64, QLatin1Char('a')));
    const QByteArray signature = release.Sign(xml);
    EXPECT_TRUE(VerifySignature(xml, signature, release.PublicKey()));
    QByteArray damaged = signature;
    // Flips a single bit, the smallest damage a signature can have. The next check does the same
    // for the text by adding one blank.
    damaged[10] = char(damaged[10] ^ 1);
    EXPECT_FALSE(VerifySignature(xml, damaged, release.PublicKey()));
    EXPECT_FALSE(VerifySignature(xml + " ", signature, release.PublicKey()));
    EXPECT_FALSE(VerifySignature(xml, TestRelease::SignWithOtherKey(xml), release.PublicKey()));
    EXPECT_FALSE(VerifySignature(xml, QByteArray(), release.PublicKey()));
    EXPECT_FALSE(VerifySignature(xml, signature, QByteArray()));
    EXPECT_EQ(ReleasePublicKey().size(), 32);

    const TVersionList list = ParseVersionList(xml);
    EXPECT_TRUE(list.Read);
    EXPECT_EQ(list.Version, "1.2.3.4");
    EXPECT_EQ(list.CRCValue, 5);
    EXPECT_EQ(list.SHA256, QString(64, QLatin1Char('a')));
    // ABC is not the 64 hexadecimal digits of a SHA-256 value, so the field is left empty rather
    // than filled with unusable text.
    EXPECT_TRUE(ParseVersionList(TestRelease::VersionXml("1", "x", "ABC")).SHA256.isEmpty());
    EXPECT_FALSE(ParseVersionList("<update><other/></update>").Read);
    EXPECT_FALSE(ParseVersionList("no xml").Read);
}

TEST(InstallArchive, ReplacesTheInstallationOnlyWhenAllOfItUnpacked) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/install/";
    QDir().mkpath(folder + "sub");
    // The assertion inside leaves only this lambda, not the test.
    const auto write = [](const QString& name, const QByteArray& text) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(folder + "TarvikQvt", "old");
    write(folder + "sub/kept.txt", "mine");
    const QString good = dir.filePath("good.zip");
    WriteArchive(good, ArchiveKind::Zip,
                 {{"TarvikQvt", "new", 0100000, 0755, {}}, {"sub/kept.txt", "theirs", 0100000, 0644, {}},
                  {"sub/added.txt", "added", 0100000, 0644, {}}});

    QStringList files;
    QString error;
    ASSERT_TRUE(InstallArchive(good, folder, ExistingFiles::Keep, files, error)) << error.toStdString();
    // The list names files that were kept as well as those added, in name order rather than the
    // archive's order.
    EXPECT_EQ(files, QStringList({"TarvikQvt", "sub/added.txt", "sub/kept.txt"}));
    const auto read = [](const QString& name) {
        QFile f(name);
        // The marker keeps a missing file from looking like an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(read(folder + "TarvikQvt"), "old");
    EXPECT_EQ(read(folder + "sub/kept.txt"), "mine");
    EXPECT_EQ(read(folder + "sub/added.txt"), "added");

    ASSERT_TRUE(InstallArchive(good, folder, ExistingFiles::Overwrite, files, error)) << error.toStdString();
    EXPECT_EQ(read(folder + "TarvikQvt"), "new");
    EXPECT_EQ(read(folder + "sub/kept.txt"), "theirs");
    EXPECT_FALSE(QFileInfo::exists(folder + ".update-staging"));

    // An entry leaving the folder, a damaged archive, and a file that cannot replace a folder
    // of the same name: each leaves the installation as it was.
    const QString escaping = dir.filePath("escaping.zip");
    // The ordinary entry comes first, so unpacking straight into the installation would already
    // have replaced TarvikQvt before reaching the second entry. The clash archive is arranged the
    // same way.
    WriteArchive(escaping, ArchiveKind::Zip,
                 {{"TarvikQvt", "evil", 0100000, 0755, {}}, {"../outside.txt", "x", 0100000, 0644, {}}});
    QByteArray damagedBytes = read(good);
    // A zip keeps its directory at the end, so cutting off the second half removes it.
    damagedBytes.truncate(damagedBytes.size() / 2);
    const QString damaged = dir.filePath("damaged.zip");
    write(damaged, damagedBytes);
    const QString clash = dir.filePath("clash.zip");
    WriteArchive(clash, ArchiveKind::Zip, {{"TarvikQvt", "clash", 0100000, 0755, {}}, {"sub", "x", 0100000, 0644, {}}});
    for (const QString& archive : {escaping, damaged, clash}) {
        EXPECT_FALSE(InstallArchive(archive, folder, ExistingFiles::Overwrite, files, error)) << archive.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(read(folder + "TarvikQvt"), "new") << archive.toStdString();
        EXPECT_EQ(read(folder + "sub/kept.txt"), "theirs");
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("outside.txt")));
        EXPECT_FALSE(QFileInfo::exists(folder + ".update-staging"));
    }

    // A link in the installation folder leading out of it is not written through.
    QDir().mkpath(dir.filePath("elsewhere"));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), folder + "report"));
    const QString templates = dir.filePath("templates.zip");
    WriteArchive(templates, ArchiveKind::Zip, {{"report/x.fr3", "x", 0100000, 0644, {}}});
    // x.fr3 does not exist in the linked folder, so Keep alone would not prevent the write; the
    // link itself has to make the installation fail.
    EXPECT_FALSE(InstallArchive(templates, folder, ExistingFiles::Keep, files, error));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere/x.fr3")));
}

} // namespace

} // namespace release_checks_test
