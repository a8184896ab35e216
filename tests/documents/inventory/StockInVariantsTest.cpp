// The stock-in editors with a lot per line, a place per line, or both: chosen by the
// workstation's two switches, each keeps what it shows per line and saves it line by line.

#include "StockInFixture.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/inventory/StockColumns.h"
#include "foundation/controls/TDBGridH.h"
#include "documents/framework/VoucherGLForms.h"
#include "foundation/common/LangFormat.h"
#include "foundation/forms/LangControls.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TPopupListbox.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"
#include "posting/MonthTable.h"
#include "tests/documents/framework/ModalWindows.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>

namespace stockintest {
namespace stock_in_variants_test {
namespace {

// Runs the stock-in editor through its real window in the four forms that two global switches
// select, and checks what each line keeps on screen and in the database. Each test sets the
// switches before opening the editor from the menu, then types into the grid, picks from cell
// lists or draws an order, and saves. A refused save is recognised by the text of its message box
// and by the editor staying in its editing state; a good one by the browse state and the rows of
// rkd. Column numbers shift with the form, so a cell index is meaningful only together with the
// switches passed to OpenNew.
class StockInVariants : public StockIn {
protected:
    void SetUp() override {
        StockIn::SetUp();
        OpenBooks();
    }
    QString Value(const QString& sql) { return db.scalar(sql).value_or("NULL"); }
    // The switches must be set before the menu click, because they decide which editor class is
    // created. The result is null when no editor opened, so callers assert on it before touching
    // the grid.
    TFrmIN* OpenNew(bool wp, bool batch) {
        bmultwpinvoucher = wp;
        bmultbatch = batch;
        TFrmIN* f = OpenFromMenu();
        if (!f) return nullptr;
        Click(f->ToolBtnNew);
        // The head has a warehouse box only when places are not kept per line; with wp true the
        // pointer is null and each line must get its own place.
        if (f->edtKF) {
            f->edtKF->setText("W1 - Main");
            f->edtHw->setText("P1 - Shelf");
        }
        return f;
    }
    // Replaces a cell's text with real key strokes, so the grid's own editing code runs. The
    // failing ASSERT_TRUE leaves only this helper, not the calling test.
    static void Retype(TImpStringgrid* g, int col, int row, const QString& text) {
        g->MoveTo(col, row);
        g->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->isVisible());
        // With everything selected the first key replaces the old text. An empty text sends no
        // keys, so Backspace has to do the clearing.
        g->InplaceEditor()->selectAll();
        if (text.isEmpty()) QTest::keyClick(g->InplaceEditor(), Qt::Key_Backspace);
        QTest::keyClicks(g->InplaceEditor(), text);
        QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
    }
    // Saves; the text of the box the save showed ("" for none).
    static QString Save(TFrmIN* f, QMessageBox::StandardButton answer = QMessageBox::Ok) {
        QString text;
        // The answer has to be waiting before the click, since a message box blocks inside the
        // save until it is answered.
        const auto box = AnswerBox(&text, answer);
        Click(f->ToolBtnSave);
        return text;
    }
};

// One row of expectations. The key names both the grid's column setting and the language text with
// its captions; lot, warehouse and part are grid column indexes, with -1 for a column the form
// does not have.
struct VariantCase {
    bool wp, batch;
    const char* cls;
    int cols;
    const char* key;
    int lot, warehouse, part;
};

TEST_F(StockInVariants, TheSwitchesChooseTheEditorAndItsColumns) {
    // The plain form has 32 columns with the part number at 1. A lot per line puts two columns in
    // front (34, part at 3), a place per line does the same, and both together give 36: lot at 1,
    // warehouse at 3, part at 5.
    const VariantCase cases[] = {
        {false, false, "TFrmIN", 32, "rkdcolumn", -1, -1, 1},
        {false, true, "TFrmIN_multbatch", 34, "rkdcolumn_multbatch", 1, -1, 3},
        {true, false, "TFrmMultIN", 34, "multrkdcolumn", -1, 1, 3},
        {true, true, "TFrmMultIN_multbatch", 36, "multrkdcolumn_multbatch", 1, 3, 5},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.cls);
        // Editors of the previous pass are closed and waited for, so that the one found next was
        // built under this pass's switches.
        for (TFrmIN* e : Editors()) e->Discard();
        ASSERT_TRUE(WaitFor([] { return Editors().isEmpty(); }, 5000));
        bmultwpinvoucher = c.wp;
        bmultbatch = c.batch;
        TFrmIN* f = OpenFromMenu();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(QString(f->metaObject()->className()), QString(c.cls));
        TImpStringgrid* g = f->sgVoucherDetail;
        EXPECT_EQ(g->ColCount(), c.cols);
        EXPECT_EQ(g->SGColumnCommaTextIdent, QString(c.key));
        EXPECT_EQ(g->ToColIndex("LotNO"), c.lot);
        EXPECT_EQ(g->ToColIndex("WarehouseCode"), c.warehouse);
        EXPECT_EQ(g->ToColIndex("PartNumber"), c.part);
        // The caption text is a comma list in column order, so its entry at the part's index must
        // be the part's caption. This catches a list that was not shifted along with the columns.
        EXPECT_EQ(g->Columns()->Items(c.part)->Title()->Caption(), FromCommaText(GetLangString(c.key)).value(c.part));
        EXPECT_EQ(f->edtKF == nullptr, c.wp);
        EXPECT_EQ(f->EdtPc == nullptr, c.batch);
        EXPECT_EQ(f->bIsMultiWP, c.wp);
        EXPECT_EQ(f->bIsMultBatch, c.batch);
    }
}

TEST_F(StockInVariants, LotsPerLineAreEnteredWithTheDateControlAndStoredAsTyped) {
    // With this pick mode posting keeps batch rows in kcmx, which the end of the test reads.
    db.exec("update wz set PickMode=1");
    TFrmIN* f = OpenNew(false, true);
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    const QString no = f->EdtDjbh->text();
    EXPECT_EQ(g->Cells(1, 1), no) << "the new number is the first line's lot";
    EXPECT_EQ(g->Cells(1, 2), "");

    // In this form column 1 is the lot, column 2 the production date and column 3 the part number.
    g->MoveTo(2, 1);
    g->setFocus();
    QTest::qWait(50);
    QDateEdit* date = f->ProductionDateEditor()->Editor();
    ASSERT_TRUE(date->isVisible());
    EXPECT_EQ(date->date(), QDate::currentDate()) << "an empty cell shows today";
    EXPECT_EQ(g->Cells(2, 1), "") << "and stays empty";
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Up);  // the year on by one
    const QString picked = date->date().toString("yyyy-MM-dd");
    EXPECT_EQ(g->Cells(2, 1), picked);
    EXPECT_EQ(g->Col(), 2) << "focus in the date control leaves the cursor on its cell";

    TypeInCell(g, 3, 1, "A");
    PressEnter(g);
    QTest::qWait(50);
    EXPECT_FALSE(date->isVisible()) << "hidden on any other cell";
    EXPECT_EQ(g->Cells(1, 2), no) << "the appended row inherits the lot";
    EXPECT_EQ(g->Cells(2, 2), picked);
    TypeInCell(g, 3, 2, "B");
    PressEnter(g);
    // The leading space is deliberate: the lot must be stored untrimmed, and the brackets in the
    // queries below make the space visible.
    Retype(g, 1, 2, " L1");
    EXPECT_EQ(Save(f), "");
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    QTest::qWait(50);
    EXPECT_FALSE(date->isVisible()) << "hidden when editing ends";
    EXPECT_EQ(db.rows("select PartNumber,concat('[',LotNO,']'),date_format(ProductionDate,'%Y-%m-%d') from rkd where VoucherNO='" + no +
                      "' order by NO"),
              (QList<QStringList>{{"A", "[" + no + "]", picked}, {"B", "[ L1]", picked}}));

    // Text that is no date is refused by its line before the server sees it.
    Click(f->ToolBtnEdit);
    Retype(g, 2, 2, "soon");
    EXPECT_EQ(Save(f), GetLangString("ProductionDateInvalid") + " Line NO: 2");
    EXPECT_EQ(f->nowStatus, TEditStatus::desEdit);
    // An empty date is allowed, unlike a text that is no date, so this save goes through.
    Retype(g, 2, 2, "");
    EXPECT_EQ(Save(f), "");
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);

    QString ask;
    {
        const auto box = AnswerBox(&ask, QMessageBox::Yes);
        Click(f->btnKeepAccount);
    }
    EXPECT_NE(f->LbKADate->text(), GetLangString("notka"));
    // No quantity was typed, so each line carries the 1 that filling in the goods gives it.
    EXPECT_EQ(db.rows("select PartNumber,concat('[',LotNO,']'),round(Quantity,2) from kcmx order by PartNumber"),
              (QList<QStringList>{{"A", "[" + no + "]", "1.00"}, {"B", "[ L1]", "1.00"}}));
}

// Escape while a cell's list is down closes the list; the editor with its unsaved line stays
// open and asks nothing.
TEST_F(StockInVariants, EscapeClosesTheCellsListAndLeavesTheEditorOpen) {
    TFrmIN* f = OpenNew(true, false);
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    TypeInCell(g, 3, 1, "A");
    PressEnter(g);
    g->MoveTo(1, 1);
    g->setFocus();
    QApplication::processEvents();
    TImpGridInplaceEdit* e = g->InplaceEditor();
    ASSERT_TRUE(e && e->isVisible());
    // Alt+Down drops the pick list of the warehouse cell, which is column 1 in this form.
    QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier);
    TPopupListbox* list = e->PickListBox();
    ASSERT_TRUE(list && list->isVisible());

    QString asked;
    {
        // Should a question appear after all, it is answered and its text lands in asked, so the
        // check below fails instead of the test hanging on an open box.
        const auto box = AnswerBox(&asked, QMessageBox::Cancel);
        QTest::keyClick(e, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(asked, "") << "no question";
    ASSERT_EQ(Editors().size(), 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(g->Cells(3, 1), "A");
}

TEST_F(StockInVariants, APlacePerLineFollowsItsWarehouseAndEachLineIsSavedWithItsOwnPlace) {
    ShowQOH = 1;
    // A second position in W1 means that choosing W1 can no longer settle the position by itself.
    // The positions are reloaded because the insert went straight to the database.
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P2','Top')");
    DM->LoadPosition(true);
    db.exec("insert into `202406` (PartNumber,WarehouseCode,PositionCode,FinalQuantity) values ('A','W2','C2',9),"
            "('A','W1','P1',4)");
    TFrmIN* f = OpenNew(true, false);
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    EXPECT_EQ(g->Columns()->Items(1)->PickList(), (QStringList{"W1 - Main", "W2 - Cold"}));

    TypeInCell(g, 3, 1, "A");
    PressEnter(g);
    TypeInCell(g, 3, 2, "A");
    PressEnter(g);
    ChooseFromList(g, 1, 1, "W1 - Main");
    EXPECT_EQ(g->Cells(2, 1), "") << "W1 has two positions now";
    ChooseFromList(g, 2, 1, "P1 - Shelf");
    ChooseFromList(g, 1, 2, "W2 - Cold");
    // Row 2's stock before its position is chosen, kept to show that filling row 1's stock does
    // not spill into the row the cursor moves to.
    const QString second = g->Cells(19, 2);
    g->MoveTo(2, 2);
    EXPECT_EQ(g->Cells(19, 1), "4.00") << "the chosen position's stock";
    EXPECT_EQ(g->Cells(19, 2), second) << "the other row untouched";
    ChooseFromList(g, 2, 2, "C2 - Floor");
    // The position cell is left before the stock is read; 9 is what the month table holds for A at
    // W2/C2.
    g->MoveTo(15, 2);
    EXPECT_EQ(g->Cells(19, 2), "9.00");
    EXPECT_EQ(g->Cells(19, 1), "4.00");

    // A changed warehouse empties the position; a warehouse whose only position the choice
    // filled keeps it.
    Retype(g, 1, 2, "W1");
    EXPECT_EQ(g->Cells(2, 2), "");
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W3','Yard')");
    // W3 gets exactly one position, so choosing the warehouse can fill Y1 without a second choice.
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W3','Y1','Gate')");
    DM->LoadWarehouse(true);
    DM->LoadPosition(true);
    // A warehouse saved while the editor is open is offered when the list drops down.
    ChooseFromList(g, 1, 2, "W3 - Yard");
    EXPECT_EQ(g->Cells(2, 2), "Y1 - Gate");
    g->MoveTo(15, 2);
    EXPECT_EQ(g->Cells(2, 2), "Y1 - Gate") << "kept when the warehouse cell is left";

    // The goods picker's stock row: its place and quantity, as bare codes.
    PickedPartNumber = "B";
    PickedWarehouseCode = "W1";
    PickedPositionCode = "P2";
    PickedQuantity = 7;
    TypeInCell(g, 3, 3, "B");
    PressEnter(g);
    EXPECT_EQ(g->Cells(1, 3) + "|" + g->Cells(2, 3) + "|" + g->Cells(15, 3), "W1|P2|7.00");
    EXPECT_EQ(PickedPartNumber, "");

    // A fourth line without a place.
    TypeInCell(g, 3, 4, "B");
    PressEnter(g);
    EXPECT_EQ(Save(f), GetLangString("WarehouseNameEmpty") + " Line NO: 4");
    EXPECT_EQ(DM->GetRecCount("rkd"), 0u);
    // W2 has the positions C1 and C2, so the choice leaves the position empty and the next save
    // stops at the position instead of the warehouse.
    ChooseFromList(g, 1, 4, "W2 - Cold");
    EXPECT_EQ(Save(f), GetLangString("PositionNameEmpty") + " Line NO: 4");
    ChooseFromList(g, 2, 4, "C1 - Rack");
    g->MoveTo(15, 4);
    EXPECT_EQ(Save(f), "");
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(db.rows("select NO,WarehouseCode,PositionCode from rkd order by NO"),
              (QList<QStringList>{{"1", "W1", "P1"}, {"2", "W3", "Y1"}, {"3", "W1", "P2"}, {"4", "W2", "C1"}}));
}

TEST_F(StockInVariants, MatchingFillsANewLinesPlace) {
    bAutoMatchWhse = true;
    // Only A has stock, at W2/C2, so its line must get that place, while B falls back to the first
    // one.
    db.exec("insert into `202406` (PartNumber,WarehouseCode,PositionCode,FinalQuantity) values ('A','W2','C2',9)");
    TFrmIN* f = OpenNew(true, true);
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    TypeInCell(g, 5, 1, "A");
    PressEnter(g);
    EXPECT_EQ(g->Cells(3, 1) + "|" + g->Cells(4, 1), "W2 - Cold|C2 - Floor");
    TypeInCell(g, 5, 2, "B");
    PressEnter(g);
    EXPECT_EQ(g->Cells(3, 2) + "|" + g->Cells(4, 2), "W1 - Main|P1 - Shelf") << "no stock of B: the first place";
}

TEST_F(StockInVariants, ALineDrawnWithoutMatchingHasNoPlaceAndSaveNamesIt) {
    // The order carries a posting name and date and still has 5 to come in, so that it can be
    // drawn.
    db.exec("insert into productionorderhz (VoucherNO,OrderDate,OperatDate,TotalQuantity,TotalRemainingQty,TotalInQty,"
            "KAName,KeepingAccountDate,Operator) values ('PO1','2024-06-01','2024-06-01',5,5,0,'Administrator',"
            "'2024-06-01','Administrator')");
    db.exec("insert into productionorder (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity) values ('PO1',1,'B',5,5)");
    TFrmIN* f = OpenNew(true, false);
    ASSERT_NE(f, nullptr);
    QStringList listed;
    Draw(listed, f->btnMorePO, {"PO1"});
    TImpStringgrid* g = f->sgVoucherDetail;
    EXPECT_EQ(g->Cells(3, 1) + "|" + g->Cells(20, 1), "B|PO1");
    EXPECT_EQ(g->Cells(1, 1) + g->Cells(2, 1), "");
    EXPECT_EQ(Save(f), GetLangString("WarehouseNameEmpty") + " Line NO: 1");
    // The refusal comes before anything is written: not even the voucher's head row exists.
    EXPECT_EQ(DM->GetRecCount("rkdhz"), 0u);
}

} // namespace

} // namespace stock_in_variants_test
} // namespace stockintest
