// The search bar of the stock-in editor: Ctrl+F opens it, Enter and the two buttons find text in
// the line grid's cells, wrapping at the ends with a note, and a miss turns the edit red.

#include "StockInFixture.h"

#include "documents/inventory/StockColumns.h"
#include "foundation/language/Language.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace stockintest {
namespace stock_in_grid_search_test {
namespace {

class StockInSearch : public StockIn {
protected:
    TFrmIN* f = nullptr;
    TImpStringgrid* g = nullptr;
    int beeps = 0;

    void SetUp() override {
        StockIn::SetUp();
        TBaseVoucherForm::OnBeep = [this] { ++beeps; };
        StoreStockIn("IN1", "2024-01-01 08:00:00", {"A", "B", "A"});
        f = OpenFromMenu();
        ASSERT_NE(f, nullptr);
        g = f->sgVoucherDetail;
        ASSERT_EQ(g->RowCount(), 4);
    }
    // Writes a memo into the shown document's line, as it was stored.
    void Memo(int row, const QString& text) { g->SetCells(rkdcol::Memo, row, text); }
    void OpenBar() {
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_TRUE(f->PanelSerchGrid->isVisible());
        ASSERT_TRUE(f->edtSearchText->hasFocus());
    }
    void Type(const QString& text) {
        f->edtSearchText->selectAll();
        QTest::keyClicks(f->edtSearchText, text);
    }
    QString Note() const { return f->lbSearchResultDesc->isVisible() ? f->lbSearchResultDesc->text() : QString(); }
    bool Red() const { return f->edtSearchText->palette().color(QPalette::Base) == QColor(Qt::red); }
};

TEST_F(StockInSearch, TheCaseOptionDecidesAndAMissTurnsTheEditRed) {
    Memo(2, "xABCx");
    OpenBar();
    EXPECT_FALSE(f->btnNext->isEnabled());
    Type("abc");
    EXPECT_TRUE(f->btnNext->isEnabled());
    EXPECT_TRUE(f->btnPrior->isEnabled());
    QTest::keyClick(f->edtSearchText, Qt::Key_Return);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), rkdcol::Memo);
    EXPECT_TRUE(g->hasFocus() || g->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(Note(), "");

    QTest::mouseClick(f->chkCaseSensetive, Qt::LeftButton, {}, QPoint(4, f->chkCaseSensetive->height() / 2));
    ASSERT_TRUE(f->chkCaseSensetive->isChecked());
    QTest::mouseClick(f->btnNext, Qt::LeftButton);
    EXPECT_EQ(g->Row(), 2) << "the cursor stays";
    EXPECT_TRUE(Red());
    EXPECT_EQ(f->edtSearchText->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(Note(), GetLangString("NotFound"));
    EXPECT_TRUE(f->Image2->isVisible());
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(f->edtSearchText->hasFocus());
    EXPECT_EQ(f->edtSearchText->selectedText(), "abc");

    // Emptying the text ends the alarm and the buttons wait for text.
    QTest::keyClick(f->edtSearchText, Qt::Key_Backspace);
    EXPECT_FALSE(Red());
    EXPECT_EQ(Note(), "");
    EXPECT_FALSE(f->btnNext->isEnabled());
    // Enter in the empty edit searches and finds nothing.
    QTest::keyClick(f->edtSearchText, Qt::Key_Return);
    EXPECT_EQ(Note(), GetLangString("NotFound"));
    EXPECT_EQ(beeps, 2);

    QTest::mouseClick(f->btnHideSearch, Qt::LeftButton);
    EXPECT_FALSE(f->PanelSerchGrid->isVisible());
}

TEST_F(StockInSearch, TheScanWrapsWithANote) {
    Memo(1, "needle");
    g->MoveTo(rkdcol::Quantity, 2);
    OpenBar();
    Type("NEEDLE");
    QTest::mouseClick(f->btnNext, Qt::LeftButton);
    EXPECT_EQ(g->Row(), 1) << "the only match lies above the cursor";
    EXPECT_EQ(g->Col(), rkdcol::Memo);
    EXPECT_EQ(Note(), GetLangString("EndOfGrid"));

    Memo(3, "needle");
    QTest::mouseClick(f->btnNext, Qt::LeftButton);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(Note(), "") << "a match below is found without a note";

    // Backward: a match above the cursor comes first, without a note.
    Memo(1, "");
    Memo(3, "");
    Memo(2, "needle");
    g->MoveTo(rkdcol::Quantity, 3);
    QTest::mouseClick(f->btnPrior, Qt::LeftButton);
    EXPECT_EQ(g->Row(), 2) << "backward, the match above comes first";
    EXPECT_EQ(Note(), "");
    Memo(2, "");
    Memo(3, "needle");
    g->MoveTo(rkdcol::Quantity, 2);
    QTest::mouseClick(f->btnPrior, Qt::LeftButton);
    EXPECT_EQ(g->Row(), 3) << "backward, the only match lies below the cursor";
    EXPECT_EQ(Note(), GetLangString("BeginOfGrid"));
}

TEST_F(StockInSearch, FromTheLastCellTheSearchStartsAtTheFirstDataCell) {
    g->MoveTo(g->ColCount() - 1, g->RowCount() - 1);
    OpenBar();
    Type("a");
    QTest::keyClick(f->edtSearchText, Qt::Key_Return);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
}

} // namespace

} // namespace stock_in_grid_search_test
} // namespace stockintest
