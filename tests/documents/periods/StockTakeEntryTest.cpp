// The stock-take entry as the operator reaches it from the month-end menu: counted figures
// typed into the month table's rows, rows added for goods found without a book row, what is
// pending written on every occasion, and refused once another workstation posted the result.

#include "PeriodWindowFixture.h"

#include "documents/periods/PeriodRowWriters.h"
#include "documents/periods/TFrmStockTakeTableInput.h"
#include "documents/periods/TFrmpdblr.h"
#include "foundation/common/LangFormat.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "posting/forms/TFrmProfitAndLossKA.h"

namespace stock_take_entry_test {

namespace {

using namespace periodwin;

// Drives the stock-take entry window with real keys and clicks and compares what it shows with the
// month table `202405`. The opening balances are inserted before the books are opened and the
// count generated, because the book figures come from them. Figures typed in the grid wait as
// pending updates in the form's Query1 until a save, a refresh or the posting writes them, while a
// row from the add dialog is in the table as soon as the dialog closes. Two tests also hand update
// records directly to the row writer, to check the rules it keeps without the window.
class StockTakeEntry : public PeriodWindowTest {
protected:
    void SetUp() override {
        PeriodWindowTest::SetUp();
        // G7 20 at 3.00 at W1/P3, G9 5 at 2.00 at W2/C1: the book balances the count starts from.
        db.exec("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) values "
                "('G7','W1','P3',20,3,60),('G9','W2','C1',5,2,10)");
        OpenBooks();
        GenerateStockTake();
    }
    // OpenWindow notes a failure without stopping the test and can return null, so callers check
    // the pointer before using it.
    TFrmpdblr* Open() { return OpenWindow<TFrmpdblr>("pdgl", "pdblr"); }
    // Adds a row through the add dialog: part, position, quantity typed, OK.
    void Add(TFrmpdblr* form, const QString& part, const QString& position, const QString& qty, QStringList* shown = nullptr) {
        // The arguments are captured by value, so the handler does not depend on Add's own
        // parameters still being alive. The list behind shown is only pointed to and must outlive
        // the dialog.
        WhenModal<TFrmStockTakeTableInput>([=](TFrmStockTakeTableInput* d) {
            QApplication::setActiveWindow(d);
            d->EdtPartNumber->setFocus();
            QTest::keyClicks(d->EdtPartNumber, part);
            // Leaving the field by Tab makes the dialog take up the part number; the position and
            // quantity are entered after that.
            QTest::keyClick(d->EdtPartNumber, Qt::Key_Tab);
            d->SelectPosition(position);
            d->DBEdit2->setFocus();
            QTest::keyClicks(d->DBEdit2, qty);
            QTest::keyClick(d->DBEdit2, Qt::Key_Tab);
            // With shown given, a refusal is expected: OK will not close the dialog, so something
            // else has to collect the message and cancel.
            if (shown) {
                // Allocated on the heap because it must go on answering after this handler has
                // returned; the timer deletes it once its texts are copied.
                auto* answer = new MessageAnswerer(QMessageBox::Ok);
                // Scheduled before OK is clicked, since that click may not return while a message
                // box is up. Three seconds leave time for the message to appear and be answered.
                QTimer::singleShot(3000, [answer, shown, d] {
                    *shown = answer->Texts;
                    delete answer;
                    QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
                });
            }
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(StockTakeEntry, OpensOnTheFirstWarehouseWithTheFrozenBookBalance) {
    TFrmpdblr* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FStockTable, "202405");
    // Nine o'clock is the time given when the count was generated; the business clock of the
    // fixture stands at ten, so a window showing its own time would fail here.
    EXPECT_EQ(form->FStockTakeDate, QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
    EXPECT_EQ(form->FrameWarehouseFilter1->cboKF->KeyText(), "W1");
    ASSERT_TRUE(WaitFor([&] { return form->Query1.Active(); }, 5000));
    EXPECT_EQ(form->Query1.RecordCount(), 1) << "W2's row is filtered away";
    const int g7 = RowOf(form->DBGrid1, "G7", "W1", "P3");
    ASSERT_GE(g7, 0);
    EXPECT_DOUBLE_EQ(Value(form->DBGrid1, g7, "BillQuantity").toDouble(), 20);
    EXPECT_DOUBLE_EQ(Value(form->DBGrid1, g7, "UnitPrice").toDouble(), 3);
}

TEST_F(StockTakeEntry, CountedQuantityGivesTheAmountAndGroupingCharactersAreDropped) {
    TFrmpdblr* form = Open();
    ASSERT_NE(form, nullptr);
    int g7 = RowOf(form->DBGrid1, "G7", "W1", "P3");
    ASSERT_GE(g7, 0);
    // The generated count equals the book quantity of 20. Typing 18 at the unit price of 3 must
    // give 18 x 3 = 54.00 as the amount.
    TypeInCell(form->DBGrid1, g7, "ActualQuantity", "18");
    EXPECT_DOUBLE_EQ(Value(form->DBGrid1, g7, "ActualQuantity").toDouble(), 18);
    EXPECT_EQ(Shown(form->DBGrid1, g7, "ActualAmount"), "54.00");
    // Pending until the window writes it: the month table still holds the generated count.
    EXPECT_EQ(Scalar("select round(ActualQuantity,2) from `202405` where PartNumber='G7'"), "20.00");
    // An amount typed itself leaves the quantity alone.
    TypeInCell(form->DBGrid1, g7, "ActualAmount", "55");
    EXPECT_DOUBLE_EQ(Value(form->DBGrid1, g7, "ActualQuantity").toDouble(), 18);
    ASSERT_TRUE(form->SavePending());
    EXPECT_EQ(Scalar("select concat(round(ActualQuantity,2),'/',round(ActualAmount,2)) from `202405` where PartNumber='G7'"),
              "18.00/55.00");
    // Looked up again because the save may have changed the row's place in the grid.
    g7 = RowOf(form->DBGrid1, "G7", "W1", "P3");
    // The comma must be dropped, not read as a decimal sign or as the end of the number: the table
    // has to receive 1250.5. The refresh is what writes it, with no explicit save.
    TypeInCell(form->DBGrid1, g7, "ActualQuantity", "1,250.5");
    QTest::mouseClick(form->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Scalar("select round(ActualQuantity,4) from `202405` where PartNumber='G7'"), "1250.5000");
}

TEST_F(StockTakeEntry, AddedGoodsGetARowWithoutBookFiguresAndACountedRowIsRefusedInTheDialog) {
    TFrmpdblr* form = Open();
    ASSERT_NE(form, nullptr);
    // G8 has no book balance and costs 4, so a count of 2 gives an amount of 2 x 4 = 8.00 beside a
    // book quantity of 0.00.
    Add(form, "G8", "P1", "2");
    EXPECT_EQ(Scalar("select concat(round(ActualQuantity,2),'/',round(ActualAmount,2),'/',round(BillQuantity,2)) from "
                     "`202405` where PartNumber='G8' and WarehouseCode='W1' and PositionCode='P1'"),
              "2.00/8.00/0.00");
    EXPECT_GE(RowOf(form->DBGrid1, "G8", "W1", "P1"), 0);

    QStringList shown;
    // G7 already has a generated row at W1/P3, so a second one would double the key. The dialog
    // must refuse it itself, leaving one row in the table and nothing pending in the window.
    Add(form, "G7", "P3", "1", &shown);
    ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }, 10000));
    EXPECT_EQ(shown.first(), FormatLangText(GetLangString("StockTakeRowExists"), {"G7", "W1 - Main", "P3 - Rack"}));
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    EXPECT_EQ(Scalar("select count(*) from `202405` where PartNumber='G7'"), "1");
    EXPECT_FALSE(form->Query1.UpdatesPending());
}

// The add dialog names the goods' supplier once the part number is left.
TEST_F(StockTakeEntry, TheAddDialogShowsTheGoodsSupplier) {
    db.exec("insert into gfdw (SupplierNO,CropName) values ('S1','ACME Tools')");
    db.exec("update wz set SupplierNO='S1' where PartNumber='G8'");
    // The goods list was read during set-up, before G8 had a supplier; without reading it again
    // the dialog would work from the old entry.
    DM->LoadWz(true);
    TFrmpdblr* form = Open();
    ASSERT_NE(form, nullptr);
    // The starting text tells a handler that never ran from a dialog that showed an empty
    // supplier.
    QString supplier = QStringLiteral("<not shown>");
    WhenModal<TFrmStockTakeTableInput>([&](TFrmStockTakeTableInput* d) {
        QApplication::setActiveWindow(d);
        d->EdtPartNumber->setFocus();
        QTest::keyClicks(d->EdtPartNumber, "G8");
        QTest::keyClick(d->EdtPartNumber, Qt::Key_Tab);
        supplier = d->EdtSupplier->text();
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000));
    EXPECT_EQ(supplier, "ACME Tools");
}

TEST_F(StockTakeEntry, TheAddDialogAsksForThePartNumberFirst) {
    TFrmpdblr* form = Open();
    ASSERT_NE(form, nullptr);
    QString balloon;
    WhenModal<TFrmStockTakeTableInput>([&](TFrmStockTakeTableInput* d) {
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // Read before the dialog is cancelled, as the balloon belongs to a field of that dialog.
        balloon = BalloonTextOn(d->EdtPartNumber);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !balloon.isEmpty(); }, 10000));
    EXPECT_EQ(balloon, GetLangString("PartNumberEmpty"));
    EXPECT_EQ(form->Query1.RecordCount(), 1);
}

// After the part, the warehouse and then the position are asked for, each with its message,
// and nothing is added until both are chosen.
TEST_F(StockTakeEntry, TheAddDialogThenAsksForTheWarehouseAndThePosition) {
    TFrmpdblr* form = Open();
    ASSERT_NE(form, nullptr);
    QStringList texts;
    bool done = false;
    WhenModal<TFrmStockTakeTableInput>([&](TFrmStockTakeTableInput* d) {
        QApplication::setActiveWindow(d);
        d->EdtPartNumber->setFocus();
        QTest::keyClicks(d->EdtPartNumber, "G8");
        QTest::keyClick(d->EdtPartNumber, Qt::Key_Tab);
        d->cboKF->setCurrentIndex(-1);  // no warehouse chosen
        {
            // One answerer per click, so that each message is collected once and the final list
            // shows the order in which the two were asked.
            MessageAnswerer ok;
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            texts << ok.Texts;
        }
        EXPECT_TRUE(d->isVisible());
        d->SelectWarehouse("W1");  // two positions there: none is chosen for the operator
        EXPECT_EQ(d->cboHw->currentIndex(), -1);
        {
            MessageAnswerer ok;
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            texts << ok.Texts;
        }
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        done = true;
    });
    QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return done; }, 10000));
    EXPECT_EQ(texts, (QStringList{GetLangString("WarehouseNameEmpty"), GetLangString("PositionNameEmpty")}));
    EXPECT_EQ(Scalar("select count(*) from `202405` where PartNumber='G8'"), "0");
}

TEST_F(StockTakeEntry, NoRowCanBeDeletedAndTheWriterKeepsEveryBookRow) {
    TFrmpdblr* form = Open();
    ASSERT_NE(form, nullptr);
    form->DBGrid1->setFocus();
    QTest::keyClick(form->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(form->Query1.RecordCount(), 1);
    // The dataset refuses the deletion as well, so the rule does not rest on the grid ignoring the
    // key.
    EXPECT_THROW(form->Query1.Delete(), tarvik::data::EAbort);
    // The writer's delete takes only a row the count added, never one with book figures.
    db.exec("insert into `202405` (PartNumber,WarehouseCode,PositionCode,ActualQuantity) values ('G1','W1','P1',3)");
    tarvik::data::TDataSet rows;
    // Only the field definitions matter here and no record is added: the old values below are
    // matched to these fields by position.
    rows.SetFieldDefs({{"PartNumber", tarvik::data::TFieldType::String, 20},
                       {"WarehouseCode", tarvik::data::TFieldType::String, 2},
                       {"PositionCode", tarvik::data::TFieldType::String, 3}});
    rows.Open();
    std::vector<tarvik::data::TUpdateRecord> changes(2);
    changes[0].Kind = changes[1].Kind = tarvik::data::TUpdateKind::Delete;
    changes[0].OldValues = {QString("G7"), QString("W1"), QString("P3")};
    changes[1].OldValues = {QString("G1"), QString("W1"), QString("P1")};
    // Both deletions go in one call. G7 carries a book quantity of 20 and stays, G1 was inserted
    // without book figures and goes, which leaves G7 and G9. The last argument is empty, so no
    // warehouse check is supplied.
    periods::ApplyStockTake(other->Conn, rows, changes, "202405", 2024, 5, {});
    EXPECT_EQ(Scalar("select group_concat(PartNumber order by PartNumber) from `202405`"), "G7,G9");
}

TEST_F(StockTakeEntry, HiddenPricesShowTheMaskAndCanStillBeTyped) {
    // Set before the window opens, so that the grid is built for an operator who may not see
    // prices.
    CurrentUser.HidePrice = 1;
    TFrmpdblr* form = Open();
    ASSERT_NE(form, nullptr);
    const int g7 = RowOf(form->DBGrid1, "G7", "W1", "P3");
    EXPECT_EQ(Shown(form->DBGrid1, g7, "ActualAmount"), "*****");
    TypeInCell(form->DBGrid1, g7, "ActualAmount", "30");
    // The mask affects only what is displayed: the typed 30 must reach the table as a number.
    ASSERT_TRUE(form->SavePending());
    EXPECT_EQ(Scalar("select round(ActualAmount,2) from `202405` where PartNumber='G7'"), "30.00");
    CurrentUser.HidePrice = 0;
}

TEST_F(StockTakeEntry, OnlyWritableWarehousesAreListedAndOffered) {
    OnlyReadW2();
    TFrmpdblr* form = Open();
    ASSERT_NE(form, nullptr);
    // The window opens on W1, and that filter alone would keep G9 out. It is lifted first, so that
    // the missing row can be put down to the rights.
    form->FrameWarehouseFilter1->SPBtnClearPositionClick();
    ASSERT_TRUE(WaitFor([&] { return form->Query1.Active(); }, 5000));
    EXPECT_EQ(RowOf(form->DBGrid1, "G9"), -1) << "W2 is only readable";
    QStringList offered;
    WhenModal<TFrmStockTakeTableInput>([&](TFrmStockTakeTableInput* d) {
        // The entries read like "W1 - Main"; the part before the dash is the code.
        for (int i = 0; i < d->cboKF->count(); ++i) offered << d->cboKF->itemText(i).section(" - ", 0, 0);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !offered.isEmpty(); }, 10000));
    EXPECT_EQ(offered, QStringList{"W1"});
    // The writer refuses a row of W2 whatever reaches it.
    tarvik::data::TDataSet rows;
    rows.SetFieldDefs({{"PartNumber", tarvik::data::TFieldType::String, 20},
                       {"WarehouseCode", tarvik::data::TFieldType::String, 2},
                       {"PositionCode", tarvik::data::TFieldType::String, 3},
                       {"ActualQuantity", tarvik::data::TFieldType::Float, 0},
                       {"ActualAmount", tarvik::data::TFieldType::Float, 0}});
    rows.Open();
    std::vector<tarvik::data::TUpdateRecord> changes(1);
    changes[0].Kind = tarvik::data::TUpdateKind::Insert;
    changes[0].NewValues = {QString("G8"), QString("W2"), QString("C1"), 1.0, 4.0};
    // The check passed in asks for write rights by warehouse code. W2 is only readable, so the
    // call must throw, and the count below stays at the one generated row, G9.
    EXPECT_THROW(periods::ApplyStockTake(DM->dmglobal, rows, changes, "202405", 2024, 5,
                                         [](const QString& code) { return DM->IsWarehouseWriteable(code); }),
                 periods::EPeriodRefused);
    EXPECT_EQ(Scalar("select count(*) from `202405` where WarehouseCode='W2'"), "1");
}

TEST_F(StockTakeEntry, PostingTheResultWritesPendingCountsFirst) {
    TFrmpdblr* form = Open();
    ASSERT_NE(form, nullptr);
    Add(form, "G8", "P1", "2");
    const int g7 = RowOf(form->DBGrid1, "G7", "W1", "P3");
    TypeInCell(form->DBGrid1, g7, "ActualQuantity", "18");
    // Makes sure the 18 is still waiting and the table still holds 20; otherwise the test would
    // not show that posting writes pending counts.
    ASSERT_TRUE(form->Query1.UpdatesPending());
    ASSERT_EQ(Scalar("select round(ActualQuantity,2) from `202405` where PartNumber='G7'"), "20.00");
    MessageAnswerer yes(QMessageBox::Yes);
    bool done = false;
    WhenModal<TFrmProfitAndLossKA>([&](TFrmProfitAndLossKA* d) {
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WaitFor([&] { return !d->BitBtn1->isEnabled(); }, 20000);
        // The button is asked again because the wait may have timed out; done then stays false and
        // the test fails.
        done = !d->BitBtn1->isEnabled();
        d->reject();
    });
    FrmMain->ExecuteAction("yqjz");
    ASSERT_TRUE(WaitFor([&] { return done; }, 30000)) << yes.Texts.join("|").toStdString();
    // G8 was counted at 2 with nothing in the books, so a surplus of 2 at 4.00 is received. The
    // date condition admits only vouchers that were posted.
    EXPECT_EQ(Scalar("select concat(l.PartNumber,' ',round(l.Quantity,2),' ',round(l.UnitPrice,2)) from rkd l join rkdhz h "
                     "using(VoucherNO) where h.KeepingAccountDate is not null"),
              "G8 2.00 4.00");
    // G7 was counted at 18 against 20 in the books, so the missing 2 are issued at 3.00. Had the
    // pending count been left out, there would be no difference to issue.
    EXPECT_EQ(Scalar("select concat(l.PartNumber,' ',round(l.Quantity,2),' ',round(l.UnitPrice,2)) from ckd l join ckdhz h "
                     "using(VoucherNO) where h.KeepingAccountDate is not null"),
              "G7 2.00 3.00");
}

TEST_F(StockTakeEntry, AResultPostedElsewhereRefusesTheApplyAndLeavesTheWindowReadOnly) {
    TFrmpdblr* form = Open();
    ASSERT_NE(form, nullptr);
    const int g7 = RowOf(form->DBGrid1, "G7", "W1", "P3");
    TypeInCell(form->DBGrid1, g7, "ActualQuantity", "15");
    QString error, profit, loss;
    // Posted over the other workstation's connection while 15 is still pending here, so this
    // window learns of it only when it next turns to the server.
    ASSERT_TRUE(posting::PostProfitAndLoss(*other->Ctx, error, profit, loss)) << error.toStdString();
    // Taken after the posting and before the refresh; the same query at the end shows that the
    // refused 15 changed nothing.
    const QString after = Scalar("select concat(round(ActualQuantity,2),'/',round(FinalQuantity,2)) from `202405` where PartNumber='G7'");
    MessageAnswerer ok;
    QTest::mouseClick(form->btnRefresh, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !ok.Texts.isEmpty(); }, 10000));
    EXPECT_EQ(ok.Texts.first(), GetLangString("IsOverStockTake"));
    EXPECT_TRUE(form->PeriodClosed());
    EXPECT_FALSE(form->BtnAdd->isEnabled());
    EXPECT_EQ(form->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The refused count is dropped, not kept for another attempt.
    EXPECT_FALSE(form->Query1.UpdatesPending());
    EXPECT_EQ(Scalar("select concat(round(ActualQuantity,2),'/',round(FinalQuantity,2)) from `202405` where PartNumber='G7'"), after);
}

} // namespace

} // namespace stock_take_entry_test
