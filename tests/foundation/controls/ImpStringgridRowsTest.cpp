// Rows, cells by field name and snapshots of the line grid.

#include "tests/support/QtPrinters.h"
#include "foundation/controls/TImpStringgrid.h"

#include <gtest/gtest.h>

namespace imp_stringgrid_rows_test {

namespace {

// Texts of one column from the first data row down; the title row is left out, so the expected
// lists hold data only.
QStringList Column(const TImpStringgrid& g, int col) {
    QStringList out;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) out << g.Cells(col, r);
    return out;
}

// Column 1 is known by its field name alone and column 2 by its title alone, so lookups can be
// tested both ways. Rows 1 to 3 hold A, B and C in column 1.
struct RowsGrid : ::testing::Test {
    void SetUp() override {
        g.SetColCount(3);
        g.SetRowCount(4);
        g.Columns()->Items(1)->SetFieldName("Code");
        g.Columns()->Items(2)->Title()->SetCaption("Name");
        for (int r = 1; r <= 3; ++r) g.SetValue(1, r, QString(QChar('A' + r - 1)));
    }
    TImpStringgrid g;
};

} // namespace

TEST_F(RowsGrid, InsertRowPutsAnEmptyRowAtTheCurrentRow) {
    struct Case { int current; QStringList expected; };
    for (const Case& c : {Case{2, {"A", "", "B", "C"}}, Case{3, {"A", "B", "", "C"}}}) {
        // Refills the same grid for each case: the row count goes back from 5 to 4 and the letters
        // are written again.
        SetUp();
        g.SetRow(c.current);
        g.InsertRow();
        EXPECT_EQ(Column(g, 1), c.expected) << "current row " << c.current;
    }
}

TEST_F(RowsGrid, DeleteCurrentRowMovesRowsUpAndKeepsOneDataRow) {
    g.SetRow(2);
    g.DeleteCurrentRow();
    EXPECT_EQ(Column(g, 1), (QStringList{"A", "C"}));
    g.DeleteCurrentRow();
    g.DeleteCurrentRow();
    // The third delete empties the last data row instead of removing it, which leaves the title
    // row and one blank row.
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(Column(g, 1), (QStringList{""}));
}

TEST_F(RowsGrid, DeleteEmptyRowRemovesRowsOfBlanksOnly) {
    // A cell of spaces counts as empty, so this row goes although its text is not an empty string.
    g.SetValue(1, 2, "  ");
    g.DeleteEmptyRow();
    EXPECT_EQ(Column(g, 1), (QStringList{"A", "C"}));
    EXPECT_FALSE(g.IsAllRowEmpty());
}

TEST_F(RowsGrid, IsAllRowEmptyIgnoresTheFixedColumn) {
    TImpStringgrid e;
    // Column 0 is the fixed one; a row with nothing but its line number still counts as empty.
    e.SetValue(0, 1, "1");
    EXPECT_TRUE(e.IsAllRowEmpty());
}

TEST_F(RowsGrid, FieldNameWinsOverATitleInALaterColumnAndTitlesAreFound) {
    g.Columns()->Items(0)->Title()->SetCaption("Code2");
    g.Columns()->Items(2)->SetFieldName("");
    g.Columns()->Items(0)->SetFieldName("");
    g.Columns()->Items(2)->Title()->SetCaption("code");
    // "CODE" fits the field name of column 1 and the title of column 2, and the field name wins.
    // The "Code2" of column 0 does not match, since the whole name is compared.
    EXPECT_EQ(g.ToColIndex("CODE"), 1);
    EXPECT_EQ(g.ToColIndex("name"), -1);
    EXPECT_EQ(g.GetValue("code", 1), "A");
    // A failed lookup gives -1, and reading with it yields an empty text, so a caller may pass the
    // result on unchecked.
    EXPECT_EQ(g.GetValue(-1, 1), "");
    EXPECT_EQ(g.GetValue("nothing", 1), "");
}

TEST_F(RowsGrid, OccursAndIndexOfRowCompareWithoutCase) {
    g.SetValue(1, 3, "a");
    EXPECT_EQ(g.Occurs(1, "A"), 2);
    EXPECT_EQ(g.IndexOfRow(1, "A"), 1);
    // The list names rows to leave out: without row 1 the next match is the small "a" in row 3.
    EXPECT_EQ(g.IndexOfRow(1, "A", {1}), 3);
    EXPECT_EQ(g.IndexOfRow(1, "Z"), -1);
}

TEST_F(RowsGrid, GetFloatValueSkipsUnitsAndSeparators) {
    g.SetValue(2, 1, "1,234.50 kg");
    EXPECT_DOUBLE_EQ(g.GetFloatValue(2, 1), 1234.5);
    // The grid has three columns, so column 7 does not exist and reads as zero.
    EXPECT_DOUBLE_EQ(g.GetFloatValue(7, 1), 0.0);
}

TEST_F(RowsGrid, SnapshotTellsAChangeIncludingHiddenColumns) {
    g.SaveSnapShot();
    EXPECT_FALSE(g.IsSnapShotChanged());
    g.SetColWidths(2, -1);
    g.SetValue(2, 1, "x");
    EXPECT_TRUE(g.IsSnapShotChanged());
    g.SetValue(2, 1, "");
    // The snapshot compares contents, not whether an edit took place: with the old text back
    // nothing has changed, although the column is still hidden.
    EXPECT_FALSE(g.IsSnapShotChanged());
}

TEST_F(RowsGrid, ColCountAddsAndRemovesColumnDescriptions) {
    g.SetColCount(7);
    EXPECT_EQ(g.Columns()->Count(), 7);
    g.SetColCount(2);
    EXPECT_EQ(g.Columns()->Count(), 2);
    // Shrinking drops columns from the right; the texts of those that stay are kept.
    EXPECT_EQ(g.Cells(1, 1), "A");
}

TEST(ImpColumn, UnassignedColourFollowsTheGridAndAssignDropsTheFieldName) {
    TImpStringgrid g;
    TImpColumn* a = g.Columns()->Items(1);
    TImpColumn* b = g.Columns()->Items(2);
    b->SetColor(Qt::yellow);
    g.SetColor(Qt::cyan);
    // Set after b got its own colour, the grid's colour reaches only the column that has none.
    EXPECT_EQ(a->Color(), QColor(Qt::cyan));
    EXPECT_EQ(b->Color(), QColor(Qt::yellow));
    b->SetFieldName("Qty");
    b->SetPickList({"x"});
    b->SetButtonStyle(TImpColumnButtonStyle::cbsPicklist);
    a->Assign(*b);
    EXPECT_EQ(a->Color(), QColor(Qt::yellow));
    // The colour is copied but the name "Qty" is not, so two columns do not end up answering to
    // one field name.
    EXPECT_EQ(a->FieldName(), "");
    b->RestoreDefaults();
    EXPECT_EQ(b->ButtonStyle(), TImpColumnButtonStyle::cbsNone);
    EXPECT_TRUE(b->PickList().isEmpty());
    // Restoring the defaults removes the column's own yellow, so it follows the grid's cyan again.
    EXPECT_EQ(b->Color(), QColor(Qt::cyan));
}

} // namespace imp_stringgrid_rows_test
