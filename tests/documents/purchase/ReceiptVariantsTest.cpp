// The purchase receipts that keep the lot and production date, the warehouse and position, or
// all four on each line: opened by the two style switches, entered, saved, posted, reversed,
// reopened in the class their lines need, and drawing purchase orders.

#include "ReceiptOrderFixture.h"

#include "documents/framework/TLineWarehouseCells.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/language/ProgramFolder.h"

#include <QDateEdit>

namespace purchasetest {
namespace receipt_variants_test {
namespace {

// One row of the switch table: the values for the two switches, the class name the editor must
// report through its meta object, and the number of columns its grid must have.
struct ClassCase {
    bool WP, Batch;
    const char* Class;
    int Columns;
};

// Works on the base fixture's f (the open editor) and g (its detail grid). OpenStyled sets both
// together, so after an editor is dropped or replaced g has to be taken anew before a cell is
// read.
class ReceiptVariants : public ReceiptFromOrder {
protected:
    // Opens the receipt editor through the menu with the switches given.
    R* OpenStyled(bool wp, bool batch) {
        // Both globals are written on each call and before the editor opens, because they choose
        // its class. A loop over several pairs therefore inherits nothing from the pair before.
        bmultwpinvoucher = wp;
        bmultbatch = batch;
        f = OpenReceipt();
        // g becomes null with f when no editor opened, so callers assert on the result before they
        // touch the grid.
        g = f ? f->sgVoucherDetail : nullptr;
        return f;
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT ends only this helper and
    // not the test that called it.
    void NewStyled(bool wp, bool batch) {
        ASSERT_NE(OpenStyled(wp, batch), nullptr);
        Click(f->ToolBtnNew);
        ASSERT_EQ(f->nowStatus, TEditStatus::desAdd);
        f->edtGfdw->setText("S1 - Acme");
    }
    // Col turns a pincol constant into the column of the class that is open, since columns for lot
    // or place push the others to the right. A fixed index would type into a different column in
    // another class.
    void EnterPartAt(int row, const QString& part) {
        TypeInCell(g, f->Col(pincol::PartNumber), row, part);
        PressEnter(g);
        // Lets queued events run, so that what Enter sets off has reached the cells before the
        // caller reads them.
        QApplication::processEvents();
    }
    // Asked from f on each call, because f changes with each editor opened. It is meant for the
    // styles that keep a production date on each line.
    QDateEdit* DatePicker() const { return f->ProductionDateEditor()->Editor(); }
};

TEST_F(ReceiptVariants, TheSwitchPairsOpenTheFourClasses) {
    // Each switch adds two columns to the plain 38: lot and date for one, warehouse and position
    // for the other. That gives 40 with either and 42 with both.
    const ClassCase cases[] = {{false, false, "TFrmPur_in_multtaxrate", 38},
                               {false, true, "TFrmPur_in_multbatch_multtaxrate", 40},
                               {true, false, "TFrmMultPur_in_multtaxrate", 40},
                               {true, true, "TFrmMultPur_in_multbatch_multtaxrate", 42}};
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.Class);
        ASSERT_NE(OpenStyled(c.WP, c.Batch), nullptr);
        EXPECT_EQ(QString(f->metaObject()->className()), c.Class);
        EXPECT_EQ(g->ColCount(), c.Columns);
        // A value is kept either in the head or on the lines. The head's lot box is missing when
        // lots are per line, and its warehouse box is missing when places are.
        EXPECT_EQ(f->EdtPc != nullptr, !c.Batch);
        EXPECT_EQ(f->edtKF != nullptr, !c.WP);
        // The same two constants must find their fields in all four classes, one at the goods and
        // one at the spare texts, which shows that Col shifts correctly.
        EXPECT_EQ(g->Columns()->Items(f->Col(pincol::PartNumber))->FieldName(), "PartNumber");
        EXPECT_EQ(g->Columns()->Items(f->Col(pincol::Reserved0))->FieldName(), "Additional1");
        // ToColIndex answers -1 for a field the grid does not have. Lot and date come first, so
        // the warehouse is column 1 alone and column 3 when they stand before it.
        EXPECT_EQ(g->ToColIndex("LotNO"), c.Batch ? 1 : -1);
        EXPECT_EQ(g->ToColIndex("WarehouseCode"), c.WP ? (c.Batch ? 3 : 1) : -1);
        EXPECT_TRUE(f->btnMorePO->isVisible());
        f->Discard();
        f = nullptr;
    }
}

// An operator who may read W1 and W2 but change only W1 is offered W1 alone, in the head's
// warehouse selector and in a line's warehouse cell: the save would refuse W2.
TEST_F(ReceiptVariants, TheWarehouseChoicesAreTheWarehousesTheOperatorMayChange) {
    db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1),(%1,'W2',1,0)")
                .arg(CurrentUser.ID));
    // The rights were written straight into the table, so they are loaded into the data module
    // before the editor builds its choices.
    DM->LoadWarehouseRights();

    NewStyled(false, false);
    TSelectorEdit* kf = f->edtKF;
    QApplication::setActiveWindow(kf->window());
    QTest::mouseClick(kf, Qt::LeftButton);
    kf->selectAll();
    QTest::keyClick(kf, Qt::Key_Backspace);
    // Both titles, "W1 - Main" and "W2 - Cold", begin with W, so the typed text cannot be what
    // removes W2. Its absence has to come from the missing write right.
    QTest::keyClicks(kf, "W");
    QTest::qWait(800);  // the selector filters half a second after the last key
    tarvik::data::TDataSet& warehouses = DM->WarehouseCDataSet;
    QStringList offered;
    for (int i = 0; i < warehouses.RecordCount(); ++i) {
        // Puts the dataset on record i for the read below, since FieldByName reads the current
        // record.
        const tarvik::data::TDataSet::TRecordScope scope(warehouses, i);
        offered << warehouses.FieldByName("_name").AsString();
    }
    EXPECT_EQ(offered, QStringList{"W1 - Main"});
    QTest::keyClick(kf, Qt::Key_Escape);
    f->Discard();
    f = nullptr;

    NewStyled(true, false);
    // With a warehouse per line the choices are the cell's pick list and not the selector's
    // dataset, so the same rule is checked a second time here.
    EXPECT_EQ(g->Columns()->Items(f->WarehouseCol())->PickList(), QStringList{"W1 - Main"});
}

// The combined class: lots, dates and places typed per line, saved, posted, reversed; then
// reopened in a warehouse class from the plain one.
TEST_F(ReceiptVariants, EachLineKeepsItsLotDateAndPlaceThroughSavePostAndReversal) {
    db.exec("update wz set PickMode=1 where PartNumber='G1'");
    // The goods row was changed by SQL, so the goods are loaded again before the editor uses them.
    DM->LoadWz(true);
    ShowQOH = 1;
    NewStyled(true, true);
    // The number serves three times: as the first line's default lot, as the key in the queries,
    // and as the receipt that the reversal names. In this class column 1 is the lot, 2 the date, 3
    // the warehouse and 4 the position, and Cells takes the column before the row.
    const QString no = f->EdtDjbh->text();
    EXPECT_EQ(g->Cells(1, 1), no) << "the first line's lot is the number";
    EXPECT_EQ(g->Cells(2, 1), "");
    EnterPartAt(1, "G1");
    ChooseFromList(g, 3, 1, "W1 - Main");
    EXPECT_EQ(g->Cells(4, 1), "P1 - Shelf") << "the warehouse's one position";
    EnterPartAt(2, "G1");
    EXPECT_EQ(g->Cells(1, 2), no) << "the line below takes the lot above";
    // The blank after L2 is deliberate: the lot must be stored, posted and reversed exactly as
    // typed.
    Retype(g, 1, 2, "L2 ");
    ClickCell(g, 2, 2);
    QTest::qWait(50);
    ASSERT_TRUE(DatePicker()->isVisible());
    EXPECT_EQ(DatePicker()->date(), QDate::currentDate()) << "an empty cell shows today";
    EXPECT_EQ(g->Cells(2, 2), "") << "and stays empty";
    QTest::mouseClick(DatePicker(), Qt::LeftButton, {}, QPoint(4, DatePicker()->height() / 2));
    DatePicker()->setDate(QDate(2024, 3, 5));  // as chosen in its calendar
    EXPECT_EQ(g->Cells(2, 2), "2024-03-05") << "written at once";
    EXPECT_EQ(g->Col(), 2);
    ChooseFromList(g, 3, 2, "W2 - Cold");
    EXPECT_EQ(g->Cells(4, 2), "") << "two positions: none chosen";

    QStringList shown = Save();
    EXPECT_EQ(shown, QStringList{GetLangString("PositionNameEmpty") + "  NO: 2"});
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(Value("select count(*) from pur_in"), "0");

    ChooseFromList(g, 4, 2, "P2 - Floor");
    EXPECT_EQ(Save(), QStringList());
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    QTest::qWait(50);
    EXPECT_EQ(db.rows("select NO,WarehouseCode,PositionCode,concat('[',LotNO,']'),ifnull(ProductionDate,'NULL') from "
                      "pur_in where VoucherNO='" + no + "' order by NO"),
              (QList<QStringList>{{"1", "W1", "P1", "[" + no + "]", "NULL"},
                                  {"2", "W2", "P2", "[L2 ]", "2024-03-05 00:00:00"}}));
    EXPECT_FALSE(DatePicker()->isVisible());

    Post();
    // The two lines hold the same goods but must be counted apart, one piece at W1/P1 and one at
    // W2/P2.
    EXPECT_EQ(db.rows("select WarehouseCode,PositionCode,round(FinalQuantity,2) from `202406` where PartNumber='G1' "
                      "order by WarehouseCode"),
              (QList<QStringList>{{"W1", "P1", "1.00"}, {"W2", "P2", "1.00"}}));
    EXPECT_EQ(db.rows("select WarehouseCode,concat('[',LotNo,']'),ifnull(ProductionDate,'NULL') from kcmx order by "
                      "WarehouseCode"),
              (QList<QStringList>{{"W1", "[" + no + "]", "NULL"}, {"W2", "[L2 ]", "2024-03-05 00:00:00"}}));

    // Puts 50 more of G1 into W2 at another position before the reversal shows its stock. A lookup
    // by warehouse would then give 51 and one by goods 52, so the 1.00 expected below can come
    // only from the line's own position.
    db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values ('W2','P3','G1',50)");
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(f->ToolButtonRed);
    }
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    const QString red = f->EdtDjbh->text();
    ASSERT_NE(red, no);
    // The reversal turns each quantity of 1 into -1 and copies place, lot and date unchanged, the
    // missing date included.
    EXPECT_EQ(db.rows("select round(Quantity,2),WarehouseCode,PositionCode,concat('[',LotNO,']'),"
                      "ifnull(ProductionDate,'NULL') from pur_in where VoucherNO='" + red + "' order by NO"),
              (QList<QStringList>{{"-1.00", "W1", "P1", "[" + no + "]", "NULL"},
                                  {"-1.00", "W2", "P2", "[L2 ]", "2024-03-05 00:00:00"}}));
    EXPECT_EQ(g->Cells(f->Col(pincol::QOH), 1), "1.00") << "each row's stock from its own position";
    EXPECT_EQ(g->Cells(f->Col(pincol::QOH), 2), "1.00");

    // A second reversal of the same receipt is refused.
    const QString redText = Value("select concat(VoucherNO,'/',ifnull(OffsetedVoucherNO,'')) from pur_inhz where "
                                  "VoucherNO='" + red + "'");
    // The reversal's head carries the number of the receipt it reverses.
    EXPECT_EQ(redText, red + "/" + no);
    Click(f->ToolBtnPrior);
    ASSERT_EQ(f->EdtDjbh->text(), no);
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(f->ToolButtonRed);
        QStringList texts;
        for (const TShownBox& b : boxes->Shown) texts << b.Text;
        // The texts are joined and searched because the refusal may come after another box, such
        // as the question whether to reverse.
        EXPECT_TRUE(texts.join('|').contains(GetLangString("offsetexists"))) << texts.join('|').toStdString();
    }

    // Both switches off: moving onto the receipt offers the editor with a warehouse per line.
    f->Discard();
    // R9 is dated 2099, so it is the receipt the editor opens on. Its one line lies in a single
    // place, which the plain class can hold.
    db.exec("insert into pur_inhz (VoucherNO,SupplierNO,WarehouseInDate,OperatDate,Operator) values "
            "('R9','S1','2099-01-01 08:00:00','2099-01-01 08:00:00','Administrator')");
    db.exec("insert into pur_in (VoucherNO,NO,PartNumber,TaxRate,Quantity,WarehouseCode,PositionCode) values "
            "('R9',1,'G1',0.13,1,'W1','P1')");
    ASSERT_NE(OpenStyled(false, false), nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "R9");
    QString text;
    // Kept only to compare addresses while the editor is being replaced. Nothing may be read
    // through it after that.
    R* plain = f;
    {
        const auto box = AnswerBox(&text, QMessageBox::Yes);
        Click(f->ToolBtnTop);
    }
    EXPECT_EQ(text, GetLangString("djysct1"));
    // Yes also stores the switch in the ini file. The default of -1 tells a missing key from a
    // stored 0.
    EXPECT_EQ(IniReadInteger(GetExePath() + "stock.ini", "switch", "bmultwpinvoucher", -1), 1);
    // The editors are exchanged after the click has returned, so the test waits until exactly one
    // is open and it is not the plain one.
    ASSERT_TRUE(WaitFor([plain] {
        const auto open = EditorsOf<R>();
        return open.size() == 1 && open.front() != plain;
    }, 5000));
    f = EditorsOf<R>().front();
    // Compares only the beginning of the name, which the warehouse classes with and without lots
    // share.
    EXPECT_TRUE(QString(f->metaObject()->className()).startsWith("TFrmMultPur_in")) << f->metaObject()->className();
    EXPECT_EQ(f->EdtDjbh->text(), no);
}

TEST_F(ReceiptVariants, TheLotClassLeavesAnEmptyHeadPlaceToTheWriterAndFloatsItsDatePicker) {
    NewStyled(false, true);
    EnterPartAt(1, "G1");
    // The date picker floats over the date cell only while editing.
    ClickCell(g, 2, 1);
    // The picker follows the cell with a short delay, so its visibility is read after a wait. The
    // same holds wherever it is shown or hidden below.
    QTest::qWait(50);
    ASSERT_TRUE(DatePicker()->isVisible());
    QTest::mouseClick(DatePicker(), Qt::LeftButton, {}, QPoint(4, DatePicker()->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(g->Col(), 2) << "the grid stays on the cell";
    EXPECT_EQ(g->Row(), 1);

    // No place in the head: the writer names the first line.
    QStringList shown = Save();
    ASSERT_EQ(shown.size(), 1);
    // Only the beginning is compared, because the writer adds the line to the text.
    EXPECT_TRUE(shown[0].startsWith(GetLangString("WarehouseCodeEmpty"))) << shown[0].toStdString();
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);

    f->edtKF->setText("W1 - Main");
    // The warehouse is set by code and not picked, so the handler of a choice is called by hand.
    // The test gives no position itself, yet the save further down goes through.
    f->edtKF->OnSetValue(f->edtKF);
    // Text that is no date: today shown, the line refused by its number.
    g->SetCells(2, 1, "abc");
    // The cursor leaves the date cell and comes back, so that the picker reads the new text on
    // entering.
    ClickCell(g, f->Col(pincol::Quantity), 1);
    ClickCell(g, 2, 1);
    QTest::qWait(50);
    ASSERT_TRUE(DatePicker()->isVisible());
    EXPECT_EQ(DatePicker()->date(), QDate::currentDate());
    shown = Save();
    EXPECT_EQ(shown, QStringList{GetLangString("ProductionDateInvalid") + " Line NO: 1"});
    EXPECT_EQ(Value("select count(*) from pur_in"), "0");

    // An empty date is allowed where a text that is no date is not: the same line now saves.
    g->SetCells(2, 1, "");
    EXPECT_EQ(Save(), QStringList());
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    QTest::qWait(50);
    EXPECT_FALSE(DatePicker()->isVisible()) << "hidden after Save";
    ClickCell(g, 2, 1);
    QTest::qWait(50);
    EXPECT_FALSE(DatePicker()->isVisible()) << "never while browsing";
    // Editing a stored receipt brings the picker back, which shows that it follows the editor's
    // state and not just the saved receipt.
    Click(f->ToolBtnEdit);
    ClickCell(g, 2, 1);
    QTest::qWait(50);
    ASSERT_TRUE(DatePicker()->isVisible());
    Click(f->ToolBtnUndo);
    QTest::qWait(50);
    EXPECT_FALSE(DatePicker()->isVisible()) << "hidden after Undo";
}

// A stored receipt whose lines differ in what the class keeps in its head: saving would move
// the head's value into every line, so the operator is asked first (No preselected); No keeps
// the stored lines, Yes stores them with the head's value.
TEST_F(ReceiptVariants, SavingTheHeadsValueIntoLinesThatDifferIsAskedFirst) {
    // Each row pairs a class with the value it keeps in its head: the class with places per line
    // asks about the lot, and the class with lots per line asks about the place.
    const struct {
        bool WP, Batch;
        const char* Ask;
        const char* Moved;  // the stored lines' column the head wrote
    } cases[] = {{true, false, "SaveHeadLotToLines", "LotNO"}, {false, true, "SaveHeadPlaceToLines", "WarehouseCode"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ask);
        // Both tables are emptied because each pass stores R1 again under the same number.
        db.exec("delete from pur_in");
        db.exec("delete from pur_inhz");
        StoreR1(true);
        db.exec("update pur_in set LotNO='L2',WarehouseCode='W1',PositionCode='P1' where NO=2");
        if (!c.WP) db.exec("update pur_in set LotNO='L1',WarehouseCode='W2',PositionCode='P2' where NO=2");
        {
            // No to what opening and Edit ask keeps the receipt in the class under test. In
            // another class the save would have nothing to ask.
            const auto boxes = AnswerBoxes({QMessageBox::No, QMessageBox::No});
            ASSERT_NE(OpenStyled(c.WP, c.Batch), nullptr);
            ASSERT_EQ(f->EdtDjbh->text(), "R1");
            Click(f->ToolBtnEdit);
        }
        ASSERT_EQ(f->nowStatus, TEditStatus::desEdit);
        // Joins both lines' values in line order, so one query can show the state before the save,
        // after No and after Yes.
        const QString sql = QString("select group_concat(%1 order by NO) from pur_in").arg(c.Moved);
        const QString stored = Value(sql);
        std::unique_ptr<TBoxAnswers> boxes = AnswerBoxes({QMessageBox::No});
        Click(f->ToolBtnSave);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, GetLangString(c.Ask));
        EXPECT_EQ(boxes->Shown[0].Default, QMessageBox::No);
        EXPECT_EQ(f->nowStatus, TEditStatus::desEdit) << "nothing saved";
        EXPECT_EQ(Value(sql), stored);
        boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(f->ToolBtnSave);
        boxes.reset();
        EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
        EXPECT_EQ(Value(sql), c.WP ? "L1,L1" : "W1,W1");
        f->Discard();
        f = nullptr;
    }
}

TEST_F(ReceiptVariants, TheWarehouseClassDrawsWithoutAPlaceWhenMatchingIsOff) {
    db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values ('W1','P1','G1',3),"
            "('W2','P2','G1',4)");
    ShowQOH = 1;
    NewStyled(true, false);
    Pull({o1});
    // The order's first line arrives whole: 10 pieces, 100.00 before tax, 13.00 tax and 113.00
    // together.
    EXPECT_EQ(Drawn(), QStringList{o1 + "/1 G1 10.00 100.00 13.00 113.00"});
    // Columns 1 and 2 are warehouse and position in this class. Both stay empty, so the operator
    // still has to choose them.
    EXPECT_EQ(g->Cells(1, 1), "");
    EXPECT_EQ(g->Cells(2, 1), "");
    // Without a warehouse on the line there is nothing to narrow the stock by, so the cell shows 3
    // + 4 = 7.00.
    EXPECT_EQ(g->Cells(f->Col(pincol::QOH), 1), "7.00") << "the stock of all warehouses";
    EXPECT_EQ(g->Cells(f->Col(pincol::PO), 1), o1);
    EXPECT_EQ(f->Col(pincol::PO), 28);
}

} // namespace

} // namespace receipt_variants_test
} // namespace purchasetest
