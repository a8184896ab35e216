// The employee's photo, attachments and camera as the employee dialog keeps them: stored on a
// file service on this machine or in the row, refused when too large, kept when the service
// cannot show it, removed only when cleared; the camera's frames fed by a source of the test.

#include "MasterWindowFixture.h"
#include "datamodule/DM.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/FileServiceConfig.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TListView.h"
#include "foundation/controls/TVideoCapture.h"
#include "foundation/forms/TFrmCamera.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/TFrameAttachs.h"
#include "masterdata/TFrmBmYg.h"
#include "masterdata/TFrmPersonInput.h"
#include "masterdata/TPhotoArea.h"
#include "platform/camera/FrameSource.h"
#include "platform/data/Field.h"
#include "tests/datamodule/files/FileServiceServer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace employee_photo_test {

namespace {

using namespace mdwin;

// With noise set, every pixel gets a random value that PNG cannot compress, so the file's size
// follows the picture's area. A plain blue picture shrinks to almost nothing, which is no use for
// testing a size limit.
QByteArray Png(int w, int h, bool noise = false) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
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
    QByteArray bytes = Png(8, 8);
    // The size asked for must be at least that of the 8 x 8 picture, because the padding is the
    // difference between the two.
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// toHex gives lower-case digits, the form in which the tests expect both the photograph_md5 column
// and the name of the cached file. The hex of Row is upper case, so the two are not
// interchangeable.
QString Md5Lower(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// Frames the test feeds instead of a camera: one red frame as soon as the picture starts.
class TFedFrames : public tarvik::camera::TFrameSource {
public:
    // Static, so that the camera test can encode the very same picture itself and compare it with
    // the saved file byte for byte.
    static QImage Frame() {
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(QColor(200, 30, 30));
        return frame;
    }
    bool Open() override { return true; }
    void Start() override {
        // The frame is sent from the event loop, after Start has returned, so a caller may finish
        // its own setup first. Passing this as the context drops the call if the source is
        // destroyed before it fires.
        QTimer::singleShot(0, this, [this] { emit FrameArrived(Frame()); });
    }
    void Stop() override {}
    void Close() override {}
};

// Runs the employee dialog from the department list against a private file service and database. A
// test first sets up the service and the row by SQL, then calls OpenStores, then EditFirst or
// StorePicture, and at last compares the row and the service's files with what it expects.
class EmployeePhoto : public MasterWindowTest {
protected:
    FileServiceServer service;
    QTemporaryDir files;
    // Null until OpenStores has run. EditFirst and StorePicture use it without a check, so
    // OpenStores has to come first.
    TFrmBmYg* list = nullptr;

    void SetUp() override {
        // The department and its employee are in the tables before the base class sets itself up.
        // The node text in OpenStores and the number in Row depend on these values.
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('02','Stores');"
                "insert into person (WorkingNO,Name,DepartmentNO) values ('0001','Ann','02')");
        MasterWindowTest::SetUp();
    }
    void TearDown() override {
        // The frame source and the upload limit are set through free functions and would outlast
        // the fixture. They are reset here rather than in the tests, so that a test left early by
        // a failed ASSERT does not pass them on to the next one.
        tarvik::camera::SetFrameSourceFactory({});
        SetUploadLimitMB(0);
        MasterWindowTest::TearDown();
    }
    // Uploads go to the test's service in any case, while the download address is the caller's
    // choice, so a test can make showing fail on its own. Call it once per test: adding the same
    // columns a second time is an SQL error.
    void ConfigureService(const QString& download) {
        db.exec("alter table ourcompany add uploadurl varchar(255) default null, add downloadurl varchar(255) "
                "default null");
        db.exec(QString("update ourcompany set uploadurl=\"%1\",downloadurl=\"%2\"").arg(service.UploadUrl(), download));
        // The addresses were written behind the data module's back, so it has to load the company
        // row again before a window uses them.
        DM->LoadOurCompany(true);
    }
    // The file object closes on return, so the bytes are on disk before the dialog reads them. The
    // folder and its files go when the fixture is destroyed.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    void OpenStores() {
        list = OpenList<TFrmBmYg>(QStringLiteral("bmyg"));
        QTreeWidgetItem* root = list->TreeView1->topLevelItem(0);
        // The department node lies under the root and has a place on the screen to click only once
        // the root is expanded.
        root->setExpanded(true);
        ClickNode(list->TreeView1, NodeByText(list->TreeView1, "[02]Stores"));
    }
    // Opens the dialog of the first employee by a double click on its row.
    void EditFirst(std::function<void(TFrmPersonInput*)> answer) {
        // The answer is registered before the double click, because a modal dialog does not give
        // control back to the test until it is closed.
        WhenModal<TFrmPersonInput>(std::move(answer));
        TDBGridH* grid = list->DBGrid1;
        const QRect cell = grid->visualRect(grid->model()->index(0, Column(grid, "Name")));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // This ASSERT leaves only EditFirst, not the calling test, which goes on to its own checks
        // with the failure already recorded.
        ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    }
    // Opens a picture file in the dialog and confirms it.
    void StorePicture(const QString& file) {
        EditFirst([file](TFrmPersonInput* d) {
            // The routine stands in for the file chooser, so the click below gets the path without
            // a system dialog. The path is captured by value because the answer runs later, from
            // within the modal dialog.
            d->PhotoArea->OnChoosePicture = [file] { return file; };
            QTest::mouseClick(d->PhotoArea->SpeedButton1, Qt::LeftButton);
            // The size tests pass through here as well, so a picture over the limit is expected to
            // show in the dialog even though it is not stored.
            EXPECT_TRUE(d->PhotoArea->HasPicture());
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
    }
    QStringList Row() {
        // SQL nulls come back as the text NULL, which keeps them apart from empty values. The
        // order is bytes, MD5, address, size. If the employee is missing, value(0) gives an empty
        // list instead of failing.
        return db.rows("select ifnull(hex(photograph),'NULL'),ifnull(photograph_md5,'NULL'),"
                       "ifnull(photograph_url,'NULL'),photograph_size from person where WorkingNO='0001'")
            .value(0);
    }
};

TEST_F(EmployeePhoto, PictureGoesToTheServiceAndTheRowNamesItsAddress) {
    ConfigureService(service.Base());
    OpenStores();
    const QByteArray bytes = Png(20, 10);
    StorePicture(WriteFile("p.png", bytes));
    const QStringList row = Row();
    // Row may return an empty list, and the indexing below would then run past its end, so the
    // test stops here in that case.
    ASSERT_EQ(row.size(), 4);
    EXPECT_EQ(row[0], "NULL");
    EXPECT_EQ(row[1], "NULL");
    EXPECT_TRUE(row[2].startsWith("/files/")) << row[2].toStdString();
    EXPECT_EQ(row[3], QString::number(bytes.size()));
    EXPECT_EQ(service.File(row[2]), bytes);
    // The shared employee data set has to know the new address too, without the test asking for a
    // reload.
    EXPECT_EQ(DM->EECDataSet.FieldByName("photograph_url").AsString(), row[2]);
}

TEST_F(EmployeePhoto, PictureAboveTheServiceLimitIsRefusedAndTheRowStays) {
    ConfigureService(service.Base());
    SetUploadLimitMB(1);
    // Random pixels give about 700 * 700 * 3 = 1,470,000 bytes, above the limit of 1,048,576. The
    // ASSERT below makes sure of it, since a smaller file would test nothing.
    const QByteArray bytes = Png(700, 700, true);
    ASSERT_GT(bytes.size(), 1024 * 1024);
    OpenStores();
    MessageAnswerer answers;
    StorePicture(WriteFile("big.png", bytes));
    ASSERT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }));
    // The message names the file's size in megabytes, about 1.4 here, and then the limit of 1.
    EXPECT_EQ(answers.Texts[0],
              FormatLangText(GetLangString("BigPicUpload"), {double(bytes.size()) / 1024 / 1024, 1}));
    EXPECT_EQ(Row(), (QStringList{"NULL", "NULL", "NULL", "0"}));
    // The size is checked before anything is sent: the service has not seen a single request.
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(EmployeePhoto, WithoutAServiceFiftyKilobytesAreRefusedAndOneByteLessIsStored) {
    OpenStores();
    MessageAnswerer answers;
    // The limit itself is already too much: 50 * 1024 = 51200 bytes are refused, while the 51199
    // bytes tried below are stored.
    StorePicture(WriteFile("limit.png", PngOfSize(50 * 1024)));
    ASSERT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }));
    EXPECT_EQ(answers.Texts[0], FormatLangText(GetLangString("BigPic"), {50.0, 50}));
    EXPECT_EQ(Row(), (QStringList{"NULL", "NULL", "NULL", "0"}));
    const QByteArray less = PngOfSize(50 * 1024 - 1);
    StorePicture(WriteFile("less.png", less));
    // Without a service the bytes go into the row itself with their MD5, and the address stays
    // null, the reverse of what happens with a service.
    EXPECT_EQ(Row(), (QStringList{QString::fromLatin1(less.toHex().toUpper()), Md5Lower(less), "NULL", "51199"}));
    // Still the one message from the refused file, so the second picture was stored without
    // complaint.
    EXPECT_EQ(answers.Texts.size(), 1);
    EXPECT_TRUE(QFile::exists(GetCachePath() + Md5Lower(less)));
}

TEST_F(EmployeePhoto, ServiceDownAtShowAndOkKeepsThePhoto) {
    // Nothing is expected to listen on this port, so the download fails and the dialog opens
    // without the picture.
    ConfigureService(QStringLiteral("http://127.0.0.1:1"));
    db.exec("update person set photograph_url='/files/kept.png',photograph_size=10 where WorkingNO='0001'");
    DM->LoadEE(true);
    OpenStores();
    EditFirst([](TFrmPersonInput* d) {
        EXPECT_FALSE(d->PhotoArea->HasPicture());
        // Changing another field makes the dialog really write the row. Otherwise the photo
        // columns could be unchanged merely because nothing was saved.
        TypeInto(d->DBEdit3, "Clerk");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(Scalar("select Position from person where WorkingNO='0001'"), "Clerk");
    // An empty photo area after a failed download must not count as a cleared photo, or saving any
    // other field would lose the picture.
    EXPECT_EQ(Row(), (QStringList{"NULL", "NULL", "/files/kept.png", "10"}));
}

TEST_F(EmployeePhoto, ClearRemovesThePhotoAndItsServiceFile) {
    ConfigureService(service.Base());
    const QByteArray bytes = Png(12, 12);
    service.PutFile("/files/old.png", bytes);
    db.exec("update person set photograph_url='/files/old.png',photograph_size=9 where WorkingNO='0001'");
    // The row was changed by SQL, so the employees are loaded again; otherwise the dialog would
    // not know of the address.
    DM->LoadEE(true);
    OpenStores();
    EditFirst([](TFrmPersonInput* d) {
        EXPECT_TRUE(d->PhotoArea->HasPicture());
        QTest::mouseClick(d->PhotoArea->SpeedButton4, Qt::LeftButton);
        EXPECT_FALSE(d->PhotoArea->HasPicture());
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    // The size returns from 9 to 0 together with the address, so nothing in the row still points
    // to a photo.
    EXPECT_EQ(Row(), (QStringList{"NULL", "NULL", "NULL", "0"}));
    EXPECT_FALSE(service.HasFile("/files/old.png"));
}

// The order protects the photo: if the old file went first and the upload then failed, the
// employee would be left with neither.
TEST_F(EmployeePhoto, ReplacedPhotoIsStoredBeforeTheOldServiceFileGoes) {
    ConfigureService(service.Base());
    service.PutFile("/files/old.png", Png(12, 12));
    db.exec("update person set photograph_url='/files/old.png' where WorkingNO='0001'");
    DM->LoadEE(true);
    OpenStores();
    StorePicture(WriteFile("new.png", Png(30, 30)));
    const QString url = Row().value(2);
    EXPECT_NE(url, "/files/old.png");
    EXPECT_TRUE(service.HasFile(url));
    EXPECT_FALSE(service.HasFile("/files/old.png"));
    // The upload came first, the deletion of the old file last.
    const auto requests = service.Requests();
    // Takes the first POST and the last request whose target contains delete. A missing upload
    // stops at the ASSERT, and a missing removal stays -1 and fails the comparison. With the
    // upload at index 1 and the deletion at 2, the check passes as 2 > 1.
    int upload = -1, removal = -1;
    for (int i = 0; i < int(requests.size()); ++i) {
        if (requests[i].Method == "POST" && upload < 0) upload = i;
        if (requests[i].Target.contains("delete")) removal = i;
    }
    ASSERT_GE(upload, 0);
    EXPECT_GT(removal, upload);
}

TEST_F(EmployeePhoto, FileAddedOnTheAttachmentPageIsStoredUnderTheNumberSaved) {
    const QString file = WriteFile("cv.txt", "curriculum");
    OpenStores();
    WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
        TypeInto(d->DBEdit1, "0100");
        TypeInto(d->DBEdit2, "Dan");
        QTabBar* tabs = d->PageControl1->tabBar();
        // The button for adding files is on the second page, which must be in front before it can
        // be clicked.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        d->FrameAttachs1->OnChooseFiles = [file] { return QStringList{file}; };
        QTest::mouseClick(d->FrameAttachs1->btnAtAdd, Qt::LeftButton);
        EXPECT_EQ(d->FrameAttachs1->Count(), 1);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // After a new employee is confirmed the dialog is expected to come up again for the next
        // one. This answer closes it, or the wait for no modal window further down would run out.
        WhenModal<TFrmPersonInput>([](TFrmPersonInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
    });
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Scalar("select count(*) from attachments_person") == "1"; }));
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(Scalar("select concat(WorkingNO,'|',FileName) from attachments_person"), "0100|cv.txt");
    EXPECT_EQ(Scalar("select hasAtch from person where WorkingNO='0100'"), "1");
    QString tab;
    WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
        // The text is copied while the dialog is open and compared after it has closed, when its
        // widgets may be gone.
        tab = d->PageControl1->tabText(1);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    TDBGridH* grid = list->DBGrid1;
    // EditFirst opens only the first row, so the new employee's row is looked up by its number
    // here and opened with the same clicks.
    int row = -1;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, Column(grid, "WorkingNO")).data().toString() == "0100") row = r;
    ASSERT_GE(row, 0);
    const QRect cell = grid->visualRect(grid->model()->index(row, Column(grid, "Name")));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(tab, FormatLangText(GetLangString("attach"), {1}));
}

// --- the camera ---------------------------------------------------------------------------

QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

TEST_F(EmployeePhoto, CameraFrameIsSavedAsJpegUnderTheNumberWithoutATemporaryFile) {
    tarvik::camera::SetFrameSourceFactory([] { return std::make_unique<TFedFrames>(); });
    OpenStores();
    // Both folders are listed before the picture is taken, so that files left by earlier tests are
    // not mistaken for leftovers of this one.
    const QStringList before = FilesIn(GetCachePath());
    const QStringList cwdBefore = FilesIn(QDir::currentPath());
    // Registered ahead of EditFirst, because the camera window opens from inside the employee
    // dialog's answer, while that answer is still running.
    WhenModal<TFrmCamera>([](TFrmCamera* camera) {
        // A picture can be taken only once a frame has arrived, and the fed frame comes through
        // the event loop.
        ASSERT_TRUE(WaitFor([&] { return camera->RaCameraEye1->HasFrame(); }, 5000));
        QTest::mouseClick(camera->BitBtn1, Qt::LeftButton);
    });
    EditFirst([](TFrmPersonInput* d) {
        QTest::mouseClick(d->PhotoArea->SpeedButton5, Qt::LeftButton);
        EXPECT_TRUE(d->PhotoArea->HasPicture());
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    const QString file = GetCachePath() + "0001.jpg";
    QByteArray saved;
    ASSERT_TRUE(ReadWholeFile(file, saved));
    // The same frame written at quality 80 gives the same bytes.
    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    ASSERT_TRUE(writer.write(TFedFrames::Frame()));
    // The comparison is exact, so another quality, or decoding and encoding the picture once more
    // on the way, would make it fail.
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(QImage::fromData(saved).size(), QSize(64, 48));
    // What remains after removing the earlier files, the camera's file and the cached copy must be
    // nothing. A temporary file left in the cache folder would show up here by name.
    QStringList added = FilesIn(GetCachePath());
    for (const QString& f : before) added.removeAll(f);
    added.removeAll("0001.jpg");
    added.removeAll(Md5Lower(saved));  // the stored photo's cached copy
    EXPECT_TRUE(added.isEmpty()) << added.join(',').toStdString();
    EXPECT_EQ(FilesIn(QDir::currentPath()), cwdBefore);
    // The row's MD5 is that of the file on disk, so the very bytes the camera window saved were
    // stored.
    EXPECT_EQ(Scalar("select photograph_md5 from person where WorkingNO='0001'"), Md5Lower(saved));
}

TEST_F(EmployeePhoto, CameraKeyWithSeparatorsStaysInsideTheCacheFolder) {
    tarvik::camera::SetFrameSourceFactory([] { return std::make_unique<TFedFrames>(); });
    TPhotoArea area;
    // Joined to the cache folder unchanged, this key would lead out of it.
    area.CameraKey = QStringLiteral("../../x/..");
    area.show();
    WhenModal<TFrmCamera>([](TFrmCamera* camera) {
        ASSERT_TRUE(WaitFor([&] { return camera->RaCameraEye1->HasFrame(); }, 5000));
        QTest::mouseClick(camera->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(area.SpeedButton5, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return area.HasPicture(); }, 5000));
    const QFileInfo file(TPhotoArea::CameraFileName(area.CameraKey));
    EXPECT_TRUE(file.exists());
    // canonicalPath resolves dots and links, so the real folders are compared and not their
    // spelling. It is empty for a missing folder, which is why the file's existence is checked
    // first.
    EXPECT_EQ(file.absoluteDir().canonicalPath(), QDir(GetCachePath()).canonicalPath());
    EXPECT_FALSE(file.fileName().contains(".."));
}

TEST_F(EmployeePhoto, WithoutACameraTheOperatorIsToldAndNoPictureIsTaken) {
    // No frame source is set here, and TearDown clears those of the camera tests, so the result
    // does not depend on the order of the tests.
    TPhotoArea area;
    area.show();
    MessageAnswerer answers;
    QTest::mouseClick(area.SpeedButton5, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }));
    EXPECT_EQ(answers.Texts, QStringList{GetLangString("NoCamera")});
    EXPECT_FALSE(area.HasPicture());
}

} // namespace

} // namespace employee_photo_test
