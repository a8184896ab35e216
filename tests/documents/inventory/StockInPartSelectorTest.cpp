// The goods selector edit over the stock-in's part-number cell while part numbers are completed
// as typed: it appears over the cell, narrows the goods to what is typed (blocked goods never),
// clears an unknown part and hands a chosen one to the cell, whose handler fills the line.

#include "StockInFixture.h"

#include "documents/framework/TVoucherWzSelector.h"
#include "documents/inventory/StockColumns.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/TFrmGetWZ.h"
#include "platform/data/Field.h"
#include "tests/support/ShellTestSupport.h"

#include <QPushButton>
#include <QTimer>

namespace stockintest {
namespace stock_in_part_selector_test {
namespace {

class StockInSelector : public StockInNew {
protected:
    void SetUp() override {
        StockInNew::SetUp();
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,Block) values ('AB','Old bolt','pcs',1,1),"
                "('AC','Washer','pcs',0.2,0)");
        DM->LoadWz(true);
        bAutoCompletePartNumber = true;
        OpenNew();
    }
    void TearDown() override {
        RegisterSelectPartNumber(nullptr);
        if (f) f->Discard();
        f = nullptr;
        bAutoCompletePartNumber = false;
        StockInNew::TearDown();
    }
    TVoucherWzSelector* Frame() const { return f->findChild<TVoucherWzSelector*>(); }
    // Clicks the part-number cell of the row: the selector edit comes up over it.
    void ClickPartCell(int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(rkdcol::PartNumber, row).center());
        QApplication::processEvents();
        ASSERT_TRUE(f->edtPartNumber->isVisible());
        ASSERT_TRUE(f->edtPartNumber->hasFocus());
    }
    // Types into the selector edit and waits for the list to narrow.
    QStringList TypeAndList(const QString& text) {
        QTest::keyClicks(f->edtPartNumber, text);
        QTest::qWait(700);
        QStringList parts;
        QAbstractItemModel* m = Frame()->DBGrid1->model();
        const int col = Frame()->DBGrid1->ToColumn("PartNumber")->Logical();
        for (int r = 0; m && r < m->rowCount(); ++r) parts << m->index(r, col).data().toString();
        return parts;
    }
};

TEST_F(StockInSelector, TheEditComesOverThePartCellAndAChosenGoodsFillsTheLine) {
    ClickPartCell(1);
    const QRect cell = g->CellRect(rkdcol::PartNumber, 1);
    const QPoint at = g->viewport()->mapTo(f->edtPartNumber->parentWidget(), cell.topLeft());
    EXPECT_EQ(f->edtPartNumber->geometry(), QRect(at + QPoint(1, 1), cell.size() + QSize(1, 1)));
    EXPECT_EQ(f->edtPartNumber->Col, rkdcol::PartNumber);
    EXPECT_EQ(f->edtPartNumber->Row, 1);
    ASSERT_NE(Frame(), nullptr);
    // The list carries the grid's titles; the stock-in shows the purchase price, not the selling price.
    EXPECT_EQ(Frame()->Titles[1], g->Columns()->Items(rkdcol::Name)->Title()->Caption());
    EXPECT_TRUE(Frame()->Shown[7]);
    EXPECT_FALSE(Frame()->Shown[8]);

    QStringList listed = TypeAndList("ac");
    EXPECT_EQ(listed, QStringList({"AC"}));
    f->edtPartNumber->selectAll();
    listed = TypeAndList("A");
    EXPECT_TRUE(listed.contains("A"));
    EXPECT_FALSE(listed.contains("AB")) << "blocked goods are not offered";
    f->edtPartNumber->selectAll();
    TypeAndList("ac");
    QTest::keyClick(f->edtPartNumber, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(f->edtPartNumber->isVisible());
    EXPECT_EQ(g->Cells(rkdcol::PartNumber, 1), "AC");
    EXPECT_EQ(g->Cells(rkdcol::Name, 1), "Washer") << "the cell handler filled the line";
    EXPECT_EQ(g->Cells(rkdcol::UnitPrice, 1), "0.20");
}

// A goods item picked with Enter in the selector edit: the cursor goes on to the quantity, and
// the cell editor comes over the quantity's cell, where what is typed is stored. The second
// line's texts widen no column, so nothing lays the grid out again after the pick.
TEST_F(StockInSelector, AfterAPickWithEnterTheEditorStandsOverTheQuantity) {
    for (int row : {1, 2}) {
        ClickPartCell(row);
        TypeAndList("ac");
        QTest::keyClick(f->edtPartNumber, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(g->Cells(rkdcol::Name, row), "Washer");
        ASSERT_EQ(g->Col(), rkdcol::Quantity);
        ASSERT_EQ(g->Row(), row);
        TImpGridInplaceEdit* e = g->InplaceEditor();
        ASSERT_TRUE(e && e->isVisible());
        ASSERT_TRUE(e->hasFocus());
        const QRect cell = g->visualRect(g->currentIndex());
        EXPECT_TRUE(cell.contains(e->geometry()))
            << "row " << row << ": editor at " << e->geometry().x() << "," << e->geometry().y() << ", cell at "
            << cell.x() << "," << cell.y();
        QTest::keyClicks(e, "7");
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(g->GetFloatValue(rkdcol::Quantity, row), 7) << row;
        EXPECT_EQ(g->Cells(rkdcol::PartNumber, row), "AC");
    }
}

// After a change of language the selector speaks the new language: its hint, its button and
// the titles of its list, which are the grid's titles and the price's text.
TEST_F(StockInSelector, AfterALanguageSwitchTheSelectorSpeaksTheNewLanguage) {
    const QString chineseName = g->Columns()->Items(rkdcol::Name)->Title()->Caption();
    const QString chinesePrice = GetLangString("UnitPrice");
    SwitchLanguage("ENGLISH");
    const QString englishName = g->Columns()->Items(rkdcol::Name)->Title()->Caption();
    ASSERT_NE(englishName, chineseName);
    ASSERT_NE(GetLangString("UnitPrice"), chinesePrice);
    ClickPartCell(1);
    EXPECT_EQ(f->edtPartNumber->toolTip(), GetLangString("SelectorHint"));
    TypeAndList("a");
    EXPECT_EQ(Frame()->DBGrid1->ToColumn("Name")->TitleCaption(), englishName);
    EXPECT_EQ(Frame()->DBGrid1->ToColumn("UnitPrice")->TitleCaption(), GetLangString("UnitPrice"));
    EXPECT_EQ(Frame()->btnEdit->text(), GetLangString("edit"));
    // Bound once: what is typed narrows the list as before.
    f->edtPartNumber->selectAll();
    EXPECT_EQ(TypeAndList("ac"), QStringList({"AC"}));
}

TEST_F(StockInSelector, AnUnknownPartIsCleared) {
    ClickPartCell(1);
    TypeAndList("ZZZ");
    QTest::keyClick(f->edtPartNumber, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(f->edtPartNumber->isVisible());
    EXPECT_EQ(f->edtPartNumber->text(), "");
    EXPECT_EQ(g->Cells(rkdcol::PartNumber, 1), "");
}

// The edit's own button runs the goods picker of the cell, without the edit coming back while
// the picker's goods go into the rows.
TEST_F(StockInSelector, TheEditsButtonRunsThePicker) {
    RegisterSelectPartNumber([](QWidget*, bool multi, const QString&, QString& out) { out = multi ? "B,A," : ""; });
    ClickPartCell(1);
    TypeAndList("x");
    ASSERT_TRUE(Frame()->btnEdit->isVisible());
    QTest::mouseClick(Frame()->btnEdit, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(g->Cells(rkdcol::PartNumber, 1), "B");
    EXPECT_EQ(g->Cells(rkdcol::PartNumber, 2), "A");
    EXPECT_EQ(g->Cells(rkdcol::Name, 2), "Bolt");
    EXPECT_TRUE(bAutoCompletePartNumber) << "the setting is back";
}


// The goods picker itself behind the part cell's ellipsis, with the selector edit over the cell
// or without it: the picker's window takes the focus while the operator chooses, and the cell
// it works for stays current, so the chosen goods fill the line.
TEST_F(StockInSelector, AGoodsChosenInThePickerFillsTheLine) {
    RegisterSelectPartNumber(RunSelectPartNumber);
    struct Case {
        bool completing;  // the selector edit over the cell, its own button
        int row;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 2}}) {
        bAutoCompletePartNumber = c.completing;
        QApplication::setActiveWindow(FrmMain);
        bool chosen = false;
        WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) {
            const auto rows = p->DataSource1();
            int at = -1;
            for (int r = 0; r < rows->RecordCount() && at < 0; ++r) {
                const tarvik::data::TDataSet::TRecordScope scope(*rows, r);
                if (rows->FieldByName("PartNumber").AsString() == "B") at = r;
            }
            ASSERT_GE(at, 0);
            QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {},
                              p->DBGrid1->visualRect(p->DBGrid1->model()->index(at, p->DBGrid1->Columns(0)->Logical())).center());
            QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
            chosen = true;
        });
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(rkdcol::PartNumber, c.row).center());
        QApplication::processEvents();
        if (c.completing) {
            ASSERT_TRUE(f->edtPartNumber->isVisible());
            QTest::mouseClick(Frame()->btnEdit, Qt::LeftButton);
        } else {
            ASSERT_FALSE(f->edtPartNumber->isVisible());
            TImpGridInplaceEdit* e = g->InplaceEditor();
            ASSERT_TRUE(e && e->isVisible());
            ASSERT_EQ(g->Col(), rkdcol::PartNumber);
            QTest::mouseClick(e, Qt::LeftButton, {}, e->ButtonRect().center());
        }
        ASSERT_TRUE(WaitFor([&] { return chosen && !QApplication::activeModalWidget(); }));
        QApplication::processEvents();
        EXPECT_EQ(g->Cells(rkdcol::PartNumber, c.row), "B") << c.completing;
        EXPECT_EQ(g->Cells(rkdcol::Name, c.row), "Nut") << "the cell handler filled the line";
        EXPECT_EQ(g->Cells(rkdcol::UnitPrice, c.row), "1.00") << c.completing;
        EXPECT_EQ(g->Col(), rkdcol::Quantity) << "the quantity is next";
        EXPECT_EQ(g->Row(), c.row);
        EXPECT_EQ(g->RowCount(), c.row + 2) << "an empty row follows";
    }
    EXPECT_TRUE(bAutoCompletePartNumber);
}

} // namespace

} // namespace stock_in_part_selector_test
} // namespace stockintest
