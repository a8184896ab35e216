// The date strip's period mode over the accounting periods of the shipped schema, and the
// button that folds the panel of further filters away and back.

#include "ListWindowFixture.h"

#include "foundation/controls/TFlowPanel.h"
#include "foundation/forms/TImageList.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameDateTimeSearch.h"

#include "platform/ini/TMemIniFile.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QToolButton>

// Drives the date strip through a table of accounting periods and folds a panel with the strip's
// button. The list owns the strip; a choice in the strip runs the list's DoSearch, which counts
// the call and fetches the strip's condition into slot 0. PeriodStrip writes the periods and fixes
// the business date, and its tests then compare menu, range and button text. MoreFilters wraps
// list and panel in a Window that saves the strip's settings when it is destroyed, so the next
// window in a test starts from what the last one left.
class TPeriodList : public TGoodsList {
    Q_OBJECT
public:
    // The list is the strip's parent and deletes it. Both options are set here, before a test
    // calls SetIsPeriod.
    explicit TPeriodList(bool onlyStockTake = false, bool hideYearQuarter = false) {
        Frame = new TFrameDateTimeSearch(this);
        Frame->SetOnlyStockTake(onlyStockTake);
        Frame->SetHideYearQuarter(hideYearQuarter);
        // The tests create these lists as local variables or members, so closing one must not
        // delete it.
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    TFrameDateTimeSearch* Frame;
    int Searches = 0;
    // Replaces the inherited search without calling it: the tests need the number of calls and the
    // condition text, not the rows.
    void DoSearch() override {
        ++Searches;
        Conditions[0] = Frame->GetDateBetween({"OperatDate", "KeepingAccountDate"});
    }
};

namespace {

// Periods July 2023 to February 2024; only the months of 2023 are stock-taken.
class PeriodStrip : public ListWindow {
protected:
    // One database serves the whole suite, so SetUp rewrites the period table for each test; one
    // of them empties it.
    static void SetUpTestSuite() { db = new tarvik::test::TestDatabase(); }
    void SetUp() override {
        QStringList rows;
        // A single arg call fills both %1 marks: 7 gives (2023,7,'2023-7-28 18:00:00').
        for (int m = 7; m <= 12; ++m) rows << QString("(2023,%1,'2023-%1-28 18:00:00')").arg(m);
        // NULL marks a month without stock-taking, which the onlyStockTake option leaves out.
        rows << "(2024,1,NULL)" << "(2024,2,NULL)";
        db->exec("DELETE FROM pdate; INSERT INTO pdate (System_Year,System_Month,StocktakingDate) VALUES " +
                 rows.join(','));
        ListWindow::SetUp();
        // Set after the base set-up, so that this date holds whatever the base leaves there. It
        // lies in the newest listed period.
        BusinessDateTime = QDateTime(QDate(2024, 2, 10), QTime(9, 0));
    }
    // The entries of one year's submenu by name, separators as "-".
    static QStringList YearEntries(TFrameDateTimeSearch& f, int year) {
        QStringList names;
        // A year's entry is named by an underscore and the year, such as "_2023". A year without
        // an entry gives an empty list.
        for (QAction* top : f.PopupMenuDateRange->actions())
            if (top->objectName() == QString("_%1").arg(year))
                for (QAction* a : top->menu()->actions()) names << (a->isSeparator() ? "-" : a->objectName());
        return names;
    }
    static QStringList Years(TFrameDateTimeSearch& f) {
        QStringList years;
        for (QAction* top : f.PopupMenuDateRange->actions()) years << top->text();
        return years;
    }
    static QString Range(TFrameDateTimeSearch& f) { return f.sDateTimeFrom() + " / " + f.sDateTimeTo(); }
    // The operator clicks the range button and walks the menu with the keyboard: `down` steps
    // to the year, Right opens it, `inner` steps inside, Enter chooses.
    // The button's menu runs modally, so the keys are typed from inside it.
    static void Choose(TFrameDateTimeSearch& f, int down, int inner) {
        bool done = false;
        // Queued before the click, because the click does not return while the menu runs. The zero
        // timer fires inside the menu's own event loop.
        QTimer::singleShot(0, [&] {
            // Set before the early returns, so that the wait after the click can end even if no
            // menu appears.
            done = true;
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; })) return;
            // Nothing is highlighted at first, so the first Down lands on the newest year: one
            // step is 2024, two steps 2023.
            for (int i = 0; i < down; ++i) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
            QWidget* top = QApplication::activePopupWidget();
            QTest::keyClick(top, Qt::Key_Right);
            // The submenu must have become the active popup before more keys are sent, or they
            // would go to the list of years.
            if (!QTest::qWaitFor([top] { return QApplication::activePopupWidget() != top; })) return;
            // Right has already highlighted the first entry, so an inner count of 0 chooses it.
            // Separators are skipped and do not count.
            for (int i = 0; i < inner; ++i) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        });
        QTest::mouseClick(f.btnDateFilter, Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return done && QApplication::activePopupWidget() == nullptr; });
    }
};

// The two options go to the TPeriodList constructor. The entries are object names, with "-" for a
// separator, and opening is the range shown right after period mode is switched on.
struct MenuCase {
    bool onlyStockTake;
    bool hideYearQuarter;
    QStringList years;
    QStringList entries2023;
    QString opening;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from PeriodStrip.
class PeriodMenu : public PeriodStrip, public ::testing::WithParamInterface<MenuCase> {};

} // namespace

TEST_P(PeriodMenu, ListsThePeriodsNewestFirstAndOpensOnTheNewest) {
    const MenuCase& c = GetParam();
    TPeriodList w(c.onlyStockTake, c.hideYearQuarter);
    // Switching to period mode builds the menu and takes the newest month as the range, without
    // running a search.
    w.Frame->SetIsPeriod(true);
    EXPECT_EQ(Years(*w.Frame), c.years);
    EXPECT_EQ(YearEntries(*w.Frame, 2023), c.entries2023);
    EXPECT_EQ(Range(*w.Frame), c.opening);
    EXPECT_FALSE(w.Frame->dtpDateFrom->isEnabled());
    EXPECT_EQ(w.Searches, 0);
}

// With July to December listed, 2023 offers the third and fourth quarters and the second half, but
// no earlier ones. Counting stock-taken months alone drops 2024, so the strip opens on December
// 2023. Hiding years and quarters leaves the bare months without separators.
INSTANTIATE_TEST_SUITE_P(
    PeriodStrip, PeriodMenu,
    ::testing::Values(
        MenuCase{false, false, {"2024", "2023"},
                 {"MenuItem_DR_PERIOD_ALL2023", "-", "MenuItem_DR_THIRD_QUARTER2023", "MenuItem_DR_FORTH_QUARTER2023",
                  "MenuItem_DR_SECOND_HALF_YEAR2023", "-", "MenuItem_DR_DEC202312", "MenuItem_DR_NOV202311",
                  "MenuItem_DR_OCT202310", "MenuItem_DR_SEP202309", "MenuItem_DR_AGU202308", "MenuItem_DR_JUL202307"},
                 "2024-02-01 / 2024-02-29 23:59:59"},
        MenuCase{true, false, {"2023"},
                 {"MenuItem_DR_PERIOD_ALL2023", "-", "MenuItem_DR_THIRD_QUARTER2023", "MenuItem_DR_FORTH_QUARTER2023",
                  "MenuItem_DR_SECOND_HALF_YEAR2023", "-", "MenuItem_DR_DEC202312", "MenuItem_DR_NOV202311",
                  "MenuItem_DR_OCT202310", "MenuItem_DR_SEP202309", "MenuItem_DR_AGU202308", "MenuItem_DR_JUL202307"},
                 "2023-12-01 / 2023-12-31 23:59:59"},
        MenuCase{false, true, {"2024", "2023"},
                 {"MenuItem_DR_DEC202312", "MenuItem_DR_NOV202311", "MenuItem_DR_OCT202310", "MenuItem_DR_SEP202309",
                  "MenuItem_DR_AGU202308", "MenuItem_DR_JUL202307"},
                 "2024-02-01 / 2024-02-29 23:59:59"}));

TEST_F(PeriodStrip, ChoosingAPeriodSetsTheRangeClampedToTheListedMonthsAndSearches) {
    TPeriodList w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Brings the strip above the list's other children, so that the click reaches its button.
    w.Frame->raise();
    w.Frame->SetIsPeriod(true);
    struct Step { int down, inner; QString range, button; };
    // The inner counts follow the menu order without separators: in 2023, 0 is the whole year, 1
    // and 2 the quarters, 3 the half year and 4 December. The first quarter of 2024 ends on 29
    // February because March is not listed.
    const Step steps[] = {
        {2, 0, "2023-07-01 / 2023-12-31 23:59:59", "2023 | " + GetLangString("DR_PERIOD_ALL")},   // whole 2023
        {1, 1, "2024-01-01 / 2024-02-29 23:59:59", "2024 | " + GetLangString("DR_FIRST_QUARTER")}, // Q1 2024
        {2, 3, "2023-07-01 / 2023-12-31 23:59:59", "2023 | " + GetLangString("DR_SECOND_HALF_YEAR")},
        {2, 4, "2023-12-01 / 2023-12-31 23:59:59", "2023 | " + GetLangString("DR_DEC")},
    };
    int searches = 0;
    for (const Step& s : steps) {
        Choose(*w.Frame, s.down, s.inner);
        // Raising the expected count by one per step proves that a choice searches exactly once.
        EXPECT_EQ(w.Searches, ++searches) << s.button.toStdString();
        EXPECT_EQ(Range(*w.Frame), s.range) << s.button.toStdString();
        EXPECT_EQ(w.Frame->btnDateFilter->text(), s.button);
        EXPECT_FALSE(w.Frame->dtpDateFrom->isEnabled());
    }
    // Slot 0 still holds the last step's condition, December 2023 on the first date column.
    EXPECT_EQ(w.Conditions[0], "OperatDate between \"2023-12-01\" and \"2023-12-31 23:59:59\"");
    w.close();
}

TEST_F(PeriodStrip, AnEmptyPeriodTableLeavesTheMenuEmptyAndTheRangeAsItWas) {
    // Emptied after SetUp has filled it and before the list is created.
    db->exec("DELETE FROM pdate");
    TPeriodList w;
    const QString before = Range(*w.Frame);
    w.Frame->SetIsPeriod(true);
    EXPECT_TRUE(w.Frame->PopupMenuDateRange->actions().isEmpty());
    EXPECT_EQ(Range(*w.Frame), before);
}

namespace {

class MoreFilters : public ListWindow {
protected:
    // Shows a list with its strip and panel. A height of 0 stands for a panel without filters, and
    // frameHidden for a window that does not use the strip.
    struct Window {
        TPeriodList list;
        TFlowPanel* PanelTop;
        explicit Window(int panelHeight = 40, bool frameHidden = false) {
            PanelTop = new TFlowPanel(&list);
            // The object name becomes part of the settings key, PanelTop.Visible.
            PanelTop->setObjectName("PanelTop");
            PanelTop->setGeometry(0, 60, 400, panelHeight);
            // An explicit hide before show keeps the strip hidden when the list appears.
            list.Frame->setHidden(frameHidden);
            list.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
            list.Frame->raise();
            // Handed over last, once the strip's own visibility is settled, since a hidden strip
            // is expected to take no panel.
            list.Frame->SetMoreFilterPanel(PanelTop);
        }
        // Runs before the members are destroyed, so the strip still exists when its settings are
        // saved.
        ~Window() {
            list.Frame->SaveParams();
            list.close();
        }
    };
    static bool Shows(QToolButton* b, const char* glyph) {
        // Pixmaps have no comparison by content, so both sides are turned into images.
        return b->icon().pixmap(16, 16).toImage() == LoadResourceBitmap(glyph)->toImage();
    }
};

} // namespace

TEST_F(MoreFilters, TheButtonFoldsThePanelWithoutSearchingAndTheNextWindowOpensItAsItWasLeft) {
    // The first window finds no saved state and opens unfolded; the click folds the panel and the
    // destructor saves that. The second window therefore opens folded, and its click unfolds the
    // panel again.
    for (const bool openAtStart : {true, false}) {
        Window w;
        EXPECT_EQ(w.PanelTop->isHidden(), !openAtStart);
        EXPECT_TRUE(Shows(w.list.Frame->btnMoreFilter, openAtStart ? "ArrowUp" : "ArrowDown"));
        QTest::mouseClick(w.list.Frame->btnMoreFilter, Qt::LeftButton);
        EXPECT_EQ(w.PanelTop->isHidden(), openAtStart);
        EXPECT_TRUE(Shows(w.list.Frame->btnMoreFilter, openAtStart ? "ArrowDown" : "ArrowUp"));
        EXPECT_EQ(w.list.Searches, 0);
    }
    // Both windows are gone by now, so the file holds what the second one saved: an unfolded
    // panel, "1".
    EXPECT_EQ(TMemIniFile(dir->file("ColWidth.ini")).ReadString("PeriodList", "PanelTop.Visible", "<none>"), "1");
}

TEST_F(MoreFilters, AnEmptyPanelHidesTheButton) {
    // A panel of height 0 has nothing to fold, so the button goes while the panel itself is left
    // as it is.
    Window w(0);
    EXPECT_TRUE(w.list.Frame->btnMoreFilter->isHidden());
    EXPECT_FALSE(w.PanelTop->isHidden());
}

TEST_F(MoreFilters, AFrameTheWindowHidesLeavesThePanelAlone) {
    // The saved state asks for a folded panel. That the panel stays visible shows that the hidden
    // strip does not apply it.
    dir->writeFile("ColWidth.ini", "[PeriodList]\nPanelTop.Visible=0\n");
    Window w(40, true);
    EXPECT_EQ(w.list.Frame->MoreFilterPanel(), nullptr);
    EXPECT_FALSE(w.PanelTop->isHidden());
}

#include "DateStripPeriodsTest.moc"
