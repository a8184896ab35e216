// A purchase receipt draws the open lines of posted purchase orders of its supplier through
// 引用采购订单: the picker preset to the supplier, the lines priced as ordered and linked to the
// order lines, the order's head taken over; posting moves the received quantities off the order.

#include "ReceiptOrderFixture.h"

#include "datamodule/storage/StorageMessages.h"
#include "foundation/common/LangFormat.h"
#include "posting/PostingText.h"

#include <QAction>

namespace purchasetest {
namespace receipt_from_order_test {
namespace {

TEST_F(ReceiptFromOrder, WithoutASupplierNoPickerOpensAndWithOneItIsPresetToIt) {
    NewReceipt();
    EXPECT_TRUE(f->Action_MorePO->isEnabled());
    EXPECT_EQ(f->btnMorePO->text(), ReadLangString("FrmPur_in_multtaxrate", "Action_MorePO.Caption", "?"));
    f->edtGfdw->clear();
    bool created = false;
    VoucherPickerCreated() = [&created](TBaseVoucherGLForm&) { created = true; };
    Click(f->btnMorePO);
    VoucherPickerCreated() = nullptr;
    EXPECT_FALSE(created) << "no picker";
    EXPECT_EQ(BalloonTextOn(f->edtGfdw), GetLangString("SupplierNoEmpty"));
    EXPECT_TRUE(f->edtGfdw->hasFocus());
    EXPECT_TRUE(Drawn().isEmpty());

    f->edtGfdw->setText("S1 - Acme");
    const TPickerSeen seen = Pull({o1});
    EXPECT_TRUE(seen.Shown);
    EXPECT_EQ(seen.DateRange, 4) << "all dates";
    EXPECT_EQ(seen.State, 3) << "posted, open";
    EXPECT_EQ(seen.Supplier, "S1 - Acme");
    EXPECT_EQ(seen.Listed, QStringList{o1});
    EXPECT_EQ(Drawn(), QStringList{o1 + "/1 G1 10.00 100.00 13.00 113.00"});

    Click(f->ToolBtnUndo);
    EXPECT_FALSE(f->Action_MorePO->isEnabled()) << "only while a receipt is entered";
}

TEST_F(ReceiptFromOrder, DrawnLinesArePricedAsOrderedAndPostingMovesTheReceivedQuantityOffTheOrder) {
    NewReceiptWithO1();
    ASSERT_EQ(Drawn(), QStringList{o1 + "/1 G1 10.00 100.00 13.00 113.00"});
    EXPECT_EQ(g->RowCount(), 3) << "an empty row follows";
    EXPECT_EQ(f->edtDept->text(), "D1 - Buying");
    EXPECT_EQ(f->edtEE->text(), GetEmployeeTitl(*DM, "E1"));
    EXPECT_EQ(f->edtCglx->text(), "Urgent");
    EXPECT_EQ(f->edtCurrency->text(), "USD");
    EXPECT_EQ(f->edtExchangeRate->text(), "7.20");
    EXPECT_EQ(f->sgTotal->Cells(pincol::ActualAmount, 0), "113.00");
    EXPECT_EQ(g->Cells(pincol::NO, 1), "1");
    // The part number of a drawn line cannot be entered: the cursor moves on.
    ClickCell(g, pincol::PartNumber, 1);
    QApplication::processEvents();
    EXPECT_NE(g->Col(), pincol::PartNumber);

    Retype(g, pincol::Quantity, 1, "4");
    EXPECT_EQ(Drawn(), QStringList{o1 + "/1 G1 4.00 40.00 5.20 45.20"});
    EXPECT_EQ(Save(), QStringList());
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Value("select concat(PO_VoucherNO,'/',PO_NO) from pur_in"), o1 + "/1");
    Post();
    EXPECT_EQ(OrderFigures(o1), "4.00 6.00 | 4.00 6.00");

    // The next receipt draws what stays open; the order marked twice adds its line once.
    f->Discard();
    NewReceiptWithO1();
    EXPECT_EQ(Drawn(), QStringList{o1 + "/1 G1 6.00 60.00 7.80 67.80"});
    Pull({o1});
    EXPECT_EQ(Drawn().size(), 1);
    Retype(g, pincol::Quantity, 1, "7");
    EXPECT_EQ(Save(), QStringList());
    CurrentUser.MoreThanOrder = 0;
    QStringList shown;
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(f->btnKeepAccount);
        for (const TShownBox& b : boxes->Shown) shown << b.Text;
    }
    EXPECT_TRUE(shown.contains(FormatLang("ShockOfRelatedOrder", {1}))) << shown.join(" / ").toStdString();
    EXPECT_EQ(OrderFigures(o1), "4.00 6.00 | 4.00 6.00");
}

TEST_F(ReceiptFromOrder, APartlyReceivedLineIsRecomputedWithTheWholeDiscount) {
    db.exec("insert into purchaseorderhz (VoucherNO,SupplierNO,PODate,OperatDate,TotalQuantity,TotalRemainingQty,"
            "TotalInQty,Operator,KAName,KeepingAccountDate) values ('O5','S1','2024-06-02 08:00:00',"
            "'2024-06-02 08:00:00',10,6,4,'Administrator','Administrator','2024-06-02 09:00:00')");
    db.exec("insert into purchaseorder (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,NoTaxCostPrice,DR,DA,"
            "NoTaxAmount,Tax,ActualAmount,RemainingQuantity,InQuantity) values "
            "('O5',1,'G1',0.13,10,11.3,10,95.58,5,95.58,12.42,108,6,4),"
            "('O5',2,'G3',0.06,3,2.12,2,100,0,6,0.36,6.36,0,3)");
    NewReceipt();
    Pull({"O5"});
    EXPECT_EQ(Drawn(), QStringList{"O5/1 G1 6.00 55.58 7.22 62.80"}) << "a line received in full is left out";
    EXPECT_EQ(g->Cells(pincol::DA, 1), "5");
}

// An order that names no department or buyer leaves the ones chosen for the receipt; they are
// stored with it.
TEST_F(ReceiptFromOrder, AnOrderWithoutDepartmentOrBuyerKeepsTheOnesChosenBefore) {
    StoreOrder({{"G3", 2}}, "O2");
    db.exec("update purchaseorderhz set PODepartment=NULL,REPS=NULL,KAName='Administrator',"
            "KeepingAccountDate=OperatDate where VoucherNO='O2'");
    NewReceipt();
    f->edtDept->setText("D1 - Buying");
    f->edtEE->setText(GetEmployeeTitl(*DM, "E2"));
    Pull({"O2"});
    ASSERT_EQ(Drawn().size(), 1);
    EXPECT_EQ(f->edtDept->text(), "D1 - Buying");
    EXPECT_EQ(f->edtEE->text(), GetEmployeeTitl(*DM, "E2"));
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(Value("select concat(PODepartment,'/',REPS) from pur_inhz"), "D1/E2");
}

TEST_F(ReceiptFromOrder, LinesOfAnotherSuppliersOrderAreRefusedOnSave) {
    NewReceiptWithO1();
    f->edtGfdw->setText("S2 - Bolts Ltd");
    EXPECT_EQ(Save(), QStringList{MsgSuffixed("notsamesupwithorder", 1)});
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(Value("select count(*) from pur_inhz"), "0");
}

TEST_F(ReceiptFromOrder, AnUnpostedOrderIsNamedAndTheOthersStillAdded) {
    StoreOrder({{"G3", 2}}, "O2");
    NewReceipt();
    std::unique_ptr<TBoxAnswers> boxes = AnswerBoxes({QMessageBox::Ok});
    // The unposted order is listed once the state filter lets it in.
    VoucherPickerCreated() = [](TBaseVoucherGLForm& p) { p.FrameDateTimeSearch1->SetStatIndex(0); };
    const TPickerSeen seen = Pull({"O2", o1});
    VoucherPickerCreated() = nullptr;
    ASSERT_TRUE(seen.Listed.contains("O2"));
    ASSERT_EQ(boxes->Shown.size(), 1u);
    EXPECT_EQ(boxes->Shown[0].Text, FormatLangText(GetLangString("purordernotka"), {"O2"}));
    EXPECT_EQ(boxes->Shown[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(Drawn(), QStringList{o1 + "/1 G1 10.00 100.00 13.00 113.00"});
}

TEST_F(ReceiptFromOrder, CancelChangesNothingAndSelectWithoutAClickTakesTheFocusedOrder) {
    NewReceipt();
    EnterPart(1, "G3");
    Retype(g, pincol::Quantity, 1, "2");
    g->SetCells(pincol::NO, 1, "9");
    g->SetCells(pincol::ActualAmount, 1, "50.00");
    const QString total = f->sgTotal->Cells(pincol::ActualAmount, 0);
    Pull({o1}, true);
    EXPECT_EQ(g->Cells(pincol::NO, 1), "9");
    EXPECT_EQ(f->sgTotal->Cells(pincol::ActualAmount, 0), total);
    EXPECT_TRUE(f->edtDept->text().isEmpty()) << "the head is not touched";

    // 删除行 on the empty last row: the drawn line takes a new row below the filled one.
    ClickCell(g, pincol::Quantity, 2);
    Click(f->btnDelLine);
    ASSERT_EQ(g->RowCount(), 2);
    // Select with no row clicked: the order the cursor stands on, the only one listed.
    const TPickerSeen seen = Pull({});
    ASSERT_EQ(seen.Listed, QStringList{o1});
    EXPECT_EQ(Drawn(), (QStringList{"/ G3 2.00 4.00 0.24 50.00", o1 + "/1 G1 10.00 100.00 13.00 113.00"}));
    EXPECT_EQ(g->Cells(pincol::NO, 1), "1");
    EXPECT_EQ(g->Cells(pincol::NO, 2), "2");
    EXPECT_EQ(f->sgTotal->Cells(pincol::ActualAmount, 0), "163.00");
}

} // namespace

} // namespace receipt_from_order_test
} // namespace purchasetest
