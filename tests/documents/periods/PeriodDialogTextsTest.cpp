// The period list (F11) and the posting of the stock-take result opened from the main window in
// English: every title, value and step name has the room it needs and is in view.

#include "PeriodWindowFixture.h"

#include "posting/forms/TFrmPeriod.h"
#include "posting/forms/TFrmProfitAndLossKA.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

namespace period_dialog_texts_test {

namespace {

using namespace periodwin;

// Opens the period list and the stock-take result dialog in English and measures whether their
// columns fit. The set-up replaces the fixture's plain sign-in with one in a chosen language, then
// has the other workstation open the books and generate a count, so both dialogs have data to
// show. A test registers a handler for the dialog before triggering it; the handler measures while
// the dialog is up, closes it and leaves its findings in locals that the test checks afterwards.
class PeriodDialogTexts : public PeriodWindowTest {
protected:
    void SetUp() override {
        SetUpInLanguage("ENGLISH");
        OpenBooks();
        GenerateStockTake();
    }
};

TEST_F(PeriodDialogTexts, ThePeriodListShowsEveryTitleAndValueInFull) {
    QStringList cut;
    bool seen = false;
    WhenModal<TFrmPeriod>([&](TFrmPeriod* f) {
        QApplication::processEvents();
        QTableWidget* g = f->DBGrid1;
        for (int c = 0; c < g->columnCount(); ++c) {
            const QString title = g->horizontalHeaderItem(c)->text();
            // The wider of the cells and the title decides. The cast is needed because
            // QTableWidget inherits sizeHintForColumn as protected, while the base class has it
            // public.
            const int needed = std::max(static_cast<QAbstractItemView*>(g)->sizeHintForColumn(c), g->horizontalHeader()->sectionSizeHint(c));
            if (g->columnWidth(c) < needed) cut << title + " (width)";
            // A column 100 wide starting at 720 in a viewport of 800 ends at 820 and is reported.
            if (g->columnViewportPosition(c) < 0 || g->columnViewportPosition(c) + g->columnWidth(c) > g->viewport()->width())
                cut << title + " (out of view)";
        }
        // Set after the measuring, and only for one period row and seven columns, so an empty grid
        // cannot pass as one with nothing cut.
        seen = g->rowCount() == 1 && g->columnCount() == 7;
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QTest::keyClick(FrmMain, Qt::Key_F11);
    ASSERT_TRUE(WaitFor([&] { return seen; }, 10000));
    EXPECT_EQ(cut, QStringList());
}

TEST_F(PeriodDialogTexts, TheStockTakeResultShowsItsStepNamesInFull) {
    QStringList steps, cut;
    WhenModal<TFrmProfitAndLossKA>([&](TFrmProfitAndLossKA* d) {
        QApplication::processEvents();
        QTreeWidget* l = d->ListView1;
        const int needed = static_cast<QAbstractItemView*>(l)->sizeHintForColumn(0);
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            steps << l->topLevelItem(i)->text(0);
            const QRect r = l->visualItemRect(l->topLevelItem(i));
            if (l->columnWidth(0) < needed) cut << steps.back() + " (width)";
            if (r.left() < 0 || r.left() + l->columnWidth(0) > l->viewport()->width()) cut << steps.back() + " (out of view)";
        }
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    FrmMain->ExecuteAction("yqjz");
    // The steps are filled while the dialog is still up, so its closing is awaited too.
    ASSERT_TRUE(WaitFor([&] { return !steps.isEmpty() && !QApplication::activeModalWidget(); }, 10000));
    EXPECT_EQ(steps, (QStringList{GetLangString("plka1"), GetLangString("plka2"), GetLangString("plka4"),
                                  GetLangString("plka3"), GetLangString("plka5")}));
    EXPECT_EQ(cut, QStringList());
}

// Once posted, every step shows its state and the first two their documents' numbers in full:
// no column cut and none out of view.
TEST_F(PeriodDialogTexts, ThePostedStockTakeShowsEveryStateAndDetailInFull) {
    QStringList states, cut;
    MessageAnswerer yes(QMessageBox::Yes);
    WhenModal<TFrmProfitAndLossKA>([&](TFrmProfitAndLossKA* d) {
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // The disabled button is taken as the sign that posting has ended; states read earlier
        // could be unfinished ones.
        WaitFor([&] { return !d->BitBtn1->isEnabled(); }, 20000);
        QApplication::processEvents();
        QTreeWidget* l = d->ListView1;
        for (int c = 0; c < l->columnCount(); ++c) {
            const int needed = static_cast<QAbstractItemView*>(l)->sizeHintForColumn(c);
            const QString title = l->headerItem()->text(c);
            if (l->columnWidth(c) < needed) cut << title + " (width)";
            // Here the needed width counts, not the actual one: a column may run past the edge as
            // long as its text does not.
            if (l->header()->sectionViewportPosition(c) + needed > l->viewport()->width())
                cut << title + " (out of view)";
        }
        for (int i = 0; i < l->topLevelItemCount(); ++i) states << l->topLevelItem(i)->text(1);
        d->reject();
    });
    FrmMain->ExecuteAction("yqjz");
    ASSERT_TRUE(WaitFor([&] { return !states.isEmpty() && !QApplication::activeModalWidget(); }, 30000))
        << yes.Texts.join("|").toStdString();
    EXPECT_EQ(states, QStringList(5, GetLangString("Finished")));
    EXPECT_EQ(cut, QStringList());
}

} // namespace

} // namespace period_dialog_texts_test
