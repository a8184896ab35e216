// The purchase of the first day: an order to the supplier, posted, and its receipt drawn from
// it into the first shelf, posted.

#include "FirstDay.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/purchase/TFrmPur_in_multtaxrate.h"
#include "documents/purchase/TFrmPurchaseOrder_multtaxrate.h"

#include <QHeaderView>
#include <QPushButton>

namespace firstday {

// 采购订货单: 100 bolts at 2.00 and 100 nuts at 1.00 ordered from the supplier, saved and posted.
void FirstDay::OrderNutsFromTheSupplier() {
    auto* o = OpenEditor<TFrmPurchaseOrder_multtaxrate>("cgdhd");
    ASSERT_NE(o, nullptr);
    TImpStringgrid* g = o->sgVoucherDetail;
    QTest::mouseClick(o->ToolBtnNew, Qt::LeftButton);
    // The selector helper can fail fatally, and a fatal failure only returns from the helper
    // itself. The wrapper ends this step too, so no lines are typed into an order without a
    // supplier.
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(o->edtGfdw, SupplierNO));
    ASSERT_NO_FATAL_FAILURE(EnterPart(o, pocol::PartNumber, 1, "B1"));
    Retype(g, pocol::Quantity, 1, "100");
    ASSERT_NO_FATAL_FAILURE(EnterPart(o, pocol::PartNumber, 2, "N1"));
    Retype(g, pocol::Quantity, 2, "100");
    // The prices are the goods' purchase prices.
    EXPECT_EQ(g->Cells(pocol::TaxCostPrice, 1), "2.00");
    EXPECT_EQ(g->Cells(pocol::ActualAmount, 1), "200.00");
    EXPECT_EQ(g->Cells(pocol::TaxCostPrice, 2), "1.00");
    EXPECT_EQ(g->Cells(pocol::ActualAmount, 2), "100.00");
    // The total grid holds its sums in row 0, while voucher lines start at row 1: 200.00 + 100.00
    // = 300.00.
    EXPECT_EQ(o->sgTotal->Cells(pocol::ActualAmount, 0), "300.00");
    PurchaseOrderNO = o->EdtDjbh->text();
    ASSERT_NO_FATAL_FAILURE(SaveAndPost(o));
    // Casting to double drops the trailing zeros of the stored decimals, so the header compares as
    // 200 pieces (100 + 100) and 300 in money.
    EXPECT_EQ(Scalar("select concat(SupplierNO,'|',cast(TotalQuantity as double),'|',cast(TotalAmount as double),'|',"
                     "KAName) from purchaseorderhz"),
                  SupplierNO + "|200|300|Administrator");
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'x',cast(Quantity as double),'@',cast(TaxCostPrice as double),"
                     "'=',cast(ActualAmount as double)) order by NO) from purchaseorder"),
              "B1x100@2=200,N1x100@1=100");
    // The number as stored replaces the one read from the editor; ReceiveTheOrder looks for it in
    // the picker and on the receipt lines. The query has no filter, so it relies on this being the
    // only purchase order.
    PurchaseOrderNO = Scalar("select VoucherNO from purchaseorderhz");
    o->parentWidget()->close();
}

// 采购入库单: the receipt of the supplier into Main store / Shelf A, its lines drawn from the
// order with 引用采购订单, saved and posted; the order is received in full.
void FirstDay::ReceiveTheOrder() {
    auto* f = OpenEditor<TFrmPur_in_multtaxrate>("cgrkd");
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    QTest::mouseClick(f->ToolBtnNew, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtGfdw, SupplierNO));
    ASSERT_NE(f->edtKF, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtKF, "01"));
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtHw, "001"));
    QStringList listed;
    // The answer is set up before the button is clicked, because the picker is modal and has to be
    // served while it is open. The lambda fills listed by reference, so this function must not go
    // on to read it before the picker has closed.
    WhenModal<TBaseVoucherGLForm>([&](TBaseVoucherGLForm* p) {
        for (int k = 0; k < p->Query1.RecordCount(); ++k) {
            const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
            listed << p->Query1.FieldByName("VoucherNO").AsString();
        }
        // The header maps the leftmost displayed column to its logical index, so the click lands
        // on a visible first cell even if columns were moved.
        const int col = p->DBGrid1->horizontalHeader()->logicalIndex(0);
        const QRect r = p->DBGrid1->visualRect(p->DBGrid1->model()->index(0, col));
        QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
    });
    QTest::mouseClick(f->btnMorePO, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return NoDialog(); }));
    // The whole list is compared, so an empty picker fails here, and so does a second order on
    // offer.
    EXPECT_EQ(listed, QStringList{PurchaseOrderNO});
    EXPECT_EQ(g->Cells(pincol::PartNumber, 1), "B1");
    EXPECT_EQ(g->Cells(pincol::Quantity, 1), "100.00");
    EXPECT_EQ(g->Cells(pincol::ActualAmount, 1), "200.00");
    EXPECT_EQ(g->Cells(pincol::PartNumber, 2), "N1");
    EXPECT_EQ(g->Cells(pincol::Quantity, 2), "100.00");
    EXPECT_EQ(g->Cells(pincol::ActualAmount, 2), "100.00");
    ASSERT_NO_FATAL_FAILURE(SaveAndPost(f));
    // The part after '<' ties each receipt line to the order it was drawn from.
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'x',cast(Quantity as double),'=',cast(ActualAmount as double),"
                     "'@',WarehouseCode,'/',PositionCode,'<',PO_VoucherNO) order by NO) from pur_in"),
              "B1x100=200@01/001<" + PurchaseOrderNO + ",N1x100=100@01/001<" + PurchaseOrderNO);
    // Received and remaining quantity per order line: 100 ordered less 100 received leaves 0.
    EXPECT_EQ(Scalar("select group_concat(concat(cast(InQuantity as double),'/',cast(RemainingQuantity as double)) "
                     "order by NO) from purchaseorder"),
              "100/0,100/0");
    // Receipts are noted with a positive quantity; the later material issue passes negative ones
    // for the same shelf.
    Moved("B1", "001", 100);
    Moved("N1", "001", 100);
    EXPECT_EQ(Scalar("select KAName from pur_inhz"), "Administrator");
    f->parentWidget()->close();
}

} // namespace firstday
