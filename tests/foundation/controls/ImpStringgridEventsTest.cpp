// The line grid's events as document editors rely on them, driven by keys and mouse.

#include "GridFixture.h"

#include <QStringList>

namespace imp_stringgrid_events_test {

using Events = GridFixture;

TEST_F(Events, SelectCellFiresBeforeTheMoveAndAVetoKeepsTheCell) {
    QStringList log;
    bool allow = true;
    grid->OnSelectCell = [&](QObject* s, int c, int r, bool& can) {
        EXPECT_EQ(s, grid);
        log << QString("select %1,%2 from %3,%4").arg(c).arg(r).arg(grid->Col()).arg(grid->Row());
        can = allow;
    };
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(log, QStringList{"select 2,1 from 1,1"});
    EXPECT_EQ(grid->Col(), 2);

    allow = false;
    ClickCell(4, 3);
    EXPECT_EQ(log.last(), "select 4,3 from 2,1");
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 1);

    allow = true;
    grid->SetRow(2); // a move from code asks the same handler
    EXPECT_EQ(log.last(), "select 2,2 from 2,1");
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(Events, TypingGoesIntoTheCellAndKeyPressMaySwallowOrReplace) {
    grid->OnKeyPress = [](QObject*, QChar& k) {
        if (k == QLatin1Char('x')) k = QChar(); // swallowed (the owner beeps)
        else if (k == QLatin1Char(',')) k = QLatin1Char('.');
    };
    QTest::keyClicks(Focused(), "1x,5");
    EXPECT_EQ(grid->Cells(1, 1), "1.5");
    EXPECT_EQ(Focused(), Editor());
}

TEST_F(Events, EnterAndTabMoveToTheNextEditableCellSkippingReadOnlyAndHidden) {
    grid->SetColumnReadOnly({2}, true);
    grid->SetColWidths(3, -1);
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(grid->Col(), 4);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(grid->Col(), 5);
    QTest::keyClick(Focused(), Qt::Key_Tab); // wraps to the next row
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    QTest::keyClick(Focused(), Qt::Key_Backtab);
    EXPECT_EQ(grid->Col(), 5);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(Events, NextOnTheLastCellOfTheLastRowStaysOnThatRow) {
    grid->MoveTo(5, 3);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(Events, TabDoesNothingWhenOnlyHiddenColumnsAreEditable) {
    grid->SetColumnReadOnly({1, 2, 3, 4}, false);
    grid->SetColWidths(5, -1);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(Events, LeftWithTheWholeTextSelectedMovesToThePreviousCell) {
    grid->MoveTo(2, 1);
    QTest::keyClicks(Focused(), "ab");
    QTest::keyClick(Focused(), Qt::Key_Left); // caret moves inside the text
    EXPECT_EQ(grid->Col(), 2);
    Editor()->selectAll();
    QTest::keyClick(Focused(), Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(Events, CtrlEnterInAnEllipsisCellFiresTheButtonEventOnlyWithCtrlAlone) {
    grid->Columns()->Items(1)->SetButtonStyle(TImpColumnButtonStyle::cbsEllipsis);
    int clicks = 0;
    grid->OnEditButtonClick = [&](QObject* s) {
        EXPECT_EQ(s, grid);
        ++clicks;
    };
    grid->MoveTo(2, 1);
    grid->MoveTo(1, 1);
    QTest::keyClick(Focused(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(Focused(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid->Col(), 1);
    QTest::mouseClick(Editor(), Qt::LeftButton, Qt::NoModifier, Editor()->ButtonRect().center());
    EXPECT_EQ(clicks, 2);
}

TEST_F(Events, CellFocusEventsComeFromTheEditorAndExitFiresWhenFocusLeavesTheGrid) {
    QStringList log;
    grid->OnCellLostFocus = [&](QObject* s, int c, int r) {
        EXPECT_EQ(s, Editor());
        log << QString("lost %1,%2").arg(c).arg(r);
    };
    grid->OnExit = [&](QObject* s) {
        EXPECT_EQ(s, grid);
        log << "exit";
    };
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(log, (QStringList{"lost 1,1", "exit"}));
}

// Every cell that becomes current while the operator edits gets the cell editor's focus
// anew (the editors' part-number cell relies on it): by key, by mouse and by a move from code,
// and without the grid being left.
TEST_F(Events, EveryCellThatBecomesCurrentWhileEditingGetsTheEditorsFocus) {
    QStringList log;
    grid->OnCellLostFocus = [&](QObject* s, int c, int r) {
        EXPECT_EQ(s, Editor());
        log << QString("lost %1,%2").arg(c).arg(r);
    };
    grid->OnCellGotFocus = [&](QObject* s, int c, int r) {
        EXPECT_EQ(s, Editor());
        log << QString("got %1,%2").arg(c).arg(r);
    };
    grid->OnExit = [&](QObject*) { log << "exit"; };
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(log, (QStringList{"lost 1,1", "got 2,1"}));
    log.clear();
    ClickCell(3, 2);  // the click focuses the grid first, which hands the focus back
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), "got 3,2");
    EXPECT_FALSE(log.contains("exit"));
    log.clear();
    grid->MoveTo(1, 1);
    EXPECT_EQ(log, (QStringList{"lost 3,2", "got 1,1"}));
    EXPECT_EQ(Focused(), Editor());
    grid->OnCellLostFocus = grid->OnCellGotFocus = nullptr;  // the log goes before the grid
    grid->OnExit = nullptr;
}

TEST_F(Events, KeyDownMaySwallowANavigationKey) {
    grid->OnKeyDown = [](QObject*, int& k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_Down) k = 0;
    };
    QTest::keyClick(Focused(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(Events, EscapeRestoresTheTextTheCellHadWhenEditingBegan) {
    grid->SetValue(1, 2, "old");
    grid->MoveTo(1, 2);
    QTest::keyClicks(Focused(), "new");
    QTest::keyClick(Focused(), Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(1, 2), "old");
}

TEST_F(Events, AutoColumnWidthGrowsColumnsUpTo400Pixels) {
    grid->SetAutoColumnWidth(true);
    const int before = grid->ColWidths(2);
    grid->MoveTo(2, 1);
    QTest::keyClicks(Focused(), "abc");
    EXPECT_GE(grid->ColWidths(2), before);
    grid->SetValue(2, 2, QString(300, QLatin1Char('W')));
    EXPECT_EQ(grid->ColWidths(2), 400);
    grid->SetValue(2, 2, "x");
    EXPECT_EQ(grid->ColWidths(2), 400); // columns only grow
}

// A text measured once is not measured again in the same font, but a column whose font grew
// measures it anew: the column widens to the text in its own font.
TEST_F(Events, AutoColumnWidthMeasuresATextAgainInALargerFont) {
    grid->SetAutoColumnWidth(true);
    const QString text = "Hexagon bolt";
    grid->SetValue(2, 1, text);
    grid->SetValue(3, 1, text);
    const int small = grid->ColWidths(2);
    EXPECT_EQ(grid->ColWidths(3), small);
    TGridFont large = grid->Columns()->Items(3)->Font();
    large.Font.setPointSizeF(large.Font.pointSizeF() * 2);
    grid->Columns()->Items(3)->SetFont(large);
    grid->SetValue(3, 2, text);
    EXPECT_GE(grid->ColWidths(3), QFontMetrics(large.Font).horizontalAdvance(text + "  "));
    EXPECT_GT(grid->ColWidths(3), small);
    grid->SetValue(2, 2, text);
    EXPECT_EQ(grid->ColWidths(2), small);
}

} // namespace imp_stringgrid_events_test
