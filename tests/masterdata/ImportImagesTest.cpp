// The bulk picture import of the goods list ("导入图片") in a signed-in program: files named
// by part number stored as the goods' photos in the row or on a file service of this machine,
// the run log with its refusals, and the goods cache's settings given back however the run
// ends.

#include "tests/support/SignedInFixture.h"

#include "datamodule/DM.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/FileServiceConfig.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "masterdata/TFrmImportImages.h"
#include "masterdata/TFrmwz.h"
#include "platform/data/Field.h"
#include "tests/datamodule/files/FileServiceServer.h"
#include "tests/support/WindowShot.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>

namespace import_images_test {

namespace {

using shelltest::WaitFor;
using shelltest::WhenModal;

QByteArray Png(int w, int h, QColor colour, bool noise = false) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    if (noise)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixel(x, y, QRandomGenerator::global()->generate());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString Md5Lower(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

class ImportImages : public shelltest::SignedIn {
protected:
    QString language = QStringLiteral("CHINESE_SIMPLIFIED");
    bool cache = false;
    QTemporaryDir files;
    FileServiceServer service;
    TFrmwz* list = nullptr;

    void SetUp() override {
        UseFolder(dir, language);
        RegisterShellActions();
        bAutoCompletePartNumber = cache;
        shelltest::StartSignedIn(start);
        bAutoCompletePartNumber = cache;
        db.exec("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (5,1,\"Hardware\",\"/1/5/\")");
        db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"ABC-1\",\"one\",5),(\"A.B\",\"dotted\",5),"
                "(\"C2\",\"two\",5)");
        if (cache) DM->LoadWz(true);
    }
    void TearDown() override {
        TFrmwz::OnImportImagesDialog = nullptr;
        SetUploadLimitMB(0);
        bAutoCompletePartNumber = false;
        shelltest::SignedIn::TearDown();
    }
    void ConfigureService(const QString& upload, const QString& download) {
        db.exec("alter table ourcompany add uploadurl varchar(255) default null, add downloadurl varchar(255) "
                "default null");
        db.exec(QString("update ourcompany set uploadurl=\"%1\",downloadurl=\"%2\"").arg(upload, download));
        DM->LoadOurCompany(true);
    }
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    void OpenList() {
        list = shelltest::OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf");
        ASSERT_NE(list, nullptr);
        QTreeWidget* tree = list->TreeView1;
        const auto found = tree->findItems("Hardware", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }
    // Clicks "导入图片", chooses the files with "选择" and gives back the run log.
    QStringList Import(const QStringList& chosen, const std::function<void(TFrmImportImages*)>& during = {}) {
        QStringList log;
        bool done = false;
        TFrmwz::OnImportImagesDialog = [&](TFrmImportImages& d) { d.OnChoosePictures = [chosen] { return chosen; }; };
        WhenModal<TFrmImportImages>([&](TFrmImportImages* d) {
            QTest::mouseClick(d->btnSelect, Qt::LeftButton);
            log = d->MemoImages->toPlainText().split('\n');
            if (during) during(d);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            done = true;
        });
        QTest::mouseClick(list->btnImportImages, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }, 30000));
        return log;
    }
    QStringList PhotoRow(const QString& part) {
        return db.rows("select ifnull(hex(photograph),'NULL'),ifnull(photograph_md5,'NULL'),ifnull(photograph_url,"
                       "'NULL'),photograph_size from wz where PartNumber='" + part + "'")
            .value(0);
    }
    static QString Native(const QString& path) { return QDir::toNativeSeparators(path); }
};

// Without a file service: ABC-1.jpg and abc-1.png both find ABC-1 and the second replaces the
// first; A.B.jpg is the photo of A.B; an unknown name and a picture of 50 KB are logged and
// the run goes on.
TEST_F(ImportImages, FilesFindTheirItemsByNameAndRefusalsAreLogged) {
    OpenList();
    const QByteArray first = Png(10, 10, Qt::red), second = Png(12, 12, Qt::green), dotted = Png(8, 8, Qt::blue);
    QByteArray big = Png(8, 8, Qt::black);
    big.append(QByteArray(50 * 1024 - big.size(), '\0'));
    const QStringList chosen{WriteFile("ABC-1.jpg", first), WriteFile("abc-1.png", second),
                             WriteFile("A.B.jpg", dotted), WriteFile("XYZ.png", first), WriteFile("C2.png", big)};
    const QStringList log = Import(chosen, [&](TFrmImportImages* d) {
        tarvik::test::SaveWindowShot(d, "ImportImages_" + language);
    });
    EXPECT_EQ(log, (QStringList{Native(chosen[0]) + " ... ok", Native(chosen[1]) + " ... ok",
                                Native(chosen[2]) + " ... ok", Native(chosen[3]) + " ...",
                                GetLangString("fkPartnumberError"), Native(chosen[4]) + " ...",
                                FormatLangText(GetLangString("BigPic"), {50.0, 50})}));
    EXPECT_EQ(PhotoRow("ABC-1"), (QStringList{QString::fromLatin1(second.toHex().toUpper()), Md5Lower(second), "NULL",
                                             QString::number(second.size())}));
    EXPECT_EQ(PhotoRow("A.B").value(1), Md5Lower(dotted));
    EXPECT_EQ(PhotoRow("C2"), (QStringList{"NULL", "NULL", "NULL", "0"}));
    EXPECT_TRUE(QFile::exists(GetCachePath() + Md5Lower(second)));
}

class ImportImagesCached : public ImportImages {
protected:
    void SetUp() override {
        cache = true;
        ImportImages::SetUp();
    }
};

// With a file service the picture is uploaded and the row and the cached row name its
// address; a picture over the service's limit is logged with "BigPicUpload"; the previous
// file goes once the new one is stored.
TEST_F(ImportImagesCached, PicturesGoToTheServiceAndTheCachedRowFollows) {
    ConfigureService(service.UploadUrl(), service.Base());
    SetUploadLimitMB(1);
    OpenList();
    const QByteArray first = Png(10, 10, Qt::red), second = Png(12, 12, Qt::green);
    const QByteArray big = Png(700, 700, Qt::black, true);
    ASSERT_GT(big.size(), 1024 * 1024);
    QStringList log = Import({WriteFile("ABC-1.jpg", first)});
    const QString oldUrl = PhotoRow("ABC-1").value(2);
    ASSERT_TRUE(oldUrl.startsWith("/files/")) << oldUrl.toStdString();
    log = Import({WriteFile("abc-1.png", second), WriteFile("C2.png", big)});
    EXPECT_EQ(log.value(0), Native(files.filePath("abc-1.png")) + " ... ok");
    EXPECT_EQ(log.value(2), FormatLangText(GetLangString("BigPicUpload"), {double(big.size()) / 1024 / 1024, 1}));
    const QStringList row = PhotoRow("ABC-1");
    EXPECT_EQ(row.value(0), "NULL");
    EXPECT_EQ(row.value(1), "NULL");
    EXPECT_EQ(service.File(row.value(2)), second);
    EXPECT_EQ(row.value(3), QString::number(second.size()));
    EXPECT_FALSE(service.HasFile(oldUrl));
    EXPECT_EQ(PhotoRow("C2"), (QStringList{"NULL", "NULL", "NULL", "0"}));
    ASSERT_TRUE(DM->WzCDataSet.Locate("PartNumber", {"ABC-1"}, {}));
    EXPECT_EQ(DM->WzCDataSet.FieldByName("photograph_url").AsString(), row.value(2));
    EXPECT_TRUE(QFile::exists(CacheFileName(row.value(2).section('/', -1))));
}

// The service's reply address is stored as it came, "%2F" and "%%" included, in the row and in
// the cached row; the picture is not put into the row.
TEST_F(ImportImagesCached, AServiceAddressWithPercentTextsIsStoredAsReplied) {
    ConfigureService(service.UploadUrl(), service.Base());
    OpenList();
    const QStringList addresses{"/files/a%2Fb.png", "/files/%2F%5.png", "/files/50%25_off%2F%1.png",
                                "/files/x%2F%%y.png"};
    for (int i = 0; i < addresses.size(); ++i) {
        const QString& address = addresses[i];
        const QByteArray bytes = Png(10 + i, 10, Qt::blue);
        service.SetUploadAddress(address);
        // The service gives the file back under the path its address names.
        service.PutFile(QUrl(service.Base() + address).path(), bytes);
        const QStringList log = Import({WriteFile("ABC-1.png", bytes)});
        EXPECT_EQ(log.value(0), Native(files.filePath("ABC-1.png")) + " ... ok") << address.toStdString();
        EXPECT_EQ(PhotoRow("ABC-1"), (QStringList{"NULL", "NULL", address, QString::number(bytes.size())}))
            << address.toStdString();
        ASSERT_TRUE(DM->WzCDataSet.Locate("PartNumber", {"ABC-1"}, {}));
        EXPECT_EQ(DM->WzCDataSet.FieldByName("photograph_url").AsString(), address);
    }
    service.SetUploadAddress({});
}

// A file service that cannot be reached ends the run at that file; the goods cache gets its
// index, filter handler and filter switch back and its controls enabled.
TEST_F(ImportImagesCached, TransportFailureEndsTheRunAndTheCacheSettingsComeBack) {
    ConfigureService(QStringLiteral("http://127.0.0.1:1/upload.php"), QStringLiteral("http://127.0.0.1:1"));
    OpenList();
    auto& set = DM->WzCDataSet;
    set.AddIndex("ByName", "Name", true);
    set.SetIndexName("ByName");
    int judged = 0;
    set.OnFilterRecord = [&judged](tarvik::data::TDataSet&, bool& accept) {
        ++judged;
        accept = true;
    };
    set.SetFiltered(true);
    const QStringList chosen{WriteFile("ABC-1.jpg", Png(10, 10, Qt::red)), WriteFile("C2.png", Png(9, 9, Qt::red))};
    judged = 0;
    const QStringList log = Import(chosen);
    EXPECT_EQ(log.value(0), Native(chosen[0]) + " ...");
    EXPECT_EQ(log.size(), 2) << log.join(" | ").toStdString();
    EXPECT_FALSE(log.join("\n").contains(Native(chosen[1])));
    EXPECT_EQ(PhotoRow("ABC-1"), (QStringList{"NULL", "NULL", "NULL", "0"}));
    EXPECT_EQ(set.IndexName(), "ByName");
    EXPECT_TRUE(set.Filtered());
    ASSERT_TRUE(set.OnFilterRecord);
    EXPECT_GT(judged, 0);  // the filter applied anew
    EXPECT_FALSE(set.ControlsDisabled());
    set.SetFiltered(false);
    set.OnFilterRecord = nullptr;
    set.SetIndexName(QString());
}

class ImportImagesEnglish : public ImportImages {
protected:
    void SetUp() override {
        language = QStringLiteral("ENGLISH");
        ImportImages::SetUp();
    }
};

TEST_F(ImportImagesEnglish, WindowShowsItsEnglishTexts) {
    OpenList();
    EXPECT_EQ(list->btnImportImages->text(), "Import pictures");
    Import({WriteFile("A.B.jpg", Png(8, 8, Qt::blue))}, [&](TFrmImportImages* d) {
        EXPECT_EQ(d->windowTitle(), "Import pictures in bulk");
        EXPECT_EQ(d->btnSelect->text(), "&Select...");
        tarvik::test::SaveWindowShot(d, "ImportImages_" + language);
    });
}

} // namespace

} // namespace import_images_test
