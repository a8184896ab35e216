// Money columns hidden from the operator keep their values but never show them.

#include "GridFixture.h"

#include <QClipboard>

namespace imp_stringgrid_mask_test {

using Masking = GridFixture;

TEST_F(Masking, AMaskedColumnKeepsItsValueButNoOperatorPathRevealsIt) {
    grid->SetValue("Price", 1, "12.50");
    // Column 4 is Price in the fixture's field list, so the column number here and the name in
    // GetValue mean the same cell.
    grid->HideMoneyColumn({4});
    TImpColumn* c = grid->Columns()->Items(4);

    // What a column-settings dialog may do afterwards.
    c->SetReadOnly(false);
    c->SetColor(Qt::yellow);
    TGridFont f = c->Font();
    f.Color = Qt::black;
    c->SetFont(f);
    // Taking the password character away must not bring the text back, just as SetReadOnly(false)
    // above must not open the column for editing.
    c->SetPasswordChar(QChar());
    grid->SetColumnReadOnly({4}, true);

    EXPECT_EQ(grid->GetValue("Price", 1), "12.50");
    EXPECT_EQ(grid->GetDisplayValue(4, 1), "*****");
    // The model leaves out the title row, so its row 0 is grid row 1, while the column number
    // stays the same.
    EXPECT_EQ(grid->model()->index(0, 4).data().toString(), "*****");
    EXPECT_TRUE(c->ReadOnly());

    ClickCell(4, 1);
    ASSERT_EQ(grid->Col(), 4);
    EXPECT_EQ(Editor()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Editor()->displayText(), "*****");
    EXPECT_TRUE(Editor()->isReadOnly());
    QTest::keyClicks(Focused(), "99");
    EXPECT_EQ(grid->GetValue(4, 1), "12.50");

    QApplication::clipboard()->clear();
    QTest::keyClick(Editor(), Qt::Key_C, Qt::ControlModifier);
    // Copying from the editor may leave anything but the value; copying from the grid must give
    // the mask.
    EXPECT_NE(QApplication::clipboard()->text(), "12.50");
    grid->setFocus();
    grid->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "*****");
}

} // namespace imp_stringgrid_mask_test
