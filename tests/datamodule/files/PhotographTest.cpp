// Finding a photo in the cache, on the file service or in the database, and moving a photo
// or an attachment held in the database to the service.

#include "FilesTestSupport.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/Photograph.h"
#include "datamodule/files/StoredFileMove.h"

#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace photograph_test {

namespace {

using filestest::FilesDbTest;
using filestest::Md5Lower;
using filestest::PictureBytes;
using TUploadMode = FileServiceServer::TUploadMode;

// A picture control standing in for the window's: records what it was shown.
struct TShownPictures {
    // Stands for the window's control only by its lifetime; nothing is drawn on it.
    QObject control;
    // pictures and hints grow together, one entry each per call, so equal positions belong to the
    // same call.
    QList<QImage> pictures;
    QStringList hints;
    // The returned function points back to this object, which must outlive the target.
    TPictureTarget Target() {
        return {&control, [this](const QImage& p, const QString& h) {
                    pictures << p;
                    hints << h;
                }};
    }
};

TEST_F(FilesDbTest, PhotoInTheCacheIsShownWithoutAsking) {
    const QByteArray png = PictureBytes("PNG");
    GoodsWithPhoto("P1", png);
    const QString md5 = Md5Lower(png);
    ASSERT_TRUE(WriteWholeFile(CacheFileName(md5), png));
    // With the bytes gone from the row, a picture can only come from the cache file written above.
    db.exec("update wz set photograph=null where PartNumber=\"P1\"");  // only the cache holds it now

    TShownPictures shown;
    const TPictureTarget target = shown.Target();
    QString fileName;
    LoadPhotograph("wz", "partnumber", "P1", md5, "", &target, fileName);
    EXPECT_EQ(fileName, GetCachePath() + md5);
    ASSERT_EQ(shown.pictures.size(), 2);  // cleared, then shown
    EXPECT_EQ(shown.pictures.back().size(), QSize(6, 4));
    EXPECT_EQ(shown.hints.back(), fileName);
}

// No digest is passed, so it has to come from the row. The cache file has the right name but the
// wrong content, so the name alone must not be trusted.
TEST_F(FilesDbTest, ACachedFileThatDoesNotMatchTheDigestIsTakenAgainFromTheDatabase) {
    const QByteArray png = PictureBytes("PNG");
    GoodsWithPhoto("P1", png);
    const QString md5 = Md5Lower(png);
    ASSERT_TRUE(WriteWholeFile(CacheFileName(md5), "damaged"));
    QString fileName;
    // A null target is allowed: the file is still brought into the cache, and nothing is shown.
    LoadPhotograph("wz", "partnumber", "P1", "", "", nullptr, fileName);
    EXPECT_EQ(fileName, GetCachePath() + md5);
    // The digest is compared without regard to case; the row holds it in lower case.
    EXPECT_TRUE(FileHasMd5(fileName, md5.toUpper()));
}

TEST_F(FilesDbTest, PhotoOnTheServiceIsFetchedIntoTheCache) {
    ConfigureService();
    const QByteArray jpg = PictureBytes("JPG");
    service.PutFile("/files/7_1.jpg", jpg);
    db.exec("insert into wz (PartNumber,photograph_url) values (\"P2\",\"/files/7_1.jpg\")");
    TShownPictures shown;
    const TPictureTarget target = shown.Target();
    QString fileName;
    LoadPhotograph("wz", "partnumber", "P2", "", "/files/7_1.jpg", &target, fileName);
    // A photo with an address is cached under the last part of that address, not under its digest.
    EXPECT_EQ(fileName, GetCachePath() + "7_1.jpg");
    ASSERT_FALSE(shown.pictures.back().isNull());
    // Found in the cache the next time: no further request.
    const auto asked = service.Requests().size();
    LoadPhotograph("wz", "partnumber", "P2", "", "/files/7_1.jpg", &target, fileName);
    EXPECT_EQ(service.Requests().size(), asked);
}

TEST_F(FilesDbTest, StoredAddressWithoutDownloadAddressShowsNoPhoto) {
    ConfigureService(service.UploadUrl(), "");
    service.PutFile("/files/7_1.jpg", PictureBytes("JPG"));
    // A leftover value shows that the call empties the name when it finds no photo.
    QString fileName = "old";
    LoadPhotograph("wz", "partnumber", "P2", "", "/files/7_1.jpg", nullptr, fileName);
    EXPECT_EQ(fileName, "");
    EXPECT_TRUE(service.Requests().empty());
}

// ConfigureService is not called, so the table lacks the service columns. The photo is cached
// under its digest and the row keeps its bytes.
TEST_F(FilesDbTest, PhotoInTheDatabaseStaysThereWithoutAFileService) {
    const QByteArray bmp = PictureBytes("BMP");
    GoodsWithPhoto("P3", bmp);
    QString fileName;
    LoadPhotograph("wz", "partnumber", "P3", "", "", nullptr, fileName);
    EXPECT_EQ(fileName, GetCachePath() + Md5Lower(bmp));
    EXPECT_EQ(Scalar("select photograph_md5 from wz where PartNumber=\"P3\""), Md5Lower(bmp));
    EXPECT_EQ(Scalar("select photograph_url is null from wz where PartNumber=\"P3\""), "1");
}

// After the move the row holds the address and the size, while its bytes and digest are null. The
// cache name changes with it, from the digest to the last part of the address.
TEST_F(FilesDbTest, PhotoInTheDatabaseMovesToTheServiceOnce) {
    ConfigureService();
    const QByteArray png = PictureBytes("PNG");
    GoodsWithPhoto("P4", png);
    TShownPictures shown;
    const TPictureTarget target = shown.Target();
    QString fileName;
    LoadPhotograph("wz", "partnumber", "P4", Md5Lower(png), "", &target, fileName);

    EXPECT_EQ(Scalar("select photograph_url from wz where PartNumber=\"P4\""), "/files/1_1.png");
    // Two null checks and the size in one string: for an 80-byte picture it reads 1180.
    EXPECT_EQ(Scalar("select concat(photograph is null,photograph_md5 is null,photograph_size) from wz "
                     "where PartNumber=\"P4\""),
              QString("11%1").arg(png.size()));
    EXPECT_EQ(service.File("/files/1_1.png"), png);
    EXPECT_EQ(fileName, GetCachePath() + "1_1.png");
    EXPECT_FALSE(QFileInfo::exists(GetCachePath() + Md5Lower(png)));
    EXPECT_FALSE(shown.pictures.back().isNull());

    // The next call finds it by its address, in the cache.
    LoadPhotograph("wz", "partnumber", "P4", "", "", nullptr, fileName);
    EXPECT_EQ(fileName, GetCachePath() + "1_1.png");
    int uploads = 0;
    // Uploads are the only POST requests, and each comparison adds 1 or 0.
    for (const auto& r : service.Requests()) uploads += r.Method == "POST";
    EXPECT_EQ(uploads, 1);
}

TEST_F(FilesDbTest, AFailedOrLyingUploadLeavesTheDatabaseBytes) {
    ConfigureService();
    const QByteArray png = PictureBytes("PNG");
    for (const auto mode : {TUploadMode::Fails, TUploadMode::Lies, TUploadMode::Forgets, TUploadMode::NoAddress}) {
        service.SetUploadMode(mode);
        // Each mode starts with a new row, so nothing one round did to it reaches the next.
        db.exec("delete from wz");
        GoodsWithPhoto("P5", png);
        QString fileName;
        LoadPhotograph("wz", "partnumber", "P5", Md5Lower(png), "", nullptr, fileName);
        // Gives 1 only if the bytes still match their digest and no address was stored.
        EXPECT_EQ(Scalar("select md5(photograph)=photograph_md5 and photograph_url is null from wz "
                         "where PartNumber=\"P5\""),
                  "1")
            << int(mode);
        EXPECT_EQ(fileName, GetCachePath() + Md5Lower(png)) << int(mode);
    }
}

// The row changes between reading the bytes and moving them. Clearing it by its key alone would
// lose the new photo, so the row must still hold the digest that was read.
TEST_F(FilesDbTest, ARowMovedOrReplacedMeanwhileIsNotClearedAndTheSpareUploadIsDeleted) {
    ConfigureService();
    const QByteArray first = PictureBytes("PNG", Qt::red), other = PictureBytes("PNG", Qt::green);
    GoodsWithPhoto("P6", first);
    // Another workstation stores a new photo after this one read the old bytes.
    db.exec(QString("update wz set photograph=0x%1,photograph_md5=md5(0x%1) where PartNumber=\"P6\"")
                .arg(QString::fromLatin1(other.toHex())));
    const TMoveOutcome outcome = MoveToFileService(GoodsPhotoTable, "P6", first, Md5Lower(first), "1.png");
    EXPECT_EQ(outcome.Result, TMoveResult::Failed);
    EXPECT_EQ(Scalar("select photograph_md5 from wz where PartNumber=\"P6\""), Md5Lower(other));
    // The upload has no row pointing to it, so it must not stay on the service. Its address would
    // be the first one given out, 1_1.png.
    EXPECT_FALSE(service.HasFile("/files/1_1.png"));
}

// Only the table description differs from a photo. The key is passed as text although ID is a
// number, and the digest in upper case although the row holds it in lower case.
TEST_F(FilesDbTest, AnAttachmentMovesThroughTheSameRoutine) {
    ConfigureService();
    const QByteArray body = "quotation text";
    db.exec(QString("insert into attachments (ID,PartNumber,FileName,FileBody,FileMd5) values "
                    "(5,\"P7\",\"offer.txt\",\"%1\",md5(\"%1\"))")
                .arg(QString::fromUtf8(body)));
    const TMoveOutcome outcome =
        MoveToFileService(GoodsAttachmentTable, "5", body, Md5Lower(body).toUpper(), "offer.txt");
    ASSERT_EQ(outcome.Result, TMoveResult::Moved);
    EXPECT_EQ(outcome.Address, "/files/1_offer.txt");
    // Two null checks, the address, a bar and the size: "quotation text" has 14 bytes, so the
    // string ends in |14.
    EXPECT_EQ(Scalar("select concat(FileBody is null,FileMd5 is null,FileURL,\"|\",FileSize) from attachments "
                     "where ID=5"),
              QString("11/files/1_offer.txt|%1").arg(body.size()));
}

// An upload address alone is not enough, since a moved file could not be fetched back. No row is
// inserted, so the answer rests on the settings.
TEST_F(FilesDbTest, NothingMovesWithoutADownloadAddress) {
    ConfigureService(service.UploadUrl(), "");
    const QByteArray body = "text";
    EXPECT_EQ(MoveToFileService(GoodsAttachmentTable, "1", body, Md5Lower(body), "a.txt").Result,
              TMoveResult::NotConfigured);
    EXPECT_TRUE(service.Requests().empty());
}

// The control goes away after 100 ms while the download waits 400 ms. Its lifetime must be checked
// again after the transfer, not only before it.
TEST_F(FilesDbTest, AControlDestroyedDuringTheTransferIsNotTouched) {
    ConfigureService();
    service.PutFile("/files/9_1.png", PictureBytes("PNG"));
    service.SetFileDelayMs(400);
    auto control = std::make_unique<QObject>();
    int shows = 0;
    // Captures the counter and not the control, so a late call would be counted rather than reach
    // a destroyed object.
    const TPictureTarget target{control.get(), [&](const QImage&, const QString&) { ++shows; }};
    QTimer::singleShot(100, [&] { control.reset(); });
    QString fileName;
    LoadPhotograph("wz", "partnumber", "P8", "", "/files/9_1.png", &target, fileName);
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(shows, 1);  // the clearing before the transfer only
    // The download still completes and the file name is returned; only the showing is left out.
    EXPECT_EQ(fileName, GetCachePath() + "9_1.png");
}

} // namespace

} // namespace photograph_test
