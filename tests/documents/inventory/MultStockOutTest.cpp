// The stock-out with a warehouse and position per line: drawn lines take the matched place or
// none, the per-line checks name the line, and a two-place stock-out shown with the switch off
// reopens here.

#include "StockOutFixture.h"

namespace stockintest {
namespace mult_stock_out_test {
namespace {

class MultStockOut : public StockOut {
protected:
    void SetUp() override {
        // The base is set up first, so nothing it does can undo the switch set after it.
        StockOut::SetUp();
        bmultwpinvoucher = true;
    }
    // Joins the line's warehouse and position titles; a line with neither gives just "|".
    static QString Place(TFrmOut* f, int row) {
        return f->sgVoucherDetail->Cells(TFrmOut::WarehouseCol, row) + "|" +
               f->sgVoucherDetail->Cells(TFrmOut::PositionCol, row);
    }
};

TEST_F(MultStockOut, ADrawnLineTakesTheMatchedPlaceOrNone) {
    PostStockIn("S1", "A", {{"", 20}}, 1);
    for (const bool match : {true, false}) {
        SCOPED_TRACE(match);
        // Request R1 is drawn once with matching on and once with it off. The 10 requested arrive
        // both times; what differs is whether the place holding the 20 in stock is filled in.
        bAutoMatchWhse = match;
        TFrmOut* f = OpenNewStockOut();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->IsMulti());
        TImpStringgrid* g = f->sgVoucherDetail;
        // These checks pin the layout that the literal column numbers 15, 19 and 21 below rely on.
        EXPECT_EQ(g->ColCount(), 33);
        EXPECT_EQ(g->ToColIndex("WarehouseCode"), 1);
        EXPECT_EQ(g->ToColIndex("OutReq"), 21);
        SetReceiver(f, "E1");
        DrawRequests(f, {"R1"});
        EXPECT_EQ(g->Cells(21, 1), "R1");
        EXPECT_EQ(g->Cells(15, 1), "10.00");
        EXPECT_EQ(Place(f, 1), match ? "W1 - Main|P1 - Shelf" : "|");
        if (match) {
            EXPECT_EQ(g->Cells(19, 1), "20.00") << "the stock on hand there";
        }
        f->Discard();
    }
}

TEST_F(MultStockOut, TheSecondLineWithoutAPositionIsNamedBeforeTheReceiver) {
    bAutoMatchWhse = true;
    PostStockIn("S1", "A", {{"", 20}}, 1);
    TFrmOut* f = OpenNewStockOut();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    SetReceiver(f, "E1");
    DrawRequests(f, {"R1"});
    ASSERT_EQ(Place(f, 1), "W1 - Main|P1 - Shelf");
    bAutoMatchWhse = false;
    TypePart(f, 2, "B");
    ChooseFromList(g, TFrmOut::WarehouseCol, 2, GetWarehouseTitl(*DM, "W2"));
    g->SetCells(TFrmOut::PositionCol, 2, QString());
    f->edtEE->clear();
    EXPECT_EQ(SaveOut(f), QStringList{GetLangString("PositionNameEmpty") + " Line NO: 2"});
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(Value("select count(*) from ckdhz"), "0");
    f->Discard();
}

// A stored stock-out of two places, shown with the switch off, asks to switch; Yes shows it in
// the editor with a place per line.
TEST_F(MultStockOut, ATwoPlaceStockOutShownInTheHeadEditorReopensHere) {
    db.exec("insert into ckdhz (VoucherNO,WarehouseOutDate,OperatDate,Operator) values "
            "('O1','2024-06-10 08:00:00','2024-06-10 08:00:00','Administrator')");
    db.exec("insert into ckd (VoucherNO,NO,PartNumber,Quantity,WarehouseCode,PositionCode) values "
            "('O1',1,'A',1,'W1','P1'),('O1',2,'B',2,'W2','C1')");
    // SetUp turned the switch on; it is turned off here so that the voucher first opens in the
    // editor with one place in its head.
    bmultwpinvoucher = false;
    const auto boxes = AnswerBoxes({QMessageBox::Yes});
    ClickMenuItem("crkgl", "ckd");
    // The reopened editor may take a while to appear, so the windows are polled until a visible
    // one with a place per line is found.
    ASSERT_TRUE(WaitFor(
        [] {
            for (TFrmOut* f : StockOuts())
                if (f->IsMulti() && f->isVisible()) return true;
            return false;
        },
        10000));
    // This has to be an ASSERT, because the next line reads the first entry.
    ASSERT_GE(boxes->Shown.size(), 1u);
    EXPECT_EQ(boxes->Shown[0].Text, GetLangString("djysct1"));
    TFrmOut* f = nullptr;
    for (TFrmOut* t : StockOuts())
        if (t->IsMulti()) f = t;
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(qobject_cast<TFrmMultOut*>(f));
    EXPECT_EQ(f->EdtDjbh->text(), "O1");
    EXPECT_EQ(Place(f, 1), "W1 - Main|P1 - Shelf");
    EXPECT_EQ(Place(f, 2), "W2 - Cold|C1 - Rack");
    // Answering Yes also turned the switch back on, so it is not just this one window that
    // changed.
    EXPECT_TRUE(bmultwpinvoucher);
}

} // namespace

} // namespace mult_stock_out_test
} // namespace stockintest
