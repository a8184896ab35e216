// The purchase order editor opened through the menu: an order typed, computed, saved and shown
// again; stored orders shown; hidden prices; the same-supplier rule; a stock row picked in the
// order's goods picker left to the receipt; posting, the purchase limit, closing; the list.

#include "OrderFixture.h"
#include "tests/support/HangWatchdog.h"

#include "documents/framework/VoucherGLForms.h"

#include "platform/ui/BalloonTip.h"

#include <QAction>
#include <QLabel>


namespace purchasetest {
namespace purchase_order_editor_test {
namespace {

TEST_F(Order, ATypedOrderIsComputedSavedAndShownAgain) {
    ShowQOH = 1;
    NewOrder();
    const QString no = o->EdtDjbh->text();
    ASSERT_FALSE(no.isEmpty());
    EXPECT_FALSE(o->ToolButtonRed->isVisible()) << "orders are not reversed";
    EXPECT_TRUE(o->btnUsePR->isVisible()) << "requisitions are taken over from the title panel";
    EXPECT_TRUE(o->btnBOMSplit->isVisible());
    db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values ('W1','P1','G1',3),"
            "('W2','P2','G1',4)");
    EnterOrderPart(1, "G1");
    EXPECT_EQ(Cells(1, {pocol::Quantity, pocol::InQuantity, pocol::RemainingQuantity, pocol::QOH}), "1.00||1|7.00")
        << "remaining follows the default quantity; the stock of all warehouses";
    Retype(g, pocol::Quantity, 1, "10");
    EXPECT_EQ(Cells(1, {pocol::Quantity, pocol::RemainingQuantity, pocol::TaxCostPrice, pocol::NoTaxCostPrice,
                        pocol::NoTaxAmount, pocol::Tax, pocol::ActualAmount}),
              "10.00|10.00|11.30|10.00|100.00|13.00|113.00");
    EXPECT_EQ(g->RowCount(), 3);

    o->EdtHtbh->setText("  C-77 ");
    o->dtpOrderDate->setDate(QDate(2024, 6, 14));
    o->dtpOrderTime->setTime(QTime(9, 30));
    o->dtpArriveDate->setDate(QDate(2024, 6, 20));
    o->dtpArriveTime->setTime(QTime(0, 0));
    o->edtExchangeRate->clear();
    o->EdtDhdz->setFocus();
    QTest::keyClicks(o->EdtDhdz->lineEdit(), "Dock 7");
    EXPECT_EQ(SaveOrder(), QStringList());
    EXPECT_EQ(o->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Value("select concat_ws('|',SupplierNo,ContractNo,PODate,ArrivalsDate,ArrivalsAddr,round(ExchangeRate,2),"
                    "round(TotalQuantity,2),round(TotalAmount,2),round(TotalRemainingQty,2)) from purchaseorderhz "
                    "where VoucherNO='" + no + "'"),
              "S1|C-77|2024-06-14 09:30:00|2024-06-20 00:00:00|Dock 7|0.00|10.00|113.00|10.00");
    EXPECT_EQ(Value("select concat_ws('|',NO,PartNumber,round(Quantity,2),round(RemainingQuantity,2),"
                    "round(InQuantity,2),round(NoTaxAmount,2),round(Tax,2),round(ActualAmount,2)) from purchaseorder "
                    "where VoucherNO='" + no + "'"),
              "1|G1|10.00|10.00|0.00|100.00|13.00|113.00");

    // Opened again: the order shown, the address offered.
    o->Discard();
    ASSERT_NE(OpenOrder(), nullptr);
    EXPECT_EQ(o->EdtDjbh->text(), no);
    EXPECT_EQ(o->EdtHtbh->text(), "C-77");
    EXPECT_EQ(o->dtpOrderTime->time(), QTime(9, 30));
    EXPECT_EQ(o->EdtDhdz->currentText(), "Dock 7");
    EXPECT_GE(o->EdtDhdz->findText("Dock 7"), 0);
    EXPECT_EQ(g->RowCount(), 2) << "no empty row below a stored line";
    EXPECT_EQ(Cells(1, {pocol::PartNumber, pocol::Quantity, pocol::InQuantity, pocol::RemainingQuantity}),
              "G1|10.00|0.00|10.00");
    EXPECT_EQ(o->sgTotal->Cells(pocol::RemainingQuantity, 0), "10.00");
}

struct StoredCase {
    const char* Name;
    int Lines;
    int Rows;
};
class StoredOrders : public Order, public ::testing::WithParamInterface<StoredCase> {};

// A stored order shows one row per line (none: one empty row); the second line's promotion
// mark is shown in front of its number and stored again as it was.
TEST_P(StoredOrders, ShowOneRowPerLineAndKeepThePromotionMark) {
    QList<QPair<QString, double>> lines;
    const char* parts[] = {"G1", "G3", "H1"};
    for (int i = 0; i < std::max(GetParam().Lines, 1); ++i) lines << qMakePair(QString(parts[i]), 1.0 + i);
    StoreOrder(lines);
    ASSERT_NE(OpenOrder(), nullptr);
    ASSERT_EQ(o->EdtDjbh->text(), "O1");
    // The reader gives no order without lines; the record is emptied as one would come.
    if (GetParam().Lines == 0) {
        o->Records.cgdhd.CGDHDS.clear();
        o->ShowVoucher();
    }
    EXPECT_EQ(g->RowCount() - g->FixedRows(), GetParam().Rows);
    if (GetParam().Lines < 2) return;
    EXPECT_EQ(g->Cells(pocol::NO, 2), "*2");
    Click(o->ToolBtnEdit);
    ASSERT_EQ(o->nowStatus, TEditStatus::desEdit);
    EXPECT_EQ(SaveOrder(), QStringList());
    EXPECT_EQ(db.rows("select NO,Promotioned from purchaseorder where VoucherNO='O1' order by NO").value(1),
              (QStringList{"2", "*"}));
    EXPECT_EQ(Value("select count(*) from purchaseorderhz"), "1") << "saved again under its number";
}

INSTANTIATE_TEST_SUITE_P(Order, StoredOrders,
                         ::testing::Values(StoredCase{"Three", 3, 3}, StoredCase{"None", 0, 1}),
                         [](const auto& i) { return std::string(i.param.Name); });

// The balloon's text, empty when no balloon shows.
QString BalloonText() {
    QWidget* b = tarvik::ui::ActiveBalloonTip();
    auto* text = b ? b->findChild<QLabel*>(QStringLiteral("Text")) : nullptr;
    return text ? text->text() : QString();
}

// A number cell refuses what is no number, in the cell and with a word: typing appended to the
// price shown is kept in the cell with the cursor, as is a save, until it is mended; a letter in
// the quantity is not taken and the balloon says why. A refusal that came back on every focus
// change would hang the window: the watchdog fails the test then.
TEST_F(Order, AMalformedNumberIsRefusedInTheCellWithAMessage) {
    const HangWatchdog watchdog("the refusing cell hangs the window");
    NewOrder();
    EnterOrderPart(1, "G1");
    ASSERT_EQ(g->Cells(pocol::TaxCostPrice, 1), "11.30");
    TImpGridInplaceEdit* e = g->InplaceEditor();

    ClickCell(g, pocol::TaxCostPrice, 1);
    ASSERT_TRUE(e->isVisible());
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClicks(e, ".90");
    QTest::keyClick(e, Qt::Key_Tab);
    QTest::qWait(200);
    EXPECT_EQ(g->Col(), pocol::TaxCostPrice) << "the cursor stays";
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(e->text(), "11.30.90");
    EXPECT_EQ(g->Cells(pocol::TaxCostPrice, 1), "11.30.90") << "kept as typed, not made 0";
    EXPECT_EQ(BalloonText(), GetLangString("InvalidNumber").arg("11.30.90"));
    EXPECT_EQ(g->Cells(pocol::ActualAmount, 1), "11.30") << "nothing derived from it";

    // A save is refused as well and nothing is stored; the editor has the focus again.
    EXPECT_EQ(SaveOrder(), QStringList());
    EXPECT_EQ(o->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(Value("select count(*) from purchaseorderhz"), "0");
    QTest::qWait(200);
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(g->Col(), pocol::TaxCostPrice);
    EXPECT_EQ(BalloonText(), GetLangString("InvalidNumber").arg("11.30.90"));

    // Mended, the cell is left and the line follows the typed price.
    e->selectAll();
    QTest::keyClicks(e, "0.9");
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(g->Col(), pocol::TaxCostPrice);
    EXPECT_EQ(g->Cells(pocol::TaxCostPrice, 1), "0.90");
    EXPECT_EQ(g->Cells(pocol::ActualAmount, 1), "0.90");

    // A letter in the quantity is not taken, with a word.
    ClickCell(g, pocol::Quantity, 1);
    ASSERT_TRUE(e->isVisible());
    e->selectAll();
    QTest::keyClicks(e, "5");
    QTest::keyClicks(e, "x");
    EXPECT_EQ(e->text(), "5");
    EXPECT_EQ(BalloonText(), GetLangString("InvalidNumber").arg("5x"));
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(g->Cells(pocol::Quantity, 1), "5.00");
    EXPECT_EQ(g->Cells(pocol::ActualAmount, 1), "4.50");
}

TEST_F(Order, HiddenPricesAreMaskedWhileTheDiscountStaysEditable) {
    StoreOrder({{"G1", 2}});
    CurrentUser.HidePrice = 1;
    ASSERT_NE(OpenOrder(), nullptr);
    for (int c = 0; c < pocol::Count; ++c) {
        const bool masked = (c >= 16 && c <= 18) || (c >= 22 && c <= 24);
        const QString shown = g->GetDisplayValue(c, 1);
        if (masked) {
            EXPECT_TRUE(g->Columns()->Items(c)->ReadOnly()) << c;
            EXPECT_FALSE(shown.isEmpty()) << c;
            EXPECT_EQ(shown, QString(shown.size(), '*')) << c;
        } else {
            EXPECT_FALSE(!shown.isEmpty() && shown == QString(shown.size(), '*')) << c;
        }
    }
    EXPECT_FALSE(g->Columns()->Items(pocol::DR)->ReadOnly());
    EXPECT_FALSE(g->Columns()->Items(pocol::DA)->ReadOnly());
}

TEST_F(Order, AnotherSuppliersGoodsAreRefusedUnderTheSameSupplierRule) {
    itemssuppliers = 0;
    bsamevendor = true;
    NewOrder();
    EnterOrderPart(1, "G1");
    EnterOrderPart(2, "G2");
    const QStringList shown = SaveOrder();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(GetLangString("NotSameSupplierNO").section("%s", 0, 0))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("S2")) << shown[0].toStdString();
    EXPECT_EQ(o->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(Value("select count(*) from purchaseorderhz"), "0");
    EXPECT_EQ(Value("select count(*) from purchaseorder"), "0");
}

// The order takes no place: a stock row picked for G1 waits for the next receipt of G1.
TEST_F(Order, APickedStockRowStaysPendingForTheNextReceipt) {
    NewOrder();
    PickedPartNumber = "G1";
    PickedWarehouseCode = "W2";
    PickedPositionCode = "P3";
    PickedQuantity = 7;
    EnterOrderPart(1, "G1");
    EXPECT_EQ(g->Cells(pocol::Quantity, 1), "1.00");
    EXPECT_EQ(PickedPartNumber, "G1");
    o->Discard();
    o = nullptr;
    QApplication::processEvents();

    NewReceipt();
    EnterPart(1, "G1");
    EXPECT_EQ(f->edtKF->text(), "W2 - Cold");
    EXPECT_EQ(f->edtHw->text(), "P3 - Rack");
    EXPECT_EQ(g->Cells(pincol::Quantity, 1), "7.00");
    EXPECT_TRUE(PickedPartNumber.isEmpty());
}

TEST_F(Order, PostingSetsTheRemaindersThePurchaseLimitRefusesAndClosingEndsTheOrder) {
    StoreOrder({{"G1", 10}});
    db.exec("update purchaseorder set RemainingQuantity=0");
    db.exec("update purchaseorderhz set TotalRemainingQty=0,TotalAmount=113");
    ASSERT_NE(OpenOrder(), nullptr);
    ASSERT_EQ(o->EdtDjbh->text(), "O1");
    EXPECT_FALSE(o->Action_red->isVisible());

    CurrentUser.poLimit = 100;
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(o->btnKeepAccount);
        QStringList texts;
        for (const TShownBox& b : boxes->Shown) texts << b.Text;
        EXPECT_TRUE(texts.join('\n').contains("O1")) << texts.join('\n').toStdString();
        EXPECT_TRUE(texts.join('\n').contains(GetLangString("outofpolimit").section("%s", 0, 0).trimmed().left(8)))
            << texts.join('\n').toStdString();
    }
    EXPECT_EQ(Value("select concat_ws('|',ifnull(KeepingAccountDate,'-'),round(TotalRemainingQty,2)) from "
                    "purchaseorderhz"),
              "-|0.00") << "nothing changes";

    CurrentUser.poLimit = 0;
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(o->btnKeepAccount);
    }
    EXPECT_EQ(Value("select concat_ws('|',KeepingAccountDate is not null,round(TotalRemainingQty,2),round(TotalInQty,2))"
                    " from purchaseorderhz"),
              "1|10.00|0.00");
    EXPECT_NE(o->LbKADate->text(), GetLangString("notka"));

    ASSERT_TRUE(o->Action_CloseOrder->isVisible());
    AnswerMemo("supplier gone");
    Click(o->ToolBtnCloseOrder);
    EXPECT_EQ(Value("select concat(`offset`,'|',Memo) from purchaseorderhz"), "1|supplier gone");

    // The reversal handler does nothing.
    EXPECT_EQ(o->Action_redExecute(), TCommandResult::Aborted);
    EXPECT_EQ(Value("select count(*) from purchaseorderhz"), "1");
}

TEST_F(Order, TheListsNewOpensTheEditor) {
    StoreOrder({{"G1", 1}});
    ClickMenuItem("crkgl", "cgdhdgl");
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<TFrmPurchaseOrderGL>().isEmpty(); }, 10000));
    QApplication::processEvents();
    TFrmPurchaseOrderGL* list = EditorsOf<TFrmPurchaseOrderGL>().front();
    QTest::mouseClick(list->BtnNew, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<O>().isEmpty(); }, 10000));
    o = EditorsOf<O>().front();
    EXPECT_EQ(o->nowStatus, TEditStatus::desAdd);
    o->Discard();
    o = nullptr;
    QApplication::processEvents();
    list->activateWindow();
    QTest::mouseClick(list->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<O>().isEmpty(); }, 10000));
    o = EditorsOf<O>().front();
    EXPECT_EQ(o->EdtDjbh->text(), "O1");
}

} // namespace

} // namespace purchase_order_editor_test
} // namespace purchasetest
