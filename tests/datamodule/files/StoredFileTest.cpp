// Attachment rows: found in the cache, the database or on the service, and moved to the
// service by the routine the photos use.

#include "FilesTestSupport.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/ShellRoutines.h"
#include "datamodule/files/StoredFile.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace stored_file_test {

namespace {

using filestest::FilesDbTest;
using filestest::Md5Lower;

class StoredFileTest : public FilesDbTest {
protected:
    const QByteArray body = "%PDF-1.4 quotation";
    void SetUp() override {
        FilesDbTest::SetUp();
        db.exec(QString("insert into attachments (ID,PartNumber,FileName,FileBody,FileMd5) values "
                        "(3,\"P1\",\"offer.pdf\",\"%1\",md5(\"%1\"))")
                    .arg(QString::fromUtf8(body)));
    }
};

TEST_F(StoredFileTest, AnAttachmentInTheDatabaseIsCachedUnderItsDigestAndType) {
    QString md5 = Md5Lower(body), url;
    const QString file = LoadStoredFile(GoodsAttachmentTable, "3", md5, url, "offer.pdf");
    EXPECT_EQ(file, GetCachePath() + Md5Lower(body) + ".pdf");
    EXPECT_TRUE(FileHasMd5(file, Md5Lower(body)));
    EXPECT_EQ(Scalar("select FileURL is null and FileBody is not null from attachments where ID=3"), "1");
}

TEST_F(StoredFileTest, AnAttachmentInTheDatabaseMovesToTheServiceAndIsFoundByItsAddressNext) {
    ConfigureService();
    QString md5 = Md5Lower(body), url;
    const QString file = LoadStoredFile(GoodsAttachmentTable, "3", md5, url, "offer.pdf");
    EXPECT_EQ(url, "/files/1_" + Md5Lower(body) + ".pdf");
    EXPECT_EQ(md5, "");
    EXPECT_EQ(file, GetCachePath() + "1_" + Md5Lower(body) + ".pdf");
    EXPECT_EQ(service.File(url), body);
    EXPECT_EQ(Scalar("select concat(FileBody is null,FileMd5 is null,FileURL) from attachments where ID=3"),
              "11" + url);

    // Another workstation still holding the digest finds the moved file through the row.
    QFile::remove(file);
    QString staleMd5 = Md5Lower(body), staleUrl;
    EXPECT_EQ(LoadStoredFile(GoodsAttachmentTable, "3", staleMd5, staleUrl, "offer.pdf"), file);
    EXPECT_EQ(staleUrl, url);
    EXPECT_EQ(service.File(url), body);
}

TEST_F(StoredFileTest, AFileFromTheDatabaseThatWouldRunIsNotLaunched) {
    db.exec("update attachments set FileName=\"../../setup.sh\" where ID=3");
    QString md5 = Md5Lower(body), url;
    const QString file = LoadStoredFile(GoodsAttachmentTable, "3", md5, url, "../../setup.sh");
    EXPECT_EQ(QFileInfo(file).dir().absolutePath() + "/", GetCachePath());
    EXPECT_FALSE(QFileInfo(file).isExecutable());
    int asked = 0;
    EXPECT_FALSE(OpenStoredFile(file, [&](const QString&) { return ++asked, false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(OpenStoredFile(file));
}

// Addresses and digests come from the service and the database: one that names no usable file
// (a folder, "..", a bare "/") caches the row under its ID and the file's type, inside the cache folder.
TEST_F(StoredFileTest, AnAddressOrDigestWithoutAFileNameIsCachedUnderTheRowsID) {
    ConfigureService();
    service.PutFile("/files/dir/", "served bytes");
    db.exec("update attachments set FileBody=null,FileMd5=null,FileURL=\"/files/dir/\" where ID=3");
    QString md5, url = "/files/dir/";
    const QString fromService = LoadStoredFile(GoodsAttachmentTable, "3", md5, url, "offer.pdf");
    EXPECT_EQ(fromService.toStdString(), (GetCachePath() + "3.pdf").toStdString());
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(fromService, bytes));
    EXPECT_EQ(bytes, "served bytes");
    // The name tells nothing about the address: the next opening fetches again.
    service.PutFile("/files/dir/", "newer bytes");
    EXPECT_EQ(LoadStoredFile(GoodsAttachmentTable, "3", md5, url, "offer.pdf").toStdString(), fromService.toStdString());
    ASSERT_TRUE(ReadWholeFile(fromService, bytes));
    EXPECT_EQ(bytes, "newer bytes");

    db.exec(QString("update attachments set FileURL=null,FileBody=\"%1\",FileMd5=\"..\" where ID=3")
                .arg(QString::fromUtf8(body)));
    QString dots = "..", none;
    db.exec("update ourcompany set uploadurl=null,downloadurl=null");
    dm->LoadOurCompany(true);
    EXPECT_EQ(LoadStoredFile(GoodsAttachmentTable, "3", dots, none, "README").toStdString(),
              (GetCachePath() + "3").toStdString());
}

} // namespace

} // namespace stored_file_test
