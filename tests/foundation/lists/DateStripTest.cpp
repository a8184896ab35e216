// The date strip in a list window: presets around a fixed business date, state and date type,
// and the owner's search re-run on every choice.

#include "ListWindowFixture.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/ini/TMemIniFile.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QToolButton>

namespace date_strip_test {

namespace {

// Runs the date strip inside a list window, with 15 May 2024 as the business date. Choosing a
// range, a date column or a state calls the list's DoSearch, which counts the call and stores the
// strip's condition in slot 0 for the tests to read. The tests trigger menu actions directly
// instead of clicking through the menus. Frame must be assigned before the first search, because
// DoSearch uses it without a check.
class TDatedList : public TGoodsList {
public:
    using TGoodsList::TGoodsList;
    TFrameDateTimeSearch* Frame = nullptr;
    int Searches = 0;
    void DoSearch() override {
        ++Searches;
        Conditions[0] = Frame->GetDateBetween({"OperatDate", "KeepingAccountDate"});
    }
};

class DateStrip : public ListWindow {
protected:
    void SetUp() override {
        ListWindow::SetUp();
        // Fixed after the base set-up, so that "this month" is May 2024 on whatever day the tests
        // run.
        BusinessDateTime = QDateTime(QDate(2024, 5, 15), QTime(10, 0));
    }
    // Looks below the range menu first, then in each nested menu, and gives null when no action
    // has the name.
    QAction* Item(TFrameDateTimeSearch& f, const QString& name) {
        auto* a = f.PopupMenuDateRange->findChild<QAction*>(name);
        if (!a)
            for (QMenu* m : f.PopupMenuDateRange->findChildren<QMenu*>())
                if ((a = m->findChild<QAction*>(name))) break;
        return a;
    }
};

} // namespace

TEST_F(DateStrip, OpensOnThisMonthAndPresetsRerunTheSearch) {
    TDatedList w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.Frame = new TFrameDateTimeSearch(&w);
    EXPECT_EQ(w.Frame->DateRangeIndex(), drThisMonth);
    EXPECT_EQ(w.Frame->GetDateBetween({"OperatDate"}), "OperatDate between \"2024-05-01\" and \"2024-05-31 23:59:59\"");
    EXPECT_FALSE(w.Frame->dtpDateFrom->isEnabled());

    // The number at the end of the name is the preset's code: 29 is the last quarter, January to
    // March when seen from May.
    QAction* lastQuarter = Item(*w.Frame, "MenuItem_DR_PERIOD_ALL29");
    ASSERT_NE(lastQuarter, nullptr);
    lastQuarter->trigger();
    EXPECT_EQ(w.Searches, 1);
    EXPECT_EQ(w.Conditions[0], "OperatDate between \"2024-01-01\" and \"2024-03-31 23:59:59\"");
    EXPECT_TRUE(w.Frame->btnDateFilter->text().endsWith(" | " + lastQuarter->text()));

    // The free range keeps the dates shown and unlocks the editors. It also searches, so the date
    // change that follows makes the third search.
    Item(*w.Frame, "MenuItem_DR_BETWEEN3")->trigger();
    EXPECT_TRUE(w.Frame->dtpDateFrom->isEnabled());
    w.Frame->dtpDateTo->setDate(QDate(2024, 6, 2));
    EXPECT_EQ(w.Searches, 3);
    EXPECT_EQ(w.Conditions[0], "OperatDate between \"2024-05-01\" and \"2024-06-02 23:59:59\"");
}

TEST_F(DateStrip, UnpostedStateForcesTheDocumentDateAndIsRemembered) {
    {
        TDatedList w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Frame = new TFrameDateTimeSearch(&w);
        w.Frame->PopupMenuDateBy->actions().at(1)->trigger();
        EXPECT_EQ(w.Frame->DateByIndex(), 1);
        // Unposted documents have no accounting date, and a range on that column would match none
        // of them. The strip therefore falls back to column 0, the document date.
        w.Frame->PopupMenuStat->actions().at(vsUnposted)->trigger();
        EXPECT_EQ(w.Frame->DateByIndex(), 0);
        EXPECT_EQ(w.Conditions[0],
                  "OperatDate between \"2024-05-01\" and \"2024-05-31 23:59:59\" and KeepingAccountDate is null");
        // While the unposted state holds, choosing the accounting date again has no effect.
        w.Frame->PopupMenuDateBy->actions().at(1)->trigger();
        EXPECT_EQ(w.Frame->DateByIndex(), 0);
        w.Frame->SaveParams();
    }
    // A second list of the same class reads the saved settings. The state comes back, and the
    // range opens on this month.
    TDatedList w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.Frame = new TFrameDateTimeSearch(&w);
    EXPECT_EQ(w.Frame->StatIndex(), vsUnposted);
    EXPECT_EQ(w.Frame->DateRangeIndex(), drThisMonth);
}

} // namespace date_strip_test
