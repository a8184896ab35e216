// The attachments dialog of a document, opened the way the editor and the list open it:
// OK stores the files added, Cancel nothing.

#include "documents/framework/TfrmAttachment_Voucher.h"
#include "foundation/controls/TListView.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameAttachs.h"
#include "tests/datamodule/files/FilesTestSupport.h"
#include "tests/support/WindowShot.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace voucher_attachments_test {

namespace {

// Drives the modal dialog against a test database and compares its own attachment count, the
// number ShowVoucherAttachments returns and the rows in attachments_voucher. SetUp picks the
// language and stores one attachment for R1, so the tests start from 1. Run queues a callback
// before it opens the dialog, so a test's clicks happen inside the dialog's event loop. That
// callback has to end by closing the dialog, because Run returns only after that.
class VoucherAttachments : public filestest::FilesDbTest, public ::testing::WithParamInterface<const char*> {
protected:
    QTemporaryDir files;

    void SetUp() override {
        dir.writeFile("Lang/Lang.ini", QString("[Default]\nLanguage=%1\n").arg(GetParam()).toUtf8());
        FilesDbTest::SetUp();
        // Both SetUp and TearDown drop the loaded strings, so that a case in one language does not
        // compare captions with those of the case before it.
        InvalidateLanguageStrings();
        db.exec("insert into attachments_voucher (TableName,VoucherNO,FileName,FileBody,FileMd5) values "
                "(\"rkdhz\",\"R1\",\"delivery note.pdf\",\"note\",md5(\"note\"))");
    }
    void TearDown() override {
        FilesDbTest::TearDown();
        InvalidateLanguageStrings();
    }
    // The QFile closes when it goes out of scope, so the bytes are on disk before the dialog reads
    // the path. A failed open is reported but does not stop the test.
    QString MakeFile(const QString& name, const QByteArray& data) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }
    // Opens the stock-in R1's attachments; `act` works the dialog once it shows.
    int Run(const std::function<void(TfrmAttachment_Voucher&)>& act) {
        // Queued first because the call below blocks while the dialog is open. The lambda polls up
        // to 200 times at 10 ms, about two seconds, and keeps its own copy of `act`.
        QTimer::singleShot(0, [act] {
            for (int i = 0; i < 200; ++i) {
                if (auto* d = qobject_cast<TfrmAttachment_Voucher*>(QApplication::activeModalWidget())) {
                    act(*d);
                    return;
                }
                QTest::qWait(10);
            }
        });
        QWidget owner;
        return ShowVoucherAttachments(&owner, vtRKD, "R1");
    }
    int Rows() const { return Scalar("select count(*) from attachments_voucher where VoucherNO=\"R1\"").toInt(); }
};

TEST_P(VoucherAttachments, OKStoresTheFilesAdded) {
    const QString file = MakeFile("photo of goods.png", filestest::PictureBytes("PNG"));
    const int count = Run([&](TfrmAttachment_Voucher& d) {
        EXPECT_EQ(d.FrameAttachs1->Count(), 1);
        EXPECT_EQ(d.FrameAttachs1->btnAtAdd->text(), GetLangString("FrameAttachs.btnAtAdd.Caption"));
        // Stands in for the file chooser, so it must be set before the Add button is clicked.
        d.FrameAttachs1->OnChooseFiles = [file] { return QStringList{file}; };
        QTest::mouseClick(d.FrameAttachs1->btnAtAdd, Qt::LeftButton);
        d.FrameAttachs1->lvAttachments->setCurrentItem(d.FrameAttachs1->lvAttachments->topLevelItem(0));
        tarvik::test::SaveWindowShot(&d, QStringLiteral("frmAttachment_Voucher_") + GetParam());
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Scalar("select TableName from attachments_voucher where FileName=\"photo of goods.png\""), "rkdhz");
}

TEST_P(VoucherAttachments, CancelStoresNothing) {
    const QString file = MakeFile("b.txt", "b");
    const int count = Run([&](TfrmAttachment_Voucher& d) {
        d.FrameAttachs1->OnChooseFiles = [file] { return QStringList{file}; };
        QTest::mouseClick(d.FrameAttachs1->btnAtAdd, Qt::LeftButton);
        EXPECT_EQ(d.FrameAttachs1->Count(), 2);
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    });
    // The dialog listed 2 files, yet 1 comes back: the returned number follows what is stored, not
    // what was listed on Cancel.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Rows(), 1);
}

// A file refused for its size keeps the dialog open over it; what was stored stays stored and
// OK again does not store it twice.
TEST_P(VoucherAttachments, OKWithARefusedFileKeepsTheDialogOpen) {
    // One byte is accepted and 51200 bytes are refused, so a single OK meets both outcomes.
    const QString small = MakeFile("small.txt", "s"), large = MakeFile("large.bin", QByteArray(51200, 'x'));
    int boxes = 0;
    const int count = Run([&](TfrmAttachment_Voucher& d) {
        d.FrameAttachs1->OnChooseFiles = [=] { return QStringList{small, large}; };
        QTest::mouseClick(d.FrameAttachs1->btnAtAdd, Qt::LeftButton);
        QTimer answer;
        // The click on OK does not return while the message box is up, so a timer has to answer it
        // from within the box's event loop. The visibility check keeps a box that is already
        // closed from being counted again.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
                ++boxes;
                box->done(QMessageBox::Ok);
            }
        });
        answer.start(5);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        answer.stop();
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    });
    // One box for each OK, as the large file is refused both times. The rows go from 1 to 2 at the
    // first OK and stay there at the second.
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Rows(), 2);
}

INSTANTIATE_TEST_SUITE_P(Languages, VoucherAttachments, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace voucher_attachments_test
