// The reversal of a posted transfer: the negated quantities along the same path, dated at the
// business date; one the writer refuses goes back to the reversed transfer.

#include "TransferFixture.h"

#include "foundation/language/Language.h"

namespace stockintest {
namespace transfer_reversal_test {
namespace {

class TransferReversal : public Transfer {
protected:
    // A stored transfer of one line from W1/P1 to W2/C2.
    void StoreTransfer(const QString& no, const QString& part, double qty, double amount) {
        db.exec(QString("insert into dhdhz (VoucherNO,TransferDate,OperatDate,Operator,TotalQuantity,TotalAmount) "
                        "values ('%1','2024-06-10 08:00:00','2024-06-10 08:00:00','Administrator',%2,%3)")
                    .arg(no)
                    .arg(qty)
                    .arg(amount));
        db.exec(QString("insert into dhd (VoucherNO,NO,PartNumber,Quantity,UnitPrice,Amount,SourceWarehouse,"
                        "SourcePosition,TargetWarehouse,TargetPosition) values ('%1',1,'%2',%3,%4,%5,'W1','P1','W2',"
                        "'C2')")
                    .arg(no, part)
                    .arg(qty)
                    .arg(amount / qty)
                    .arg(amount));
    }
};

TEST_F(TransferReversal, AReversalMovesTheNegatedLinesBackAlongTheSamePath) {
    PostStockIn("R1", "B", {{"RB", 10}}, 2);
    StoreTransfer("T1", "B", 10, 20);
    TFrmMove* f = OpenTransfer();
    ASSERT_NE(f, nullptr);
    Post(f);
    ASSERT_EQ(MonthRow("B", "W2", "C2"), "-10.00|-20.00|10.00|20.00");
    {
        const auto boxes = AnswerBoxes({});
        Click(f->ToolButtonRed);
        EXPECT_TRUE(boxes->Shown.empty()) << boxes->Shown.front().Text.toStdString();
    }
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    const QString red = f->EdtDjbh->text();
    EXPECT_EQ(red, "202406150001");
    EXPECT_EQ(f->TitleFontColor(), QColor(Qt::red));
    EXPECT_EQ(Value("select concat(OffsetedVoucherNO,'|',left(TransferDate,16),'|',round(TotalQuantity,2),'|',"
                    "round(TotalAmount,2)) from dhdhz where VoucherNO='" + red + "'"),
              "T1|2024-06-15 10:00|-10.00|-20.00");
    EXPECT_EQ(Value("select concat(round(Quantity,2),'@',round(Amount,2),' ',SourceWarehouse,'/',SourcePosition,'>',"
                    "TargetWarehouse,'/',TargetPosition) from dhd where VoucherNO='" + red + "'"),
              "-10.00@-20.00 W1/P1>W2/C2");

    Post(f);
    EXPECT_EQ(MonthRow("B", "W1", "P1"), "0.00|0.00|10.00|20.00");
    EXPECT_EQ(MonthRow("B", "W2", "C2"), "0.00|0.00|0.00|0.00");
}

// The writer refuses a reversal of goods taken by batches: the refusal is shown and the
// reversed transfer is shown again, nothing stored.
TEST_F(TransferReversal, ARefusedReversalShowsTheReversedTransferAgain) {
    PostStockIn("R1", "C", {{"L1", 3}, {"L2", 7}}, 2.5);
    StoreTransfer("T2", "C", 4, 10);
    TFrmMove* f = OpenTransfer();
    ASSERT_NE(f, nullptr);
    Post(f);
    {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolButtonRed);
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_EQ(boxes->Shown[0].Icon, QMessageBox::Warning);
    }
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(f->EdtDjbh->text(), "T2");
    // The posting gave each batch a line of its own.
    EXPECT_EQ(f->sgVoucherDetail->Cells(f->Col(rkdcol::Quantity), 1), "3.00");
    EXPECT_EQ(f->sgVoucherDetail->Cells(f->Col(rkdcol::Quantity), 2), "1.00");
    EXPECT_EQ(Value("select count(*) from dhdhz"), "1");
}

} // namespace

} // namespace transfer_reversal_test
} // namespace stockintest
