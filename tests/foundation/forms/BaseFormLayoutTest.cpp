// A form keeps its layout in ColWidth.ini: restored at show, written back where changed.

#include "ProbeForms.h"

#include "foundation/language/ProgramFolder.h"
#include "foundation/forms/TFormLayout.h"
#include "platform/ini/TMemIniFile.h"
#include "tests/support/GridTexts.h"
#include "tests/support/TempProgramDir.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace base_form_layout_test {

namespace {

// Each test runs in a program folder of its own: the executable path points there, so forms read
// and write the ColWidth.ini that Ini() names, and no layout passes from one test to the next.
class Layout : public ::testing::Test {
protected:
    void SetUp() override { SetExePath(dir.path()); }
    void TearDown() override { SetExePath(QString()); }

    QString Ini() const { return dir.file("ColWidth.ini"); }
    QString Value(const QString& key) const { return TMemIniFile(Ini()).ReadString("FrmLayoutProbe", key, "<none>"); }
    // Opens the form, lets `act` change it, closes it.
    template <typename F> void Session(bool tagOne, F act) {
        TFrmLayoutProbe form(tagOne);
        form.show();
        // A failed assertion here leaves Session alone and not the calling test; one inside act
        // leaves just act, and the form is still closed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        act(form);
        // Closing is what stores the layout, so a test looks at the closing values after Session
        // has returned.
        form.close();
    }

    tarvik::test::TempProgramDir dir;
};

} // namespace

TEST_F(Layout, AnUnchangedCloseLeavesTheFileUntouched) {
    // The first session creates the stored values that the second one must find unchanged.
    Session(false, [](TFrmLayoutProbe&) {});
    ASSERT_NE(Value("sgDetail.ColWidths[1]"), "<none>");
    // The file is dated back a day, so that even a rewrite with the same bytes would show in its
    // time. Whole seconds are compared because a file system may keep less than milliseconds.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    {
        QFile f(Ini());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray before = dir.readFile("ColWidth.ini");
    Session(false, [](TFrmLayoutProbe&) {});
    EXPECT_EQ(dir.readFile("ColWidth.ini"), before);
    EXPECT_EQ(QFileInfo(Ini()).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

TEST_F(Layout, ShowWritesTheOriginalIndexOfEveryDataGridColumn) {
    // Read while the form is still open, so these values come from the show and not from the
    // close.
    Session(false, [this](TFrmLayoutProbe&) {
        EXPECT_EQ(Value("DBGrid1.Code.OriginalIndex"), "0");
        EXPECT_EQ(Value("DBGrid1.Qty.OriginalIndex"), "2");
    });
}

TEST_F(Layout, AMovedColumnComesBackOnTheNextOpen) {
    Session(false, [](TFrmLayoutProbe& f) {
        // The operator drags the Code title past the Qty title.
        QHeaderView* h = f.DBGrid1->horizontalHeader();
        const int y = h->height() / 2;
        // Both ends are taken before the drag starts: 10 pixels into the first title, and 3 pixels
        // before the right edge of the third, which is past its middle.
        const QPoint from(h->sectionViewportPosition(0) + 10, y);
        const QPoint to(h->sectionViewportPosition(2) + h->sectionSize(2) - 3, y);
        QTest::mousePress(h->viewport(), Qt::LeftButton, {}, from);
        // The header needs moves between press and release to see a drag; the fourth step ends
        // exactly on the target.
        for (int step = 1; step <= 4; ++step) QTest::mouseMove(h->viewport(), from + (to - from) * step / 4);
        QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, to);
        // Code now stands at position 2, which shifts Name from 1 to 0.
        ASSERT_EQ(f.DBGrid1->ToColIdx("Code"), 2);
        f.sgDetail->SetColWidths(2, 150);
    });
    Session(false, [](TFrmLayoutProbe& f) {
        EXPECT_EQ(f.DBGrid1->ToColIdx("Code"), 2);
        EXPECT_EQ(f.DBGrid1->ToColIdx("Name"), 0);
        EXPECT_EQ(f.sgDetail->ColWidths(2), 150);
    });
    // The original index keeps the column's place in the design, 0, although the column now stands
    // at 2.
    EXPECT_EQ(Value("DBGrid1.Code.OriginalIndex"), "0");
}

TEST_F(Layout, TheShortcutOfATagOneActionIsWrittenAndRestored) {
    // The flag builds the probe with the tag set; the second session gets it too, so that the
    // stored shortcut is applied again.
    Session(true, [](TFrmLayoutProbe& f) { f.actSave->setShortcut(QKeySequence("Ctrl+F")); });
    EXPECT_EQ(Value("actSave.ShortCut"), "Ctrl+F");
    Session(true, [](TFrmLayoutProbe& f) { EXPECT_EQ(f.actSave->shortcut(), QKeySequence("Ctrl+F")); });
}

TEST_F(Layout, StoredValuesBelowTheDesignAreRaised) {
    // Width 100 is raised to the design's 400 and row height 10 to 24, while height 500 is above
    // the design and stays. The width of -1 is no small value but marks a hidden column, so it is
    // kept and the column becomes read-only.
    dir.writeFile("ColWidth.ini", "[FrmLayoutProbe]\nWidth=100\nHeight=500\nsgDetail.DefaultRowHeight=10\n"
                                  "sgDetail.ColWidths[3]=-1\n");
    Session(false, [](TFrmLayoutProbe& f) {
        EXPECT_EQ(f.width(), 400);
        EXPECT_EQ(f.height(), 500);
        EXPECT_EQ(f.sgDetail->DefaultRowHeight(), 24);
        EXPECT_EQ(f.sgDetail->ColWidths(3), -1);
        EXPECT_TRUE(f.sgDetail->Columns()->Items(3)->ReadOnly());
    });
    EXPECT_EQ(Value("sgDetail.ColWidths[3]"), "-1");
}

// A line-grid width stored under other titles (another interface language) is where the
// automatic width starts: a column narrower than its title grows to it and a wider one stays;
// with the automatic width switched off the stored widths stand as the operator left them.
TEST_F(Layout, AStoredWidthNarrowerThanItsTitleGrowsToItUnlessAutomaticWidthIsOff) {
    for (const int automatic : {1, 0}) {
        SCOPED_TRACE(automatic);
        dir.writeFile("ColWidth.ini", QString("[FrmLayoutProbe]\nsgDetail.AutoColumnWidth=%1\n"
                                              "sgDetail.ColWidths[1]=20\nsgDetail.ColWidths[2]=300\n")
                                          .arg(automatic)
                                          .toUtf8());
        // Not run through Session, because the grid needs its columns and titles before the show,
        // when the stored widths meet them.
        TFrmLayoutProbe form(false);
        form.sgDetail->SetColCount(3);
        form.sgDetail->InitGrid({"No.", "Quantity in units", "Price"}, {}, {});
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        if (automatic)
            EXPECT_EQ(tarvik::test::CutTitles(*form.sgDetail), QStringList());
        else
            EXPECT_EQ(form.sgDetail->ColWidths(1), 20);
        // 300 is wider than the title, so the column stays as stored in both passes.
        EXPECT_EQ(form.sgDetail->ColWidths(2), 300);
        form.close();
    }
}

TEST(RestoredSize, StoredSizesCountBetweenTheLayoutMinimumAndTheScreen) {
    // Width and height are judged apart, as the damaged pair shows: -5 is below the minimum of 250
    // and gives the design's 400, while 99999 is cut to the screen's 1000.
    const QSize design(400, 300), minimum(250, 200), screen(1600, 1000);
    const struct {
        QSize stored;
        QSize expected;
    } cases[] = {
        {{0, 0}, {400, 300}},          // nothing stored: the design
        {{100, 30}, {400, 300}},       // below the layout's minimum: the design
        {{260, 210}, {260, 210}},      // the operator made it smaller, still fitting
        {{900, 700}, {900, 700}},      // and larger
        {{5000, 4000}, {1600, 1000}},  // larger than the screen: the screen
        {{-5, 99999}, {400, 1000}},    // damaged values
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFormLayout::RestoredSize(design, minimum, c.stored, screen), c.expected)
            << c.stored.width() << "x" << c.stored.height();
    // A design larger than the screen is cut to the screen too.
    EXPECT_EQ(TFormLayout::RestoredSize({2000, 1200}, minimum, {}, screen), QSize(1600, 1000));
}

// A dialog with a parent that was never sized starts as the toolkit's small placeholder.
class TFrmUnsizedProbe : public TBaseForm {
public:
    // The label of sixty letters makes the layout clearly wider than the placeholder, so the test
    // can tell the two sizes apart. FormCreate comes last, when the layout and the named children
    // exist.
    explicit TFrmUnsizedProbe(QWidget* parent) : TBaseForm(parent) {
        auto* layout = new QVBoxLayout(this);
        auto* note = new QLabel(QString(60, QLatin1Char('x')), this);
        note->setObjectName("Note");
        layout->addWidget(note);
        auto* edit = new QLineEdit(this);
        edit->setObjectName("Edit");
        layout->addWidget(edit);
        FormCreate();
    }
};

TEST_F(Layout, AnUnsizedDialogOpensAtItsLayoutSizeAndStoresThat) {
    QWidget owner;
    // Kept outside the block, since the form is gone when its stored width is read.
    QString section;
    {
        TFrmUnsizedProbe form(&owner);
        section = form.Section();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_GE(form.width(), form.layout()->totalSizeHint().width());
        EXPECT_GE(form.height(), form.layout()->totalSizeHint().height());
        // A child widget that was never sized is 100 pixels wide in Qt, so a larger width means
        // that the placeholder was not taken over.
        EXPECT_GT(form.width(), 100);
        form.close();
    }
    EXPECT_GT(TMemIniFile(Ini()).ReadInteger(section, "Width", 0), 100);
}

TEST_F(Layout, ALayoutLargerThanTheScreenIsClampedToTheScreen) {
    dir.writeFile("ColWidth.ini", "[FrmLayoutProbe]\nWidth=30000\nHeight=20000\n");
    Session(false, [](TFrmLayoutProbe& f) {
        const QSize screen = f.screen()->availableGeometry().size();
        EXPECT_LE(f.width(), screen.width());
        EXPECT_LE(f.height(), screen.height());
        // The cut to the screen must not take the form below its design width either.
        EXPECT_GE(f.width(), 400);
    });
}

TEST_F(Layout, AFirstShowWritesOnlyTheOriginalIndexesAndTheFirstCloseEveryValue) {
    Session(false, [this](TFrmLayoutProbe&) {
        // Between show and close the file holds the original indexes but no sizes; the design's
        // 400 by 300 appears once the form has closed.
        EXPECT_EQ(Value("DBGrid1.Name.OriginalIndex"), "1");
        for (const char* key : {"Width", "Height", "DBGrid1.Name.Width", "sgDetail.DefaultRowHeight"})
            EXPECT_EQ(Value(key), "<none>") << key;
    });
    EXPECT_EQ(Value("Width"), "400");
    EXPECT_EQ(Value("Height"), "300");
    EXPECT_EQ(Value("isMaximized"), "<none>"); // written only for a maximised window
    EXPECT_EQ(Value("DBGrid1.Name.Index"), "1");
    EXPECT_NE(Value("DBGrid1.Name.Width"), "<none>");
}

TEST_F(Layout, AHiddenDataGridColumnStaysHiddenCharacterSetZeroIsOneAndTheGridTakesTheLargestFont) {
    // Three stored values with a special reading: width -1 hides the column, character set 0 is
    // taken as 1, and the font size of 20 also sets the font of the grid. The close writes back -1
    // and 1.
    dir.writeFile("ColWidth.ini", "[FrmLayoutProbe]\nDBGrid1.Name.Width=-1\nDBGrid1.Qty.Font.Charset=0\n"
                                  "DBGrid1.Qty.Font.Size=20\n");
    Session(false, [](TFrmLayoutProbe& f) {
        EXPECT_TRUE(f.DBGrid1->isColumnHidden(f.DBGrid1->ToColIdx("Name")));
        EXPECT_EQ(f.DBGrid1->ToColumn("Qty")->Font().Charset, 1);
        EXPECT_EQ(f.DBGrid1->ToColumn("Qty")->Font().Font.pointSize(), 20);
        EXPECT_EQ(f.DBGrid1->font().pointSize(), 20); // the grid grows with its largest column font
    });
    EXPECT_EQ(Value("DBGrid1.Name.Width"), "-1");
    EXPECT_EQ(Value("DBGrid1.Qty.Font.Charset"), "1");
}

TEST_F(Layout, OfTwoFormsOfOneClassTheOneClosedLastWins) {
    TFrmLayoutProbe first(false), second(false);
    // Both forms are open before either is resized, so neither starts from the other's stored
    // size.
    for (TFrmLayoutProbe* f : {&first, &second}) {
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }
    first.resize(450, 320);
    second.resize(520, 340);
    // This close stores 520 by 340; the close of the first form then replaces it with 450 by 320.
    second.close();
    first.close();
    EXPECT_EQ(Value("Width"), "450");
    EXPECT_EQ(Value("Height"), "320");
}

TEST_F(Layout, AGridOfSeveralSelectedRowsLosesItsTitleClickAtShow) {
    for (const bool multi : {false, true}) {
        TFrmLayoutProbe form(false);
        form.DBGrid1->SetMultiSelect(multi);
        int clicks = 0;
        // Set before the show, because it is the show that takes the handler away from a grid with
        // multiple selection.
        form.DBGrid1->OnTitleClick = [&](int) { ++clicks; };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QHeaderView* h = form.DBGrid1->horizontalHeader();
        // Five pixels into the second title, at half height: a plain click, with no move that
        // could start a drag.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
        EXPECT_EQ(clicks, multi ? 0 : 1) << "multiple selection " << multi;
        form.close();
    }
}

TEST_F(Layout, ALayoutFileThatCannotBeWrittenLosesTheLayoutButTheFormStillCloses) {
    // The removal must succeed, so the temporary folder already comes with a ColWidth.ini. The
    // folder made next under the same name cannot be opened for writing as a file.
    ASSERT_TRUE(QFile::remove(Ini()));
    ASSERT_TRUE(QDir(dir.path()).mkdir("ColWidth.ini")); // a folder in the file's place
    TFrmLayoutProbe form(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The changed size gives the close something to store, so the failing write is really tried.
    form.resize(600, 400);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
}

} // namespace base_form_layout_test
