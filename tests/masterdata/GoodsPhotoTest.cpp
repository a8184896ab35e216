// The goods dialog's photo in a signed-in program, the dialog opened from the goods list of the
// basic-data menu (New and Edit) and its picture buttons clicked: pictures stored on a file
// service of this machine or in the row, refused when too large, kept when the dialog could
// not show them, removed only by Clear, uploads checked before the row names them and the old
// file deleted last; the list, its photo panel and the goods cache follow the stored photo.

#include "tests/support/SignedInFixture.h"

#include "datamodule/DM.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/FileServiceConfig.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TVideoCapture.h"
#include "foundation/forms/TFrmCamera.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/TCategorySidePanel.h"
#include "masterdata/TFrmWzInput.h"
#include "masterdata/TFrmwz.h"
#include "masterdata/TPhotoArea.h"
#include "platform/camera/FrameSource.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "tests/datamodule/files/FileServiceServer.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/WindowShot.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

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

// A picture file of exactly that size (a picture followed by bytes its reader ignores).
QByteArray PngOfSize(qsizetype size) {
    QByteArray bytes = Png(8, 8, Qt::darkGreen);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

QString Md5Lower(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// Frames the test feeds instead of a camera: one frame as soon as the picture starts.
class TFedFrames : public tarvik::camera::TFrameSource {
public:
    static QImage Frame() {
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(QColor(30, 160, 60));
        return frame;
    }
    bool Open() override { return true; }
    void Start() override {
        QTimer::singleShot(0, this, [this] { emit FrameArrived(Frame()); });
    }
    void Stop() override {}
    void Close() override {}
};

// The files the desktop was asked to open.
class TOpened : public QObject {
    Q_OBJECT
public:
    QStringList Files;
public slots:
    void open(const QUrl& url) { Files << url.toLocalFile(); }
};

class GoodsPhoto : public shelltest::SignedIn {
protected:
    QString language = QStringLiteral("CHINESE_SIMPLIFIED");
    bool cache = false;  // the goods cache on (the list then shows the cached set)
    QStringList boxes;   // texts of the message boxes answered
    QTemporaryDir files;
    FileServiceServer service;
    TFrmwz* list = nullptr;

    void SetUp() override {
        UseFolder(dir, language);
        RegisterShellActions();
        bAutoCompletePartNumber = cache;
        shelltest::StartSignedIn(start);
        bAutoCompletePartNumber = cache;
        AutoCopyItem = false;
        AutoPartNumberMode = 0;
        TFrmwz::OnGoodsDialog = nullptr;
        db.exec("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (5,1,\"Hardware\",\"/1/5/\")");
        db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"G1\",\"bolt\",5),(\"G2\",\"nut\",5)");
        if (cache) DM->LoadWz(true);
    }
    void TearDown() override {
        tarvik::camera::SetFrameSourceFactory({});
        SetUploadLimitMB(0);
        TFrmwz::OnGoodsDialog = nullptr;
        bAutoCompletePartNumber = false;
        shelltest::SignedIn::TearDown();
    }
    QString Scalar(const QString& sql) { return db.scalar(sql).value_or(QStringLiteral("<null>")); }

    void ConfigureService(const QString& download) {
        db.exec("alter table ourcompany add uploadurl varchar(255) default null, add downloadurl varchar(255) "
                "default null");
        db.exec(QString("update ourcompany set uploadurl=\"%1\",downloadurl=\"%2\"").arg(service.UploadUrl(), download));
        DM->LoadOurCompany(true);
    }
    // The item's stored photo, and the list and cache reloaded so that they show it.
    void StorePhoto(const QString& part, const QString& columns) {
        db.exec(QString("update wz set %1 where PartNumber=\"%2\"").arg(columns, part));
        if (cache) DM->LoadWz(true);
    }
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QStringList Row(const QString& part) {
        return db.rows("select ifnull(hex(photograph),'NULL'),ifnull(photograph_md5,'NULL'),ifnull(photograph_url,"
                       "'NULL'),photograph_size from wz where PartNumber='" + part + "'")
            .value(0);
    }
    void OpenList() {
        list = shelltest::OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf");
        ASSERT_NE(list, nullptr);
        QTreeWidget* tree = list->TreeView1;
        const auto found = tree->findItems("Hardware", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }
    void ClickRow(const QString& part) {
        auto* ds = list->DataSource1();
        ASSERT_TRUE(ds->Locate("PartNumber", {part}));
        TDBGridH* grid = list->DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(ds->RecNo() - 1, 1)).center());
    }
    // Opens the goods dialog of the item with Edit and runs the handler in it; the handler
    // ends the dialog. Waits until the dialog and its boxes are gone.
    void EditItem(const QString& part, const std::function<void(TFrmWzInput*)>& handler) {
        if (!list) OpenList();
        ClickRow(part);
        bool done = false;
        WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
            Activate(d);
            handler(d);
            done = true;
        });
        QTest::mouseClick(list->BtnEdit, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }, 30000));
    }
    // Opens the goods dialog with New in the Hardware category, types the code and the name,
    // runs the handler and clicks OK; the next dialog of the New loop is cancelled.
    void NewItem(const QString& part, const std::function<void(TFrmWzInput*)>& handler) {
        if (!list) OpenList();
        bool done = false;
        WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
            Activate(d);
            TypeInto(d->DBEdit1, part);
            d->cboName->lineEdit()->setFocus();
            QTest::keyClicks(d->cboName->lineEdit(), "new " + part);
            handler(d);
            WhenModal<TFrmWzInput>([&](TFrmWzInput* next) {
                QTest::mouseClick(next->BitBtn2, Qt::LeftButton);
                done = true;
            });
            ClickOK(d);
        });
        QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }, 30000));
    }
    // Answers the next message box with OK, recording its text.
    void AnswerBox() {
        WhenModal<QMessageBox>([this](QMessageBox* box) {
            boxes << box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
    }
    static void Activate(QWidget* d) {
        d->activateWindow();
        QApplication::setActiveWindow(d);
    }
    static void TypeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void ClickOK(TFrmWzInput* d) { QTest::mouseClick(d->BitBtn1, Qt::LeftButton); }
    // The picture file chosen in the open dialog of the photo area.
    static void OpenPicture(TFrmWzInput* d, const QString& file) {
        d->PhotoArea->OnChoosePicture = [file] { return file; };
        QTest::mouseClick(d->PhotoArea->SpeedButton1, Qt::LeftButton);
    }
    // The photo columns of the list's row and of the goods cache.
    QString ListUrl(const QString& part) {
        auto* ds = list->DataSource1();
        return ds->Locate("PartNumber", {part}) ? ds->FieldByName("photograph_url").AsString() : "<none>";
    }
    QString ListMd5(const QString& part) {
        auto* ds = list->DataSource1();
        return ds->Locate("PartNumber", {part}) ? ds->FieldByName("photograph_md5").AsString() : "<none>";
    }
};

class GoodsPhotoCached : public GoodsPhoto {
protected:
    void SetUp() override {
        cache = true;
        GoodsPhoto::SetUp();
    }
};

// A new item given a picture file goes to the service: the row names the address and size,
// the service holds the same bytes, the list's row, its photo panel and the goods cache name
// it; opened again the dialog shows it.
TEST_F(GoodsPhotoCached, NewItemsPictureGoesToTheServiceAndTheListAndCacheFollow) {
    ConfigureService(service.Base());
    const QByteArray bytes = Png(40, 30, Qt::red);
    const QString file = WriteFile("g9.png", bytes);
    NewItem("G9", [&](TFrmWzInput* d) {
        EXPECT_FALSE(d->PhotoArea->HasPicture());
        OpenPicture(d, file);
        EXPECT_TRUE(d->PhotoArea->HasPicture());
        EXPECT_TRUE(d->PhotoArea->ImgChanged());
        EXPECT_TRUE(d->PhotoArea->PictureFile().isEmpty());  // a new picture names no file
        EXPECT_FALSE(d->PhotoArea->ImageInput->pixmap().isNull());
    });
    const QStringList row = Row("G9");
    ASSERT_EQ(row.size(), 4);
    EXPECT_EQ(row[0], "NULL");
    EXPECT_EQ(row[1], "NULL");
    ASSERT_TRUE(row[2].startsWith("/files/")) << row[2].toStdString();
    EXPECT_EQ(row[3], QString::number(bytes.size()));
    EXPECT_EQ(service.File(row[2]), bytes);
    EXPECT_EQ(Scalar("select Name from wz where PartNumber='G9'"), "new G9");
    EXPECT_TRUE(QFile::exists(CacheFileName(row[2].section('/', -1))));
    ASSERT_EQ(list->DataSource1(), &DM->WzCDataSet);
    EXPECT_EQ(ListUrl("G9"), row[2]);
    ASSERT_NE(DM->WzCache.Get("G9"), nullptr);
    EXPECT_EQ(DM->WzCache.Get("G9")->photograph_url, row[2]);
    EXPECT_FALSE(list->Tree->Image1->pixmap().isNull());
    EditItem("G9", [&](TFrmWzInput* d) {
        EXPECT_TRUE(d->PhotoArea->HasPicture());
        EXPECT_EQ(d->PhotoArea->Picture().size(), QSize(40, 30));
        EXPECT_FALSE(d->PhotoArea->ImgChanged());
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
}

// Without a file service the picture goes into the row: 50 KB are refused with "BigPic" and
// leave the row, one byte less is stored with its digest and size, the list's row and the
// cache folder name the digest.
TEST_F(GoodsPhoto, WithoutAServiceFiftyKilobytesAreRefusedAndOneByteLessIsStored) {
    const QString limit = WriteFile("limit.png", PngOfSize(50 * 1024));
    EditItem("G1", [&](TFrmWzInput* d) {
        OpenPicture(d, limit);
        AnswerBox();
        ClickOK(d);
    });
    ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1; }));
    EXPECT_EQ(boxes[0], FormatLangText(GetLangString("BigPic"), {50.0, 50}));
    EXPECT_EQ(Row("G1"), (QStringList{"NULL", "NULL", "NULL", "0"}));
    const QByteArray less = PngOfSize(50 * 1024 - 1);
    const QString file = WriteFile("less.png", less);
    EditItem("G1", [&](TFrmWzInput* d) {
        OpenPicture(d, file);
        ClickOK(d);
    });
    EXPECT_EQ(Row("G1"), (QStringList{QString::fromLatin1(less.toHex().toUpper()), Md5Lower(less), "NULL", "51199"}));
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(QFile::exists(GetCachePath() + Md5Lower(less)));
    EXPECT_EQ(ListMd5("G1"), Md5Lower(less));
}

// A picture too large for the service is refused with "BigPicUpload": nothing is sent and the
// photo kept on the service stays, in the row and on the service.
TEST_F(GoodsPhoto, PictureTooLargeForTheServiceLeavesTheStoredPhoto) {
    ConfigureService(service.Base());
    SetUploadLimitMB(1);
    service.PutFile("/files/old.png", Png(12, 12, Qt::blue));
    StorePhoto("G1", "photograph_url='/files/old.png',photograph_size=7");
    const QByteArray big = Png(700, 700, Qt::black, true);
    ASSERT_GT(big.size(), 1024 * 1024);
    const QString file = WriteFile("big.png", big);
    EditItem("G1", [&](TFrmWzInput* d) {
        EXPECT_TRUE(d->PhotoArea->HasPicture());
        OpenPicture(d, file);
        AnswerBox();
        ClickOK(d);
    });
    ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1; }));
    EXPECT_EQ(boxes[0], FormatLangText(GetLangString("BigPicUpload"), {double(big.size()) / 1024 / 1024, 1}));
    EXPECT_EQ(Row("G1"), (QStringList{"NULL", "NULL", "/files/old.png", "7"}));
    EXPECT_TRUE(service.HasFile("/files/old.png"));
    for (const TReceived& r : service.Requests()) EXPECT_NE(r.Method, "POST");
    EXPECT_EQ(ListUrl("G1"), "/files/old.png");
}

// A photo the dialog could not show (its file is missing on the service) survives OK; only
// Clear removes a photo, with its file on the service.
TEST_F(GoodsPhoto, OnlyClearRemovesThePhotoAndItsServiceFile) {
    ConfigureService(service.Base());
    StorePhoto("G1", "photograph_url='/files/gone.png',photograph_size=9");
    EditItem("G1", [&](TFrmWzInput* d) {
        EXPECT_FALSE(d->PhotoArea->HasPicture());
        d->DBMemo1->setFocus();
        QTest::keyClicks(d->DBMemo1, "checked");
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select Memo from wz where PartNumber='G1'"), "checked");
    EXPECT_EQ(Row("G1"), (QStringList{"NULL", "NULL", "/files/gone.png", "9"}));

    service.PutFile("/files/gone.png", Png(16, 16, Qt::yellow));
    list->DoSearch();
    EditItem("G1", [&](TFrmWzInput* d) {
        ASSERT_TRUE(d->PhotoArea->HasPicture());
        QTest::mouseClick(d->PhotoArea->SpeedButton4, Qt::LeftButton);
        EXPECT_FALSE(d->PhotoArea->HasPicture());
        EXPECT_EQ(d->PhotoArea->ImageInput->size(), QSize(0, 0));
        EXPECT_FALSE(d->PhotoArea->ImgChanged());
        ClickOK(d);
    });
    EXPECT_EQ(Row("G1"), (QStringList{"NULL", "NULL", "NULL", "0"}));
    EXPECT_FALSE(service.HasFile("/files/gone.png"));
    EXPECT_EQ(ListUrl("G1"), "");
}

// Deleting an item whose first file the service refuses to delete (500): the item is deleted,
// the other files are still deleted, and the message says how many were left on the service.
TEST_F(GoodsPhoto, AFileTheServiceKeepsIsReportedAfterTheDeleteAndTheOthersGo) {
    ConfigureService(service.Base());
    StorePhoto("G1", "photograph_url='/files/photo.png',photograph_size=9");
    db.exec("insert into attachments (PartNumber,FileName,FileURL) values "
            "(\"G1\",\"a.txt\",\"/files/a.txt\"),(\"G1\",\"b.txt\",\"/files/b.txt\")");
    for (const char* f : {"/files/a.txt", "/files/b.txt", "/files/photo.png"}) service.PutFile(f, "x");
    service.SetDeleteFails("/files/a.txt");
    OpenList();
    ClickRow("G1");
    shelltest::MessageAnswerer answers(QMessageBox::Yes);
    QTest::mouseClick(list->BtnDelete, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return answers.Texts.size() == 2; }, 10000)) << answers.Texts.join('|').toStdString();
    EXPECT_EQ(answers.Texts[1], FormatLangText(GetLangString("FilesLeftOnService"), {QStringLiteral("G1"), 1}));
    EXPECT_EQ(Scalar("select count(*) from wz where PartNumber='G1'"), "0");
    EXPECT_TRUE(service.HasFile("/files/a.txt"));
    EXPECT_FALSE(service.HasFile("/files/b.txt"));
    EXPECT_FALSE(service.HasFile("/files/photo.png"));
}

// A replacement is uploaded and fetched back before the row names it, and the old file goes
// last. A service that gives other bytes back does not get the photo: it goes into the row,
// whatever its size, and the file it kept before is deleted.
TEST_F(GoodsPhoto, ReplacementIsCheckedBeforeTheRowNamesItAndTheOldFileGoesLast) {
    ConfigureService(service.Base());
    service.PutFile("/files/old.png", Png(12, 12, Qt::blue));
    StorePhoto("G1", "photograph_url='/files/old.png',photograph_size=7");
    const QString honest = WriteFile("new.png", Png(30, 30, Qt::green));
    EditItem("G1", [&](TFrmWzInput* d) {
        OpenPicture(d, honest);
        ClickOK(d);
    });
    const QString url = Row("G1").value(2);
    ASSERT_TRUE(url.startsWith("/files/")) << url.toStdString();
    EXPECT_NE(url, "/files/old.png");
    EXPECT_TRUE(service.HasFile(url));
    EXPECT_FALSE(service.HasFile("/files/old.png"));
    const auto requests = service.Requests();
    int upload = -1, fetch = -1, removal = -1;
    for (int i = 0; i < int(requests.size()); ++i) {
        if (requests[i].Method == "POST" && upload < 0) upload = i;
        if (requests[i].Method == "GET" && requests[i].Target == url.toUtf8()) fetch = i;
        if (requests[i].Target.contains("delete")) removal = i;
    }
    ASSERT_GE(upload, 0);
    EXPECT_GT(fetch, upload);
    EXPECT_GT(removal, fetch);

    service.SetUploadMode(FileServiceServer::TUploadMode::Lies);
    const QByteArray bytes = PngOfSize(80 * 1024);  // beyond the row's own limit of 50 KB
    const QString lied = WriteFile("lied.png", bytes);
    EditItem("G1", [&](TFrmWzInput* d) {
        OpenPicture(d, lied);
        ClickOK(d);
    });
    EXPECT_EQ(Row("G1"), (QStringList{QString::fromLatin1(bytes.toHex().toUpper()), Md5Lower(bytes), "NULL",
                                      QString::number(bytes.size())}));
    EXPECT_FALSE(service.HasFile(url));
    EXPECT_EQ(ListUrl("G1"), "");
    EXPECT_EQ(ListMd5("G1"), Md5Lower(bytes));
}

// A renamed item's new picture is stored under its new code.
TEST_F(GoodsPhoto, RenamedItemsPictureIsStoredUnderTheNewCode) {
    const QByteArray bytes = Png(20, 20, Qt::magenta);
    const QString file = WriteFile("r.png", bytes);
    EditItem("G2", [&](TFrmWzInput* d) {
        TypeInto(d->DBEdit1, "G2X");
        OpenPicture(d, file);
        ClickOK(d);
    });
    EXPECT_EQ(Scalar("select count(*) from wz where PartNumber='G2'"), "0");
    EXPECT_EQ(Row("G2X").value(1), Md5Lower(bytes));
}

// The camera's frame is saved as a JPEG of quality 80 named after the code typed in the
// dialog, shown, and stored as the photo.
TEST_F(GoodsPhoto, CameraPictureIsNamedAfterTheTypedCodeAndStored) {
    tarvik::camera::SetFrameSourceFactory([] { return std::make_unique<TFedFrames>(); });
    NewItem("CAM-1", [&](TFrmWzInput* d) {
        WhenModal<TFrmCamera>([](TFrmCamera* camera) {
            ASSERT_TRUE(WaitFor([&] { return camera->RaCameraEye1->HasFrame(); }, 5000));
            QTest::mouseClick(camera->BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(d->PhotoArea->SpeedButton5, Qt::LeftButton);
        EXPECT_TRUE(d->PhotoArea->HasPicture());
        EXPECT_TRUE(d->PhotoArea->ImgChanged());
    });
    QByteArray saved;
    ASSERT_TRUE(ReadWholeFile(GetCachePath() + "CAM-1.jpg", saved));
    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    ASSERT_TRUE(writer.write(TFedFrames::Frame()));
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(Row("CAM-1").value(1), Md5Lower(saved));
}

// Copy puts the picture on the clipboard and Paste takes it into another item; a click on a
// pasted picture opens it in the picture viewer from a file in the cache folder.
TEST_F(GoodsPhoto, CopyAndPasteCarryAPictureToAnotherItemAndAClickShowsIt) {
    const QByteArray bytes = Png(24, 16, Qt::cyan);
    StorePhoto("G1", QString("photograph=0x%1,photograph_md5=md5(photograph),photograph_size=%2")
                         .arg(QString::fromLatin1(bytes.toHex()))
                         .arg(bytes.size()));
    QGuiApplication::clipboard()->clear();
    EditItem("G1", [&](TFrmWzInput* d) {
        ASSERT_TRUE(d->PhotoArea->HasPicture());
        QTest::mouseClick(d->PhotoArea->SpeedButton2, Qt::LeftButton);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(24, 16));
    TOpened opened;
    QDesktopServices::setUrlHandler("file", &opened, "open");
    EditItem("G2", [&](TFrmWzInput* d) {
        QTest::mouseClick(d->PhotoArea->SpeedButton3, Qt::LeftButton);
        ASSERT_TRUE(d->PhotoArea->HasPicture());
        EXPECT_TRUE(d->PhotoArea->ImgChanged());
        QLabel* image = d->PhotoArea->ImageInput;
        QTest::mouseClick(image, Qt::LeftButton, {}, image->rect().center());
        ClickOK(d);
    });
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(opened.Files.size(), 1);
    EXPECT_EQ(QFileInfo(opened.Files[0]).absolutePath(), QFileInfo(GetCachePath() + "x").absolutePath());
    EXPECT_EQ(QImage(opened.Files[0]).size(), QSize(24, 16));
    const QString hex = Row("G2").value(0);
    ASSERT_NE(hex, "NULL");
    const QImage stored = QImage::fromData(QByteArray::fromHex(hex.toLatin1()));
    EXPECT_EQ(stored.size(), QSize(24, 16));
    EXPECT_EQ(stored.pixelColor(3, 3), QColor(Qt::cyan));
}

// The bill printed from the dialog carries the dialog's picture ("M_Photograph"), also one
// not stored yet; without a picture the print has none.
TEST_F(GoodsPhoto, ThePrintCarriesTheDialogsPicture) {
    ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
    const QString pdf = files.filePath("bill.pdf");
    TFrmWzInput::OnPrintOutput = [&](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
    const auto images = [&] {
        QProcess p;
        p.start("pdfimages", {"-list", pdf});
        p.waitForFinished(30000);
        // Two heading lines, then one line per image.
        return int(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size()) - 2;
    };
    const QString file = WriteFile("p.png", Png(60, 40, Qt::red));
    EditItem("G1", [&](TFrmWzInput* d) {
        OpenPicture(d, file);
        QTest::mouseClick(d->BtnPrint, Qt::LeftButton);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GE(images(), 1);
    QFile::remove(pdf);
    EditItem("G2", [&](TFrmWzInput* d) {
        QTest::mouseClick(d->BtnPrint, Qt::LeftButton);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(images(), 0);
    TFrmWzInput::OnPrintOutput = nullptr;
}

// The photo area in both languages, with a picture, rendered for a look.
class GoodsPhotoLanguages : public GoodsPhoto, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        language = QString::fromLatin1(GetParam());
        GoodsPhoto::SetUp();
    }
};

TEST_P(GoodsPhotoLanguages, PhotoAreaShowsItsTexts) {
    const bool english = language == "ENGLISH";
    const QByteArray bytes = Png(300, 200, QColor(70, 110, 180));
    StorePhoto("G1", QString("photograph=0x%1,photograph_md5=md5(photograph),photograph_size=%2")
                         .arg(QString::fromLatin1(bytes.toHex()))
                         .arg(bytes.size()));
    EditItem("G1", [&](TFrmWzInput* d) {
        auto* label = d->TabSheetCommon->findChild<QLabel*>("lbPhoto");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), english ? "Photo" : "照片");
        EXPECT_EQ(d->PhotoArea->SpeedButton1->toolTip(), english ? "Open a picture" : "打开");
        EXPECT_EQ(d->PhotoArea->SpeedButton5->toolTip(), english ? "Take a picture" : "拍照");
        EXPECT_TRUE(d->PhotoArea->isVisible());
        ASSERT_TRUE(d->PhotoArea->HasPicture());
        // The picture is fitted into its box.
        const QSize shown = d->PhotoArea->ImageInput->size();
        const QSize box = d->PhotoArea->ScrollBox1->viewport()->size();
        EXPECT_LE(shown.width(), box.width());
        EXPECT_LE(shown.height(), box.height());
        EXPECT_GT(shown.width(), 0);
        tarvik::test::SaveWindowShot(d, "GoodsPhoto_" + language);
        // Only the common page shows: no other page peeks through it.
        for (int i = 0; i < d->PageControl1->count(); ++i)
            if (QWidget* page = d->PageControl1->widget(i); page != d->TabSheetCommon) {
                EXPECT_FALSE(page->isVisible()) << page->objectName().toStdString();
            }
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, GoodsPhotoLanguages, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

#include "GoodsPhotoTest.moc"
