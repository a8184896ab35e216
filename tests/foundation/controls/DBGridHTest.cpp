// The data grid: stacked titles, wheel and Shift+click over a data set.

#include "tests/support/QtPrinters.h"
#include "foundation/controls/TDBGridH.h"
#include "platform/data/DataSet.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace db_grid_h_test {

using tarvik::data::TDataSet;
using tarvik::data::TFieldDef;
using tarvik::data::TFieldType;

namespace {

// Eight records, G0 to G7, under four columns. Record numbers count from 1 and grid rows from 0,
// so record 3 is row 2 and holds G2.
class DBGrid : public ::testing::Test {
protected:
    void SetUp() override {
        ds.SetFieldDefs({{"Code", TFieldType::String}, {"InQty", TFieldType::Float},
                         {"OutQty", TFieldType::Float}, {"Memo", TFieldType::String}});
        std::vector<TDataSet::TRow> rows;
        for (int i = 0; i < 8; ++i) rows.push_back({QString("G%1").arg(i), i, i * 2, QString()});
        ds.LoadRows(std::move(rows));
        grid.SetDataSet(&ds);
        // Equal widths of 80 let the tests write spans as plain numbers; the four columns take 320
        // of the 500 pixels, so nothing scrolls sideways.
        for (int i = 0; i < grid.ColumnCount(); ++i) grid.Columns(i)->SetWidth(80);
        grid.resize(500, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Sets the captions from the first column on, with "|" between the layers of one title, and
    // turns the stacked titles on once the captions are in place.
    void Titles(const QStringList& t) {
        for (int i = 0; i < t.size(); ++i) grid.Columns(i)->SetTitleCaption(t[i]);
        grid.SetSubTitle(true);
    }
    // Left and right pixel of a layer's cell, relative to the title row.
    std::pair<int, int> Span(int col, int layer) {
        const auto* h = grid.horizontalHeader();
        const int logical = h->logicalIndex(col);
        // Starts from the column's own rectangle over the full title height; GetLayerRect narrows
        // it to one layer and widens it over the neighbours merged with it.
        const QRect r(h->sectionViewportPosition(logical), 0, h->sectionSize(logical), h->height());
        const QRect t = grid.GetLayerRect(nullptr, r, col, layer);
        // QRect::right() is the last pixel inside, so a single first column gives 0 and 79, not
        // 80.
        return {t.left(), t.right()};
    }
    // Sends one wheel event to the middle of the viewport. A usual wheel notch is 120, and a
    // negative delta turns towards the user, which means down the records.
    void Wheel(int delta) {
        const QPoint p = grid.viewport()->rect().center();
        QWheelEvent e(p, grid.viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &e);
    }

    TDataSet ds;
    TDBGridH grid;
};

} // namespace

TEST_F(DBGrid, EqualUpperLayersOfNeighboursMergeIntoOneCell) {
    Titles({"A|B|x", "A|B|y", "A|C|z", "Memo"});
    // Asked for the middle column, the merged cell must still begin at column 0: three columns of
    // 80 pixels end at 239.
    EXPECT_EQ(Span(1, 0), std::make_pair(0, 239));   // A over all three
    EXPECT_EQ(Span(0, 1), std::make_pair(0, 159));   // B over the first two
    EXPECT_EQ(Span(2, 1), std::make_pair(160, 239)); // C alone
    EXPECT_EQ(Span(1, 2), std::make_pair(80, 159));  // the last layer per column
    // Memo has one layer; column 9 does not exist and gives 0 instead of failing.
    EXPECT_EQ(grid.SplitTitle(nullptr, 3), 1);
    EXPECT_EQ(grid.SplitTitle(nullptr, 9), 0);
}

TEST_F(DBGrid, DifferentLayerCountsOrLetterCaseDoNotMerge) {
    // Columns 0 and 1 share "Qty" but have two layers against one; columns 2 and 3 have two each
    // but differ in the case of the q. Every cell therefore stays 80 pixels wide.
    Titles({"Qty|In", "Qty", "qty|Out", "Qty|Out"});
    EXPECT_EQ(Span(0, 0), std::make_pair(0, 79));
    EXPECT_EQ(Span(2, 0), std::make_pair(160, 239));
    EXPECT_EQ(Span(3, 0), std::make_pair(240, 319));
}

TEST_F(DBGrid, TitlesWithoutLayersMakeTheTitleRowOneTextLineHigh) {
    Titles({"Code", "In", "Out", "Memo"});
    // The title height is read only after pending events have run, here and after each later
    // change of titles.
    QApplication::processEvents();
    EXPECT_EQ(grid.horizontalHeader()->height(), QFontMetrics(grid.horizontalHeader()->font()).height() + 3);
    Titles({"Code", "Qty|In", "Qty|Out", "Memo"});
    QApplication::processEvents();
    EXPECT_EQ(grid.horizontalHeader()->height(), 2 * (QFontMetrics(grid.horizontalHeader()->font()).height() + 3));
}

TEST_F(DBGrid, AWheelMessageMovesOneRecordWhateverItsNotches) {
    ds.SetRecNo(3);
    // Three notches down in one event move from record 3 to 4, not to 6; the two notches back also
    // count as one step.
    Wheel(-360);
    EXPECT_EQ(ds.RecNo(), 4);
    Wheel(240);
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_TRUE(grid.IsCurrent());
}

TEST_F(DBGrid, ShiftClickAboveSelectsTheRecordsUpToTheClickedOneNotTheStart) {
    grid.SetMultiSelect(true);
    ds.SetRecNo(5);
    QApplication::processEvents();
    // Clears whatever moving to record 5 selected, so that only the click's own selection is
    // counted.
    grid.selectionModel()->clearSelection();
    const QRect target = grid.visualRect(grid.model()->index(2, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, target.center());
    // The click goes from record 5 up to record 3. Rows 2 and 3 are records 3 and 4, so the
    // clicked record is in the selection and the starting one is not.
    EXPECT_EQ(grid.SelectedRows(), (QList<int>{2, 3}));
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_TRUE(grid.hasFocus());
}

TEST_F(DBGrid, ColumnsAreFoundByFieldNameWithoutCase) {
    EXPECT_EQ(grid.ToColIdx("outqty"), 2);
    // An unknown name gives one past the last column, not -1, so callers must compare with
    // ColumnCount() before they use the index.
    EXPECT_EQ(grid.ToColIdx("nothing"), grid.ColumnCount());
    EXPECT_EQ(grid.ToColumn("nothing"), nullptr);
    // The index is the column's present place, so it changes when the column is moved.
    grid.Columns(0)->SetIndex(3);
    EXPECT_EQ(grid.ToColIdx("Code"), 3);
}

TEST_F(DBGrid, APressOnAnotherControlTellsTheGridToCancelItsMode) {
    int cancels = 0;
    grid.OnCMCancelMode = [&] { ++cancels; };
    // A window of its own, not a child of the grid: the press has to be noticed outside the grid's
    // own window too.
    QWidget other;
    other.show();
    grid.activateWindow();
    grid.setFocus();
    QApplication::processEvents();
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
}

// Reopening the data set resets the grid's model: the title row keeps the height of its
// titles, and a title changed afterwards is measured again.
TEST_F(DBGrid, TheTitleRowKeepsItsHeightWhenTheDataSetIsReopened) {
    Titles({"Code", "Qty|In", "Qty|Out", "Memo"});
    QApplication::processEvents();
    const int line = QFontMetrics(grid.horizontalHeader()->font()).height() + 3;
    ASSERT_EQ(grid.horizontalHeader()->height(), 2 * line);
    ds.Close();
    std::vector<TDataSet::TRow> rows{{QString("H1"), 1, 2, QString()}};
    // Loading rows is enough to open the closed data set again. The single row lets the row count
    // below prove that the grid took the new data before the height is compared.
    ds.LoadRows(std::move(rows));
    QApplication::processEvents();
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.horizontalHeader()->height(), 2 * line);
    // Three layers now, so the title row must grow from two lines to three.
    grid.Columns(1)->SetTitleCaption("Qty|In|Good");
    grid.SetSubTitle(true);
    QApplication::processEvents();
    EXPECT_EQ(grid.horizontalHeader()->height(), 3 * line);
}

} // namespace db_grid_h_test
