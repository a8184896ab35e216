// The stock-out editor opened from the menu: material issued to a receiver against his
// department's posted out request, saved, posted, reversed; the reserved stock of a locked
// request and two stock-outs racing for one request's remainder; the save checks in order; the
// customer's addresses; a two-place stock-out kept in the head editor; a draw after the empty
// last row was deleted.

#include "StockOutFixture.h"

#include "datamodule/DMQtyDesc.h"
#include "datamodule/StockOutColumns.h"
#include "foundation/common/LangFormat.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace stockintest {
namespace stock_out_editor_test {
namespace {

// Drives the stock-out editor from typing or drawing lines through saving, posting and reversal,
// and checks the screen, the stored rows, the month table and the request after each stage. Saving
// stores the voucher and leaves the request's remainder alone; posting moves stock at cost and
// takes from the remainder, so several refusals appear only there. Most tests set a receiver
// first, because drawing needs one and offers only requests of the receiver's department. Missing
// fields are reported by a balloon at the field, whose text for the receiver is built here from
// its label, while other refusals come as message boxes, which SaveOut and PostOut return as
// lists.
QString ReceiverRequired(TFrmOut* f) {
    return FormatLangText(GetLangString("cannotbenull"), {f->findChild<QLabel*>("Label10")->text()});
}

TEST_F(StockOut, ARequestIsDrawnByTheReceiverSavedAndPostedAgainstItsRemainder) {
    // 20 pieces at a cost of 1.5 make 30.00 of stock. The request's price is 2.00, so the figures
    // below tell cost and request price apart.
    PostStockIn("S1", "A", {{"", 20}}, 1.5);
    StoreRequest("R2", "D2", 3, 1);
    TFrmOut* f = OpenNewStockOut();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nowStatus, TEditStatus::desAdd);
    TImpStringgrid* g = f->sgVoucherDetail;
    EXPECT_EQ(g->ColCount(), 31);
    EXPECT_EQ(g->ToColIndex("OUTMONO"), 18);
    EXPECT_EQ(g->ToColIndex("OutReq"), 19);

    // Without a receiver the balloon shows and no picker opens.
    const TDrawn none = DrawRequests(f, {"R1"});
    EXPECT_FALSE(none.Opened);
    EXPECT_EQ(BalloonTextOn(f->edtEE), ReceiverRequired(f));
    EXPECT_TRUE(g->Cells(f->Col(rkdcol::PartNumber), 1).isEmpty());

    SetReceiver(f, "E1");
    const TDrawn d = DrawRequests(f, {"R1"});
    ASSERT_TRUE(d.Opened);
    EXPECT_EQ(d.State, 3);
    EXPECT_EQ(d.Range, 4);
    EXPECT_EQ(d.Department, GetDeptTitl(*DM, "D1"));
    EXPECT_EQ(d.Listed, QStringList{"R1"}) << "the request of D2 is not offered";
    const QStringList drawn = {g->Cells(1, 1), g->Cells(13, 1), g->Cells(15, 1), g->Cells(16, 1), g->Cells(19, 1),
                               g->Cells(20, 1)};
    EXPECT_EQ(drawn, (QStringList{"A", "10.00", "2.00", "20.00", "R1", "1"}));
    EXPECT_FALSE(f->IsRowEditable(1)) << "the drawn line keeps its goods";
    ClickCell(g, 0, 1);
    EXPECT_NE(g->Col(), f->Col(rkdcol::PartNumber)) << "the cursor passes over its part number";
    EXPECT_EQ(f->EdtBZ->toPlainText(), "for R1");
    const int rows = g->RowCount();
    DrawRequests(f, {"R1"});
    EXPECT_EQ(g->RowCount(), rows) << "drawing again adds nothing";

    TypeQuantity(f, 1, "4");
    // The amount on screen follows the request's price, 4 x 2.00, until posting.
    EXPECT_EQ(g->Cells(16, 1), "8.00");
    const QString no = f->EdtDjbh->text();
    EXPECT_EQ(SaveOut(f), QStringList{});
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(db.rows("select DrawerNO,round(TotalQuantity,2) from ckdhz where VoucherNO='" + no + "'"),
              (QList<QStringList>{{"E1", "4.00"}}));
    EXPECT_EQ(db.rows("select OR_VoucherNo,OR_NO,round(Quantity,2),WarehouseCode,PositionCode from ckd where "
                      "VoucherNO='" + no + "'"),
              (QList<QStringList>{{"R1", "1", "4.00", "W1", "P1"}}));

    EXPECT_EQ(PostOut(f), QStringList{});
    // Each pair reads issued and remaining: 4 of the 10 are out and 6 are left.
    EXPECT_EQ(RequestState(), "4.00|6.00|4.00|6.00");
    // Issued are 4 pieces at cost, 4 x 1.5 = 6.00; left are 20 - 4 = 16 pieces worth 30 - 6 =
    // 24.00.
    EXPECT_EQ(OutMonthRow("A", "W1", "P1"), "4.00|6.00|16.00|24.00") << "down by 4 at its cost";
    f->Discard();
}

TEST_F(StockOut, TheRemainderIsDrawnWithTheRequestsOwnDescriptionAndAnotherDepartmentIsRefused) {
    // Puts the request into the state of one that has already had 4 issued. Line and head are
    // changed together so that their totals agree.
    db.exec("update outreq set OutQuantity=4,RemainingQuantity=6 where VoucherNO='R1'");
    db.exec("update outreqhz set TotalOutQty=4,TotalRemainingQty=6 where VoucherNO='R1'");
    TFrmOut* f = OpenNewStockOut();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    SetReceiver(f, "E1");
    DrawRequests(f, {"R1"});
    EXPECT_EQ(g->Cells(13, 1), "6.00");
    // The amount is for the remainder, 6 x 2.00, while the description below still speaks of the
    // 10 requested.
    EXPECT_EQ(g->Cells(16, 1), "12.00");
    EXPECT_EQ(g->Cells(14, 1), GetQtyDesc(*DM, "A", 10)) << "the description of the request line's quantity";

    // The receiver is changed after the draw, so the line now belongs to a department other than
    // the receiver's. Drawing cannot catch this; the save has to.
    SetReceiver(f, "E2");
    const QStringList boxes = SaveOut(f);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(IsLangText(boxes[0], "reqdeptinvalid")) << boxes[0].toStdString();
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(Value("select count(*) from ckdhz"), "0");
    f->Discard();
}

TEST_F(StockOut, ATypedStockOutSavesWithoutAReceiver) {
    TFrmOut* f = OpenNewStockOut();
    ASSERT_NE(f, nullptr);
    TypePart(f, 1, "A");
    EXPECT_EQ(SaveOut(f), QStringList{});
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    // ifnull turns a missing receiver into an empty text, since concat with a null would give
    // null. "|1" therefore means one voucher without a receiver.
    EXPECT_EQ(Value("select concat(ifnull(DrawerNO,''),'|',count(*)) from ckdhz"), "|1");
    f->Discard();
}

// The save checks in their order: warehouse, position, then the receiver of drawn lines.
TEST_F(StockOut, TheSaveChecksTheWarehouseThePositionAndThenTheReceiver) {
    TFrmOut* f = OpenNewStockOut();
    ASSERT_NE(f, nullptr);
    SetReceiver(f, "E1");
    DrawRequests(f, {"R1"});
    // The draw needed a receiver, so it is removed only afterwards. The drawn line is what makes
    // the receiver required.
    f->edtEE->clear();
    struct Case {
        QString warehouse, position;
        QLineEdit* at;
        QString text;
    };
    // Each case cures the fault of the one before, so the save gets one check further each time.
    // The order of the rows is part of the test.
    const Case cases[] = {
        {"", "", f->edtKF, GetLangString("WarehouseNameEmpty")},
        {GetWarehouseTitl(*DM, "W1"), "", f->edtHw, GetLangString("PositionNameEmpty")},
        {GetWarehouseTitl(*DM, "W1"), GetPositionTitl(*DM, "W1", "P1"), f->edtEE, ReceiverRequired(f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        f->edtKF->setText(c.warehouse);
        f->edtHw->setText(c.position);
        EXPECT_EQ(SaveOut(f), QStringList{}) << "no box, a balloon";
        EXPECT_EQ(BalloonTextOn(c.at), c.text);
        // The save also moves the focus to the field at fault; the wait allows for the focus
        // arriving a little later.
        EXPECT_TRUE(WaitFor([f, &c] { return f->focusWidget() == c.at; }, 2000));
        EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    }
    EXPECT_EQ(Value("select count(*) from ckdhz"), "0");
    f->Discard();
}

// A locked request reserves its remainder: a typed stock-out may not take it, one drawn from
// the request may.
TEST_F(StockOut, ReservedStockIsRefusedToATypedStockOutAndIssuedToADrawnOne) {
    // Of the 12 in stock the locked request holds 10, so only 2 are free and a typed quantity of 5
    // is too much. The same 5 drawn from the request is covered by the reservation.
    PostStockIn("S1", "A", {{"", 12}}, 1);
    TFrmOut* typed = OpenNewStockOut();
    ASSERT_NE(typed, nullptr);
    TypePart(typed, 1, "A");
    TypeQuantity(typed, 1, "5");
    const QString typedNo = typed->EdtDjbh->text();
    // Saving does not look at the reservation; the refusal comes with the posting.
    ASSERT_EQ(SaveOut(typed), QStringList{});
    const QStringList refused = PostOut(typed);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(IsLangText(refused[0], "lockexceedor")) << refused[0].toStdString();
    // A null posting date shows that the refused voucher stays stored but unposted.
    EXPECT_EQ(Value("select KeepingAccountDate is null from ckdhz where VoucherNO='" + typedNo + "'"), "1");
    typed->Discard();

    TFrmOut* f = OpenNewStockOut();
    ASSERT_NE(f, nullptr);
    SetReceiver(f, "E1");
    DrawRequests(f, {"R1"});
    TypeQuantity(f, 1, "5");
    ASSERT_EQ(SaveOut(f), QStringList{});
    EXPECT_EQ(PostOut(f), QStringList{});
    EXPECT_EQ(RequestState(), "5.00|5.00|5.00|5.00");
    // At a cost of 1 the 5 issued pieces are worth 5.00, and 12 - 5 = 7 stay in stock.
    EXPECT_EQ(OutMonthRow("A", "W1", "P1"), "5.00|5.00|7.00|7.00");
    f->Discard();
}

// Two stock-outs drawn with the same remainder: the second posting finds it taken.
TEST_F(StockOut, TheSecondStockOutOfOneRemainderIsRefusedAndChangesNothing) {
    // An operator who may not issue more than a request holds.
    CurrentUser.MoreThanOrder = 0;
    // 20 in stock would cover both stock-outs of 6, so the second one can fail only because of the
    // request.
    PostStockIn("S1", "A", {{"", 20}}, 1);
    db.exec("update outreq set OutQuantity=4,RemainingQuantity=6 where VoucherNO='R1'");
    db.exec("update outreqhz set TotalOutQty=4,TotalRemainingQty=6 where VoucherNO='R1'");
    QStringList numbers;
    // Both are drawn and saved before either is posted. The second draw still shows 6.00, because
    // a saved stock-out does not reduce the remainder.
    for (int i = 0; i < 2; ++i) {
        TFrmOut* f = OpenNewStockOut();
        ASSERT_NE(f, nullptr);
        SetReceiver(f, "E1");
        DrawRequests(f, {"R1"});
        ASSERT_EQ(f->sgVoucherDetail->Cells(13, 1), "6.00");
        numbers << f->EdtDjbh->text();
        ASSERT_EQ(SaveOut(f), QStringList{});
        f->Discard();
    }
    TFrmOut* f = OpenStockOut();
    ASSERT_NE(f, nullptr);
    // One editor loads the two vouchers in turn, so the second posting works on a request that the
    // first has already changed.
    f->LoadVoucher(numbers[0]);
    EXPECT_EQ(PostOut(f), QStringList{});
    // The 4 issued earlier and these 6 use up the request's 10.
    ASSERT_EQ(RequestState(), "10.00|0.00|10.00|0.00");
    // Kept so that the refused posting can be compared with the stock as the first one left it.
    const QString month = OutMonthRow("A", "W1", "P1");
    f->LoadVoucher(numbers[1]);
    const QStringList refused = PostOut(f);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(IsLangText(refused[0], "ShockOfRelatedReq")) << refused[0].toStdString();
    EXPECT_EQ(RequestState(), "10.00|0.00|10.00|0.00");
    EXPECT_EQ(OutMonthRow("A", "W1", "P1"), month);
    EXPECT_EQ(Value("select KeepingAccountDate is null from ckdhz where VoucherNO='" + numbers[1] + "'"), "1");
    f->Discard();
}

TEST_F(StockOut, ChoosingACustomerOffersItsAddressesItsOwnFirst) {
    TFrmOut* f = OpenNewStockOut();
    ASSERT_NE(f, nullptr);
    f->edtCustomer->setText(GetCustomerTitl(*DM, "C1"));
    // The handler is called directly after the text is set, in place of a choice made by hand, and
    // the address list is checked after that.
    f->edtCustomer->OnSetValue(f->edtCustomer);
    ASSERT_EQ(f->EdtDhdz->count(), 2);
    EXPECT_EQ(f->EdtDhdz->currentIndex(), 0);
    // The address is one text with its parts joined by " - ". The report takes the third part as
    // the mobile number, so "Wu - 3 Way" with its two parts has none.
    EXPECT_EQ(f->EdtDhdz->currentText(), "Lee - 1 Road - 13900 - 021 - lee@buyer - f1");
    EXPECT_EQ(f->EdtDhdz->itemText(1), "Ma - 2 Lane - 13800 - 022 - ma@buyer - f2");
    QVariant mobile;
    f->frxReport1GetValue("A_Mobile", mobile);
    EXPECT_EQ(mobile.toString(), "13900");
    f->EdtDhdz->setEditText("Wu - 3 Way");
    mobile.clear();
    f->frxReport1GetValue("A_Mobile", mobile);
    EXPECT_EQ(mobile.toString(), "") << "a shorter address prints nothing";

    // An address of the full width of a customer's line is stored whole.
    const QString wide = QString(520, QChar('x'));
    f->EdtDhdz->setEditText(wide);
    TypePart(f, 1, "A");
    const QString no = f->EdtDjbh->text();
    ASSERT_EQ(SaveOut(f), QStringList{});
    EXPECT_EQ(Value("select concat(CustomerNO,'|',char_length(ArrivalsAddr)) from ckdhz where VoucherNO='" + no + "'"),
              "C1|520");
    f->Discard();
}

// A reversal keeps the request link with negated quantity and amount; its posting gives the
// stock back and the request its remainder.
TEST_F(StockOut, AReversalOfADrawnLineKeepsItsRequest) {
    PostStockIn("S1", "A", {{"", 20}}, 1.5);
    TFrmOut* f = OpenNewStockOut();
    ASSERT_NE(f, nullptr);
    SetReceiver(f, "E1");
    DrawRequests(f, {"R1"});
    TypeQuantity(f, 1, "4");
    ASSERT_EQ(SaveOut(f), QStringList{});
    ASSERT_EQ(PostOut(f), QStringList{});
    ASSERT_EQ(OutMonthRow("A", "W1", "P1"), "4.00|6.00|16.00|24.00");
    const QString original = f->EdtDjbh->text();
    // Posting wrote the cost into the line.
    ASSERT_EQ(Value("select round(Amount,2) from ckd where VoucherNO='" + original + "'"), "6.00");
    {
        // No answers are prepared, since making the reversal must ask nothing. The text of an
        // unexpected box becomes the failure message.
        const auto boxes = AnswerBoxes({});
        Click(f->ToolButtonRed);
        EXPECT_TRUE(boxes->Shown.empty()) << boxes->Shown.front().Text.toStdString();
    }
    // The reversal is already stored at this point under a number of its own, and is posted
    // separately below.
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    const QString red = f->EdtDjbh->text();
    ASSERT_NE(red, original);
    EXPECT_EQ(db.rows("select OR_VoucherNo,OR_NO,round(Quantity,2),round(Amount,2) from ckd where VoucherNO='" + red +
                      "'"),
              (QList<QStringList>{{"R1", "1", "-4.00", "-6.00"}}));
    // The reversal's head names the voucher it cancels, which ties the two together.
    EXPECT_EQ(Value("select OffsetedVoucherNO from ckdhz where VoucherNO='" + red + "'"), original);
    EXPECT_EQ(PostOut(f), QStringList{});
    // The issue is taken back in full: 4 - 4 = 0 issued, 16 + 4 = 20 in stock and 24 + 6 = 30.00
    // in value.
    EXPECT_EQ(OutMonthRow("A", "W1", "P1"), "0.00|0.00|20.00|30.00");
    // The request is open again for all 10, as before the first posting.
    EXPECT_EQ(RequestState(), "0.00|10.00|0.00|10.00");
    f->Discard();
}

// 删除行 took the empty last row: the draw appends its lines after the typed one.
TEST_F(StockOut, ADrawAfterTheEmptyLastRowWasDeletedKeepsTheTypedLine) {
    TFrmOut* f = OpenNewStockOut();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    TypePart(f, 1, "B");
    TypeQuantity(f, 1, "3");
    // The count includes the header row: header, the typed line and the empty line appended after
    // it.
    ASSERT_EQ(g->RowCount(), 3);
    // The click makes the empty row the current one, so the delete button takes that row and not
    // the typed line.
    ClickCell(g, f->Col(rkdcol::Memo), 2);
    Click(f->btnDelLine);
    ASSERT_EQ(g->RowCount(), 2);
    SetReceiver(f, "E1");
    DrawRequests(f, {"R1"});
    // The typed line keeps its goods and quantity and gets no request; the drawn line must go
    // below it even though no empty row is waiting.
    EXPECT_EQ((QStringList{g->Cells(1, 1), g->Cells(13, 1), g->Cells(19, 1)}), (QStringList{"B", "3.00", ""}));
    EXPECT_EQ((QStringList{g->Cells(1, 2), g->Cells(13, 2), g->Cells(19, 2)}), (QStringList{"A", "10.00", "R1"}));
    f->Discard();
}

// A stored stock-out of two places kept in the head editor after No to the style question:
// the save asks before it moves every line to the head's place, and No changes nothing.
TEST_F(StockOut, SavingATwoPlaceStockOutInTheHeadEditorAsksFirst) {
    // The voucher is written straight to the tables with its lines at W1/P1 and W2/C1, a mix that
    // one place in the head cannot show.
    db.exec("insert into ckdhz (VoucherNO,WarehouseOutDate,OperatDate,Operator,TotalQuantity) values "
            "('O1','2024-06-10 08:00:00','2024-06-10 08:00:00','Administrator',3)");
    db.exec("insert into ckd (VoucherNO,NO,PartNumber,Quantity,WarehouseCode,PositionCode) values "
            "('O1',1,'A',1,'W1','P1'),('O1',2,'B',2,'W2','C1')");
    const QString places = "select group_concat(concat(WarehouseCode,'/',PositionCode) order by NO) from ckd";
    TFrmOut* f = nullptr;
    {
        // The first No declines the style question and so keeps the head editor. The second is
        // there for a further question, which the test does not insist on.
        const auto boxes = AnswerBoxes({QMessageBox::No, QMessageBox::No});
        f = OpenStockOut();
        ASSERT_NE(f, nullptr);
        Click(f->ToolBtnEdit);
        ASSERT_GE(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Text, GetLangString("djysct1"));
    }
    ASSERT_EQ(f->nowStatus, TEditStatus::desEdit);
    // After No the editor stays in editing with its changes, so the same save can be tried again
    // and answered differently.
    EXPECT_EQ(SaveOut(f, {QMessageBox::No}), QStringList{GetLangString("SaveHeadPlaceToLines")});
    EXPECT_EQ(f->nowStatus, TEditStatus::desEdit);
    EXPECT_EQ(Value(places), "W1/P1,W2/C1");
    EXPECT_EQ(SaveOut(f, {QMessageBox::Yes}), QStringList{GetLangString("SaveHeadPlaceToLines")});
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Value(places), "W1/P1,W1/P1");
    f->Discard();
}

// Account sets made with a narrower arrival address get it widened when the program connects.
TEST_F(StockOut, AnOlderAccountSetsArrivalAddressIsWidened) {
    db.exec("alter table ckdhz modify ArrivalsAddr varchar(255) default NULL");
    // The routine is called directly on the open connection instead of connecting anew.
    WidenStockOutAddress(DM->dmglobal);
    const QString width = "select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where "
                          "TABLE_SCHEMA=database() and TABLE_NAME='ckdhz' and COLUMN_NAME='ArrivalsAddr'";
    EXPECT_EQ(Value(width), "520");
    // A column wider than 520 must not be cut back, as that could shorten stored addresses.
    db.exec("alter table ckdhz modify ArrivalsAddr varchar(600) default NULL");
    WidenStockOutAddress(DM->dmglobal);
    EXPECT_EQ(Value(width), "600") << "a wider column stays";
}

TEST_F(StockOut, TheListOpensNewAndStoredStockOuts) {
    db.exec("insert into ckdhz (VoucherNO,WarehouseOutDate,OperatDate,Operator,TotalQuantity) values "
            "('O1','2024-06-10 08:00:00','2024-06-10 08:00:00','Administrator',1)");
    db.exec("insert into ckd (VoucherNO,NO,PartNumber,Quantity,WarehouseCode,PositionCode) values "
            "('O1',1,'A',1,'W1','P1')");
    ClickMenuItem("crkgl", "ckdgl");
    // Collects the open list windows afresh on each call. The cast gives null for windows of
    // another type, which are skipped.
    const auto lists = [] {
        QList<TFrmCkdgl*> found;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* l = qobject_cast<TFrmCkdgl*>(sub->widget())) found << l;
        return found;
    };
    ASSERT_TRUE(WaitFor([&] { return !lists().isEmpty(); }, 10000));
    TFrmCkdgl* list = lists().front();
    ASSERT_FALSE(list->BtnNew->isHidden()) << "the editor is registered";
    ASSERT_FALSE(list->BtnEdit->isHidden());
    QTest::mouseClick(list->BtnNew, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return StockOuts().size() == 1; }, 10000));
    EXPECT_EQ(StockOuts().front()->nowStatus, TEditStatus::desAdd);

    // The new editor has just been opened, so the list is activated again before the clicks on its
    // grid.
    list->activateWindow();
    ASSERT_EQ(list->Query1.RecordCount(), 1);
    // Columns can be shown in an order other than the model's, so the leftmost visible column is
    // translated to its model index before the cell is located.
    const int col = list->DBGrid1->horizontalHeader()->logicalIndex(0);
    const QRect r = list->DBGrid1->visualRect(list->DBGrid1->model()->index(0, col));
    // A single click lands on the row first, and the double click then opens its voucher.
    QTest::mouseClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    // Two editors are expected: the stored voucher opens beside the new one and does not replace
    // it.
    ASSERT_TRUE(WaitFor([] { return StockOuts().size() == 2; }, 10000));
    QStringList shown;
    for (TFrmOut* e : StockOuts()) shown << e->EdtDjbh->text();
    // The order of the open editors is not relied on, so the number is looked for among all of
    // them.
    EXPECT_TRUE(shown.contains("O1")) << shown.join(',').toStdString();
    for (TFrmOut* e : StockOuts()) e->Discard();
}

} // namespace

} // namespace stock_out_editor_test
} // namespace stockintest
