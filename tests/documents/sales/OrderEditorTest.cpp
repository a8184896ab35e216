// The sales order editor opened through the menu: a posted quotation taken over, the live stock
// and the quantity to produce of lines typed, the stock lock saved and shown again, the
// writer's refusals, posting, closing, the order picker of deliveries and the list.

#include "OrderFixture.h"

#include "documents/trade/lines/TTradeLineEngine.h"
#include "foundation/common/FormatFloatN.h"

namespace salestest {
namespace sales_order_editor_test {
namespace {

// Lists the cells in the order in which the expected strings join them with bars, so moving a
// column here shifts the strings below. The figures depend on each other. In the pulled line G2,
// 10 at 90.00 make 900.00, 4.5 percent off is 40.5 and leaves 859.50, which divided by 1.13 gives
// 760.62 without tax and 98.88 of tax.
constexpr std::initializer_list<int> kLine = {quotcol::Quantity,    quotcol::TaxRate, quotcol::SalePrice,
                                              quotcol::NoTaxSalePrice, quotcol::DR,   quotcol::DA,
                                              quotcol::NoTaxAmount, quotcol::Tax,     quotcol::ActualAmount};
constexpr std::initializer_list<int> kStock = {ordercol::OutQuantity, ordercol::RemainingQuantity, ordercol::QOH,
                                               ordercol::ProductQty};

// The balances cover three outcomes for a pulled quantity of 10: stock 4 leaves 6.00 to produce,
// stock 12 would leave -2 and shows 0, and stock -2 gives 12.00. That last figure exceeds the
// quantity, whereas a typed line is cut to its quantity.
TEST_F(SalesOrder, APostedQuotationReplacesTheLinesAndKeepsTheHead) {
    StorePostedQuotation();
    Balance("G", 4);
    Balance("G2", 12);
    Balance("G0", -2);
    ASSERT_NE(OpenOrder(), nullptr);
    EXPECT_FALSE(o->Action_UseQuotation->isEnabled()) << "not while browsing";
    NewOrder();
    const QString no = o->EdtDjbh->text();
    EXPECT_TRUE(o->Action_UseQuotation->isEnabled());
    // The part and the currency are entered before the quotation is drawn so that the replacement
    // can be seen: row 1 must turn from G0 into G and EUR into USD.
    EnterPart(1, "G0");
    o->edtCurrency->setText("EUR");

    QStringList listed;
    Draw(listed, o->btnUseQuotation, {"QP1"});
    EXPECT_TRUE(listed.contains("QP1")) << listed.join(',').toStdString();
    EXPECT_EQ(o->edtCustomer->text(), "C1 - Buyer");
    EXPECT_EQ(o->edtCurrency->text(), "USD");
    EXPECT_EQ(o->edtExchangeRate->text(), FormatFloatN(7.1, FormatExchangeRateFloat));
    EXPECT_EQ(o->EdtDhdz->count(), 3) << "the customer's addresses";
    EXPECT_EQ(o->EdtHtbh->text(), "HT-1");
    EXPECT_EQ(o->edtEE->text(), "E1 - Ann - Sales");
    // The count includes the title row 0, which is also why the loop below starts at 1 and reads
    // its expectations at r - 1.
    ASSERT_EQ(g->RowCount(), 5) << "three lines and the empty row below";
    const struct {
        const char* Part;
        const char* Stock;  // delivered, still to deliver, stock, to produce
    } rows[] = {{"G", "||4.00|6.00"}, {"G2", "||12.00|0"}, {"G0", "||-2.00|12.00"}};
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g->Cells(quotcol::NO, r), QString::number(r)) << "no promotion mark";
        EXPECT_EQ(g->Cells(quotcol::PartNumber, r), rows[r - 1].Part);
        EXPECT_EQ(Cells(r, kStock), rows[r - 1].Stock);
        // Four blank cells joined by three bars: a pulled line starts without memo, reserve values
        // or discount text.
        EXPECT_EQ(Cells(r, {ordercol::Memo, ordercol::Reserved0, ordercol::Reserved0 + 1, quotcol::DRDesc}), "|||");
    }
    // The stored rate is shown as the percentage taken off (bdrat), as plain numbers.
    EXPECT_EQ(Cells(2, kLine), "10.00|0.13|90.00|79.65|4.5|40.5|760.62|98.88|859.50");
    EXPECT_EQ(Cells(4, {quotcol::PartNumber, quotcol::Quantity}), "|");

    // Saved as pulled: nothing delivered or open in the header's totals, every line open.
    EXPECT_EQ(SaveOrder(), QStringList());
    EXPECT_EQ(Value("select concat_ws('|',CustomerNo,Currency,round(ExchangeRate,2),round(TotalQuantity,2),"
                    "round(TotalRemainingQty,2),round(TotalOutQty,2)) from orderhz where VoucherNO='" + no + "'"),
              "C1|USD|7.10|30.00|0.00|0.00");
    // MySQL's concat_ws skips nulls but keeps empty strings, so ifnull holds the memo's place at
    // the end, and the double colon after the part shows that Promotioned is stored empty rather
    // than null. Each line stores 10.00 remaining although the grid left that cell blank and the
    // head's total is 0.00.
    EXPECT_EQ(Value("select group_concat(concat_ws(':',PartNumber,Promotioned,round(RemainingQuantity,2),"
                    "round(OutQuantity,2),round(ProductQty,2),ifnull(Memo,'')) order by NO) from `order` where "
                    "VoucherNO='" + no + "'"),
              "G::10.00:0.00:6.00:,G2::10.00:0.00:0.00:,G0::10.00:0.00:12.00:");
    EXPECT_FALSE(o->Action_UseQuotation->isEnabled());

    // Posting opens the whole quantity.
    EXPECT_EQ(PostOrder(), QStringList());
    EXPECT_EQ(Value("select concat_ws('|',KAName,round(TotalRemainingQty,2),round(TotalOutQty,2)) from orderhz"),
              "Administrator|30.00|0.00");
}

// G has 1 in stock plus 2 on an unposted receipt, hence the 3.00 shown. The open sales of 5 are
// taken off and the open purchases of 2 added, which leaves 0 available, so the whole quantity has
// to be produced.
TEST_F(SalesOrder, ALineShowsTheLiveStockAndTheQuantityToProduce) {
    Balance("G", 1);
    UnpostedReceipt("G", 2);
    OpenSalesOrder("G", 5);
    OpenPurchaseOrder("G", 2);
    Balance("G2", 8);
    OpenSalesOrder("G2", 2, true);
    NewOrder();
    EnterPart(1, "G");
    EXPECT_EQ(Cells(1, kLine), "1.00|0.13|113.00|100.00||0|100.00|13.00|113.00") << "the quotation's figures";
    // The quantity 1 that comes with the part gives 1 - (3 - 5 + 2) = 1.00. The quantity still to
    // deliver is the bare 1 here and gets its decimals once a quantity is typed.
    EXPECT_EQ(Cells(1, kStock), "|1|3.00|1.00");
    Retype(g, quotcol::Quantity, 1, "10");
    EXPECT_EQ(Cells(1, kStock), "|10.00|3.00|10.00") << "10 - (3 - 5 + 2)";
    EnterPart(2, "G2");
    Retype(g, quotcol::Quantity, 2, "10");
    EXPECT_EQ(Cells(2, kStock), "|10.00|8.00|4.00") << "10 - (8 - 2 + 0)";
    // 6 - (8 - 2 + 0) is exactly zero and is written as 0.00. A negative result cut to zero
    // appears as a plain 0 instead.
    Retype(g, quotcol::Quantity, 2, "6");
    EXPECT_EQ(Cells(2, kStock), "|6.00|8.00|0.00");
    // The total row adds up what is still to deliver on both lines, 10 + 6.
    EXPECT_EQ(o->sgTotal->Cells(ordercol::RemainingQuantity, 0), "16.00");

    // The quantity to produce takes numbers only and is written back as a quantity.
    beeps = 0;
    TypeInCell(g, ordercol::ProductQty, 2, "x");
    EXPECT_EQ(beeps, 1);
    // A typed figure replaces the calculated 0.00 and stays, since only its format changes on
    // leaving the cell.
    Retype(g, ordercol::ProductQty, 2, "3");
    EXPECT_EQ(g->Cells(ordercol::ProductQty, 2), "3.00");
}

// The quantity to produce is decided from the open orders. While they cannot be read (the
// purchase orders' table, or the operator's rights, renamed on the server) leaving the quantity
// refuses with the error in the interface language: the cursor stays in the cell and no
// quantity to produce is decided (it was decided as if nothing were on order: 10 - 1 = 9 and
// 20 - 1 = 19). Once they can be read, leaving the cell again works it out.
TEST_F(SalesOrder, AQuantityWhoseOpenOrdersCannotBeReadRefusesAndDecidesNothing) {
    Balance("G", 1);
    OpenPurchaseOrder("G", 2);
    NewOrder();
    EnterPart(1, "G");
    ASSERT_EQ(Cells(1, kStock), "|1|1.00|0") << "1 - (1 - 0 + 2)";
    // With 1 in stock and 2 on purchase order, the recovered results are 10 - (1 - 0 + 2) = 7.00
    // and 20 - 3 = 17.00.
    const struct {
        const char* Table;
        const char* Key;
        const char* Qty;
        const char* Stock;  // once the orders can be read
    } cases[] = {{"purchaseorderhz", "OpenOrdersReadFailed", "10", "|10.00|1.00|7.00"},
                 {"br", "RightsReadFailed", "20", "|20.00|1.00|17.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Table);
        // In the second round this holds the results of the first, so the refusal must leave 7.00
        // standing and not just an initial value.
        const QString before = Cells(1, kStock);
        {
            ClickCell(g, quotcol::Quantity, 1);
            ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->isVisible());
            // Has to exist before Return is pressed, because leaving the cell brings up the
            // message; it answers the message and keeps its text.
            MessageAnswerer said;
            db.exec(QString("rename table %1 to %1_kept").arg(c.Table));
            g->InplaceEditor()->selectAll();
            QTest::keyClicks(g->InplaceEditor(), c.Qty);
            QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
            // The table gets its name back before the first assertion. A failing ASSERT leaves the
            // test at once and would otherwise leave the table renamed.
            db.exec(QString("rename table %1_kept to %1").arg(c.Table));
            ASSERT_EQ(said.Texts.size(), 1);
            // Only the part of the text before the placeholder is compared, as the server's own
            // error fills the rest.
            EXPECT_TRUE(said.Texts[0].startsWith(GetLangString(c.Key).section("%s", 0, 0))) << said.Texts[0].toStdString();
            // MySQL quotes a missing table as 'database.table', so the dot and the closing quote
            // pin the exact name whatever the database is called.
            EXPECT_TRUE(said.Texts[0].contains(QString(".%1'").arg(c.Table)))
                << "the server's error names the table\n" << said.Texts[0].toStdString();
        }
        EXPECT_EQ(Cells(1, kStock), before) << "nothing decided";
        EXPECT_EQ(g->Col(), quotcol::Quantity) << "the cursor stays in the quantity";
        // The refused entry keeps its typed form without decimals, ready to be left again.
        EXPECT_EQ(g->Cells(quotcol::Quantity, 1), c.Qty);
        // Moving to another cell leaves the quantity a second time, and that alone triggers the
        // calculation without retyping.
        ClickCell(g, ordercol::Memo, 1);
        EXPECT_EQ(Cells(1, kStock), c.Stock);
    }
}

// The quantity to produce from the quantity, the stock shown and the open orders, cut to the
// range from 0 to the quantity.
TEST(SalesOrderLine, TheQuantityToProduceStaysBetweenNoneAndTheQuantity) {
    // Stands in for the database lookups. Only OPD, which is taken off the stock, and OPA, which
    // is added to it, vary; the other lookups return neutral values.
    struct TOpen : ITradeLineLookups {
        double OPD = 0, OPA = 0;
        QString GetQtyDesc(const QString&, double) override { return QString(); }
        bool GetPromotionPrice(const QString&, const QString&, double, double&, double&, int) override { return false; }
        double GetDocQOH(const QString&, const QString&, const QString&) override { return 0; }
        bool IsPositionOfWarehouse(const QString&, const QString&) override { return false; }
        double GetQOPD(const QString&) override { return OPD; }
        double GetQOPA(const QString&) override { return OPA; }
    } open;
    // The result is quantity - (stock - OPD + OPA), then cut. 10 - (8 - 2) = 4.00 lies inside the
    // range, 10 + 5 = 15 is cut to 10.00, and 10 - 20 = -10 becomes 0.
    const struct {
        const char *Qty, *Stock;
        double OPD, OPA;
        const char* ToProduce;
    } cases[] = {
        {"10.00", "3.00", 5, 2, "10.00"}, {"10.00", "8.00", 2, 0, "4.00"},  {"10.00", "-5.00", 0, 0, "10.00"},
        {"10.00", "20.00", 0, 0, "0"},    {"6.00", "8.00", 2, 0, "0.00"},   {"10.00", "3.00", 0, 4, "3.00"},
    };
    // One engine serves all cases because it reads the lookups at each call; they must therefore
    // outlive it, and changing their fields in the loop is enough.
    const TTradeLineEngine engine(SalesOrderLineMember(), TTradeLineSettings{}, open);
    for (const auto& c : cases) {
        open.OPD = c.OPD;
        open.OPA = c.OPA;
        QStringList row;
        // The row needs a cell for every order column before it is filled, since indexing a
        // QStringList beyond its end is not allowed.
        for (int i = 0; i < ordercol::Count; ++i) row << QString();
        row[quotcol::PartNumber] = "G";
        row[quotcol::Quantity] = c.Qty;
        row[ordercol::QOH] = c.Stock;
        engine.FillProductQty(row);
        EXPECT_EQ(row[ordercol::ProductQty], c.ToProduce) << c.Qty << " " << c.Stock << " " << c.OPD << " " << c.OPA;
    }
}

TEST_F(SalesOrder, TheStockLockIsSavedAndShownAgain) {
    NewOrder();
    const QString no = o->EdtDjbh->text();
    // Clicks near the left edge, on the tick itself, because the middle of a wide check box can
    // lie outside the area that reacts.
    QTest::mouseClick(o->CheckBoxLockQOH, Qt::LeftButton, {}, QPoint(6, o->CheckBoxLockQOH->height() / 2));
    ASSERT_TRUE(o->CheckBoxLockQOH->isChecked());
    // Fixed dates and times make the stored values comparable as exact text.
    o->dtpOrderDate->setDate(QDate(2024, 6, 14));
    o->dtpOrderTime->setTime(QTime(10, 30));
    o->dtpDeliveryDate->setDate(QDate(2024, 6, 20));
    o->dtpDeliveryTime->setTime(QTime(0, 0));
    EnterPart(1, "G");
    Retype(g, quotcol::Quantity, 1, "3");
    EnterPart(2, "G0");
    Retype(g, quotcol::Quantity, 2, "2");
    EXPECT_EQ(SaveOrder(), QStringList());
    EXPECT_EQ(o->nowStatus, TEditStatus::desBrow);
    // Typed lines fill the remaining quantity, so the head already stores 3 + 2 = 5.00 on saving,
    // unlike an order pulled from a quotation. The final 1 says that the order is not posted yet.
    EXPECT_EQ(Value("select concat_ws('|',ContractNo,CustomerNo,REPS,SaleType,ArrivalsAddr,lockQOH,round(TotalQuantity,2),"
                    "round(TotalRemainingQty,2),round(TotalOutQty,2),OrderDate,DeliveryDate,KeepingAccountDate is null) "
                    "from orderhz where VoucherNO='" + no + "'"),
              "HT-1|C1|E1|Retail|Ann - 1 Main St - 555-1 - 555-2 - ann@buyer.test - 555-3|1|5.00|5.00|0.00|"
              "2024-06-14 10:30:00|2024-06-20 00:00:00|1");
    EXPECT_EQ(Value("select group_concat(concat_ws(':',PartNumber,round(Quantity,2),round(RemainingQuantity,2),"
                    "round(OutQuantity,2),round(ProductQty,2)) order by NO) from `order` where VoucherNO='" + no + "'"),
              "G:3.00:3.00:0.00:3.00,G0:2.00:2.00:0.00:2.00");

    // Closing the editor and dropping the pointer makes the checks below read the order from the
    // database and not from a form still open.
    o->Discard();
    o = nullptr;
    QApplication::processEvents();
    ASSERT_NE(OpenOrder(), nullptr);
    ASSERT_EQ(o->EdtDjbh->text(), no);
    EXPECT_TRUE(o->CheckBoxLockQOH->isChecked());
    EXPECT_EQ(Cells(1, kStock), "0.00|3.00||3.00") << "no stock shown for a stored order";
    EXPECT_EQ(o->sgTotal->Cells(ordercol::RemainingQuantity, 0), "5.00");
    EXPECT_EQ(o->EdtDhdz->currentText(), "Ann - 1 Main St - 555-1 - 555-2 - ann@buyer.test - 555-3");
    EXPECT_EQ(o->dtpOrderTime->time(), QTime(10, 30));
    EXPECT_EQ(o->dtpDeliveryDate->date(), QDate(2024, 6, 20));
}

// Each case breaks one thing in an otherwise valid order: first the salesman, then the price. The
// editor must stay in adding mode so that the entry can be corrected.
TEST_F(SalesOrder, TheWritersRefusalsStoreNothing) {
    const struct {
        const char* Salesman;
        const char* Price;  // typed over the price including tax; empty: as priced
        QString Expected;
    } cases[] = {
        {"E9 - Eve - Sales", "", GetLangString("staffblocked").section("%s", 0, 0)},
        {"E1 - Ann - Sales", "0", GetLangString("noequal")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Salesman);
        NewOrder();
        o->edtEE->setText(c.Salesman);
        EnterPart(1, "G");
        if (*c.Price) Retype(g, quotcol::SalePrice, 1, c.Price);
        const QStringList shown = SaveOrder();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(c.Expected)) << shown[0].toStdString();
        if (*c.Price) {
            // The message also names 113.00, the figure including tax at which a new line of G is
            // priced (100.00 + 13.00).
            EXPECT_TRUE(shown[0].contains("<> 113.00")) << shown[0].toStdString();
        }
        EXPECT_EQ(o->nowStatus, TEditStatus::desAdd);
        EXPECT_EQ(Value("select count(*) from orderhz"), "0");
        // Head and lines are counted separately, so a save that stored just one of them is
        // noticed. The backquotes are needed because order is a reserved word in SQL.
        EXPECT_EQ(Value("select count(*) from `order`"), "0");
        {
            // The refused order is still being edited, so it is undone before the editor closes.
            // The prepared answers must be alive during the click, which the block ensures.
            const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Yes});
            Click(o->ToolBtnUndo);
        }
        o->Discard();
        o = nullptr;
        QApplication::processEvents();
    }
}

TEST_F(SalesOrder, PostingOpensTheOrderForDeliveriesAndClosingEndsIt) {
    NewOrder();
    const QString no = o->EdtDjbh->text();
    EnterPart(1, "G");
    Retype(g, quotcol::Quantity, 1, "4");
    ASSERT_EQ(SaveOrder(), QStringList());
    EXPECT_FALSE(o->ToolButtonRed->isVisible()) << "orders are not reversed";
    EXPECT_EQ(o->Action_redExecute(), TCommandResult::Aborted);

    // Without the posting right the attempt has to show a message and leave the posting date null.
    // The right is then given back for the posting that follows.
    CurrentUser.KeepingAccountsOfSOBill = 0;
    EXPECT_FALSE(PostOrder().isEmpty());
    EXPECT_EQ(Value("select KeepingAccountDate is null from orderhz"), "1");
    CurrentUser.KeepingAccountsOfSOBill = 1;
    EXPECT_EQ(PostOrder(), QStringList());
    EXPECT_EQ(Value("select concat_ws('|',KAName,round(TotalRemainingQty,2),round(TotalOutQty,2)) from orderhz"),
              "Administrator|4.00|0.00");
    // Checked before closing as well, so that the order's absence from the picker afterwards can
    // only come from closing it.
    EXPECT_TRUE(OrderPickerRows(3).contains(no)) << "open for deliveries";

    ASSERT_TRUE(o->ToolBtnCloseOrder->isVisible());
    // The memo text is prepared first because the click asks for it before it returns; it ends up
    // in the head's Memo beside the offset mark.
    AnswerMemo("customer left");
    Click(o->ToolBtnCloseOrder);
    EXPECT_EQ(Value("select concat(`offset`,'|',Memo) from orderhz"), "1|customer left");
    EXPECT_TRUE(o->Action_CloseOrder->isChecked());
    EXPECT_FALSE(OrderPickerRows(3).contains(no));
    o->Discard();
    o = nullptr;
    QApplication::processEvents();

    // The list shows the order closed.
    ClickMenuItem("crkgl", "xsdhdgl");
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<TFrmOrderGL>().isEmpty(); }, 10000));
    QApplication::processEvents();
    TFrmOrderGL* list = EditorsOf<TFrmOrderGL>().front();
    ASSERT_EQ(list->Query1.RecordCount(), 1);
    // Keeps the query on its first record while the fields are read; the count asserted above
    // guarantees that there is one.
    const tarvik::data::TDataSet::TRecordScope scope(list->Query1, 0);
    EXPECT_EQ(list->Query1.FieldByName("VoucherNO").AsString(), no);
    EXPECT_EQ(list->Query1.FieldByName("offset").AsInteger(), 1);
}

} // namespace

} // namespace sales_order_editor_test
} // namespace salestest
