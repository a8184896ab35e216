// The pick list of the line grid's cell editor.

#include "GridFixture.h"

#include "foundation/controls/TPopupListbox.h"

#include <QScreen>

namespace imp_stringgrid_pick_list_test {

namespace {

class PickList : public GridFixture {
protected:
    // The base fixture creates the grid, so it has to run first. MoveTo comes last, so the editor
    // reaches a column that already has its button style and list.
    void SetUp() override {
        GridFixture::SetUp();
        grid->Columns()->Items(2)->SetButtonStyle(TImpColumnButtonStyle::cbsPicklist);
        // "Abc" and "abc" differ in case only, for the preselection test; the three words with b
        // serve the incremental search.
        grid->Columns()->Items(2)->SetPickList({"Abc", "abc", "bee", "beta", "bx"});
        grid->MoveTo(2, 1);
    }
    TPopupListbox* List() const { return Editor()->PickListBox(); }
};

} // namespace

TEST_F(PickList, AltDownOpensEnterTakesEscapeKeeps) {
    QTest::keyClick(Focused(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Editor()->ListVisible());
    // With an empty cell the first Down lands on the first item, "Abc", which Enter then takes.
    QTest::keyClick(Focused(), Qt::Key_Down); // goes to the open list
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_EQ(grid->Cells(2, 1), "Abc");
    EXPECT_EQ(grid->CurrentValue, "Abc");
    EXPECT_EQ(grid->Row(), 1); // Enter closed the list only

    QTest::keyClick(Focused(), Qt::Key_Down, Qt::AltModifier);
    // Moves within the list, but Escape has to leave the cell as Enter set it before.
    QTest::keyClick(Focused(), Qt::Key_Down);
    QTest::keyClick(Focused(), Qt::Key_Escape);
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_EQ(grid->Cells(2, 1), "Abc");
}

TEST_F(PickList, DropDownEventMayFillTheListAndTheCellPreselectsCaseSensitively) {
    grid->OnPicklistDropdown = [&](QObject* s, int c, int r, QStringList& l) {
        EXPECT_EQ(s, Editor());
        EXPECT_EQ(c, 2);
        EXPECT_EQ(r, 1);
        // The handler gets the column's own list: its five items become six, and the column still
        // holds the sixth after the list has opened.
        l << "abd";
    };
    QTest::keyClicks(Focused(), "ab");
    QTest::keyClick(Focused(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Editor()->ListVisible());
    // The typed "ab" picks the first item that begins with it in the same case, so "Abc" is passed
    // over although it comes earlier.
    EXPECT_EQ(List()->currentItem()->text(), "abc");
    EXPECT_EQ(List()->count(), 6);
    EXPECT_EQ(grid->Columns()->Items(2)->PickList().size(), 6);
}

TEST_F(PickList, AMouseReleaseOverTheListTakesTheItemAndFiresTheSelectEvent) {
    int selects = 0;
    grid->OnPickListSelect = [&](QObject* s) {
        EXPECT_EQ(s, grid);
        EXPECT_EQ(grid->Cells(2, 1), "bee"); // the value is taken before the event
        ++selects;
    };
    QTest::mouseClick(Editor(), Qt::LeftButton, Qt::NoModifier, Editor()->ButtonRect().center());
    ASSERT_TRUE(Editor()->ListVisible());
    // Items count from 0, so item 2 is "bee".
    const QRect item = List()->visualItemRect(List()->item(2));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_EQ(selects, 1);
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_EQ(grid->Cells(2, 1), "bee");
}

TEST_F(PickList, TypingSearchesIncrementallyAndAPauseStartsANewSearch) {
    qint64 now = 10000;
    QTest::keyClick(Focused(), Qt::Key_Down, Qt::AltModifier);
    // Replaces the list's clock, so the test sets the pauses between keys itself instead of
    // waiting.
    List()->TickCount = [&] { return now; };
    QTest::keyClick(Focused(), Qt::Key_B);
    now += 500;
    QTest::keyClick(Focused(), Qt::Key_E);
    // B and E are 500 apart and join to "be", which finds "bee" before "beta".
    EXPECT_EQ(List()->currentItem()->text(), "bee");
    now += 2500;
    QTest::keyClick(Focused(), Qt::Key_X);
    // After a pause of 2500 the X starts anew; otherwise the text would be "bex". The x in "bx"
    // does not count, as only the beginning of an item is compared.
    EXPECT_EQ(List()->SearchText(), "x");
    EXPECT_EQ(List()->currentItem()->text(), "bee"); // nothing begins with x
}

TEST_F(PickList, AListThatWouldPassTheScreenBottomOpensAboveTheCell) {
    grid->MoveTo(2, 3);
    const int editorBottom = Editor()->mapToGlobal(QPoint(0, Editor()->height())).y();
    // Moves the window so that the editor's bottom edge ends 10 pixels above the screen's. With a
    // screen bottom of 1079 and an editor bottom of 300, the window goes down by 769.
    window->move(window->x(), window->y() + window->screen()->geometry().bottom() - editorBottom - 10);
    QApplication::processEvents();
    QTest::keyClick(Focused(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Editor()->ListVisible());
    // Both sides are screen coordinates: the list is a window of its own, so its geometry needs no
    // mapping.
    EXPECT_LE(List()->geometry().bottom(), Editor()->mapToGlobal(QPoint(0, 0)).y());
}

} // namespace imp_stringgrid_pick_list_test
