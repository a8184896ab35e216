// The sales of the first day: a quotation to the customer, the order drawn from it and the
// delivery drawn from the order, each picker answered with Enter on the row it offers.

#include "FirstDay.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/sales/TFrmOrder_multtaxrate.h"
#include "documents/sales/TFrmQuotation_multtaxrate.h"
#include "documents/sales/TFrmSale_multtaxrate.h"
#include "documents/sales/lines/SalesLineGrid.h"

#include <QPushButton>
#include <QToolButton>

namespace firstday {

namespace {

// Answers the next document picker with Enter on the row it starts on (no click); keeps the
// numbers it listed.
void TakeTheOfferedRow(QStringList& AListed) {
    WhenModal<TBaseVoucherGLForm>([&AListed](TBaseVoucherGLForm* p) {
        for (int k = 0; k < p->Query1.RecordCount(); ++k) {
            const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
            AListed << p->Query1.FieldByName("VoucherNO").AsString();
        }
        QTest::keyClick(p->DBGrid1, Qt::Key_Return);
    });
}

} // namespace

// 销售报价单: 15 bolts at 5.00 and 2 kits at 30.00 for the customer, saved and posted.
void FirstDay::QuoteBoltsAndKits() {
    auto* q = OpenEditor<TFrmQuotation_multtaxrate>("quotation");
    ASSERT_NE(q, nullptr);
    TImpStringgrid* g = q->sgVoucherDetail;
    QTest::mouseClick(q->ToolBtnNew, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(q->edtCustomer, CustomerNO));
    ASSERT_NO_FATAL_FAILURE(EnterPart(q, quotcol::PartNumber, 1, "B1"));
    Retype(g, quotcol::Quantity, 1, "15");
    ASSERT_NO_FATAL_FAILURE(EnterPart(q, quotcol::PartNumber, 2, "K1"));
    Retype(g, quotcol::Quantity, 2, "2");
    // The prices are the goods' selling prices.
    EXPECT_EQ(g->Cells(quotcol::SalePrice, 1), "5.00");
    EXPECT_EQ(g->Cells(quotcol::ActualAmount, 1), "75.00");
    EXPECT_EQ(g->Cells(quotcol::SalePrice, 2), "30.00");
    EXPECT_EQ(g->Cells(quotcol::ActualAmount, 2), "60.00");
    EXPECT_EQ(q->sgTotal->Cells(quotcol::ActualAmount, 0), "135.00");
    ASSERT_NO_FATAL_FAILURE(SaveAndPost(q));
    QuotationNO = Scalar("select VoucherNO from quotationhz");
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'x',cast(Quantity as double),'=',cast(ActualAmount as double)) "
                     "order by NO) from quotation"),
              "B1x15=75,K1x2=60");
    q->parentWidget()->close();
}

// 销售订货单: 引用销售报价单 answered with Enter takes the quotation's customer and lines; saved
// and posted.
void FirstDay::OrderFromTheQuotation() {
    auto* o = OpenEditor<TFrmOrder_multtaxrate>("xsdhd");
    ASSERT_NE(o, nullptr);
    TImpStringgrid* g = o->sgVoucherDetail;
    QTest::mouseClick(o->ToolBtnNew, Qt::LeftButton);
    QStringList listed;
    TakeTheOfferedRow(listed);
    QTest::mouseClick(o->btnUseQuotation, Qt::LeftButton);
    ASSERT_TRUE(WaitFor(NoDialog));
    EXPECT_EQ(listed, QStringList{QuotationNO});
    EXPECT_EQ(o->edtCustomer->KeyText(), CustomerNO);
    EXPECT_EQ(g->Cells(quotcol::PartNumber, 1), "B1");
    EXPECT_EQ(g->Cells(quotcol::PartNumber, 2), "K1");
    EXPECT_EQ(o->sgTotal->Cells(quotcol::ActualAmount, 0), "135.00");
    ASSERT_NO_FATAL_FAILURE(SaveAndPost(o));
    SalesOrderNO = Scalar("select VoucherNO from orderhz");
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'x',cast(Quantity as double),'=',cast(ActualAmount as double)) "
                     "order by NO) from `order`"),
              "B1x15=75,K1x2=60");
    o->parentWidget()->close();
}

// 销售出库单 from Main store / Shelf A: 引用销售订单 answered with Enter on the one order offered
// draws its lines; saved and posted, the order is delivered in full. The delivery stays on
// screen to be printed.
void FirstDay::DeliverTheOrder() {
    auto* d = OpenEditor<TFrmSale_multtaxrate>("xsckd");
    ASSERT_NE(d, nullptr);
    TImpStringgrid* g = d->sgVoucherDetail;
    QTest::mouseClick(d->ToolBtnNew, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(d->edtCustomer, CustomerNO));
    ASSERT_NE(d->edtKF, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(d->edtKF, "01"));
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(d->edtHw, "001"));
    QStringList listed;
    {
        // Drawing the order says nothing.
        MessageAnswerer said;
        TakeTheOfferedRow(listed);
        QTest::mouseClick(d->btnMorePO, Qt::LeftButton);
        ASSERT_TRUE(WaitFor(NoDialog));
        EXPECT_TRUE(said.Texts.isEmpty()) << said.Texts.join(" | ").toStdString();
    }
    EXPECT_EQ(listed, QStringList{SalesOrderNO});
    EXPECT_EQ(g->Cells(xsdcol::PartNumber, 1), "B1");
    EXPECT_EQ(g->Cells(xsdcol::Quantity, 1), "15.00");
    EXPECT_EQ(g->Cells(xsdcol::ActualAmount, 1), "75.00");
    EXPECT_EQ(g->Cells(xsdcol::PartNumber, 2), "K1");
    EXPECT_EQ(g->Cells(xsdcol::Quantity, 2), "2.00");
    EXPECT_EQ(g->Cells(xsdcol::ActualAmount, 2), "60.00");
    EXPECT_EQ(g->Cells(xsdcol::SO, 1), SalesOrderNO);
    ASSERT_NO_FATAL_FAILURE(SaveAndPost(d));
    DeliveryNO = Scalar("select VoucherNO from xsdhz");
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'x',cast(Quantity as double),'=',cast(ActualAmount as double),"
                     "'@',WarehouseCode,'/',PositionCode) order by NO) from xsd"),
              "B1x15=75@01/001,K1x2=60@01/001");
    Sold("B1", "001", 15);
    Sold("K1", "001", 2);
    EXPECT_EQ(Scalar("select group_concat(cast(RemainingQuantity as double) order by NO) from `order`"), "0,0");
}

} // namespace firstday
