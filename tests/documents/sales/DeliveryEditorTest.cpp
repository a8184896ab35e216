// The sales delivery editor opened through the menu: the customer's addresses and points, a
// line priced by the sales chain, points redeemed and posted, the points checks, the goods
// picker's stock row and automatic matching, reversals with and without points, the head's
// checks, the question before lines of several places are moved, and hidden prices.

#include "DeliveryFixture.h"
#include "tests/support/GridTexts.h"

#include "documents/sales/SalesColumns.h"
#include "documents/sales/lines/LoyaltyPoints.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "masterdata/TFrmGetWZ.h"
#include "platform/data/Field.h"

#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>

namespace salestest {
namespace delivery_editor_test {
namespace {

using tarvik::data::TDataSet;

// concat_ws leaves out NULL values, which would move the later ones forward. ifnull writes a dash
// in their place, so the four positions stay fixed.
const QString kHead = "select concat_ws('|',UsePoints,TotalPoints,ifnull(IncPoints,'-'),ifnull(RemainPoints,'-')) "
                      "from xsdhz where VoucherNO='%1'";
const QString kLine = "select concat_ws('|',round(Quantity,2),round(SalePrice,2),round(DR,2),round(DA,2),"
                      "round(ActualAmount,2)) from xsd where VoucherNO='%1'";
// The stock row of G1 at W1/P1: quantity sold, its amount, and what is left. The columns for sales
// count as 0 while they are NULL.
const QString kMonth = "select concat_ws('|',round(ifnull(SaleQuantity,0),2),round(ifnull(SaleAmount,0),2),"
                       "round(FinalQuantity,2)) from `202406` where PartNumber='G1' and WarehouseCode='W1' and "
                       "PositionCode='P1'";
// Bound to customer C3, so a test with another customer cannot use it for that customer's balance.
const QString kPoints = "select PointsOnHand from customer where CustomerNO='C3'";

TEST(DeliveryPoints, TheRuleRoundsHalvesToEven) {
    struct TCase {
        double Total;
        int GetGoods, UsePoints;
        qint64 Points;
    };
    // The points are total / GetGoods * UsePoints. 125 gives 12.5 and goes down to 12, while 135
    // gives 13.5 and goes up to 14. A GetGoods of 0 gives 0 points and no division, and 1e9 needs
    // 10000000000, more than 32 bits hold.
    const TCase cases[] = {{250, 100, 10, 25},  {125, 100, 10, 12},  {135, 100, 10, 14}, {-250, 100, 10, -25},
                           {0, 100, 10, 0},     {99.9, 100, 10, 10}, {250, 0, 10, 0},    {1e9, 1, 10, 10000000000}};
    for (const TCase& c : cases)
        EXPECT_EQ(DeliveryPointsNeeded(c.Total, c.GetGoods, c.UsePoints), c.Points) << c.Total;
}

TEST(DeliveryColumnList, ThePerLineStyleShiftsTheColumnsByTwo) {
    const auto& head = DeliveryColumns();
    const auto& perLine = DeliveryColumns(true);
    // The sizes are asserted first, because the loops below index both lists by them.
    ASSERT_EQ(head.size(), 38u);
    ASSERT_EQ(perLine.size(), 40u);
    EXPECT_STREQ(perLine[1].Field, "WarehouseCode");
    EXPECT_STREQ(perLine[2].Field, "PositionCode");
    // Column 0 stays where it is. Each later one moves by two, past the warehouse and position put
    // in at 1 and 2.
    for (std::size_t i = 1; i < head.size(); ++i) EXPECT_STREQ(perLine[i + 2].Field, head[i].Field) << i;
    // The names in the language text must match the column list in number and order; a column
    // added to one of them has to be added to the other.
    const QStringList names = GetLangString("xsdcolumn_multtaxrate_").split(',');
    ASSERT_EQ(names.size(), 38);
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(names[int(i)], QLatin1String(head[i].Field)) << i;
}

TEST_F(Delivery, PointsPayTheDeliveryAndItsReversalGivesThemBack) {
    NewDelivery();
    const QString no = d->EdtDjbh->text();
    ASSERT_EQ(d->EdtDhdz->count(), 3);
    EXPECT_EQ(d->EdtDhdz->currentIndex(), 0);
    EXPECT_TRUE(d->EdtDhdz->currentText().startsWith("Dee - 4 Quay")) << d->EdtDhdz->currentText().toStdString();
    EXPECT_EQ(d->lbPointsOnHand->text(), FormatLangText(GetLangString("PointsOnHand"), {30}));
    EXPECT_TRUE(d->lbPointsOnHand->text().contains("30"));
    EXPECT_EQ(d->edtHw->text(), "P1 - Shelf") << "the warehouse's one position";

    EnterPart(1, "G1");
    Retype(g, xsdcol::Quantity, 1, "2");
    // 2 pieces at 125.00.
    EXPECT_EQ(g->Cells(xsdcol::ActualAmount, 1), "250.00");
    EXPECT_EQ(g->Cells(xsdcol::QOH, 1), "12.00");
    QTest::mouseClick(d->chkUsePoints, Qt::LeftButton);
    ASSERT_TRUE(d->chkUsePoints->isChecked());
    // 250.00 at 10 points per 100 needs 25, and the customer has 30. The question shows both
    // figures.
    EXPECT_EQ(SaveAnswering({QMessageBox::Yes}), QStringList{Points("SureUsePoints", 25, 30)});
    EXPECT_EQ(d->nowStatus, TEditStatus::desBrow);
    // Saving stores the choice and the 25 points needed. The movement and the remaining balance
    // stay 0 until the delivery is posted.
    EXPECT_EQ(Value(kHead.arg(no)), "1|25|0|0");
    EXPECT_EQ(Value(kPoints), "30") << "saving takes no points";

    PostDelivery();
    EXPECT_EQ(Value(kPoints), "5");
    // Posting takes the points: 30 - 25 = 5, with the movement stored as -25.
    EXPECT_EQ(Value(kHead.arg(no)), "1|25|-25|5");
    EXPECT_EQ(Value(kLine.arg(no)), "2.00|0.00|100.00|0.00|0.00") << "paid with points: free";
    EXPECT_EQ(Value("select concat_ws('|',round(CostPrice,2),round(CostAmount,2)) from xsd"), "60.00|120.00");
    // The month's sale amount is kept at cost, 2 x 60.00 = 120.00, so it stands there although the
    // customer paid no money. The stock goes from 12 to 10.
    EXPECT_EQ(Value(kMonth), "2.00|120.00|10.00");

    // The reversal asks with the points it gives back and stores them.
    EXPECT_EQ(Reverse({QMessageBox::Yes}), QStringList{Points("SureUsePoints", -25, 5)});
    EXPECT_EQ(d->nowStatus, TEditStatus::desBrow);
    const QString red = d->EdtDjbh->text();
    ASSERT_NE(red, no);
    EXPECT_EQ(d->TitleFontColor(), QColor(Qt::red));
    // The reversal names the delivery it reverses twice, in its own field and in the memo.
    EXPECT_EQ(Value("select concat_ws('|',OffsetedVoucherNO,Memo) from xsdhz where VoucherNO='" + red + "'"),
              no + "|" + no);
    EXPECT_EQ(Value(kHead.arg(red)), "1|-25|0|0");
    EXPECT_EQ(Value(kLine.arg(red)), "-2.00|0.00|100.00|0.00|0.00");
    PostDelivery();
    // Posting the reversal clears the month's sale again and brings the stock back to 12.
    EXPECT_EQ(Value(kMonth), "0.00|0.00|12.00");
    EXPECT_EQ(Value(kPoints), "30");
    // The mirror of the first posting: 25 points come back and the balance ends at 30.
    EXPECT_EQ(Value(kHead.arg(red)), "1|-25|25|30");

    Click(d->ToolBtnPrior);
    ASSERT_EQ(d->EdtDjbh->text(), no);
    // No answers are prepared, because the refusal comes in place of the question about points.
    EXPECT_EQ(Reverse({}), QStringList{GetLangString("offsetexists")});
    EXPECT_EQ(Value("select count(*) from xsdhz"), "2");
}

TEST_F(Delivery, AReversalWithoutPointsNegatesAndAsksNothing) {
    NewDelivery();
    const QString no = d->EdtDjbh->text();
    EnterPart(1, "G1");
    Retype(g, xsdcol::Quantity, 1, "2");
    EXPECT_EQ(SaveAnswering({}), QStringList());
    PostDelivery();
    EXPECT_EQ(Value(kPoints), "30");
    // Nothing was paid with points, so the reversal raises no box at all.
    EXPECT_EQ(Reverse({}), QStringList());
    const QString red = d->EdtDjbh->text();
    ASSERT_NE(red, no);
    // Quantity and amount change their sign while price and discount stay: -2 x 125.00 = -250.00.
    EXPECT_EQ(Value(kLine.arg(red)), "-2.00|125.00|100.00|0.00|-250.00");
    EXPECT_EQ(Value(kHead.arg(red)), "0|0|0|0");
    EXPECT_EQ(Value("select round(TotalAmount,2) from xsdhz where VoucherNO='" + red + "'"), "-250.00");
}

// Each case is saved with the box ticked: the texts shown, what is stored, the tick after.
struct TPointsCase {
    const char* Name;
    const char* Prepare;  // SQL run first, or nullptr
    // Copied into the global of the same name before the editor opens; 0 means that there is no
    // rule for points.
    int GetGoods;
    const char* Quantity;
    std::vector<QMessageBox::StandardButton> Answers;
    const char* Key;  // the text shown
    // The two figures in the text. They are given for the texts that contain them and are 0 for
    // the others.
    qint64 Needed, OnHand;
    const char* Stored;  // UsePoints|TotalPoints
};

// Two pieces cost 250.00 and need 25 points, so a balance of 20 is too small and one of exactly 25
// is enough. One piece costs 125.00 and needs 12.5, which becomes 12.
const TPointsCase kPointsCases[] = {
    {"NoRule", nullptr, 0, "2", {}, "NoPointsRule", 0, 0, "0|0"},
    {"GoodsNotForPoints", "update wz set UsePoints=0 where PartNumber='G1'", 100, "2", {}, "GoodsNotUsePoints", 0, 0,
     "0|0"},
    {"CustomerDoesNotRedeem", "update customer set UsePoints=0 where CustomerNO='C3'", 100, "2", {}, "NoUsePoints", 0,
     0, "0|0"},
    {"TooFewPoints", "update customer set PointsOnHand=20 where CustomerNO='C3'", 100, "2", {}, "NotEnoughPoints", 25,
     20, "0|0"},
    {"ExactlyEnough", "update customer set PointsOnHand=25 where CustomerNO='C3'", 100, "2", {QMessageBox::Yes},
     "SureUsePoints", 25, 25, "1|25"},
    {"Declined", nullptr, 100, "2", {QMessageBox::No}, "SureUsePoints", 25, 30, "0|0"},
    {"HalfGoesToEven", nullptr, 100, "1", {QMessageBox::Yes}, "SureUsePoints", 12, 30, "1|12"},
};

// Joins the delivery fixture with one row of the table, so each case gets its own set-up and is
// reported under its own name.
class PointsCheck : public Delivery, public ::testing::WithParamInterface<TPointsCase> {};

TEST_P(PointsCheck, AdvisesAndNeverStopsTheSave) {
    const TPointsCase& c = GetParam();
    // Run before the editor opens, so goods and customer are already in the state the case needs.
    if (c.Prepare) db.exec(c.Prepare);
    GetGoods = c.GetGoods;
    NewDelivery();
    const QString no = d->EdtDjbh->text();
    EnterPart(1, "G1");
    Retype(g, xsdcol::Quantity, 1, c.Quantity);
    QTest::mouseClick(d->chkUsePoints, Qt::LeftButton);
    const QStringList shown = SaveAnswering(c.Answers);
    ASSERT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();
    // The key decides how the expected text is built: with the name of the goods, with the two
    // figures, or as the plain language text.
    const QString key = QLatin1String(c.Key);
    if (key == "GoodsNotUsePoints")
        EXPECT_EQ(shown[0], GetLangString(key) + "\rBolt\r");
    else if (key == "NotEnoughPoints" || key == "SureUsePoints")
        EXPECT_EQ(shown[0], Points(c.Key, c.Needed, c.OnHand));
    else
        EXPECT_EQ(shown[0], GetLangString(key));
    EXPECT_EQ(d->nowStatus, TEditStatus::desBrow) << "stored either way";
    EXPECT_EQ(Value("select concat_ws('|',UsePoints,TotalPoints) from xsdhz where VoucherNO='" + no + "'"), c.Stored);
    // After the save the box shows what was stored, so it is cleared when the points were refused
    // or declined.
    EXPECT_EQ(d->chkUsePoints->isChecked(), QLatin1String(c.Stored).startsWith('1'));
    EXPECT_EQ(Value(kPoints), c.OnHand ? QString::number(c.OnHand) : Value(kPoints)) << "the balance is untouched";
}

// The Name of a case becomes part of the test's name, so names must be unique and hold no blanks
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Delivery, PointsCheck, ::testing::ValuesIn(kPointsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A customer code with a quote: the points label and the check read his own row.
TEST_F(Delivery, ACustomerCodeWithAQuoteReadsItsOwnPoints) {
    db.exec("insert into customer (CustomerNO,CropName,UsePoints,PointsOnHand) values ('Q\"1','Quote',1,40)");
    DM->LoadCustomer(true);
    NewDelivery();
    d->edtCustomer->setText("Q\"1 - Quote");
    // The text is set by code, so the handler of a choice is called by hand to bring in the new
    // customer's points.
    d->edtCustomer->OnSetValue(d->edtCustomer);
    EXPECT_EQ(d->lbPointsOnHand->text(), FormatLangText(GetLangString("PointsOnHand"), {40}));
    EnterPart(1, "G1");
    QTest::mouseClick(d->chkUsePoints, Qt::LeftButton);
    // One piece at 125.00 needs 12 points, and the 40 shown come from the inserted customer and
    // not from C3.
    EXPECT_EQ(SaveAnswering({QMessageBox::Yes}), QStringList{Points("SureUsePoints", 12, 40)});
    EXPECT_EQ(Value("select concat_ws('|',CustomerNo,UsePoints,TotalPoints) from xsdhz"), "Q\"1|1|12");
}

// The chain as in the quotation, with discounts shown as the percentage paid.
// A customer code with no addresses empties the list but keeps the address typed, as the
// quotation and the sales order do; choosing a customer with addresses takes the first again.
TEST_F(Delivery, ACustomerWithoutAddressesKeepsTheTypedAddress) {
    NewDelivery();
    ASSERT_EQ(d->EdtDhdz->count(), 3);
    QLineEdit* address = d->EdtDhdz->lineEdit();
    ASSERT_NE(address, nullptr);
    address->setFocus();
    address->selectAll();
    // Typed through the line edit, so the text is the operator's own and not an entry of the list.
    QTest::keyClicks(address, "Gate 7");
    // No such customer is set up. The empty list must not take the typed text away with it.
    d->edtCustomer->setText("C404 - Nobody");
    d->edtCustomer->OnSetValue(d->edtCustomer);
    EXPECT_EQ(d->EdtDhdz->count(), 0);
    EXPECT_EQ(d->EdtDhdz->currentText(), "Gate 7");
    d->edtCustomer->setText("C3 - Shop");
    d->edtCustomer->OnSetValue(d->edtCustomer);
    ASSERT_EQ(d->EdtDhdz->count(), 3);
    EXPECT_EQ(d->EdtDhdz->currentIndex(), 0);
    EXPECT_TRUE(d->EdtDhdz->currentText().startsWith("Dee - 4 Quay")) << d->EdtDhdz->currentText().toStdString();
}

TEST_F(Delivery, TheSalesChainPricesTheLine) {
    db.exec("update customer set DR=95 where CustomerNO='C1'");
    // The discount is changed by SQL, so the customers are loaded again before the chain uses it.
    DM->LoadCustomer(true);
    NewDelivery();
    d->edtXsfs->setText("Retail");
    EnterPart(1, "G2");
    Retype(g, xsdcol::Quantity, 1, "5");
    EXPECT_EQ(g->Cells(xsdcol::NO, 1), "*1");
    // The price of 90.00 contains the tax. Before tax it is 90 / 1.13 = 79.65, times 5 is 398.25,
    // and 13% of that is 51.77. The total is price times quantity, 450.00, and not the sum of the
    // two rounded parts, which would be 450.02.
    EXPECT_EQ(Cells(1, {xsdcol::SalePrice, xsdcol::NoTaxSalePrice, xsdcol::DR, xsdcol::DA, xsdcol::NoTaxAmount,
                        xsdcol::Tax, xsdcol::ActualAmount}),
              "90.00|79.65|100.00|0|398.25|51.77|450.00");
    // C1's general discount of 95 on goods of 100.
    d->edtCustomer->setText("C1 - Buyer");
    EnterPart(2, "G0");
    EXPECT_EQ(Cells(2, {xsdcol::Quantity, xsdcol::SalePrice, xsdcol::DR, xsdcol::DA, xsdcol::ActualAmount}),
              "1.00|100.00|95.00|5.00|95.00");
    EXPECT_EQ(g->Cells(xsdcol::QOH, 2), "0.00");
    EXPECT_EQ(g->RowCount(), 4) << "one empty row below";
}

// Enter in an empty part cell opens the goods picker; a stock row double-clicked there gives
// the head its place and the line its quantity, once.
TEST_F(Delivery, AStockRowPickedGivesTheHeadItsPlaceOnce) {
    db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values ('W2','P2','G1',7)");
    NewDelivery();
    bool seen = false;
    // The picker is modal and the key press below does not return while it is open. The timer
    // works from inside its event loop, and seen lets it act once.
    QTimer pick;
    pick.setInterval(20);
    QObject::connect(&pick, &QTimer::timeout, [&seen] {
        auto* p = qobject_cast<TFrmGetWZ*>(QApplication::activeModalWidget());
        if (!p || !p->isVisible() || seen) return;
        seen = true;
        TDataSet& ds = *p->DataSource1();
        int row = -1;
        // The goods row is searched for by its code, so the order of the list does not matter.
        for (int r = 0; r < ds.RecordCount() && row < 0; ++r) {
            const TDataSet::TRecordScope at(ds, r);
            if (ds.FieldByName("PartNumber").AsString() == "G1") row = r;
        }
        // Turns a record number into the middle of its first cell, in the coordinates of the
        // grid's viewport where the clicks go.
        const auto point = [](TDBGridH* grid, int r) {
            return grid->visualRect(grid->model()->index(r, grid->Columns(0)->Logical())).center();
        };
        // The goods are selected before the stock page is used, because the stock rows shown there
        // belong to the selected goods.
        QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {}, point(p->DBGrid1, row));
        QTabBar* bar = p->PageControlQOH->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        int stock = -1;
        TDataSet& qoh = *p->DBGridQOH->DataSet();
        for (int r = 0; r < qoh.RecordCount() && stock < 0; ++r) {
            const TDataSet::TRecordScope at(qoh, r);
            if (qoh.FieldByName("WarehouseCode").AsString() == "W2") stock = r;
        }
        if (stock < 0) stock = 0;
        QTest::mouseClick(p->DBGridQOH->viewport(), Qt::LeftButton, {}, point(p->DBGridQOH, stock));
        QTest::mouseDClick(p->DBGridQOH->viewport(), Qt::LeftButton, {}, point(p->DBGridQOH, stock));
        // Closes the picker if the double click did not; otherwise the key press that opened it
        // would never return.
        if (p->isVisible()) p->reject();
    });
    pick.start();
    g->MoveTo(xsdcol::PartNumber, 1);
    g->setFocus();
    QApplication::processEvents();
    // The key goes to the cell's editor when there is one and to the grid otherwise.
    QTest::keyClick(g->InplaceEditor() ? static_cast<QWidget*>(g->InplaceEditor()) : g, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return seen && !QApplication::activeModalWidget(); }));
    QApplication::processEvents();
    pick.stop();
    EXPECT_EQ(g->Cells(xsdcol::PartNumber, 1), "G1");
    EXPECT_EQ(d->edtKF->text(), "W2 - Cold");
    EXPECT_EQ(d->edtHw->text(), "P2 - Floor");
    // The whole stock of the picked row becomes the quantity, and the amount follows: 7 x 125.00 =
    // 875.00.
    EXPECT_EQ(g->Cells(xsdcol::Quantity, 1), "7.00");
    EXPECT_EQ(g->Cells(xsdcol::ActualAmount, 1), "875.00");
    // The picked part is held in a global, which has to be empty again so that the next line does
    // not take it.
    EXPECT_TRUE(PickedPartNumber.isEmpty());

    // The head is set to another place, so a stock row taken a second time would show at once as
    // W2.
    d->edtKF->setText("W1 - Main");
    d->edtHw->setText("P1 - Shelf");
    EnterPart(2, "G1");
    EXPECT_EQ(d->edtKF->text(), "W1 - Main") << "the stock row was taken once";
    EXPECT_EQ(g->Cells(xsdcol::Quantity, 2), "1.00");
    EXPECT_EQ(g->Cells(xsdcol::QOH, 2), "12.00");
}

TEST_F(Delivery, AnEmptyHeadTakesTheMatchedPlace) {
    bAutoMatchWhse = true;
    NewDelivery();
    // The new delivery already has a place in its head. It is cleared so that the matching has
    // something to fill.
    d->edtKF->clear();
    d->edtHw->clear();
    EnterPart(1, "G1");
    // Put back before the checks, because the switch is a global and the matching has run by then.
    bAutoMatchWhse = false;
    EXPECT_EQ(d->edtKF->text(), "W1 - Main");
    EXPECT_EQ(d->edtHw->text(), "P1 - Shelf");
}

// A warehouse that has no position yet refuses every delivery: the refusal says so and where a
// position is added; a warehouse with positions keeps the plain refusal.
TEST_F(Delivery, AWarehouseWithoutPositionsSaysSoAndWhereToAddOne) {
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W9','Yard')");
    // The warehouse was inserted by SQL, so it is loaded before the editor is asked to use it.
    DM->LoadWarehouse(true);
    NewDelivery();
    EnterPart(1, "G1");
    d->edtKF->setText("W9 - Yard");
    d->edtHw->clear();
    const QStringList refused = SaveAnswering({});
    // The plain refusal comes first, then one blank and the hint that names the warehouse's code.
    EXPECT_EQ(refused, QStringList{GetLangString("PositionNameEmpty") + " " +
                                   FormatLangText(GetLangString("WarehouseHasNoPosition"), {"W9"})});
    EXPECT_EQ(d->nowStatus, TEditStatus::desAdd);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains("W9"));
    d->edtKF->setText("W1 - Main");
    d->edtHw->clear();
    EXPECT_EQ(SaveAnswering({}), QStringList{GetLangString("PositionNameEmpty")});
}

TEST_F(Delivery, TheHeadChecksAndTheWritersRefusalKeepTheDelivery) {
    NewDelivery();
    EnterPart(1, "G1");
    // Blanks alone count as no customer. This check speaks through a balloon on the field, so the
    // list of boxes stays empty.
    d->edtCustomer->setText("   ");
    EXPECT_EQ(SaveAnswering({}), QStringList());
    EXPECT_EQ(BalloonTextOn(d->edtCustomer), GetLangString("CustomerCodeEmpty"));
    EXPECT_EQ(d->nowStatus, TEditStatus::desAdd);
    // Each field is put right before the next is spoiled, because the checks stop at the first
    // fault: customer, then warehouse, then position.
    d->edtCustomer->setText("C3 - Shop");
    d->edtKF->setText(" ");
    EXPECT_EQ(SaveAnswering({}), QStringList{GetLangString("WarehouseNameEmpty")});
    d->edtKF->setText("W1 - Main");
    d->edtHw->clear();
    EXPECT_EQ(SaveAnswering({}), QStringList{GetLangString("PositionNameEmpty")});
    d->edtHw->setText("P1 - Shelf");

    // The head is complete now, so this refusal comes from the writer. The goods are blocked after
    // the line was entered, when the editor itself has already accepted them.
    db.exec("update wz set block=1 where PartNumber='G1'");
    DM->LoadWz(true);
    const QStringList refused = SaveAnswering({});
    ASSERT_EQ(refused.size(), 1);
    // The language text has a place for the goods, so only the part before %s is compared.
    EXPECT_TRUE(refused[0].startsWith(GetLangString("itemblocked").section("%s", 0, 0))) << refused[0].toStdString();
    EXPECT_EQ(d->nowStatus, TEditStatus::desAdd) << "still adding";
    EXPECT_EQ(g->Cells(xsdcol::PartNumber, 1), "G1");
    EXPECT_EQ(Value("select count(*) from xsdhz"), "0");
}

// A stored delivery with lines in two places, kept in this style after No to the style
// question: saving would move every line to the head's place, so it asks first.
TEST_F(Delivery, SavingLinesOfSeveralPlacesThroughTheHeadAsksFirst) {
    // The head agrees with its two lines: 1 + 2 = 3 pieces and 125 + 250 = 375.
    db.exec("insert into xsdhz (VoucherNO,CustomerNo,SaleDate,OperatDate,TotalQuantity,TotalAmount,Operator) values "
            "('S1','C3','2024-06-01 08:00:00','2024-06-01 08:00:00',3,375,'Administrator')");
    db.exec("insert into xsd (VoucherNO,NO,PartNumber,TaxRate,Quantity,SalePrice,NoTaxSalePrice,DR,DA,NoTaxAmount,Tax,"
            "ActualAmount,WarehouseCode,PositionCode) values "
            "('S1',1,'G1',0,1,125,125,100,0,125,0,125,'W1','P1'),('S1',2,'G1',0,2,125,125,100,0,250,0,250,'W2','P2')");
    const QString lines = "select group_concat(concat_ws('/',WarehouseCode,PositionCode,round(Quantity,2)) order by NO) "
                          "from xsd";
    const QString before = Value(lines);
    {
        // No to what opening and Edit ask keeps the delivery in the style with one place in the
        // head.
        const auto boxes = AnswerBoxes({QMessageBox::No, QMessageBox::No, QMessageBox::No});
        d = OpenDelivery();
        ASSERT_NE(d, nullptr);
        g = d->sgVoucherDetail;
        Click(d->ToolBtnEdit);
    }
    ASSERT_EQ(d->nowStatus, TEditStatus::desEdit);
    EXPECT_EQ(d->edtKF->text(), "W1 - Main") << "the first line's place in the head";
    // A change the operator made, so that both outcomes show: it must be missing from the table
    // after No and stored after Yes.
    Retype(g, xsdcol::Quantity, 1, "3");
    TShownBox question;
    {
        const auto boxes = AnswerBoxes({QMessageBox::No});
        Click(d->ToolBtnSave);
        ASSERT_FALSE(boxes->Shown.empty());
        // Copied out, because the recorded boxes end with this block.
        question = boxes->Shown.back();
    }
    EXPECT_EQ(question.Text, GetLangString("SaveHeadPlaceToLines"));
    EXPECT_EQ(question.Default, QMessageBox::No);
    EXPECT_EQ(d->nowStatus, TEditStatus::desEdit);
    EXPECT_EQ(Value(lines), before) << "No stores nothing";
    EXPECT_EQ(SaveAnswering({QMessageBox::Yes}), QStringList{GetLangString("SaveHeadPlaceToLines")});
    EXPECT_EQ(d->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Value(lines), "W1/P1/3.00,W1/P1/2.00");
}

TEST_F(Delivery, HiddenSellingPricesAreMasked) {
    // Set before the editor opens, so the grid is built for a user who may not see selling prices.
    CurrentUser.HideSellingPrice = 1;
    NewDelivery();
    EnterPart(1, "G1");
    for (int c = 0; c < xsdcol::Count; ++c) {
        // The two groups of price and amount columns, by their place in the plain column list. A
        // column put in before them moves these bounds.
        const bool masked = (c >= 16 && c <= 18) || (c >= 22 && c <= 24);
        const QString shown = g->GetDisplayValue(c, 1);
        if (masked) {
            EXPECT_TRUE(g->Columns()->Items(c)->ReadOnly()) << c;
            // A mask has as many stars as the text it hides, so an empty cell passes as well.
            EXPECT_EQ(shown, QString(shown.size(), '*')) << c;
        } else {
            // Elsewhere a text must not be all stars, which shows that the mask does not spread to
            // other columns.
            EXPECT_FALSE(!shown.isEmpty() && shown == QString(shown.size(), '*')) << c;
        }
    }
    EXPECT_EQ(d->lbRemainAmount->echoMode(), QLineEdit::Password);
}

// Every column title of an editor shows whole: when the language changes while the editor is
// open, and when the editor opens in English under the widths a Chinese session stored; a column
// the operator dragged wider than its title keeps that width.
TEST_F(Delivery, EveryColumnTitleShowsWholeInTheLanguageOfTheDay) {
    // The test switches from this language and back, so it checks where it starts.
    ASSERT_EQ(GetLanguageName(), "CHINESE_SIMPLIFIED");
    // A quotation open while the language changes.
    ASSERT_NE(OpenQuotation(), nullptr);
    // CutTitles lists the titles that do not fit their column, so an empty list means that all are
    // whole.
    EXPECT_EQ(tarvik::test::CutTitles(*g), QStringList());
    SwitchLanguage("ENGLISH");
    EXPECT_EQ(g->Columns()->Items(g->ToColIndex("Quantity"))->Title()->Caption(), "Quantity");
    EXPECT_EQ(tarvik::test::CutTitles(*g), QStringList());
    SwitchLanguage("CHINESE_SIMPLIFIED");
    Discard(f);

    // A delivery closed in Chinese with its name column dragged 120 pixels wider.
    ASSERT_NE(OpenDelivery(), nullptr);
    EXPECT_EQ(tarvik::test::CutTitles(*g), QStringList());
    QHeaderView* h = g->horizontalHeader();
    // Both values are taken before the drag: the target is the present width plus 120.
    const int name = xsdcol::Name, wide = h->sectionSize(name) + 120;
    // One pixel inside the right edge of the column, where the header takes a press as the start
    // of a resize.
    const QPoint edge(h->sectionViewportPosition(name) + h->sectionSize(name) - 1, h->height() / 2);
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, edge);
    // Four moves of 30 pixels make the 120, as a hand would drag it.
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(h->viewport(), edge + QPoint(30 * step, 0));
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, edge + QPoint(120, 0));
    ASSERT_EQ(h->sectionSize(name), wide);
    // The widths are noted before closing, including the dragged one, to be compared with those of
    // the next opening.
    QList<int> chinese;
    for (int c = 0; c < g->ColCount(); ++c) chinese << g->ColWidths(c);
    Discard(d);

    // Opened again in English: the Chinese widths stored are where its columns start.
    SwitchLanguage("ENGLISH");
    ASSERT_NE(OpenDelivery(), nullptr);
    // The header belongs to the new editor's grid, so the pointer is taken again.
    h = g->horizontalHeader();
    EXPECT_EQ(tarvik::test::CutTitles(*g), QStringList());
    // The dragged column already has room for its English title, so it is neither widened nor set
    // back.
    EXPECT_EQ(h->sectionSize(name), wide);
    int grown = 0;
    for (int c = g->FixedCols(); c < g->ColCount(); ++c) {
        // A negative width marks a hidden column, which has no title to fit.
        if (chinese[c] < 0) continue;
        // A stored width is the least a column gets. It may grow for a longer title but never
        // shrink.
        EXPECT_GE(g->ColWidths(c), chinese[c]) << c;
        if (g->ColWidths(c) > chinese[c]) ++grown;
    }
    EXPECT_GT(grown, 0) << "the English titles are wider than the Chinese ones";
}

} // namespace

} // namespace delivery_editor_test
} // namespace salestest
