// Routines without a network or a database: picture types, service replies, cache names,
// versions and picture fitting.

#include "FilesTestSupport.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/GraphicExt.h"
#include "datamodule/files/HttpFileRoutines.h"
#include "datamodule/files/Photograph.h"
#include "datamodule/files/ShellRoutines.h"
#include "datamodule/files/UpdateCheck.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"

#include <QFile>
#include <QThread>

#include <QtEndian>

#include <gtest/gtest.h>

namespace file_routines_test {

namespace {

// The picture-field header older versions put before a picture.
QByteArray WithFieldHeader(const QByteArray& picture, quint32 length) {
    // Each field is little-endian: a 300-byte picture gives 01 00, 00 01, 2C 01 00 00.
    QByteArray header(8, '\0');
    qToLittleEndian<quint16>(1, header.data());
    qToLittleEndian<quint16>(0x0100, header.data() + 2);
    qToLittleEndian<quint32>(length, header.data() + 4);
    return header + picture;
}

// The filler is 0x01 rather than zero, so that the number is all a signature check can find; at +
// 4 must not exceed size.
QByteArray WithUInt32At(qsizetype size, qsizetype at, quint32 value) {
    QByteArray data(size, '\x01');
    qToLittleEndian<quint32>(value, data.data() + at);
    return data;
}

// start is the offset where the picture itself must begin: 8 behind a field header, 0 otherwise,
// also when no type is found.
struct TTypeCase {
    const char* what;
    QByteArray data;
    QString ext;
    qsizetype start;
};

TEST(GetGraphicExt, RecognisesPicturesByTheirFirstBytes) {
    const QByteArray png = filestest::PictureBytes("PNG");
    // Data with zero bytes carries an explicit length, since a C string would end at the first
    // zero. Numbers are stored little-endian: 0x464D4520 at offset 40 becomes the bytes 20 45 4D
    // 46, " EMF".
    const TTypeCase cases[] = {
        {"jpeg start", QByteArray("\xff\xd8\xff\xe0", 4), "jpg", 0},
        {"png behind a field header", WithFieldHeader(png, quint32(png.size())), "png", 8},
        {"header with a wrong length is no header", WithFieldHeader(png, 3), "", 0},
        {"bitmap", filestest::PictureBytes("BMP"), "bmp", 0},
        {"BM of 13 bytes is too short", QByteArray("BM") + QByteArray(11, 'x'), "", 0},
        {"placeable metafile", WithUInt32At(22, 0, 0x9AC6CDD7u), "wmf", 0},
        {"enhanced metafile", WithUInt32At(100, 40, 0x464D4520u), "emf", 0},
        {"icon", QByteArray("\0\0\1\0\1\0", 6), "ico", 0},
        {"five bytes", QByteArray("\0\0\1\0\1", 5), "", 0},
        {"empty", QByteArray(), "", 0},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a call that leaves start unset fails even where the type is
        // empty.
        qsizetype start = -1;
        EXPECT_EQ(GetGraphicExt(c.data, &start), c.ext) << c.what;
        EXPECT_EQ(start, c.start) << c.what;
    }
}

TEST(PictureFromBytes, LoadsThePictureBehindAFieldHeader) {
    const QByteArray png = filestest::PictureBytes("PNG", Qt::blue);
    const QImage image = PictureFromBytes(WithFieldHeader(png, quint32(png.size())));
    // Stops here on a null image, which has no pixel to read. PNG is lossless, so the colour below
    // can be compared exactly.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(6, 4));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(PictureFromBytes("no picture at all").isNull());
}

// The key must be a real JSON key with a string value. The same text inside another value, a
// number, or a reply that is no JSON gives an empty string, as a plain text search would not.
TEST(GetJSONValue, ReadsTheServiceReplyAsJson) {
    const struct {
        const char* reply;
        const char* value;
    } cases[] = {
        {R"({"cFileUrl":"/files/a.png"})", "/files/a.png"},
        {R"({ "code" : 0, "cFileUrl" : "\/files\/b.png" })", "/files/b.png"},
        {R"({"cFileUrl":"/files/say \"hi\".txt"})", "/files/say \"hi\".txt"},
        {R"({"error":"cFileUrl missing"})", ""},
        {R"({"cFileUrl":12})", ""},
        {R"(<html>"cFileUrl":"/files/x"</html>)", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetJSONValue(c.reply, "cFileUrl"), QString::fromUtf8(c.value)) << c.reply;
}

// Both kinds of slash end a folder part, so "..\..\etc\passwd" leaves "passwd". What cannot name a
// file in the cache folder, such as "..", or a name with a line break, becomes empty.
TEST(SafeCacheName, KeepsOnlyAPlainBaseName) {
    const struct {
        const char* stored;
        const char* name;
    } cases[] = {
        {"/files/2024/abc.png", "abc.png"},
        {"0cc175b9c0f1b6a831c399e269772661", "0cc175b9c0f1b6a831c399e269772661"},
        {"..\\..\\etc\\passwd", "passwd"},
        {"/files/..", ""},
        {"/files/", ""},
        {".", ""},
        {"a\nb", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeCacheName(c.stored), QString(c.name)) << c.stored;
}

TEST(MD5Hex, GivesUpperCaseDigestOfUtf8) {
    EXPECT_EQ(MD5Hex("a"), "0CC175B9C0F1B6A831C399E269772661");
    EXPECT_EQ(MD5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(CompareVersions, ComparesTheFourPartsAsNumbers) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"1.2.3.4", "1.2.10.0", -1},
        {"2.0.0.0", "1.10.0.0", 1},
        {"1.10.0.0", "1.9.9.9", 1},
        {"1.2.3.4", "1.2.3.4", 0},
        {"", "0.0.0.1", -1},
        {"1.2.3", "0.0.0.0", 0},
        {"1.2.x.4", "0.0.0.0", 0},
    };
    for (const auto& c : cases) {
        const int r = CompareVersions(c.a, c.b);
        // Reduces the result to its sign, so any negative or positive number will do: -3 gives 0 -
        // 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(PublishedVersion, ReadsTheMainProgramsVersionFromTheList) {
    EXPECT_EQ(PublishedVersion("<any><other/><tarvikqvt><CRCValue>1</CRCValue><version>1.2.10.0</version>"
                               "</tarvikqvt></any>"),
              "1.2.10.0");
    // A version element outside the program's own element does not count.
    EXPECT_EQ(PublishedVersion("<any><version>9.9.9.9</version></any>"), "");
    EXPECT_EQ(PublishedVersion("not xml"), "");
    EXPECT_EQ(VersionListUrl("http://10.0.0.1"), "http://10.0.0.1/update_demo_utf8/version.xml");
}

TEST(FitImageToParent, FitsThePictureKeepingItsProportion) {
    EXPECT_EQ(FitImageToParent({100, 50}, {300, 300}), QSize(300, 150));
    EXPECT_EQ(FitImageToParent({50, 100}, {300, 300}), QSize(150, 300));
    EXPECT_EQ(FitImageToParent({100, 30}, {400, 100}), QSize(333, 100));
    EXPECT_EQ(FitImageToParent({100, 0}, {300, 300}), QSize());
}

// The passed function replaces the name lookup, so no network is needed. An empty answer keeps its
// place in the list as 0.0.0.0.
TEST(CreateUpdateServerList, ListsUnresolvedServersAsZeroAddress) {
    CreateUpdateServerList(std::chrono::milliseconds(200), [](const QString& host) {
        return host.contains("cn") ? QString("10.1.2.3") : QString();
    });
    EXPECT_EQ(UpdateServerList, QStringList({"http://0.0.0.0", "http://10.1.2.3"}));
}

} // namespace

TEST(ShellOpenParams, StartsTheProgramsOwnProgramWithItsParameters) {
    tarvik::test::TempProgramDir dir;
    SetExePath(dir.path());
    const QString marker = dir.file(QStringLiteral("started.txt"));
    const QString program = dir.file(QStringLiteral("TarvikUp"));
    dir.writeFile(QStringLiteral("TarvikUp"), "#!/bin/sh\necho \"$1 $2\" > \"$3\"\n");
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The quotes must keep "b c" together as the second argument; split, the marker path would no
    // longer be $3 and the file would not appear.
    EXPECT_TRUE(ShellOpenParams(program, QStringLiteral("-a \"b c\" ") + marker));
    // The program runs on its own after the call returns, so its file is awaited for up to 100 x
    // 20 ms = 2 seconds.
    for (int i = 0; i < 100 && !QFile::exists(marker); ++i) QThread::msleep(20);
    EXPECT_EQ(dir.readFile(QStringLiteral("started.txt")), QByteArray("-a b c\n"));
    // The program folder is process-wide; clearing it keeps this test's folder out of the next
    // one.
    SetExePath(QString());
}

TEST(ShellOpenParams, NeverStartsAProgramFromOutsideTheProgramFolder) {
    tarvik::test::TempProgramDir programDir, elsewhere;
    SetExePath(programDir.path());
    const QString marker = elsewhere.file(QStringLiteral("started.txt"));
    const QString program = elsewhere.file(QStringLiteral("evil.sh"));
    elsewhere.writeFile(QStringLiteral("evil.sh"), "#!/bin/sh\ntouch \"$1\"\n");
    // The script is made executable, so that its folder is the only reason left to refuse it.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(ShellOpenParams(program, marker));
    // Gives a wrongly started script time to create the marker, which a false result alone would
    // not rule out.
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(marker));
    SetExePath(QString());
}

} // namespace file_routines_test
