// Transfers to and from the file service: upload, download, delete, and what a transfer
// started during another one does.

#include "FilesTestSupport.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/HttpFileRoutines.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace http_file_routines_test {

namespace {

using filestest::FilesDbTest;

// Bytes have no file name, so the upload names them after their type. In /files/1_1.png the first
// 1 is the service's upload counter and 1.png is the name sent.
TEST(HttpFileRoutines, UploadsAPictureUnderItsTypeAndFetchesItBack) {
    FileServiceServer service;
    const QByteArray png = filestest::PictureBytes("PNG");
    const QString address = GetJSONValue(HttpUploadStream(service.UploadUrl(), png), "cFileUrl");
    ASSERT_EQ(address, "/files/1_1.png");
    const auto upload = service.Requests().back();
    EXPECT_EQ(upload.PartName, "uploaded_file");
    EXPECT_EQ(upload.PartFileName, "1.png");

    QTemporaryDir dir;
    const QString file = dir.filePath("copy.png");
    ASSERT_TRUE(HttpDownloadFile(service.Base() + address, file));
    QByteArray back;
    ASSERT_TRUE(ReadWholeFile(file, back));
    EXPECT_EQ(back, png);
}

TEST(HttpFileRoutines, UploadsAFileUnderItsOwnName) {
    FileServiceServer service;
    QTemporaryDir dir;
    const QString file = dir.filePath("offer.pdf");
    ASSERT_TRUE(WriteWholeFile(file, "%PDF-1.4 offer"));
    // Only the last part of the path is sent as the name, not the temporary folder.
    EXPECT_EQ(GetJSONValue(HttpUploadFile(service.UploadUrl(), file), "cFileUrl"), "/files/1_offer.pdf");
    EXPECT_EQ(service.File("/files/1_offer.pdf"), "%PDF-1.4 offer");
}

// The target already holds an older file. A 404 must remove that too, or the caller could take the
// stale bytes for the download.
TEST(HttpFileRoutines, AFailedDownloadLeavesNoFile) {
    FileServiceServer service;
    QTemporaryDir dir;
    const QString file = dir.filePath("stale.png");
    ASSERT_TRUE(WriteWholeFile(file, "stale"));
    EXPECT_FALSE(HttpDownloadFile(service.Base() + "/files/missing.png", file));
    EXPECT_FALSE(QFileInfo::exists(file));
}

// A download reports failure by returning false, but uploads and text requests throw on an error
// status, here 500 and 404. An empty address is no error and gives empty text.
TEST(HttpFileRoutines, FailedUploadsAndTextRequestsReachTheCaller) {
    FileServiceServer service;
    service.SetUploadMode(FileServiceServer::TUploadMode::Fails);
    EXPECT_THROW(HttpUploadStream(service.UploadUrl(), "bytes"), EHttpError);
    EXPECT_THROW(HttpGetText(service.Base() + "/nothing"), EHttpError);
    EXPECT_EQ(HttpGetText(QString()), QString());
}

// The service holds the first reply back for 400 ms, and the timer fires after 100 ms, in the
// middle of that wait. Both transfers run on the test's thread, the second one inside the first.
TEST(HttpFileRoutines, ATransferStartedDuringAnotherIsRefusedAndTheFirstGoesOn) {
    FileServiceServer service;
    service.PutFile("/files/slow.png", "slow bytes");
    service.SetFileDelayMs(400);
    QTemporaryDir dir;
    // nestedResult starts as true, so only a real refusal can make it false.
    bool nestedRan = false, nestedResult = true;
    // Fires from the message loop that runs while the first transfer waits.
    QTimer::singleShot(100, [&] {
        nestedRan = true;
        nestedResult = HttpDownloadFile(service.Base() + "/files/slow.png", dir.filePath("second"));
    });
    EXPECT_TRUE(HttpDownloadFile(service.Base() + "/files/slow.png", dir.filePath("first")));
    EXPECT_TRUE(nestedRan);
    EXPECT_FALSE(nestedResult);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("second")));
}

TEST_F(FilesDbTest, DeleteRequestCarriesTheEncodedAddressInPlaceOfUpload) {
    ConfigureService();
    service.PutFile("/files/a b&c.png", "x");
    DeleteUploadedFile("/files/a b&c.png");
    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // This is upload.php with "upload" replaced by the delete command and the encoded address,
    // which is why .php ends it. A plain & would cut the address off after "a b".
    EXPECT_EQ(requests[0].Target, "/delete?fileUrl=%2Ffiles%2Fa%20b%26c.png.php");
    EXPECT_FALSE(service.HasFile("/files/a b&c.png"));
}

// Three states in turn must send nothing: no service columns, an empty upload address, and an
// empty stored address with the service configured. One check at the end covers them all.
TEST_F(FilesDbTest, DeleteAsksNothingWithoutUploadAddressOrStoredAddress) {
    DeleteUploadedFile("/files/x.png");  // no service columns at all
    ConfigureService("", service.Base());
    DeleteUploadedFile("/files/x.png");  // an empty upload address
    db.exec(QString("update ourcompany set uploadurl=\"%1\"").arg(service.UploadUrl()));
    // The table was changed by SQL behind the data module, so its settings have to be read again.
    dm->LoadOurCompany(true);
    DeleteUploadedFile(QString());
    EXPECT_TRUE(service.Requests().empty());
}

} // namespace

} // namespace http_file_routines_test
