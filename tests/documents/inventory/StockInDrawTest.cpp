// Finished goods received against posted production orders and job assignments: the stock-in
// draws their open lines through the pickers, and posting the stock-in lowers what stays open.

#include "StockInFixture.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/inventory/StockColumns.h"
#include "foundation/controls/TDBGridH.h"
#include "documents/framework/VoucherGLForms.h"
#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "posting/MonthTable.h"
#include "posting/PostingText.h"
#include "tests/documents/framework/ModalWindows.h"

#include <QAction>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>

namespace stockintest {
namespace stock_in_draw_test {
namespace {

// Follows finished goods from posted production orders and job assignments into a stock-in and
// back to their sources. The fixture writes the source documents into the tables as already
// posted. Draw brings their open quantities into the grid, saving stores each line with its source
// number and line, and posting raises the received quantity and lowers the remaining one. Lines
// turns the grid into text for comparison, and Value reads the tables after posting. The steps
// depend on each other: drawing needs a document being entered, and posting follows the save.
class StockInDraw : public StockIn {
protected:
    void SetUp() override {
        StockIn::SetUp();
        OpenBooks();
        // Gives A a volume, so the total volume column can be checked: 10 units make 5.00 and 6
        // units make 3.00.
        db.exec("update wz set CSize=0.5 where PartNumber='A'");
    }
    // A posted production order with its lines ("A:10"), nothing received yet.
    void StoreOrder(const QString& no, const QString& date, const QStringList& lines, const QString& memo = {}) {
        double total = 0;
        // Splits "A:10" into part and quantity, numbers the lines from 1 and adds up the head
        // total, so "A:10" and "B:5" give 15.
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList pq = lines[i].split(':');
            total += pq[1].toDouble();
            db.exec(QString("insert into productionorder (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity,InQuantity,"
                            "Memo) values ('%1',%2,'%3',%4,%4,0,'line %2')")
                        .arg(no)
                        .arg(i + 1)
                        .arg(pq[0], pq[1]));
        }
        // The account name and date make the order count as posted. The spare field is built from
        // the number, for example "PO1 spare", to show that it travels into the stock-in head.
        db.exec(QString("insert into productionorderhz (VoucherNO,OrderDate,OperatDate,TotalQuantity,TotalRemainingQty,"
                        "TotalInQty,Memo,Reserved0,KAName,KeepingAccountDate,Operator) values ('%1','%2','%2',%3,%3,0,"
                        "'%4','%1 spare','Administrator','%2','Administrator')")
                    .arg(no, date)
                    .arg(total)
                    .arg(memo));
    }
    // A query without a result reads as the text NULL, which cannot equal an expected figure.
    QString Value(const QString& sql) { return db.scalar(sql).value_or("NULL"); }
    QStringList listed;  // the picker's rows, in list order

    // The grid's lines as "part quantity price amount MO/line JA/line".
    static QStringList Lines(TFrmIN* f) {
        QStringList lines;
        TImpStringgrid* g = f->sgVoucherDetail;
        // The rkdcol constants are base columns; Col() turns them into the column of this editor's
        // grid.
        const auto c = [f, g](int base, int row) { return g->Cells(f->Col(base), row); };
        for (int r = 1; r < g->RowCount(); ++r) {
            // Leaves out the empty row, so an untouched grid gives an empty list.
            if (c(rkdcol::PartNumber, r).isEmpty()) continue;
            // Price and amount stand in brackets so that an empty one still fills its place, as in
            // "A 10.00 [] [] PO1/1 /". Splitting at blanks then finds the order reference as the
            // fifth word.
            lines << QStringList{c(rkdcol::PartNumber, r), c(rkdcol::Quantity, r), "[" + c(rkdcol::UnitPrice, r) + "]",
                                 "[" + c(rkdcol::Amount, r) + "]", c(rkdcol::MO, r) + "/" + c(rkdcol::MO_NO, r),
                                 c(rkdcol::JA, r) + "/" + c(rkdcol::JA_NO, r)}
                         .join(' ');
        }
        return lines;
    }
    // Returns null when the menu opens no editor; callers assert on that. Warehouse and position
    // are set here because posting books the goods to them.
    TFrmIN* NewStockIn() {
        TFrmIN* f = OpenFromMenu();
        if (!f) return nullptr;
        Click(f->ToolBtnNew);
        if (f->edtKF) {
            f->edtKF->setText("W1 - Main");
            f->edtHw->setText("P1 - Shelf");
        }
        return f;
    }
};

TEST_F(StockInDraw, ProductionOrderLinesAreDrawnOnceSavedPostedAndWhatStaysOpenIsOfferedNext) {
    StoreOrder("PO1", "2024-06-01", {"A:10", "B:5"}, "order memo");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Action_MoreMO->isEnabled()) << "only while a document is entered";
    EXPECT_FALSE(f->Action_MoreJA->isEnabled());
    Click(f->ToolBtnNew);
    EXPECT_TRUE(f->Action_MoreMO->isEnabled());
    EXPECT_TRUE(f->Action_MoreJA->isEnabled());
    f->edtKF->setText("W1 - Main");
    f->edtHw->setText("P1 - Shelf");
    EXPECT_EQ(f->btnMorePO->text(), ReadLangString("FrmIN", "Action_MoreMO.Caption", "?"));

    const auto shown = Draw(listed, f->btnMorePO, {"PO1"});
    EXPECT_EQ(shown, std::make_pair(3, 4)) << "posted orders with nothing received, any date";
    // A draw brings quantity and source but no price, so price and amount stay empty until typed.
    EXPECT_EQ(Lines(f), (QStringList{"A 10.00 [] [] PO1/1 /", "B 5.00 [] [] PO1/2 /"}));
    TImpStringgrid* g = f->sgVoucherDetail;
    EXPECT_EQ(g->RowCount(), 4) << "an empty row follows";
    EXPECT_EQ(g->Cells(rkdcol::TCSize, 1), "5.00");
    EXPECT_EQ(g->Cells(rkdcol::Memo, 2), "line 2");
    EXPECT_EQ(f->EdtBZ->toPlainText(), "order memo");
    EXPECT_EQ(f->edtReserved[0]->text(), "PO1 spare");
    EXPECT_EQ(f->sgTotal->Cells(rkdcol::Quantity, 0), "15.00");
    // Back into the grid (a click on the row number): the cursor, left on the first line's
    // goods, moves on.
    ASSERT_EQ(g->Col(), rkdcol::PartNumber);
    ClickCell(g, 0, 1);
    EXPECT_NE(g->Col(), rkdcol::PartNumber) << "a drawn line keeps its goods";

    Draw(listed, f->btnMorePO, {"PO1"});
    EXPECT_EQ(Lines(f).size(), 2) << "drawn again: nothing added";

    Retype(g, rkdcol::Quantity, 1, "6");
    Retype(g, rkdcol::UnitPrice, 1, "3");
    EXPECT_EQ(g->Cells(rkdcol::Amount, 1), "18.00");
    ClickCell(g, rkdcol::Quantity, 2);
    Click(f->btnDelLine);
    EXPECT_EQ(Lines(f), (QStringList{"A 6.00 [3.00] [18.00] PO1/1 /"}));

    QString refusal;
    {
        // The braces limit this answering handler to the save, so the posting question further
        // down gets a handler of its own.
        const auto box = AnswerBox(&refusal);
        Click(f->ToolBtnSave);
    }
    ASSERT_EQ(refusal, "");
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    const QString no = f->EdtDjbh->text();
    // The stored line keeps the order's number and line, which tie the goods received to that
    // order line at posting.
    EXPECT_EQ(Value("select concat(MO_VoucherNO,'/',MO_NO,' ',round(Quantity,2),' ',round(Amount,2)) from rkd where "
                    "VoucherNO='" + no + "'"),
              "PO1/1 6.00 18.00");
    QString ask;
    {
        const auto box = AnswerBox(&ask, QMessageBox::Yes);
        Click(f->btnKeepAccount);
    }
    EXPECT_FALSE(ask.isEmpty());
    EXPECT_NE(f->LbKADate->text(), GetLangString("notka"));
    // Of 10 ordered 6 came in, so 4 remain open. In the head it is 15 - 6 = 9, because the 5 of B
    // were deleted from the stock-in and stay open.
    EXPECT_EQ(Value("select concat(round(InQuantity,2),'|',round(RemainingQuantity,2)) from productionorder where NO=1"),
              "6.00|4.00");
    EXPECT_EQ(Value("select concat(round(TotalInQty,2),'|',round(TotalRemainingQty,2)) from productionorderhz"),
              "6.00|9.00");
    EXPECT_EQ(Value("select round(InStockingQuantity,2) from `202406` where PartNumber='A' and WarehouseCode='W1' and "
                    "PositionCode='P1'"),
              "6.00");

    // The next stock-in: the order now has goods received (the picker's next state) and
    // offers what stays open; more than that is refused at posting.
    Click(f->ToolBtnNew);
    f->edtKF->setText("W1 - Main");
    f->edtHw->setText("P1 - Shelf");
    // The order now has goods received and is listed under another picker state, hence the extra
    // argument. Only the open quantities are offered: 4 of A and 5 of B.
    Draw(listed, f->btnMorePO, {"PO1"}, 4);
    EXPECT_EQ(Lines(f), (QStringList{"A 4.00 [] [] PO1/1 /", "B 5.00 [] [] PO1/2 /"}));
    Retype(g, rkdcol::Quantity, 1, "5");
    ClickCell(g, rkdcol::Quantity, 2);
    Click(f->btnDelLine);
    {
        const auto box = AnswerBox(&refusal);
        Click(f->ToolBtnSave);
    }
    ASSERT_EQ(refusal, "") << "saving does not compare with the order";
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    // Must be empty before posting, because the second handler below takes a filled text to mean
    // that the question has been answered.
    ask.clear();
    QString error;
    // Takes away the right to receive more than was ordered.
    CurrentUser.MoreThanOrder = 0;
    {
        const auto box = AnswerBox(&ask, QMessageBox::Yes);
        // One click raises two boxes in turn, the posting question and then the refusal. AnswerBox
        // takes the first with Yes, and this timer waits for the second.
        auto second = std::make_unique<QTimer>();
        QTimer* t = second.get();
        t->setInterval(20);
        QObject::connect(t, &QTimer::timeout, [t, &ask, &error] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Passes over ticks without a visible box, before the question is recorded, or while
            // the question itself is still showing.
            if (!b || !b->isVisible() || ask.isEmpty() || b->text() == ask) return;
            t->stop();
            error = b->text();
            b->accept();
        });
        t->start();
        Click(f->btnKeepAccount);
    }
    EXPECT_EQ(error, FormatLang("ShockOfRelatedOrder", {1}));
    EXPECT_EQ(f->LbKADate->text(), GetLangString("notka"));
    // The refused posting leaves the order line as it was, with 4 open.
    EXPECT_EQ(Value("select round(RemainingQuantity,2) from productionorder where NO=1"), "4.00");
}

TEST_F(StockInDraw, AJobLineIsDrawnWithWhatStaysOpenAndPostingRaisesTheJobAndItsOrder) {
    StoreOrder("PO1", "2024-06-01", {"A:10"});
    db.exec("insert into scpgdhz (VoucherNO,AssignDate,OperatDate,TotalQuantity,TotalInQty,Memo,KAName,"
            "KeepingAccountDate,Operator) values ('J1','2024-06-02','2024-06-02',10,4,'job memo','Administrator',"
            "'2024-06-02','Administrator')");
    db.exec("insert into scpgd (VoucherNO,NO,MO_VoucherNO,MO_NO,PartNumber,Quantity,InQuantity,UnitPrice) values "
            "('J1',1,'PO1',1,'A',10,4,1.5)");
    TFrmIN* f = NewStockIn();
    ASSERT_NE(f, nullptr);
    const auto shown = Draw(listed, f->btnMoreJA, {"J1"}, 4);
    EXPECT_EQ(shown, std::make_pair(3, 4));
    // The job is for 10 with 4 already received, so 6 are drawn. The job's own price of 1.5 is not
    // taken over, and the line refers to both the order and the job.
    EXPECT_EQ(Lines(f), (QStringList{"A 6.00 [] [] PO1/1 J1/1"}));
    EXPECT_EQ(f->sgVoucherDetail->Cells(rkdcol::TCSize, 1), "3.00") << "the volume of 6 units";
    EXPECT_EQ(f->EdtBZ->toPlainText(), "job memo");
    Retype(f->sgVoucherDetail, rkdcol::UnitPrice, 1, "2");
    QString refusal;
    {
        const auto box = AnswerBox(&refusal);
        Click(f->ToolBtnSave);
    }
    ASSERT_EQ(refusal, "");
    {
        const auto box = AnswerBox(&refusal, QMessageBox::Yes);
        Click(f->btnKeepAccount);
    }
    EXPECT_NE(f->LbKADate->text(), GetLangString("notka"));
    EXPECT_EQ(Value("select round(InQuantity,2) from scpgd"), "10.00");
    // The job rises from 4 to 10. The order was stored with nothing received, so this posting
    // gives 6 received and 4 remaining.
    EXPECT_EQ(Value("select concat(round(InQuantity,2),'|',round(RemainingQuantity,2)) from productionorder"), "6.00|4.00");
}

TEST_F(StockInDraw, TwoOrdersComeInTheirPickerRowOrderWithTheLastOnesMemo) {
    StoreOrder("PO1", "2024-06-01", {"A:1"}, "first");
    StoreOrder("PO2", "2024-06-02", {"B:2"}, "second");
    TFrmIN* f = NewStockIn();
    ASSERT_NE(f, nullptr);
    // The rows are taken in the order of the list, not in the order they were clicked in.
    Draw(listed, f->btnMorePO, {"PO2", "PO1"});
    const QStringList lines = Lines(f);
    ASSERT_EQ(lines.size(), 2);
    ASSERT_EQ(listed.size(), 2);
    // The expected order comes from the rows the picker actually showed, so the test does not
    // assume how the list is sorted.
    const QString first = listed[0], last = listed[1];
    EXPECT_EQ(lines[0].section(' ', 4, 4), first + "/1");
    EXPECT_EQ(lines[1].section(' ', 4, 4), last + "/1");
    // Each drawn order writes its memo over the one before, so the last row's memo stays.
    EXPECT_EQ(f->EdtBZ->toPlainText(), last == "PO1" ? "first" : "second");
}

TEST_F(StockInDraw, AfterTheEmptyRowWasDeletedADrawKeepsTheTypedLine) {
    StoreOrder("PO1", "2024-06-01", {"B:5"});
    TFrmIN* f = NewStockIn();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    TypeInCell(g, rkdcol::PartNumber, 1, "A");
    PressEnter(g);
    ASSERT_EQ(g->RowCount(), 3);
    // Puts the cursor on the empty second row, so the deletion takes that row and not the typed
    // one.
    ClickCell(g, rkdcol::Quantity, 2);
    Click(f->btnDelLine);
    ASSERT_EQ(g->RowCount(), 2) << "the empty row is gone";
    Draw(listed, f->btnMorePO, {"PO1"});
    // With no empty row left, the draw has to append one. Writing into the last row would have
    // replaced the typed A line.
    EXPECT_EQ(Lines(f), (QStringList{"A 1.00 [2.50] [2.50] / /", "B 5.00 [] [] PO1/1 /"}));
}

TEST_F(StockInDraw, ACancelledPickerAddsNothing) {
    StoreOrder("PO1", "2024-06-01", {"B:5"});
    TFrmIN* f = NewStockIn();
    ASSERT_NE(f, nullptr);
    // Closing the picker window stands for cancelling it.
    OnNextModal([](QWidget* w) { w->close(); });
    Click(f->btnMorePO);
    EXPECT_TRUE(Lines(f).isEmpty());
    QString text;
    {
        const auto box = AnswerBox(&text);
        // Called directly, since the picker could not offer a number that is not stored.
        f->AddProductionOrderLines("NOPE");
    }
    EXPECT_TRUE(Lines(f).isEmpty()) << "a number that does not exist adds nothing";
    EXPECT_EQ(text, FormatLangText(GetLangString("VoucherNoLongerExists"), {QStringLiteral("NOPE")}));
}

// One of two orders picked is deleted on another workstation before Select: the other is
// drawn, the deleted one neither blanks nor replaces the head, and the operator is told.
TEST_F(StockInDraw, AnOrderDeletedWhileThePickerIsOpenIsReportedAndDrawsNothing) {
    StoreOrder("PO1", "2024-06-01", {"A:1"}, "first");
    StoreOrder("PO2", "2024-06-02", {"B:2"}, "second");
    TFrmIN* f = NewStockIn();
    ASSERT_NE(f, nullptr);
    QString text;
    {
        const auto box = AnswerBox(&text);
        // The callback runs after both orders are picked and before the selection is confirmed, so
        // PO2 is gone from lines and head by the time it is drawn.
        Draw(listed, f->btnMorePO, {"PO1", "PO2"}, -1, [this] {
            db.exec("delete from productionorder where VoucherNO='PO2'");
            db.exec("delete from productionorderhz where VoucherNO='PO2'");
        });
        // Runs the event loop a little longer while the handler is still set up, so a message that
        // appears after Draw returns is also answered and its text caught.
        QTest::qWait(50);
    }
    EXPECT_EQ(text, FormatLangText(GetLangString("VoucherNoLongerExists"), {QStringLiteral("PO2")}));
    EXPECT_EQ(Lines(f), (QStringList{"A 1.00 [] [] PO1/1 /"}));
    // The head keeps the memo of PO1, the order that could be drawn.
    EXPECT_EQ(f->EdtBZ->toPlainText(), "first");
}

} // namespace

} // namespace stock_in_draw_test
} // namespace stockintest
