// The production of the first day: an order for five kits, their material issued by the bill
// of materials, and the finished kits received against the order at their material cost.

#include "FirstDay.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/TFrmBomSplit.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/TFrmIN.h"
#include "documents/inventory/TFrmOut.h"
#include "documents/inventory/TFrmPROD.h"

#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>

namespace firstday {

// 生产订货单: five kits for the sales department, saved and posted.
void FirstDay::OrderFiveKits() {
    auto* p = OpenEditor<TFrmPROD>("scdhd");
    ASSERT_NE(p, nullptr);
    TImpStringgrid* g = p->sgVoucherDetail;
    QTest::mouseClick(p->ToolBtnNew, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(p->edtDept, "01"));
    ASSERT_NO_FATAL_FAILURE(EnterPart(p, rkdcol::PartNumber, 1, "K1"));
    Retype(g, rkdcol::Quantity, 1, "5");
    ASSERT_NO_FATAL_FAILURE(SaveAndPost(p));
    ProductionOrderNO = Scalar("select VoucherNO from productionorderhz");
    EXPECT_EQ(Scalar("select concat(PartNumber,'x',cast(Quantity as double),'/',cast(RemainingQuantity as double)) "
                     "from productionorder"),
              "K1x5/5");
    p->parentWidget()->close();
}

// 其它出库单 from Main store / Shelf A to the employee: the b.o.m. button explodes five kits
// into ten bolts and twenty nuts; saved and posted at their costs.
void FirstDay::IssueTheKitsMaterial() {
    auto* f = OpenEditor<TFrmOut>("ckd");
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    QTest::mouseClick(f->ToolBtnNew, Qt::LeftButton);
    ASSERT_NE(f->edtKF, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtKF, "01"));
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtHw, "001"));
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtEE, "0001"));
    bool exploded = false;
    WhenModal<TFrmBomSplit>([&](TFrmBomSplit* d) {
        d->EdtPartNumber->setFocus();
        QTest::keyClicks(d->EdtPartNumber, "K1");
        d->EdtQuantity->setFocus();
        d->EdtQuantity->selectAll();
        QTest::keyClicks(d->EdtQuantity, "5");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        exploded = true;
    });
    QTest::mouseClick(f->btnBOMSplit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return exploded && NoDialog(); }));
    EXPECT_EQ(g->Cells(f->Col(rkdcol::PartNumber), 1), "B1");
    EXPECT_EQ(g->Cells(f->Col(rkdcol::Quantity), 1), "10.00");
    EXPECT_EQ(g->Cells(f->Col(rkdcol::PartNumber), 2), "N1");
    EXPECT_EQ(g->Cells(f->Col(rkdcol::Quantity), 2), "20.00");
    ASSERT_NO_FATAL_FAILURE(SaveAndPost(f));
    // Costed at the moving averages of Shelf A: bolts 2.00, nuts 1.00.
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'x',cast(Quantity as double),'=',cast(Amount as double),'@',"
                     "WarehouseCode,'/',PositionCode) order by NO) from ckd"),
              "B1x10=20@01/001,N1x20=20@01/001");
    Moved("B1", "001", -10);
    Moved("N1", "001", -20);
    f->parentWidget()->close();
}

// 其它入库单 into Main store / Shelf A: 引用生产订单 draws the five kits; the operator prices them
// at their material cost of 8.00; saved and posted, the production order is received in full.
void FirstDay::ReceiveTheFinishedKits() {
    auto* f = OpenEditor<TFrmIN>("rkd");
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    QTest::mouseClick(f->ToolBtnNew, Qt::LeftButton);
    ASSERT_NE(f->edtKF, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtKF, "01"));
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtHw, "001"));
    QStringList listed;
    WhenModal<TBaseVoucherGLForm>([&](TBaseVoucherGLForm* p) {
        for (int k = 0; k < p->Query1.RecordCount(); ++k) {
            const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
            listed << p->Query1.FieldByName("VoucherNO").AsString();
        }
        const int col = p->DBGrid1->horizontalHeader()->logicalIndex(0);
        QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {},
                          p->DBGrid1->visualRect(p->DBGrid1->model()->index(0, col)).center());
        QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
    });
    QTest::mouseClick(f->btnMorePO, Qt::LeftButton);
    ASSERT_TRUE(WaitFor(NoDialog));
    EXPECT_EQ(listed, QStringList{ProductionOrderNO});
    EXPECT_EQ(g->Cells(f->Col(rkdcol::PartNumber), 1), "K1");
    EXPECT_EQ(g->Cells(f->Col(rkdcol::Quantity), 1), "5.00");
    Retype(g, f->Col(rkdcol::UnitPrice), 1, "8");
    EXPECT_EQ(g->Cells(f->Col(rkdcol::Amount), 1), "40.00");
    ASSERT_NO_FATAL_FAILURE(SaveAndPost(f));
    EXPECT_EQ(Scalar("select concat(PartNumber,'x',cast(Quantity as double),'=',cast(Amount as double),'@',WarehouseCode,"
                     "'/',PositionCode,'<',MO_VoucherNO) from rkd"),
              "K1x5=40@01/001<" + ProductionOrderNO);
    Moved("K1", "001", 5);
    EXPECT_EQ(Scalar("select concat(cast(InQuantity as double),'/',cast(RemainingQuantity as double)) from productionorder"),
              "5/0");
    f->parentWidget()->close();
}

} // namespace firstday
