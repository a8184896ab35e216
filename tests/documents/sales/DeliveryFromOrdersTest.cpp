// A sales delivery draws the open lines of posted sales orders of its customer through
// 引用销售订单, or takes over a quotation's lines through 引用销售报价单: the chain from a
// quotation through an order to a posted delivery, lines partly delivered, pulls repeated, the
// order checks of saving and posting, reserved stock and two workstations delivering the last
// of one order line.

#include "DeliveryFixture.h"
#include "OrderFixture.h"

#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMTitles.h"
#include "documents/sales/TFrmMultSale_multtaxrate.h"
#include "datamodule/storage/StorageMessages.h"
#include "foundation/common/LangFormat.h"
#include "masterdata/TFramePartnerFilter.h"
#include "posting/CurrentPostingContext.h"
#include "posting/Posting.h"
#include "platform/mysql/MyConnection.h"
#include "posting/PostingText.h"
#include "documents/framework/ReportFolder.h"
#include "documents/framework/VoucherPrinting.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/WindowShot.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <thread>
#include <tuple>

namespace salestest {
namespace delivery_from_orders_test {
namespace {

// One line of a sales order stored directly: its number, goods, quantity, what stays open and
// the discount amount; prices 113 with tax 0.13 (G0: 100 without tax).
struct TOrderLine {
    int NO;
    const char* Part;
    double Quantity, Remaining, DA = 0;
};

// The order's account set with goods G3 (113, tax 0.13, may be paid with points) 12 in stock
// at W1/P1 costed by moving average at 50.00; C1 redeems points and has 100; customer C2;
// 10 points for every 100 of goods.
class DeliveryFromOrders : public SalesOrder {
protected:
    void SetUp() override {
        SalesOrder::SetUp();
        PrepareDelivery();
    }
    void PrepareDelivery() {
        UseDeliverySettings(db);
        CalcDiscountBy = 1;
        db.exec("update hw set PriceMode=3");
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,FCPrice,TaxRate,UsePoints) values "
                "('G3','Gadget','pcs',50,113,0,0.13,1)");
        db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,UnitPrice,FinalQuantity,FinalAmount) "
                "values ('W1','P1','G3',50,12,600)");
        db.exec("update customer set UsePoints=1,PointsOnHand=100 where CustomerNO='C1'");
        db.exec("insert into customer (CustomerNO,CropName,Contact,Address) values ('C2','Trader','Dan','7 Row')");
        DM->LoadWz(true);
    }
    void TearDown() override {
        if (d) d->Discard();
        d = nullptr;
        GetGoods = UsePoints = 0;
        CurrentUser.MoreThanOrder = 1;
        SalesOrder::TearDown();
    }

    // A sales order stored as the order editor stores it; posted unless said otherwise.
    void StoreOrder(const QString& no, const QString& customer, const std::vector<TOrderLine>& lines,
                    bool posted = true, const QString& head = "SaleType='Retail',REPS='E1'") {
        double quantity = 0, remaining = 0;
        for (const TOrderLine& l : lines) {
            const bool plain = QString(l.Part) == "G0";
            const double rate = plain ? 0 : 0.13, noTaxPrice = 100, price = noTaxPrice * (1 + rate);
            const double noTax = l.Quantity * noTaxPrice - l.DA / (1 + rate);
            db.exec(QString("insert into `order` (VoucherNO,NO,PartNumber,TaxRate,Quantity,SaleUnitPrice,"
                            "NoTaxSalePrice,DR,DA,NoTaxAmount,Tax,ActualAmount,OutQuantity,RemainingQuantity) "
                            "values ('%1',%2,'%3',%4,%5,%6,%7,100,%8,%9,%10,%11,%12,%13)")
                        .arg(no)
                        .arg(l.NO)
                        .arg(l.Part)
                        .arg(rate)
                        .arg(l.Quantity)
                        .arg(price)
                        .arg(noTaxPrice)
                        .arg(l.DA)
                        .arg(noTax, 0, 'f', 2)
                        .arg(noTax * rate, 0, 'f', 2)
                        .arg(l.Quantity * price - l.DA, 0, 'f', 2)
                        .arg(l.Quantity - l.Remaining)
                        .arg(l.Remaining));
            quantity += l.Quantity;
            remaining += l.Remaining;
        }
        db.exec(QString("insert into orderhz (VoucherNO,CustomerNo,OrderDate,OperatDate,TotalQuantity,"
                        "TotalRemainingQty,TotalOutQty,Operator,KAName,KeepingAccountDate) values ('%1','%2',"
                        "'2024-06-10 09:00:00','2024-06-10 09:00:00',%3,%4,%5,'Administrator','Administrator',%6)")
                    .arg(no, customer)
                    .arg(quantity)
                    .arg(remaining)
                    .arg(quantity - remaining)
                    .arg(posted ? "'2024-06-10 10:00:00'" : "NULL"));
        db.exec(QString("update orderhz set %1 where VoucherNO='%2'").arg(head, no));
    }

    // A new delivery for the customer from W1 (its one position fills in).
    void NewDelivery(const QString& customer = "C1 - Buyer") {
        if (!d) d = OpenThroughMenu<D>("xsckd");
        ASSERT_NE(d, nullptr);
        g = d->sgVoucherDetail;
        Click(d->ToolBtnNew);
        ASSERT_EQ(d->nowStatus, TEditStatus::desAdd);
        d->edtCustomer->setText(customer);
        d->edtCustomer->OnSetValue(d->edtCustomer);
        d->edtKF->setText("W1 - Main");
        d->edtKF->OnSetValue(d->edtKF);
    }
    // Presses 引用销售订单 and marks the orders (state -1: the picker's own).
    QStringList Pull(const QStringList& numbers, int state = -1) {
        QStringList listed;
        Draw(listed, d->btnMorePO, numbers, state);
        QApplication::processEvents();
        return listed;
    }
    // The delivery's rows with a part number as "order/line part quantity net tax amount".
    QStringList Lines() const {
        QStringList lines;
        for (int r = 1; r < g->RowCount(); ++r) {
            if (g->Cells(xsdcol::PartNumber, r).isEmpty()) continue;
            lines << QStringList{g->Cells(xsdcol::SO, r) + "/" + g->Cells(xsdcol::SO_NO, r),
                                 g->Cells(xsdcol::PartNumber, r), g->Cells(xsdcol::Quantity, r),
                                 g->Cells(xsdcol::NoTaxAmount, r), g->Cells(xsdcol::Tax, r),
                                 g->Cells(xsdcol::ActualAmount, r)}
                         .join(' ');
        }
        return lines;
    }
    QStringList SaveDelivery(std::vector<QMessageBox::StandardButton> answers = {}) {
        return ClickAnswering(d->ToolBtnSave, std::move(answers));
    }
    // Posts the shown delivery; the texts shown after the question.
    QStringList PostDelivery() {
        QStringList shown = ClickAnswering(d->btnKeepAccount, {QMessageBox::Yes});
        if (!shown.isEmpty()) shown.removeFirst();
        return shown;
    }
    bool Posted(const QString& no) {
        return Value("select KeepingAccountDate is not null from xsdhz where VoucherNO='" + no + "'") == "1";
    }
    // The order line's delivered and open quantities, then its header's: "out open | out open".
    QString OrderFigures(const QString& no, int line = 1) {
        return Value(QString("select concat(round(l.OutQuantity,2),' ',round(l.RemainingQuantity,2),' | ',"
                             "round(h.TotalOutQty,2),' ',round(h.TotalRemainingQty,2)) from `order` l join orderhz h "
                             "on h.VoucherNO=l.VoucherNO where l.VoucherNO='%1' and l.NO=%2")
                         .arg(no)
                         .arg(line));
    }
    QString G3Month() {
        return Value("select concat_ws('|',round(ifnull(SaleQuantity,0),2),round(ifnull(SaleAmount,0),2),"
                     "round(FinalQuantity,2)) from `202406` where PartNumber='G3'");
    }

    D* d = nullptr;
};

TEST_F(DeliveryFromOrders, AQuotationBecomesAnOrderAndTheOrderAPostedDelivery) {
    // The quotation, posted.
    NewQuotation();
    EnterPart(1, "G3");
    Retype(g, quotcol::Quantity, 1, "10");
    ASSERT_EQ(Save(), QStringList());
    Post();
    const QString quotation = f->EdtDjbh->text();
    f->Discard();
    f = nullptr;
    // The order pulling it, saved and posted.
    NewOrder();
    QStringList listed;
    Draw(listed, o->btnUseQuotation, {quotation});
    ASSERT_EQ(g->Cells(quotcol::PartNumber, 1), "G3");
    o->edtFyfs->setText("Truck");
    o->EdtBZ->setPlainText("call first");
    o->edtReserved[1]->setText("spare two");
    ASSERT_EQ(SaveOrder(), QStringList());
    ASSERT_EQ(PostOrder(), QStringList());
    const QString order = o->EdtDjbh->text();
    o->Discard();
    o = nullptr;

    // Without a customer no picker opens.
    NewDelivery();
    EXPECT_TRUE(d->Action_MoreSO->isEnabled());
    EXPECT_EQ(d->btnMorePO->text(), ReadLangString("FrmSale_multtaxrate", "Action_MoreSO.Caption", "?"));
    d->edtCustomer->clear();
    bool created = false;
    VoucherPickerCreated() = [&created](TBaseVoucherGLForm&) { created = true; };
    Click(d->btnMorePO);
    VoucherPickerCreated() = nullptr;
    EXPECT_FALSE(created);
    EXPECT_EQ(BalloonTextOn(d->edtCustomer), GetLangString("CustomerCodeEmpty"));
    EXPECT_TRUE(d->edtCustomer->hasFocus());

    // With C1 it opens on all dates and the posted open orders of C1.
    d->edtCustomer->setText("C1 - Buyer");
    int state = -1, dates = -1;
    QString customer;
    OnNextModal([&](QWidget* w) {
        auto* p = qobject_cast<TBaseVoucherGLForm*>(w);
        if (!p) return w->close();
        state = p->FrameDateTimeSearch1->StatIndex();
        dates = p->FrameDateTimeSearch1->DateRangeIndex();
        customer = p->FrameCustomerFilter1 ? p->FrameCustomerFilter1->edtCustomer->text() : QString();
        for (int k = 0; k < p->Query1.RecordCount(); ++k) {
            const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
            listed << p->Query1.FieldByName("VoucherNO").AsString();
        }
        p->reject();
        return true;
    });
    listed.clear();
    Click(d->btnMorePO);
    EXPECT_EQ(std::make_tuple(state, dates, customer), std::make_tuple(3, 4, QString("C1 - Buyer")));
    EXPECT_EQ(listed, QStringList{order});
    EXPECT_TRUE(Lines().isEmpty()) << "cancelled";

    Pull({order});
    ASSERT_EQ(Lines(), QStringList{order + "/1 G3 10.00 1,000.00 130.00 1,130.00"});
    EXPECT_EQ(Cells(1, {xsdcol::SalePrice, xsdcol::NoTaxSalePrice, xsdcol::TaxRate, xsdcol::QOH}),
              "113.00|100.00|0.13|12.00");
    EXPECT_EQ(g->RowCount(), 3) << "an empty row follows";
    EXPECT_EQ(d->edtEE->text(), GetEmployeeTitl(*DM, "E1"));
    EXPECT_EQ(d->edtXsfs->text(), "Retail");
    EXPECT_EQ(d->edtFyfs->text(), "Truck");
    EXPECT_EQ(d->EdtBZ->toPlainText(), "call first");
    EXPECT_EQ(d->edtReserved[1]->text(), "spare two");
    EXPECT_EQ(d->focusWidget(), d->EdtDjbh);
    // The part number of a drawn line cannot be entered: the cursor moves on.
    ClickCell(g, xsdcol::PartNumber, 1);
    QApplication::processEvents();
    EXPECT_NE(g->Col(), xsdcol::PartNumber);

    Retype(g, xsdcol::Quantity, 1, "6");
    EXPECT_EQ(Lines(), QStringList{order + "/1 G3 6.00 600.00 78.00 678.00"});
    QTest::mouseClick(d->chkUsePoints, Qt::LeftButton);
    const QString no = d->EdtDjbh->text();
    EXPECT_EQ(SaveDelivery({QMessageBox::Yes}),
              QStringList{FormatLangText(GetLangString("SureUsePoints"), {68, "\r", 100, "\r"})});
    ASSERT_EQ(d->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Value("select concat(SO_VoucherNo,'/',SO_NO) from xsd where VoucherNO='" + no + "'"), order + "/1");
    EXPECT_EQ(PostDelivery(), QStringList());
    EXPECT_EQ(OrderFigures(order), "6.00 4.00 | 6.00 4.00");
    EXPECT_EQ(G3Month(), "6.00|300.00|6.00");
    EXPECT_EQ(Value("select concat_ws('|',round(CostPrice,2),round(CostAmount,2)) from xsd"), "50.00|300.00");
    EXPECT_EQ(Value("select PointsOnHand from customer where CustomerNO='C1'"), "32");
    EXPECT_EQ(Value("select IncPoints from xsdhz where VoucherNO='" + no + "'"), "-68");

    // The next delivery is offered what stays open; more than that is refused at posting.
    NewDelivery();
    Pull({order});
    EXPECT_EQ(Lines(), QStringList{order + "/1 G3 4.00 400.00 52.00 452.00"});
    Retype(g, xsdcol::Quantity, 1, "5");
    ASSERT_EQ(SaveDelivery(), QStringList());
    CurrentUser.MoreThanOrder = 0;
    EXPECT_EQ(PostDelivery(), QStringList{FormatLang("ShockOfRelatedOrder", {1})});
    EXPECT_FALSE(Posted(d->EdtDjbh->text()));
    EXPECT_EQ(OrderFigures(order), "6.00 4.00 | 6.00 4.00");
    EXPECT_EQ(G3Month(), "6.00|300.00|6.00");
}

// The salesperson chosen in the delivery's head with keys (the name typed, the listed row taken
// with Enter) stays when an order without salesperson is drawn, and is stored with the delivery.
TEST_F(DeliveryFromOrders, AnOrderWithoutSalespersonKeepsTheOneChosenBefore) {
    StoreOrder("SO-A", "C1", {{1, "G3", 2, 2}}, true, "SaleType='Retail',REPS=NULL");
    NewDelivery();
    d->activateWindow();
    (void)QTest::qWaitForWindowActive(d->window(), 1000);
    QTest::mouseClick(d->edtEE, Qt::LeftButton);
    QTest::keyClicks(d->edtEE, "Ann");
    ASSERT_TRUE(QTest::qWaitFor([&] { return DM->EECDataSet.Filtered() && DM->EECDataSet.RecordCount() == 1; }, 3000));
    QTest::keyClick(d->edtEE, Qt::Key_Return);
    const QString ann = GetEmployeeTitl(*DM, "E1");
    ASSERT_EQ(d->edtEE->text(), ann);
    Pull({"SO-A"});
    ASSERT_EQ(Lines(), QStringList{"SO-A/1 G3 2.00 200.00 26.00 226.00"});
    EXPECT_EQ(d->edtEE->text(), ann);
    EXPECT_EQ(d->edtXsfs->text(), "Retail");
    const QString no = d->EdtDjbh->text();
    EXPECT_EQ(SaveDelivery(), QStringList());
    EXPECT_EQ(Value("select Saler from xsdhz where VoucherNO='" + no + "'"), "E1");
}

TEST_F(DeliveryFromOrders, APartlyDeliveredLineIsRecomputedForWhatStaysOpen) {
    StoreOrder("O5", "C1", {{1, "G3", 10, 6, 20}, {2, "G", 10, 10}, {3, "G0", 3, 0}, {4, "G0", 2, -1}});
    NewDelivery();
    Pull({"O5"});
    EXPECT_EQ(Lines(), (QStringList{"O5/1 G3 6.00 582.30 75.70 658.00", "O5/2 G 10.00 1,000.00 130.00 1,130.00",
                                    "O5/4 G0 -1.00 -100.00 0.00 -100.00"}))
        << "a line delivered in full is left out, one delivered beyond its quantity drawn as it stands";
    EXPECT_EQ(g->Cells(xsdcol::DA, 1), "20") << "the whole discount of the order line";
    EXPECT_EQ(g->Cells(xsdcol::QtyDesc, 1), GetQtyDesc(*DM, "G3", 6)) << "the open quantity described";
    EXPECT_EQ(g->Cells(xsdcol::QtyDesc, 2), GetQtyDesc(*DM, "G", 10));
    EXPECT_EQ(d->sgTotal->Cells(xsdcol::ActualAmount, 0), "1,688.00");
}

// The picker takes the order the cursor stands on: its one order, focused and never clicked, is
// drawn by Enter on the list and by 选择 alike. A list with nothing to choose says so and
// closes, drawing nothing.
TEST_F(DeliveryFromOrders, TheFocusedOrderIsDrawnByEnterOrSelectAndAnEmptyListSaysSo) {
    StoreOrder("O5", "C1", {{1, "G3", 2, 2}});
    const QString drawn = "O5/1 G3 2.00 200.00 26.00 226.00";
    enum class TKey { Enter, Select };
    for (const TKey key : {TKey::Enter, TKey::Select}) {
        SCOPED_TRACE(key == TKey::Enter ? "Enter" : "Select");
        NewDelivery();
        QStringList listed;
        OnNextModal([&](QWidget* w) {
            auto* p = qobject_cast<TBaseVoucherGLForm*>(w);
            if (!p) return void(w->close());
            for (int k = 0; k < p->Query1.RecordCount(); ++k) {
                const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
                listed << p->Query1.FieldByName("VoucherNO").AsString();
            }
            if (key == TKey::Enter) QTest::keyClick(p->DBGrid1, Qt::Key_Return);
            else QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
            if (p->isVisible()) p->reject();  // (the keys went elsewhere)
        });
        Click(d->btnMorePO);
        QApplication::processEvents();
        EXPECT_EQ(listed, QStringList{"O5"});
        EXPECT_EQ(Lines(), QStringList{drawn});
        Discard(d);
    }

    // C2 has no open order: 选择 says there is nothing to choose and closes the picker.
    NewDelivery("C2 - Trader");
    QString said;
    bool stayed = false;
    OnNextModal([&](QWidget* w) {
        auto* p = qobject_cast<TBaseVoucherGLForm*>(w);
        if (!p) return void(w->close());
        const std::unique_ptr<QTimer> box = AnswerBox(&said);
        QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
        stayed = p->isVisible();
        if (stayed) p->reject();
    });
    Click(d->btnMorePO);
    QApplication::processEvents();
    EXPECT_EQ(said, GetLangString("NoVoucherPicked"));
    EXPECT_FALSE(stayed);
    EXPECT_TRUE(Lines().isEmpty());
}

// The chooser offers posted orders only: with the customer's one order saved but not posted its
// list is empty, and a line of the chooser says why.
TEST_F(DeliveryFromOrders, TheEmptyChooserSaysThatAnOrderNotYetPostedIsNotOffered) {
    StoreOrder("O7", "C1", {{1, "G0", 1, 1}}, false);
    NewDelivery();
    int listed = -1;
    QString note;
    bool shown = false;
    OnNextModal([&](QWidget* w) {
        auto* p = qobject_cast<TBaseVoucherGLForm*>(w);
        if (!p) return void(w->close());
        listed = p->Query1.RecordCount();
        if (auto* label = p->findChild<QLabel*>("lbPostedOrdersOnly")) {
            note = label->text();
            shown = label->isVisible();
        }
        QTest::keyClick(p->DBGrid1, Qt::Key_Escape);
        if (p->isVisible()) p->reject();
    });
    Click(d->btnMorePO);
    QApplication::processEvents();
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(note, GetLangString("PostedOrdersOnly"));
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(DeliveryFromOrders, APullAddsOnlyTheLinesTheDeliveryDoesNotHold) {
    StoreOrder("O5", "C1", {{1, "G3", 2, 2}, {2, "G", 3, 3}});
    StoreOrder("O6", "C1", {{1, "G0", 1, 1}});
    NewDelivery();
    Pull({"O5"});
    ASSERT_EQ(Lines().size(), 2);
    // The same order again: no line, the head once more.
    d->edtXsfs->setText("Other");
    Pull({"O5"});
    EXPECT_EQ(Lines().size(), 2);
    EXPECT_EQ(d->edtXsfs->text(), "Retail");

    // A deleted line comes back alone.
    ClickCell(g, xsdcol::Quantity, 1);
    Click(d->btnDelLine);
    ASSERT_EQ(Lines(), QStringList{"O5/2 G 3.00 300.00 39.00 339.00"});
    Pull({"O5"});
    EXPECT_EQ(Lines(), (QStringList{"O5/2 G 3.00 300.00 39.00 339.00", "O5/1 G3 2.00 200.00 26.00 226.00"}));
    EXPECT_EQ(g->Cells(xsdcol::NO, 2), "2");

    // 删除行 on the empty last row: the next line takes a new row, no line is overwritten.
    ClickCell(g, xsdcol::Quantity, 3);
    Click(d->btnDelLine);
    ASSERT_EQ(g->RowCount(), 3);
    Pull({"O6"});
    EXPECT_EQ(Lines(), (QStringList{"O5/2 G 3.00 300.00 39.00 339.00", "O5/1 G3 2.00 200.00 26.00 226.00",
                                    "O6/1 G0 1.00 100.00 0.00 100.00"}));
    EXPECT_EQ(g->RowCount(), 5);
}

TEST_F(DeliveryFromOrders, TwoOrdersGiveBothLinesAndAnUnpostedOneIsNamed) {
    StoreOrder("O5", "C1", {{1, "G3", 2, 2}});
    StoreOrder("O6", "C1", {{1, "G", 3, 3}}, true, "SaleType='Wholesale',ShipType='Van',Memo='six'");
    StoreOrder("O7", "C1", {{1, "G0", 1, 1}}, false);
    NewDelivery();
    const auto boxes = AnswerBoxes({QMessageBox::Ok});
    // The unposted order is listed once the state filter lets it in.
    const QStringList listed = Pull({"O5", "O6", "O7"}, 0);
    ASSERT_TRUE(listed.contains("O7"));
    ASSERT_EQ(boxes->Shown.size(), 1u);
    EXPECT_EQ(boxes->Shown[0].Text, FormatLangText(GetLangString("ordernotka"), {"O7"}));
    EXPECT_EQ(boxes->Shown[0].Icon, QMessageBox::Warning);
    QStringList lines = Lines();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"O5/1 G3 2.00 200.00 26.00 226.00", "O6/1 G 3.00 300.00 39.00 339.00"}));
    // The head is the one of the order taken last.
    const bool sixLast = listed.indexOf("O6") > listed.indexOf("O5");
    EXPECT_EQ(d->edtXsfs->text(), sixLast ? "Wholesale" : "Retail");
    EXPECT_EQ(d->EdtBZ->toPlainText(), sixLast ? "six" : "");
}

TEST_F(DeliveryFromOrders, ALineOfAnotherCustomersOrderIsRefusedOnSave) {
    StoreOrder("O8", "C2", {{1, "G3", 2, 2}});
    NewDelivery("C2 - Trader");
    Pull({"O8"});
    ASSERT_EQ(Lines().size(), 1);
    d->edtCustomer->setText("C1 - Buyer");
    EXPECT_EQ(SaveDelivery(), QStringList{MsgSuffixed("notsamecustwithorder", 1)});
    EXPECT_EQ(d->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(Value("select count(*) from xsdhz"), "0");
}

TEST_F(DeliveryFromOrders, StockReservedByAnOrderIsDeliveredOnlyAgainstThatOrder) {
    db.exec("update `202406` set FinalQuantity=6,FinalAmount=300 where PartNumber='G3'");
    StoreOrder("O9", "C2", {{1, "G3", 5, 5}});
    db.exec("update orderhz set lockQOH=1 where VoucherNO='O9'");
    // Not drawn from the order: the reserved stock may not go.
    NewDelivery();
    EnterPart(1, "G3");
    Retype(g, xsdcol::Quantity, 1, "2");
    ASSERT_EQ(SaveDelivery(), QStringList());
    EXPECT_EQ(PostDelivery(), QStringList{FormatLang("lockexceedor", {1, "G3", "6.00", "5.00", "2.00"})});
    EXPECT_FALSE(Posted(d->EdtDjbh->text()));
    EXPECT_EQ(G3Month(), "0.00|0.00|6.00");
    // Drawn from it, it goes.
    NewDelivery("C2 - Trader");
    Pull({"O9"});
    Retype(g, xsdcol::Quantity, 1, "2");
    ASSERT_EQ(SaveDelivery(), QStringList());
    EXPECT_EQ(PostDelivery(), QStringList());
    EXPECT_TRUE(Posted(d->EdtDjbh->text()));
    EXPECT_EQ(OrderFigures("O9"), "2.00 3.00 | 2.00 3.00");
    EXPECT_EQ(G3Month(), "2.00|100.00|4.00");
}

TEST_F(DeliveryFromOrders, TwoWorkstationsCannotBothDeliverTheLastOfAnOrderLine) {
    StoreOrder("O9", "C2", {{1, "G3", 5, 5}});
    db.exec("update orderhz set lockQOH=1,`offset`=1 where VoucherNO='O9'");  // closed: reserves nothing
    StoreOrder("O5", "C1", {{1, "G3", 10, 4}});
    CurrentUser.MoreThanOrder = 0;
    QStringList numbers;
    for (int i = 0; i < 2; ++i) {
        NewDelivery();
        Pull({"O5"});
        ASSERT_EQ(Lines(), QStringList{"O5/1 G3 4.00 400.00 52.00 452.00"});
        numbers << d->EdtDjbh->text();
        ASSERT_EQ(SaveDelivery(), QStringList());
    }
    // The other workstation posts the first while this one posts the second.
    tarvik::mysql::TMyConnection other;
    other.Open(ServerParamsFor(db.name()));
    RecUSER user = CurrentUser;
    TPostingContext ctx{other, user, PostingSettingsFromCurrentSettings(), nullptr};
    bool otherPosted = false;
    QString otherError;
    std::thread second([&] {
        QThread::msleep(30);
        otherPosted = TPosting(ctx).KeepingAccount_XSCKD(numbers[0], otherError);
    });
    const QStringList shown = PostDelivery();
    second.join();
    const bool thisPosted = Posted(numbers[1]);
    EXPECT_NE(thisPosted, otherPosted) << shown.join('/').toStdString() << " / " << otherError.toStdString();
    EXPECT_EQ(thisPosted ? otherError : shown.value(0), FormatLang("ShockOfRelatedOrder", {1}));
    EXPECT_EQ(OrderFigures("O5"), "10.00 0.00 | 10.00 0.00");
    EXPECT_EQ(G3Month(), "4.00|200.00|8.00");
}

// In the delivery with a place per line a drawn line gets the place matching proposes, and its
// stock there; with matching off no place and the stock of all warehouses.
TEST_F(DeliveryFromOrders, ThePerLinePlaceDeliveryProposesEachDrawnLinesPlace) {
    StoreOrder("O5", "C1", {{1, "G3", 2, 2}});
    bmultwpinvoucher = true;
    const struct {
        bool Match;
        const char* Place;
    } cases[] = {{false, "|"}, {true, "W1 - Main|P1 - Shelf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Match);
        bAutoMatchWhse = c.Match;
        d = OpenThroughMenu<D>("xsckd");
        ASSERT_NE(qobject_cast<TFrmMultSale_multtaxrate*>(d), nullptr);
        g = d->sgVoucherDetail;
        Click(d->ToolBtnNew);
        ASSERT_EQ(d->nowStatus, TEditStatus::desAdd);
        d->edtCustomer->setText("C1 - Buyer");
        d->edtCustomer->OnSetValue(d->edtCustomer);
        Pull({"O5"});
        EXPECT_EQ(g->Cells(d->Col(xsdcol::SO), 1) + "/" + g->Cells(d->Col(xsdcol::PartNumber), 1) + " " +
                      g->Cells(d->Col(xsdcol::Quantity), 1) + " " + g->Cells(d->Col(xsdcol::ActualAmount), 1),
                  "O5/G3 2.00 226.00");
        EXPECT_EQ(g->Cells(1, 1) + "|" + g->Cells(2, 1), c.Place);
        EXPECT_EQ(g->Cells(d->Col(xsdcol::QOH), 1), "12.00");
        d->Discard();
        d = nullptr;
    }
    bAutoMatchWhse = false;
    bmultwpinvoucher = false;
}

TEST_F(DeliveryFromOrders, AQuotationReplacesEveryLineAndLeavesNoLink) {
    StoreOrder("O5", "C1", {{1, "G3", 2, 2}, {2, "G", 3, 3}});
    db.exec("insert into quotationhz (VoucherNO,CustomerNo,QuotationDate,OperatDate,Currency,ExchangeRate,"
            "TotalQuantity,Operator,KAName,KeepingAccountDate) values ('QP3','C2','2024-06-12 09:00:00',"
            "'2024-06-12 09:00:00','USD',7.1,6,'Administrator','Administrator','2024-06-12 10:00:00')");
    db.exec("insert into quotation (VoucherNO,NO,PartNumber,TaxRate,Quantity,SalePrice,NoTaxSalePrice,DR,DRDesc,DA,"
            "NoTaxAmount,Tax,ActualAmount,Memo) values "
            "('QP3',1,'G3',0.13,1,113,100,100,'',0,100,13,113,''),"
            "('QP3',2,'G',0.13,2,113,100,95.58,'less',10,191.15,24.85,216,''),"
            "('QP3',5,'G0',0,3,100,100,100,'',0,300,0,300,'rush')");
    NewDelivery();
    Pull({"O5"});
    ASSERT_EQ(Lines().size(), 2);
    EXPECT_TRUE(d->Action_UseQuotation->isEnabled());
    QStringList listed;
    Draw(listed, d->btnUseQuotation, {"QP3"});
    ASSERT_TRUE(listed.contains("QP3"));
    EXPECT_EQ(Lines(), (QStringList{"/ G3 1.00 100.00 13.00 113.00", "/ G 2.00 191.15 24.85 216.00",
                                    "/ G0 3.00 300.00 0.00 300.00"}));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(g->Cells(xsdcol::NO, r), QString::number(r));
    EXPECT_EQ(Cells(1, {xsdcol::QtyDesc, xsdcol::QOH, xsdcol::CSize, xsdcol::TCSize}), GetQtyDesc(*DM, "G3", 1) + "|||");
    EXPECT_EQ(Cells(2, {xsdcol::DR, xsdcol::DRDesc, xsdcol::DA}), "95.58||10");
    EXPECT_EQ(g->Cells(xsdcol::Memo, 3), "");
    EXPECT_EQ(d->edtCustomer->text(), GetCustomerTitl(*DM, "C2"));
    EXPECT_EQ(d->edtCurrency->text(), "USD");
    EXPECT_EQ(d->EdtDhdz->count(), 1) << "the quotation customer's addresses";
    EXPECT_EQ(d->sgTotal->Cells(xsdcol::ActualAmount, 0), "629.00");
    const QString no = d->EdtDjbh->text();
    ASSERT_EQ(SaveDelivery(), QStringList());
    EXPECT_EQ(Value("select group_concat(concat(NO,':',PartNumber,':',ifnull(SO_VoucherNo,'')) order by NO) from xsd "
                    "where VoucherNO='" + no + "'"),
              "1:G3:,2:G:,3:G0:");
    EXPECT_EQ(Value("select ifnull(QuotationNo,'') from xsdhz where VoucherNO='" + no + "'"), "");
}

// A delivery drawn from orders of a customer with a long name, printed through the shipped
// template in each language: the order gave no delivery address, so the contact, phones, address
// and e-mail are the customer's own (the first of the customer's delivery contacts); the
// salesperson and the department print apart; the currency prints only for an order in one; the
// page subtotals print as numbers with separators; and no text runs into another.
class DeliveryFromOrdersPrint : public DeliveryFromOrders, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SetUpInLanguage(GetParam());
        PrepareOrder();
        PrepareDelivery();
        db.exec("insert into customer (CustomerNO,CropName,Contact,Address,Contact_Tel,Tel,Email) values ('C7','" +
                kLongName + "','Cole','9 Long Rd','555-71','555-72','cole@long.test')");
        DM->LoadCustomer(true);
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        bReprint = false;
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
    }
    void TearDown() override {
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        DeliveryFromOrders::TearDown();
    }
    // Prints the shown delivery; its text, and the words printed over each other.
    QString Print(QStringList& AOverlaps) {
        const auto boxes = AnswerBoxes({});
        Click(d->ToolBtnPrint);
        for (const TShownBox& b : boxes->Shown) ADD_FAILURE() << b.Text.toStdString();
        if (!tarvik::test::WindowShotFolder().isEmpty())
            QFile::copy(pdf, QDir(tarvik::test::WindowShotFolder())
                                 .filePath(QStringLiteral("DeliveryFromOrders_%1.pdf").arg(QLatin1String(GetParam()))));
        const QString text = PdfText(pdf);
        AOverlaps = OverlappingWords(PdfWords(pdf));
        QFile::remove(pdf);
        return text;
    }
    bool English() const { return QLatin1String(GetParam()) == QLatin1String("ENGLISH"); }

    // 100 characters, the longest name a customer takes.
    const QString kLongName = QStringLiteral("Northern Harbour Trading and Shipping Company for Tools, Fasteners "
                                             "and Hardware of the East Coast Co");
    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
};

TEST_P(DeliveryFromOrdersPrint, TheCustomersContactAndTheHeadPrintEachInItsPlace) {
    ASSERT_EQ(kLongName.size(), 100);
    // O5 without a currency, O6 in US dollars; neither with a delivery address.
    StoreOrder("O5", "C7", {{1, "G3", 10, 10}});
    StoreOrder("O6", "C7", {{1, "G3", 2, 2}}, true, "SaleType='Retail',REPS='E1',Currency='USD',ExchangeRate=7.1");
    const struct {
        const char* Order;
        const char* Currency;  // the currency's text as printed, empty: none
        const char* Subtotals; // quantity / amount without tax / amount of the page
    } cases[] = {{"O5", "", "10.00 / 1,000.00 / 1,130.00"}, {"O6", "USD", "2.00 / 200.00 / 226.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Order);
        NewDelivery(GetCustomerTitl(*DM, "C7"));
        Pull({c.Order});
        ASSERT_EQ(Lines().size(), 1);
        EXPECT_EQ(d->EdtDhdz->currentText(), "") << "the order's own delivery address";
        EXPECT_EQ(d->edtEE->text(), "E1 - Ann - Sales");
        ASSERT_EQ(SaveDelivery(), QStringList());
        QStringList overlaps;
        const QString text = Print(overlaps);
        EXPECT_EQ(overlaps, QStringList()) << text.toStdString();
        const QString flat = text.simplified();
        // The customer's whole name, wrapped where it must be.
        EXPECT_TRUE(flat.contains("C7 - " + kLongName)) << text.toStdString();
        const auto has = [&flat](const QString& APattern) { return flat.contains(QRegularExpression(APattern)); };
        const std::pair<const char*, const char*> labelled[] = {
            {"(Contact|联系人): Cole", "contact"},
            {"(Mobile|手机): 555-71 (Phone|电话): 555-72", "phones"},
            {"(Address|地址): 9 Long Rd", "address"},
            {"(E-mail|电子邮件): cole@long\\.test", "e-mail"},
            {"(Salesperson|销售人): Ann (?!Sales)", "salesperson alone"},
            {"(Department|部门): Sales", "department"}};
        for (const auto& [pattern, what] : labelled) EXPECT_TRUE(has(pattern)) << what << "\n" << text.toStdString();
        if (*c.Currency)
            EXPECT_TRUE(has(QString("(Currency|币种): %1 (Exchange rate|汇率): 7\\.1").arg(c.Currency)))
                << text.toStdString();
        else
            EXPECT_FALSE(has("Currency|币种|Exchange rate|汇率")) << text.toStdString();
        EXPECT_TRUE(flat.contains(QString(": ") + c.Subtotals)) << text.toStdString();
        EXPECT_EQ(English(), text.contains("Delivery date"));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DeliveryFromOrdersPrint, ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED"));

// The delivery with its two pull buttons and a drawn line, in both languages.
class DeliveryFromOrdersLook : public DeliveryFromOrders, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SetUpInLanguage(GetParam());
        PrepareOrder();
        PrepareDelivery();
    }
};

TEST_P(DeliveryFromOrdersLook, TheButtonsAreCaptionedInTheLanguage) {
    StoreOrder("O5", "C1", {{1, "G3", 10, 6, 20}});
    NewDelivery();
    d->resize(1200, 600);
    Pull({"O5"});
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_EQ(d->btnMorePO->text(), ReadLangString("FrmSale_multtaxrate", "Action_MoreSO.Caption", "?"));
    EXPECT_EQ(d->btnUseQuotation->text(), ReadLangString("FrmSale_multtaxrate", "Action_UseQuotation.Caption", "?"));
    EXPECT_FALSE(d->btnMorePO->text().isEmpty());
    tarvik::test::SaveWindowShot(d, QString("DeliveryFromOrders_%1").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, DeliveryFromOrdersLook, ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED"));

} // namespace

} // namespace delivery_from_orders_test
} // namespace salestest
