// The attachments frame on a test dialog over the private server and a small file service:
// files kept in the database and on the service, refused by size, opened from the cache,
// moved to the service, deleted, saved twice and under a new number.

#include "tests/support/QtPrinters.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TListView.h"
#include "foundation/language/Language.h"
#include "foundation/lists/AttachmentItems.h"
#include "foundation/lists/TFrameAttachs.h"
#include "datamodule/files/FileServiceConfig.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"
#include "tests/datamodule/files/FilesTestSupport.h"
#include "tests/platform/mysql/MyTestSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TOpenedFiles : public QObject {
    Q_OBJECT
public:
    QStringList Files;
public slots:
    void open(const QUrl& url) { Files << url.toLocalFile(); }
};

namespace {

using filestest::Md5Lower;

struct TBox {
    QString Text, Caption;
};

// Answers every message box that shows while `act` runs; their texts and captions.
std::vector<TBox> WithBoxes(const std::function<void()>& act, QMessageBox::StandardButton answer = QMessageBox::Ok) {
    std::vector<TBox> boxes;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("seen").toBool()) return;
        box->setProperty("seen", true);
        boxes.push_back({box->text(), box->windowTitle()});
        box->done(answer);
    });
    timer.start(5);
    act();
    return boxes;
}

QByteArray Bytes(qsizetype size, int seed = 1) {
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) data[i] = char((i * 7 + seed * 13) % 251);
    return data;
}

class AttachmentsFrame : public filestest::FilesDbTest {
protected:
    QTemporaryDir files;
    std::unique_ptr<QDialog> host;
    TFrameAttachs* frame = nullptr;
    TOpenedFiles opened;

    void SetUp() override {
        FilesDbTest::SetUp();
        InvalidateLanguageStrings();
        QDesktopServices::setUrlHandler("file", &opened, "open");
        frame = OpenFrame();
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("file");
        host.reset();
        SetUploadLimitMB(0);
        FilesDbTest::TearDown();
        InvalidateLanguageStrings();
    }

    TFrameAttachs* OpenFrame() {
        host = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(host.get());
        auto* f = new TFrameAttachs(host.get());
        layout->addWidget(f);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        return f;
    }

    QString MakeFile(const QString& name, const QByteArray& data) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }
    // The operator adds files through the add button.
    void Add(const QStringList& paths) {
        frame->OnChooseFiles = [paths] { return paths; };
        QTest::mouseClick(frame->btnAtAdd, Qt::LeftButton);
    }
    QTreeWidgetItem* Item(const QString& name) const {
        for (int i = 0; i < frame->Count(); ++i)
            if (frame->lvAttachments->topLevelItem(i)->text(atcFileName) == name) return frame->lvAttachments->topLevelItem(i);
        return nullptr;
    }
    // A click on the item, with Ctrl to add it to the selection.
    void Select(const QString& name, bool add = false) {
        QTreeWidgetItem* item = Item(name);
        ASSERT_TRUE(item) << name.toStdString();
        TListView* list = frame->lvAttachments;
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                          list->visualItemRect(item).center());
    }
    int Rows(const QString& sql) const { return Scalar(sql).toInt(); }
    int Uploads() const {
        int n = 0;
        for (const TReceived& r : service.Requests()) n += r.Method == "POST";
        return n;
    }
};

// Database mode: below 50 KB a file is stored with the server's digest; from 50 KB it is
// refused; the stored one opens from the cache under its digest.
TEST_F(AttachmentsFrame, TheColumnsAreTitledInTheInterfaceLanguage) {
    for (const char* language : {"ENGLISH", "CHINESE_SIMPLIFIED"}) {
        dir.writeFile("Lang/Lang.ini", QStringLiteral("[Default]\nLanguage=%1\n").arg(language).toUtf8());
        InvalidateLanguageStrings();
        frame = OpenFrame();
        QStringList titles;
        for (int i = 0; i < 3; ++i) titles << frame->lvAttachments->headerItem()->text(i);
        EXPECT_EQ(titles, QString::fromUtf8(std::string_view(language) == "ENGLISH" ? "File name,ID,Stored file"
                                                                                  : "文件名,ID,存储文件")
                              .split(','))
            << language;
    }
}

TEST_F(AttachmentsFrame, DatabaseModeStoresBelowFiftyKilobytesAndOpensFromTheCache) {
    const QByteArray small = Bytes(51199), large = Bytes(51200, 2);
    frame->GetAttachmentList("attachments_voucher", "VoucherNO", vtRKD, "R1");
    EXPECT_EQ(frame->Count(), 0);
    Add({MakeFile("offer.pdf", small), MakeFile("scan.pdf", large), MakeFile("empty.txt", {})});
    ASSERT_EQ(frame->Count(), 3);
    EXPECT_EQ(Item("offer.pdf")->text(atcID), "");
    EXPECT_EQ(Rows("select count(*) from attachments_voucher"), 0);  // nothing before saving

    bool saved = true;
    const auto boxes = WithBoxes([&] { saved = frame->SaveAttachmentList(); });
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, FormatLangText(GetLangString("BigPic"), {50.0, 50}));
    EXPECT_TRUE(boxes[0].Text.contains("50.00")) << boxes[0].Text.toStdString();
    EXPECT_EQ(boxes[0].Caption, tarvik::ui::CaptionText(tarvik::ui::TMsgCaption::Information));

    EXPECT_EQ(Rows("select count(*) from attachments_voucher"), 2);
    const QString id = Scalar("select ID from attachments_voucher where FileName=\"offer.pdf\"");
    EXPECT_EQ(Scalar("select concat(TableName,'/',VoucherNO,'/',FileMd5,'/',md5(FileBody),'/',length(FileBody)) "
                     "from attachments_voucher where ID=" + id),
              "rkdhz/R1/" + Md5Lower(small) + "/" + Md5Lower(small) + "/51199");
    EXPECT_EQ(Scalar("select FileMd5 from attachments_voucher where FileName=\"empty.txt\""), Md5Lower({}));
    // Each stored item knows its row at once; the refused one stays new.
    EXPECT_EQ(Item("offer.pdf")->text(atcID), id);
    EXPECT_EQ(Item("offer.pdf")->text(atcFileMd5), Md5Lower(small));
    EXPECT_EQ(Item("scan.pdf")->text(atcID), "");
    EXPECT_EQ(frame->StoredCount(), 2);

    Select("offer.pdf");
    QTest::mouseClick(frame->btnAtOpen, Qt::LeftButton);
    ASSERT_EQ(opened.Files.size(), 1);
    EXPECT_EQ(opened.Files[0], GetCachePath() + Md5Lower(small) + ".pdf");
    QFile cached(opened.Files[0]);
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    EXPECT_EQ(cached.readAll(), small);
    // Without a file service the row keeps its bytes.
    EXPECT_EQ(Rows("select FileBody is not null from attachments_voucher where ID=" + id), 1);
}

// A stock-in and a stock-out of one number keep their own attachments; master data has no
// document kind and its tables no TableName.
TEST_F(AttachmentsFrame, EachDocumentKindAndMasterDataTableHasItsOwnList) {
    db.exec("insert into attachments_voucher (TableName,VoucherNO,FileName,FileBody,FileMd5) values "
            "(\"rkdhz\",\"R1\",\"in.txt\",\"in\",md5(\"in\"));"
            "insert into attachments_person (WorkingNO,FileName,FileBody,FileMd5) values "
            "(\"0001\",\"cv.txt\",\"cv\",md5(\"cv\"))");
    frame->GetAttachmentList("attachments_voucher", "VoucherNO", vtRKD, "R1");
    EXPECT_EQ(frame->Count(), 1);
    frame->GetAttachmentList("attachments_voucher", "VoucherNO", vtCKD, "R1");
    EXPECT_EQ(frame->Count(), 0);
    Add({MakeFile("out.txt", "out")});
    EXPECT_TRUE(frame->SaveAttachmentList());
    EXPECT_EQ(Scalar("select TableName from attachments_voucher where FileName=\"out.txt\""), "ckdhz");
    frame->GetAttachmentList("attachments_voucher", "VoucherNO", vtRKD, "R1");
    ASSERT_EQ(frame->Count(), 1);
    EXPECT_EQ(frame->lvAttachments->topLevelItem(0)->text(atcFileName), "in.txt");

    const auto boxes = WithBoxes([&] { frame->GetAttachmentList("attachments_person", "WorkingNO", vtNoType, "0001"); });
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(frame->Count(), 1);
    EXPECT_EQ(frame->lvAttachments->topLevelItem(0)->text(atcFileName), "cv.txt");

    // A key value with quotes and a backslash is a value, not statement text.
    const QString key = "a\"b\\";
    frame->GetAttachmentList("attachments_customer", "CustomerNO", vtNoType, key);
    Add({MakeFile("x\"y.txt", "xy")});
    EXPECT_TRUE(frame->SaveAttachmentList());
    frame->GetAttachmentList("attachments_customer", "CustomerNO", vtNoType, key);
    ASSERT_EQ(frame->Count(), 1);
    EXPECT_EQ(frame->lvAttachments->topLevelItem(0)->text(atcFileName), "x\"y.txt");

    // A failed read is shown under the error caption.
    const auto failed = WithBoxes([&] { frame->GetAttachmentList("attachments", "PartNumber", vtRKD, "P1"); });
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].Caption, tarvik::ui::CaptionText(tarvik::ui::TMsgCaption::Error));
}

// A master-data dialog saves its list each time it saves its record, under the number it saved
// the record under: every file is stored once, under the last number.
TEST_F(AttachmentsFrame, SavingTwiceStoresEachNewFileOnceUnderTheNewNumber) {
    frame->GetAttachmentList("attachments", "partnumber", vtNoType, "OLD");
    Add({MakeFile("first.txt", "1")});
    EXPECT_TRUE(frame->SaveAttachmentList("attachments", "partnumber", vtNoType, "NEW"));
    Add({MakeFile("second.txt", "2")});
    EXPECT_TRUE(frame->SaveAttachmentList("attachments", "partnumber", vtNoType, "NEW"));
    EXPECT_TRUE(frame->SaveAttachmentList());
    EXPECT_EQ(Rows("select count(*) from attachments where PartNumber=\"NEW\""), 2);
    EXPECT_EQ(Rows("select count(*) from attachments where FileName=\"first.txt\""), 1);
    EXPECT_EQ(Rows("select count(*) from attachments where PartNumber=\"OLD\""), 0);
}

// Server mode: the upload's address and size are stored; from the limit on a file is refused
// and the next one still stored.
TEST_F(AttachmentsFrame, ServerModeUploadsBelowTheLimitAndStoresAddressAndSize) {
    ConfigureService();
    SetUploadLimitMB(10);
    frame->GetAttachmentList("attachments_voucher", "VoucherNO", vtRKD, "R1");
    service.SetUploadAddress("/f/abc.pdf");
    Add({MakeFile("abc.pdf", Bytes(1000))});
    EXPECT_TRUE(frame->SaveAttachmentList());
    std::vector<TReceived> requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].PartName, "uploaded_file");
    EXPECT_EQ(requests[0].PartFileName, "abc.pdf");
    EXPECT_EQ(Scalar("select concat(FileURL,'/',FileSize,'/',FileBody is null,'/',FileMd5 is null) from "
                     "attachments_voucher where FileName=\"abc.pdf\""),
              "/f/abc.pdf/1000/1/1");
    EXPECT_EQ(Item("abc.pdf")->text(atcFileURL), "/f/abc.pdf");
    EXPECT_FALSE(Item("abc.pdf")->text(atcID).isEmpty());
    service.SetUploadAddress(QString());

    const QString exact = MakeFile("exact.bin", Bytes(10485760));
    Add({MakeFile("one.txt", "one"), exact, MakeFile("below.bin", Bytes(10485759))});
    bool saved = true;
    const auto boxes = WithBoxes([&] { saved = frame->SaveAttachmentList(); });
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, FormatLangText(GetLangString("BigPicUpload"), {10.0, 10}));
    EXPECT_EQ(boxes[0].Caption, exact);
    EXPECT_EQ(Uploads(), 3);
    EXPECT_EQ(Rows("select count(*) from attachments_voucher where FileName in (\"one.txt\",\"below.bin\") and "
                   "FileSize in (3,10485759) and FileURL like \"/files/%\""),
              2);
    EXPECT_EQ(Rows("select count(*) from attachments_voucher where FileName=\"exact.bin\""), 0);
    EXPECT_EQ(Item("exact.bin")->text(atcID), "");

    // The limit is 10 MB until the data module has a connection, 100 MB with one.
    SetUploadLimitMB(0);
    EXPECT_EQ(UploadLimitMB(), 100);
}

// A service that takes the file but names no address: the file goes to the database, whatever
// its size.
TEST_F(AttachmentsFrame, ServerModeWithoutAnAddressStoresInTheDatabaseWithoutTheSizeLimit) {
    ConfigureService();
    service.SetUploadMode(FileServiceServer::TUploadMode::NoAddress);
    frame->GetAttachmentList("attachments", "PartNumber", vtNoType, "P1");
    const QByteArray big = Bytes(60000);
    Add({MakeFile("big.pdf", big)});
    EXPECT_TRUE(frame->SaveAttachmentList());
    EXPECT_EQ(Scalar("select FileMd5 from attachments where PartNumber=\"P1\""), Md5Lower(big));
}

// A file the database still holds moves to the service the first time it is opened.
TEST_F(AttachmentsFrame, OpeningADatabaseHeldFileMovesItToTheService) {
    const QByteArray body = "kept in the database";
    db.exec(QString("insert into attachments_voucher (TableName,VoucherNO,FileName,FileBody,FileMd5) values "
                    "(\"rkdhz\",\"R1\",\"old.txt\",\"%1\",md5(\"%1\"))")
                .arg(QString::fromUtf8(body)));
    ConfigureService();
    frame->GetAttachmentList("attachments_voucher", "VoucherNO", vtRKD, "R1");
    Select("old.txt");
    QTest::mouseClick(frame->btnAtOpen, Qt::LeftButton);
    const QString url = Scalar("select FileURL from attachments_voucher where FileName=\"old.txt\"");
    ASSERT_TRUE(url.startsWith("/files/")) << url.toStdString();
    EXPECT_EQ(Rows("select FileBody is null and FileMd5 is null from attachments_voucher"), 1);
    EXPECT_EQ(service.File(url), body);
    ASSERT_EQ(opened.Files.size(), 1);
    EXPECT_EQ(opened.Files[0], GetCachePath() + url.mid(url.lastIndexOf('/') + 1));
    EXPECT_FALSE(QFileInfo::exists(GetCachePath() + Md5Lower(body) + ".txt"));
    EXPECT_EQ(Item("old.txt")->text(atcFileURL), url);
    EXPECT_EQ(Item("old.txt")->text(atcFileMd5), "");
}

// Addresses come from the service: one ending in "../x" is cached inside the cache folder.
TEST_F(AttachmentsFrame, AnAddressLeadingOutOfTheCacheWritesOnlyIntoTheCache) {
    ConfigureService();
    // A name of this run only, so that no other file of that name is taken for ours.
    const QString leaf = "escaped" + QFileInfo(dir.path().chopped(1)).fileName();
    service.SetUploadAddress("/files/sub/../" + leaf);
    service.PutFile("/files/" + leaf, "served");
    frame->GetAttachmentList("attachments_voucher", "VoucherNO", vtRKD, "R1");
    Add({MakeFile("x.txt", "sent")});
    EXPECT_TRUE(frame->SaveAttachmentList());
    EXPECT_EQ(Scalar("select FileURL from attachments_voucher"), "/files/sub/../" + leaf);
    Select("x.txt");
    QTest::mouseClick(frame->btnAtOpen, Qt::LeftButton);
    ASSERT_EQ(opened.Files.size(), 1);
    EXPECT_EQ(opened.Files[0], GetCachePath() + leaf);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + leaf));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dir.path() + "..").absoluteFilePath() + "/" + leaf));
}

// Deleting: the selected rows go at once with their files on the service; an item not saved
// only leaves the list; a row that cannot be deleted keeps its file.
TEST_F(AttachmentsFrame, DeletingSelectedItemsRemovesRowsAndServiceFiles) {
    ConfigureService();
    service.PutFile("/files/a.pdf", "a");
    service.PutFile("/files/b.pdf", "b");
    service.PutFile("/files/c.pdf", "c");
    db.exec("insert into attachments_supplier (SupplierNo,FileName,FileURL,FileSize) values "
            "(\"S1\",\"a.pdf\",\"/files/a.pdf\",1),(\"S1\",\"b.pdf\",\"/files/b.pdf\",1),"
            "(\"S1\",\"c.pdf\",\"/files/c.pdf\",1)");
    frame->GetAttachmentList("attachments_supplier", "SupplierNo", vtNoType, "S1");
    Add({MakeFile("new.txt", "n")});
    ASSERT_EQ(frame->Count(), 4);
    Select("a.pdf");
    Select("c.pdf", true);
    Select("new.txt", true);
    QTest::mouseClick(frame->btnAtDelete, Qt::LeftButton);
    EXPECT_EQ(frame->Count(), 1);
    EXPECT_EQ(Scalar("select group_concat(FileName) from attachments_supplier"), "b.pdf");
    EXPECT_FALSE(service.HasFile("/files/a.pdf"));
    EXPECT_FALSE(service.HasFile("/files/c.pdf"));
    EXPECT_TRUE(service.HasFile("/files/b.pdf"));
    int deletes = 0;
    for (const TReceived& r : service.Requests()) deletes += r.Target.startsWith("/delete?fileUrl=");
    EXPECT_EQ(deletes, 2);

    // Another workstation holds the row: its delete fails and the service keeps the file.
    tarvik::mysql::TMyQuery(dm->dmglobal).ExecSQL("set session innodb_lock_wait_timeout=1");
    tarvik::mysql::TMyConnection other;
    other.Open(tarvik::mysql::test::ParamsFor(db.name()));
    other.StartTransaction();
    tarvik::mysql::TMyQuery(other).Open("select * from attachments_supplier for update");
    Select("b.pdf");
    QTest::mouseClick(frame->btnAtDelete, Qt::LeftButton);
    other.Rollback();
    EXPECT_EQ(Rows("select count(*) from attachments_supplier"), 1);
    EXPECT_TRUE(service.HasFile("/files/b.pdf"));
}

// A file the desktop would run is opened only when the operator says so.
TEST_F(AttachmentsFrame, AFileThatWouldRunAsksFirst) {
    db.exec("insert into attachments (PartNumber,FileName,FileBody,FileMd5) values "
            "(\"P1\",\"setup.sh\",\"echo hi\",md5(\"echo hi\"))");
    frame->GetAttachmentList("attachments", "PartNumber", vtNoType, "P1");
    Select("setup.sh");
    auto boxes = WithBoxes([&] { QTest::mouseClick(frame->btnAtOpen, Qt::LeftButton); }, QMessageBox::No);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, FormatLangText(GetLangString("AttachRunConfirm"), {Md5Lower("echo hi") + ".sh"}));
    EXPECT_TRUE(opened.Files.isEmpty());
    boxes = WithBoxes([&] { QTest::mouseClick(frame->btnAtOpen, Qt::LeftButton); }, QMessageBox::Yes);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(opened.Files.size(), 1);
}

// Save as copies the file to the chosen name, replacing a file of that name.
TEST_F(AttachmentsFrame, SaveAsCopiesTheFileToTheChosenName) {
    db.exec("insert into attachments (PartNumber,FileName,FileBody,FileMd5) values "
            "(\"P1\",\"plan.txt\",\"the plan\",md5(\"the plan\"))");
    frame->GetAttachmentList("attachments", "PartNumber", vtNoType, "P1");
    const QString target = MakeFile("copy.txt", "older content");
    QString proposed;
    frame->OnChooseSaveName = [&](const QString& AProposed) {
        proposed = AProposed;
        return target;
    };
    Select("plan.txt");
    QTest::mouseClick(frame->btnAtSaveAs, Qt::LeftButton);
    EXPECT_EQ(proposed, "plan.txt");
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "the plan");
}

} // namespace

#include "AttachmentsFrameTest.moc"
