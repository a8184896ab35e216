// The program's bitmaps in image lists, and the validation tip with the language's captions.

#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace images_and_tips_test {

namespace {

// Checks how named bitmaps reach image lists and buttons, and how a validation tip appears over an
// edit and goes away. The image tests compare pixels, reading bitmaps through LoadResourceBitmap
// and normalising them with Pixels. The fixture sets the program folder for each test and clears
// it afterwards, since the message box and tip tests compare against strings looked up with
// GetLangString.
struct Images : ::testing::Test {
    void SetUp() override { SetExePath(dir.path()); }
    void TearDown() override { SetExePath(QString()); }
    tarvik::test::TempProgramDir dir;
};

// Brings images to one format so that they can be compared directly. In premultiplied form a fully
// transparent pixel is 0, whatever colour it had before.
QImage Pixels(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

} // namespace

TEST_F(Images, EachBitmapIsCentredOnItsCellAndALargerOneClippedEquallyOnBothSides) {
    const QImage ok = Pixels(*LoadResourceBitmap("OK"));
    ASSERT_EQ(ok.size(), QSize(16, 16));
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) opaque += qAlpha(ok.pixel(x, y)) > 0;
    // A blank bitmap would let the comparison below pass without proving anything.
    ASSERT_GT(opaque, 0);
    // The offset is where the bitmap's top left corner lands in the cell, (cell - 16) / 2 with the
    // fraction dropped: 10 gives -3, 15 gives 0 rather than -1, and 20 gives 2.
    struct Case { int cell; int offset; };
    for (const Case c : {Case{10, -3}, Case{15, 0}, Case{20, 2}}) { // halves rounded toward zero
        TImageList list(c.cell, c.cell);
        LoadImageList(list, {"OK"});
        ASSERT_EQ(list.Count(), 1);
        const QImage cell = Pixels(list.Image(0));
        ASSERT_EQ(cell.size(), QSize(c.cell, c.cell));
        for (int y = 0; y < c.cell; ++y)
            for (int x = 0; x < c.cell; ++x) {
                // Maps a cell pixel back to the bitmap. In the cell of 10, x from 0 to 9 reads
                // bitmap columns 3 to 12, so three are cut on each side. In the cell of 20, x = 0
                // maps to -2, outside the bitmap, and must be transparent.
                const QPoint from(x - c.offset, y - c.offset);
                const QRgb expected = ok.rect().contains(from) ? ok.pixel(from) : 0;
                ASSERT_EQ(cell.pixel(x, y), expected) << "cell " << c.cell << " at " << x << "," << y;
            }
    }
}

TEST_F(Images, AMissingBitmapIsReportedAndTheNextOneLoaded) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int boxes = 0;
    QTimer timer;
    // LoadImageList does not return while its message box is open, so a timer that keeps firing in
    // the box's event loop reads the box and closes it. Because it repeats, a second box would be
    // counted too instead of stalling the test.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer can fire before the box exists or is shown; the next tick tries again.
        if (!box || !box->isVisible()) return;
        ++boxes;
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        QTest::keyClick(box, Qt::Key_Return);
    });
    timer.start(10);
    TImageList list;
    LoadImageList(list, {"OK", "NoSuchBitmap", "Cancel"});
    // The missing name adds no empty entry, so the images after it move up by one index.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(caption, GetLangString("MTInformation"));
    EXPECT_EQ(text, "NoSuchBitmap " + GetLangString("ResNotFound"));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST_F(Images, EveryGlyphTheWindowsNameIsDrawnAndNamesIgnoreCase) {
    const QStringList names = {"Info", "Asc", "Desc", "Sum", "ColumnProperties", "ArrowDown", "ArrowUp", "red",
                               "FolderFile", "FolderClose", "FolderOpen", "ContainChild", "PopupMenu", "Lock", "Unlock",
                               "Expand", "CollSpace", "Export", "Import", "Edit", "Delete", "mysqllogo", "QQ", "SKYPE",
                               "Star", "Key", "user", "MoreConn", "list", "min", "winclose", "sendmail", "inbox",
                               "outbox", "send", "close", "FolderMan", "Copy", "Paste", "Camra", "FindGrid",
                               "Attachment", "Sort", "AddRow", "RemoveRow", "Up", "Down", "Up1", "Down1", "Print",
                               "defPrint", "Font", "jczl", "his", "fav", "New", "Save", "Undo", "Preview",
                               "ReportDesign", "Top", "Back", "Find", "Next", "Bottom", "Dollor", "OrderClose"};
    for (const QString& name : names) {
        const std::optional<QPixmap> bitmap = LoadResourceBitmap(name);
        ASSERT_TRUE(bitmap.has_value()) << name.toStdString();
        const QImage image = Pixels(*bitmap);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
        // More than eight visible pixels are required, so a bitmap that loads but is practically
        // empty fails too.
        EXPECT_GT(opaque, 8) << name.toStdString();
    }
    EXPECT_EQ(Pixels(*LoadResourceBitmap("Red")), Pixels(*LoadResourceBitmap("red")));
    // Guards the comparison above: it would mean little if different names gave the same picture.
    EXPECT_NE(Pixels(*LoadResourceBitmap("ArrowUp")), Pixels(*LoadResourceBitmap("ArrowDown")));
}

TEST_F(Images, AButtonAskingForAGlyphThatIsNotThereKeepsItsCaptionWithoutOne) {
    QPushButton button("Go");
    LoadGlyph(&button, "ArrowDown");
    EXPECT_FALSE(button.icon().isNull());
    // The button already has an icon here, so this shows that a missing glyph clears the old one
    // rather than leaving it.
    LoadGlyph(&button, "NoSuchGlyph");
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_EQ(button.text(), "Go");
}

TEST_F(Images, AValidationTipShowsTheLanguagesCaptionForAKeyAndATextAsItIs) {
    QWidget form;
    auto* edtPassword = new QLineEdit(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edtPassword->setFocus();
    struct Case { QString title; QString shown; };
    for (const Case& c : {Case{"MTError", GetLangString("MTError")}, Case{"Sign-in", "Sign-in"}}) {
        ShowBalloonTip(edtPassword, "Wrong password", c.title, TBalloonIcon::Error);
        QWidget* balloon = tarvik::ui::ActiveBalloonTip();
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->findChild<QLabel*>("Title")->text(), c.shown);
        EXPECT_EQ(balloon->findChild<QLabel*>("Text")->text(), "Wrong password");
        // Typing in the edit closes the tip, which also lets the next case start without one.
        QTest::keyClick(edtPassword, Qt::Key_X);
        EXPECT_EQ(tarvik::ui::ActiveBalloonTip(), nullptr);
    }
    // If the caption were the same as its key, the first case could not tell a translated title
    // from an untouched one.
    EXPECT_NE(GetLangString("MTError"), "MTError");
}

} // namespace images_and_tips_test
