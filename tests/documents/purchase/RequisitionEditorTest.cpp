// The purchase requisition editor opened through the menu: a requisition typed (goods, quantity,
// person in charge, required date, supplier, spare texts), saved and shown again; a required
// date that is no date; a used number; posting and closing; lines driven as the material
// planning writes them; the list.

#include "OrderFixture.h"

#include "documents/framework/VoucherGLForms.h"
#include "foundation/controls/TGridDateEditor.h"
#include "masterdata/TFrmPartner.h"

#include <QAction>

namespace purchasetest {
namespace requisition_editor_test {
namespace {

// Puts stock of G1 in two places, so a quantity on hand of 7.00 in these tests means 3 + 4 over
// both warehouses.
class Requisition : public OrderAndRequisition {
protected:
    void SetUp() override {
        // The base goes first because the insert below needs its database.
        OrderAndRequisition::SetUp();
        ShowQOH = 1;
        db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values ('W1','P1','G1',3),"
                "('W2','P2','G1',4)");
    }
    void TearDown() override {
        // The switch is a global that outlives the test, so it is put back for the tests that run
        // after this one.
        ShowQOH = 0;
        OrderAndRequisition::TearDown();
    }
    QDateEdit* DatePicker() const { return p->LimitDateEditor()->Editor(); }
};

TEST_F(Requisition, ATypedRequisitionIsSavedAndShownAgain) {
    NewPR();
    const QString no = p->EdtDjbh->text();
    ASSERT_FALSE(no.isEmpty());
    EnterPRPart(1, "G1");
    // Entering the part alone fills the rest of the line: quantity 1.00, the supplier with its
    // name, and the stock.
    EXPECT_EQ(Cells(1, {prcol::Name, prcol::Quantity, prcol::SupplierNO, prcol::SupplierName, prcol::QOH}),
              "Bolt|1.00|S1|Acme|7.00");
    // The heading, the line just entered and one empty line below it.
    EXPECT_EQ(g->RowCount(), 3);

    // The quantity: grouped when left, plain while edited; letters beep there only.
    Retype(g, prcol::Quantity, 1, "1234.5");
    EXPECT_EQ(g->Cells(prcol::Quantity, 1), "1,234.50");
    ClickCell(g, prcol::Quantity, 1);
    EXPECT_EQ(g->Cells(prcol::Quantity, 1), "1234.50");
    // Only the difference counts, so beeps from earlier steps do not matter.
    const int before = beeps;
    QTest::keyClicks(g->InplaceEditor(), "x");
    EXPECT_EQ(beeps, before + 1);
    QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
    // The refused letter left no trace in the number, and leaving the cell groups it again.
    EXPECT_EQ(g->Cells(prcol::Quantity, 1), "1,234.50");
    TypeInCell(g, prcol::Memo, 1, "x");
    PressEnter(g);
    EXPECT_EQ(beeps, before + 1) << "no beep outside the quantity";

    // The person in charge from the list.
    const QStringList people = g->Columns()->Items(prcol::InCharge)->PickList();
    QString e1;
    for (const QString& person : people)
        if (person.startsWith("E1 - ")) e1 = person;
    ASSERT_FALSE(e1.isEmpty()) << people.join('|').toStdString();
    ChooseFromList(g, prcol::InCharge, 1, e1);
    EXPECT_EQ(g->Cells(prcol::InCharge, 1), e1);

    // The required date: today shown without writing; a date picked is written.
    ClickCell(g, prcol::TimeLimit, 1);
    ASSERT_TRUE(WaitFor([this] { return DatePicker()->isVisible(); }, 2000));
    EXPECT_EQ(DatePicker()->date(), QDate::currentDate());
    EXPECT_EQ(g->Cells(prcol::TimeLimit, 1), "");
    QDateEdit* date = DatePicker();
    date->setFocus();
    // Each part of the date is selected before it is typed, so the digits replace that part
    // whatever today's date is.
    const std::pair<QDateTimeEdit::Section, const char*> typed[] = {
        {QDateTimeEdit::YearSection, "2024"}, {QDateTimeEdit::MonthSection, "03"}, {QDateTimeEdit::DaySection, "05"}};
    for (const auto& [section, text] : typed) {
        date->setSelectedSection(section);
        QTest::keyClicks(date, text);
    }
    EXPECT_EQ(g->Cells(prcol::TimeLimit, 1), "2024-03-05");

    // The supplier button.
    WhenModal<TFrmGetGfdw>([](TFrmGetGfdw* picker) {
        if (!picker->DataSource1()->Locate("SupplierNO", {"S2"})) {
            // A plain failure and a reject replace an ASSERT here: the dialog has to be closed, or
            // the click that opened it would not return.
            ADD_FAILURE() << "S2 is not listed";
            picker->reject();
            return;
        }
        QTest::keyClick(picker->DBGrid1, Qt::Key_Return);
        // Closes the dialog if Return did not, so a failure shows in the cells checked below and
        // does not hang the run.
        if (picker->isVisible()) picker->reject();
    });
    // The button belongs to the cell's inplace editor, which has to be on this cell and visible
    // before its rectangle can be clicked.
    g->MoveTo(prcol::SupplierNO, 1);
    g->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->isVisible());
    QTest::mouseClick(g->InplaceEditor(), Qt::LeftButton, Qt::NoModifier, g->InplaceEditor()->ButtonRect().center());
    QApplication::processEvents();
    EXPECT_EQ(Cells(1, {prcol::SupplierNO, prcol::SupplierName}), "S2|Bolts Ltd");

    // An unknown code on another line keeps its text and has no name.
    EnterPRPart(2, "G3");
    EXPECT_EQ(g->Cells(prcol::SupplierName, 2), "Acme");
    Retype(g, prcol::SupplierNO, 2, "ZZ");
    // The name that came with the goods is cleared, so an unknown code does not stand beside the
    // name of another supplier.
    EXPECT_EQ(Cells(2, {prcol::SupplierNO, prcol::SupplierName}), "ZZ|");

    // Spare texts (hidden columns unless the layout shows them: written as code writes cells).
    p->DriveCell(prcol::Reserved0, 1, "first");
    // 34 columns further on is the field Reserved34, so both ends of the range are written and
    // read back.
    p->DriveCell(prcol::Reserved0 + 34, 1, "last");

    EXPECT_EQ(SavePR(), QStringList());
    EXPECT_EQ(p->nowStatus, TEditStatus::desBrow);
    // The total is the sum over both lines, 1234.50 + 1.00 = 1235.50.
    EXPECT_EQ(Value("select concat_ws('|',Applicant,PrType,round(TotalQuantity,2)) from prhz where VoucherNO='" + no +
                    "'"),
              "E1|Urgent|1235.50");
    EXPECT_EQ(db.rows("select NO,PartNumber,round(Quantity,2),ifnull(InCharge,'-'),ifnull(date_format(TimeLimit,"
                      "'%Y-%m-%d'),'-'),SupplierNO,ifnull(Reserved0,'-'),ifnull(Reserved34,'-') from pr where "
                      "VoucherNO='" + no + "' order by NO"),
              (QList<QStringList>{{"1", "G1", "1234.50", "E1", "2024-03-05", "S2", "first", "last"},
                                  {"2", "G3", "1.00", "-", "-", "ZZ", "", ""}}));

    p->Discard();
    ASSERT_NE(OpenPR(), nullptr);
    ASSERT_EQ(p->EdtDjbh->text(), no);
    EXPECT_EQ(p->edtEE->text(), GetEmployeeTitl(*DM, "E1"));
    // Read back from the tables the person is the bare code E1, where the cell held the list's
    // whole text on entry. The supplier's name and the stock appear again beside it.
    EXPECT_EQ(Cells(1, {prcol::InCharge, prcol::TimeLimit, prcol::SupplierNO, prcol::SupplierName, prcol::QOH}),
              "E1|2024-03-05|S2|Bolts Ltd|7.00");
    EXPECT_EQ(Cells(1, {prcol::Reserved0, prcol::Reserved0 + 34}), "first|last");
    // Three rows again, but now the heading and two lines: a requisition being viewed has no empty
    // line at its end.
    EXPECT_EQ(g->RowCount(), 3);
}

TEST_F(Requisition, ARequiredDateThatIsNoDateShowsTodayAndIsRefusedByItsLine) {
    NewPR();
    EnterPRPart(1, "G1");
    EnterPRPart(2, "G3");
    // Written as the material planning writes cells: the cursor goes there and leaves.
    p->DriveCell(prcol::TimeLimit, 2, "abc");
    ASSERT_EQ(g->Cells(prcol::TimeLimit, 2), "abc");
    ClickCell(g, prcol::TimeLimit, 2);
    ASSERT_TRUE(WaitFor([this] { return DatePicker()->isVisible(); }, 2000));
    EXPECT_EQ(DatePicker()->date(), QDate::currentDate());
    // If showing today also wrote it, the wrong text would vanish and the save would store a date
    // nobody chose.
    EXPECT_EQ(g->Cells(prcol::TimeLimit, 2), "abc") << "shown, not written";
    EXPECT_EQ(SavePR(), QStringList{GetLangString("TimeLimitInvalid") + " Line NO: 2"});
    EXPECT_EQ(p->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(Value("select count(*) from prhz"), "0");
}

TEST_F(Requisition, ANewRequisitionUnderAUsedNumberIsRefused) {
    db.exec("insert into prhz (VoucherNO,PRDate,OperatDate,Operator) values ('Q1','2024-06-01','2024-06-01',"
            "'Administrator')");
    db.exec("insert into pr (VoucherNO,NO,PartNumber,Quantity) values ('Q1',1,'G3',2)");
    NewPR();
    p->EdtDjbh->setText("Q1");
    EnterPRPart(1, "G1");
    const QStringList shown = SavePR();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], GetLangString("VoucherAlreadyExist"));
    // The line stored under Q1 is still the only one: the refused save has neither replaced G3 nor
    // added G1.
    EXPECT_EQ(Value("select group_concat(PartNumber) from pr"), "G3");
}

TEST_F(Requisition, PostingStampsAndClosingEndsIt) {
    db.exec("insert into prhz (VoucherNO,PRDate,OperatDate,Operator,Applicant) values ('Q1','2024-06-01',"
            "'2024-06-01','Administrator','E1')");
    db.exec("insert into pr (VoucherNO,NO,PartNumber,Quantity) values ('Q1',1,'G3',2)");
    ASSERT_NE(OpenPR(), nullptr);
    ASSERT_EQ(p->EdtDjbh->text(), "Q1");
    // A requisition offers no reversal.
    EXPECT_FALSE(p->Action_red->isVisible());
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(p->btnKeepAccount);
    }
    EXPECT_EQ(Value("select KeepingAccountDate is not null from prhz"), "1");
    // Arranged before the click, because closing asks for a text and the answer has to be ready by
    // then.
    AnswerMemo("not needed");
    Click(p->ToolBtnCloseOrder);
    // Closing sets the mark in the head and stores the text given as its memo.
    EXPECT_EQ(Value("select concat(`offset`,'|',Memo) from prhz"), "1|not needed");
}

// Lines written by moving the cursor to the "PartNumber" and "Quantity" columns fill as typed.
TEST_F(Requisition, DrivenLinesFillAsTypedOnes) {
    NewPR();
    // The columns are looked up by field name, and the next checks hold them to the constants used
    // elsewhere.
    const int part = g->ToColIndex("PartNumber"), qty = g->ToColIndex("Quantity");
    ASSERT_EQ(part, prcol::PartNumber);
    ASSERT_EQ(qty, prcol::Quantity);
    // The part comes before the quantity, because entering a part sets the quantity to 1.00; in
    // the other order the 5 would be lost.
    const int row = p->DriveNewLine({{part, "G1"}, {qty, "5"}});
    EXPECT_EQ(Cells(row, {prcol::Name, prcol::Quantity, prcol::SupplierNO, prcol::SupplierName, prcol::QOH}),
              "Bolt|5.00|S1|Acme|7.00");
    // The total row follows driven cells as it does typed ones.
    EXPECT_EQ(p->sgTotal->Cells(prcol::Quantity, 0), "5.00");
}

TEST_F(Requisition, TheListsNewOpensTheEditor) {
    ClickMenuItem("crkgl", "cgsqdgl");
    // The list opens some time after the menu click, so the test waits for it, and below for the
    // editor in the same way.
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<TFrmPRGL>().isEmpty(); }, 10000));
    QApplication::processEvents();
    QTest::mouseClick(EditorsOf<TFrmPRGL>().front()->BtnNew, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<TFrmPR>().isEmpty(); }, 10000));
    // The list opened this editor and not the fixture's helper, so p is taken from the open
    // editors.
    p = EditorsOf<TFrmPR>().front();
    EXPECT_EQ(p->nowStatus, TEditStatus::desAdd);
}

} // namespace

} // namespace requisition_editor_test
} // namespace purchasetest
