// Part numbers entered in the receipt's grid as an operator enters them: typed keywords, the
// goods picker cancelled or a stock row double-clicked in it, the tax rate of goods without
// one, and another part typed over a line.

#include "ReceiptFixture.h"

#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "masterdata/TFrmGetWZ.h"
#include "platform/data/Field.h"

#include <QTabBar>
#include <QTabWidget>

namespace purchasetest {
namespace receipt_part_entry_test {
namespace {

using tarvik::data::TDataSet;

// What the operator does in a line, in turn.
struct TEntryStep {
    // Part types into an empty part cell and leaves it by Enter, Retype types over whatever the
    // cell holds, and Set writes the cell directly, with no keystrokes.
    enum { Part, Retype, Set } Kind;
    int Col, Row;
    const char* Text;
};
// The text is compared exactly as the grid holds it, so "1.00" and "1" are different results.
struct TExpectedCell {
    int Col, Row;
    const char* Text;
};
struct TEntryCase {
    const char* Name;
    bool CopyLastTaxRate;
    std::vector<TEntryStep> Steps;
    std::vector<TExpectedCell> Cells;
    int Pickers;  // goods pickers that opened (each cancelled)
    int Beeps;
};

// The amounts follow from the fixture's prices. G1 gives 10 * 1.13 = 11.30. G2 has rate 0, so
// below a G3 line it takes 0.06 and costs 4 * 1.06 = 4.24, while in row 1 there is no line above
// and the rate stays 0. Typing G3 over a G1 line of 5 gives 5 * 2 = 10.00, tax 0.60 and total
// 10.60. The keyword "h" fits both Hook and Hinge, hence the picker.
const TEntryCase kEntryCases[] = {
    {"OneGoodsOfTheKeywordIsTakenWithoutADialog", true,
     {{TEntryStep::Part, 1, 1, "bolt"}},
     {{1, 1, "G1"}, {2, 1, "Bolt"}, {13, 1, "1.00"}, {24, 1, "11.30"}, {1, 2, ""}},
     0, 0},
    {"SeveralGoodsOpenThePickerAndItsCancelEmptiesTheCell", true,
     {{TEntryStep::Part, 1, 1, "h"}},
     {{1, 1, ""}, {2, 1, ""}, {15, 1, ""}, {17, 1, ""}},
     1, 1},
    {"GoodsWithoutRateTakeTheLineAbove", true,
     {{TEntryStep::Part, 1, 1, "G2"}, {TEntryStep::Part, 1, 2, "G3"}, {TEntryStep::Part, 1, 3, "G2"}},
     {{15, 1, "0"}, {23, 1, "0.00"}, {15, 2, "0.06"}, {15, 3, "0.06"}, {17, 3, "4.24"}, {23, 3, "0.24"},
      {24, 3, "4.24"}},
     0, 0},
    {"WithoutCopyingGoodsWithoutRateHaveNone", false,
     {{TEntryStep::Part, 1, 1, "G3"}, {TEntryStep::Part, 1, 2, "G2"}},
     {{15, 2, "0"}, {17, 2, "4.00"}, {23, 2, "0.00"}},
     0, 0},
    {"AnotherPartKeepsTheQuantityAndTheForeignCurrencyPrice", true,
     {{TEntryStep::Part, 1, 1, "G1"}, {TEntryStep::Retype, 13, 1, "5"}, {TEntryStep::Set, 16, 1, "3.00"},
      {TEntryStep::Retype, 1, 1, "G3"}},
     {{2, 1, "Nail"}, {13, 1, "5.00"}, {15, 1, "0.06"}, {16, 1, "3.00"}, {18, 1, "2.00"}, {19, 1, "100"},
      {22, 1, "10.00"}, {23, 1, "0.60"}, {24, 1, "10.60"}},
     0, 0},
};

class PartEntry : public Receipt, public ::testing::WithParamInterface<TEntryCase> {};

// Runs the steps of one case in order and then compares the listed cells, the number of pickers
// and the beeps.
TEST_P(PartEntry, FillsTheLine) {
    const TEntryCase& c = GetParam();
    bCopyLastTaxRate = c.CopyLastTaxRate;
    int pickers = 0;
    QTimer cancel;
    cancel.setInterval(20);
    // The picker is modal, so the step that opens it may not return until it closes; the timer,
    // started beforehand, cancels it from inside its event loop. The "answered" property keeps a
    // dialog that is still visible on a later tick from being counted twice.
    QObject::connect(&cancel, &QTimer::timeout, [&pickers] {
        auto* p = qobject_cast<TFrmGetWZ*>(QApplication::activeModalWidget());
        if (!p || !p->isVisible() || p->property("answered").toBool()) return;
        p->setProperty("answered", true);
        ++pickers;
        p->reject();
    });
    cancel.start();
    NewReceipt();
    for (const TEntryStep& s : c.Steps) {
        // A Part step on a filled cell falls through to Retype, since EnterPart is meant for an
        // empty cell.
        if (s.Kind == TEntryStep::Part && g->Cells(s.Col, s.Row).isEmpty()) EnterPart(s.Row, s.Text);
        else if (s.Kind == TEntryStep::Set) g->SetCells(s.Col, s.Row, s.Text);
        else Retype(g, s.Col, s.Row, s.Text);
        // Lets work queued by this step finish before the next one reads or types into the grid.
        QApplication::processEvents();
    }
    for (const TExpectedCell& e : c.Cells)
        EXPECT_EQ(g->Cells(e.Col, e.Row), QLatin1String(e.Text)) << "column " << e.Col << ", row " << e.Row;
    EXPECT_EQ(pickers, c.Pickers);
    EXPECT_EQ(beeps, c.Beeps);
    // The flag is global and outlives the test, so it is put back to true; the EXPECT checks above
    // do not return early, so a mismatch still gets here.
    bCopyLastTaxRate = true;
}

INSTANTIATE_TEST_SUITE_P(Receipt, PartEntry, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A stock row double-clicked in the goods picker gives the head its place and the line its
// quantity, once: the same goods entered again take neither.
TEST_F(Receipt, AStockRowPickedGivesTheHeadItsPlaceOnce) {
    // The stock lies in W2/P3 while NewReceipt chooses W1, so a head that shows W2 afterwards can
    // have got it only from the picked row.
    db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values ('W2','P3','G1',7)");
    NewReceipt();
    bool seen = false;
    QTimer pick;
    pick.setInterval(20);
    QObject::connect(&pick, &QTimer::timeout, [&seen] {
        auto* p = qobject_cast<TFrmGetWZ*>(QApplication::activeModalWidget());
        if (!p || !p->isVisible() || seen) return;
        seen = true;
        TDataSet& ds = *p->DataSource1();
        int row = -1;
        for (int r = 0; r < ds.RecordCount() && row < 0; ++r) {
            // Makes r the current record of the data set while it is read, so that FieldByName
            // refers to that row.
            const TDataSet::TRecordScope at(ds, r);
            if (ds.FieldByName("PartNumber").AsString() == "G1") row = r;
        }
        // Gives the centre of the first displayed column's cell in a row, in the viewport
        // coordinates that the mouse calls take.
        const auto point = [](TDBGridH* grid, int r) {
            return grid->visualRect(grid->model()->index(r, grid->Columns(0)->Logical())).center();
        };
        QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {}, point(p->DBGrid1, row));
        QTabBar* bar = p->PageControlQOH->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QTest::mouseClick(p->DBGridQOH->viewport(), Qt::LeftButton, {}, point(p->DBGridQOH, 0));
        QTest::mouseDClick(p->DBGridQOH->viewport(), Qt::LeftButton, {}, point(p->DBGridQOH, 0));
        // Closes the picker if the double-click left it open; otherwise the wait below could not
        // succeed.
        if (p->isVisible()) p->reject();
    });
    pick.start();
    g->MoveTo(pincol::PartNumber, 1);
    g->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->isVisible());
    QTest::mouseClick(g->InplaceEditor(), Qt::LeftButton, Qt::NoModifier, g->InplaceEditor()->ButtonRect().center());
    ASSERT_TRUE(WaitFor([&] { return seen && !QApplication::activeModalWidget(); }));
    QApplication::processEvents();
    pick.stop();
    EXPECT_EQ(g->Cells(pincol::PartNumber, 1), "G1");
    EXPECT_EQ(f->edtKF->text(), "W2 - Cold");
    EXPECT_EQ(f->edtHw->text(), "P3 - Rack");
    EXPECT_EQ(g->Cells(pincol::Quantity, 1), "7.00");
    // 7 * 11.30 = 79.10, the stock quantity at the price with tax.
    EXPECT_EQ(g->Cells(pincol::ActualAmount, 1), "79.10");
    EXPECT_TRUE(PickedPartNumber.isEmpty());

    // Sets the head to another place, so that a second use of the picked stock row would show up
    // as W2.
    f->edtKF->setText("W1 - Main");
    f->edtHw->setText("P1 - Shelf");
    EnterPart(2, "G1");
    EXPECT_EQ(f->edtKF->text(), "W1 - Main") << "the stock row was taken once";
    EXPECT_EQ(g->Cells(pincol::Quantity, 2), "1.00");
}

} // namespace

} // namespace receipt_part_entry_test
} // namespace purchasetest
