/*
 * Posts transfers, which change two balance rows at once: the source loses quantity and cost, and
 * the target gains the same. Stock-in and stock-out vouchers come in where a test needs another
 * movement on the same rows. AddDhd only writes an unposted document, so all of a test's documents
 * can be prepared first and posted afterwards in the order that matters. The ConcurrentTransfer
 * tests post two documents at the same time and check that neither effect is lost or half done.
 */
#include "OutboundTestSupport.h"
#include "RaceSupport.h"

namespace transfer_posting_test {

using namespace postingtest;

namespace {

class Transfer : public OutboundTest {
protected:
    // The target is given as "warehouse/position" and split at the slash. QString::arg fills the
    // lowest-numbered marker left and reads %10 as ten, not as %1 followed by a zero, so the chain
    // must stay in this order.
    void AddDhd(const QString& no, const std::vector<Line>& lines, const QString& target, const QString& offseted = {}) {
        db.exec(QString("insert into dhdhz (VoucherNO,TransferDate,OffsetedVoucherNO) values ('%1','2024-05-15','%2')").arg(no, offseted));
        int n = 1;
        for (const auto& l : lines)
            db.exec(QString("insert into dhd set VoucherNO='%1',NO=%2,PartNumber='%3',SourceWarehouse='%4',SourcePosition='%5',TargetWarehouse='%6',TargetPosition='%7',Quantity=%8,UnitPrice=%9,Amount=%10")
                        .arg(no).arg(n++).arg(l.Part, l.Wh, l.Pos, target.section('/', 0, 0), target.section('/', 1))
                        .arg(l.Qty).arg(l.Price).arg(l.Qty * l.Price));
    }
    // UnitPrice|FinalQuantity|FinalAmount|TranferQuantity|TransferAmount.
    QString MoveRow(const QString& part, const QString& wh, const QString& pos) {
        return Value(QString("select concat_ws('|',round(UnitPrice,2),round(FinalQuantity,2),round(FinalAmount,2),round(TranferQuantity,2),"
                             "round(TransferAmount,2)) from `202405` where PartNumber='%1' and WarehouseCode='%2' and PositionCode='%3'").arg(part, wh, pos));
    }
    bool PostDhd(const QString& no, QString& err) { return ws->Posting().KeepingAccount_DHD(no, err); }
};

TEST_F(Transfer, MovesQuantityAndCostFromSourceToANewTargetRow) {
    SetBalance("G1", "A", "P3", 20, 60);
    AddDhd("T1", {{"G1", "A", "P3", 5, 0}}, "B/P3");
    QString err;
    ASSERT_TRUE(PostDhd("T1", err)) << err.toStdString();
    // The line was saved with price 0 and takes the source's cost, 60 / 20 = 3.00. The transfer
    // columns are positive at the source and negative at the target.
    EXPECT_EQ(MoveRow("G1", "A", "P3"), "3.00|15.00|45.00|5.00|15.00");
    EXPECT_EQ(MoveRow("G1", "B", "P3"), "3.00|5.00|15.00|-5.00|-15.00");
    EXPECT_EQ(db.rows("select round(SourceRemainingQuantity,2),round(SourceRemainingUnitPrice,2),round(SourceRemainingAmount,2),"
                      "round(TargetRemainingQuantity,2),round(TargetRemainingUnitPrice,2),round(TargetRemainingAmount,2) from dhd"),
              (QList<QStringList>{{"15.00", "3.00", "45.00", "5.00", "3.00", "15.00"}}));
    EXPECT_EQ(Value("select round(TotalAmount,2) from dhdhz"), "15.00");
}

TEST_F(Transfer, BatchesMoveToTheTargetAndAReversalTakesThemBack) {
    SetBalance("G2", "A", "P3", 10, 10);
    // The older lot is used up first: 4 from L1, then 1 from L2. The target gets its own lot rows,
    // which keep the original stocking dates so that their age survives the move.
    AddLot("L1", "G2", "A", "P3", 4, "2024-05-01 08:30:00");
    AddLot("L2", "G2", "A", "P3", 6, "2024-05-03");
    AddDhd("T1", {{"G2", "A", "P3", 5, 0}}, "B/P3");
    QString err;
    ASSERT_TRUE(PostDhd("T1", err)) << err.toStdString();
    EXPECT_EQ(Column("select concat(LotNo,':',WarehouseCode,':',round(Quantity,2),':',date(StockingDate),':',VoucherName) from kcmx order by id"),
              "L1:A:0.00:2024-05-01:In,L2:A:5.00:2024-05-03:In,L1:B:4.00:2024-05-01:Move,L2:B:1.00:2024-05-03:Move");
    EXPECT_EQ(Traces(), "T1/1/L1:4.00:Move,T1/1/L2:1.00:Move");
    AddDhd("T2", {{"G2", "A", "P3", -5, 0}}, "B/P3", "T1");
    // The reversal restores the source lots and removes the target's emptied lot rows together
    // with T1's traces. The target's month row remains, at zero but with its unit price.
    ASSERT_TRUE(PostDhd("T2", err)) << err.toStdString();
    EXPECT_EQ(MoveRow("G2", "A", "P3"), "1.00|10.00|10.00|0.00|0.00");
    EXPECT_EQ(MoveRow("G2", "B", "P3"), "1.00|0.00|0.00|0.00|0.00");
    // The lots are back where they were before the transfer, and nothing is left at the target.
    EXPECT_EQ(Column("select concat(LotNo,':',WarehouseCode,':',round(Quantity,2),':',date(StockingDate),':',VoucherName) from kcmx order by id"),
              "L1:A:4.00:2024-05-01:In,L2:A:6.00:2024-05-03:In");
    EXPECT_EQ(Traces(), "");
}

// A moved lot the target has issued from since keeps its part of the shortfall, as the
// target's balance does.
TEST_F(Transfer, AReversalLeavesAMovedLotThatWasDrawnOnAtTheTarget) {
    SetBalance("G2", "A", "P3", 10, 10);
    AddLot("L1", "G2", "A", "P3", 4, "2024-05-01");
    AddDhd("T1", {{"G2", "A", "P3", 4, 0}}, "B/P3");
    AddCkd("C1", {{"G2", "B", "P3", 1, 1}});
    AddDhd("T2", {{"G2", "A", "P3", -4, 0}}, "B/P3", "T1");
    QString err;
    ASSERT_TRUE(PostDhd("T1", err)) << err.toStdString();
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    ASSERT_TRUE(PostDhd("T2", err)) << err.toStdString();
    // At the target 4 - 1 - 4 = -1. The lot row is not empty, so it stays, and so does C1's trace.
    EXPECT_EQ(Column("select concat(LotNo,':',WarehouseCode,':',round(Quantity,2),':',VoucherName) from kcmx order by id"),
              "L1:A:4.00:In,L1:B:-1.00:Move");
    EXPECT_EQ(Traces(), "C1/1/L1:1.00:Out");
}

using ConcurrentTransfer = Racing<Transfer>;

TEST_F(ConcurrentTransfer, TransferAndStockInOnOneBalanceRowGiveBothEffects) {
    SetBalance("G1", "A", "P3", 20, 60);
    AddDhd("T1", {{"G1", "A", "P3", 5, 0}}, "B/P3");
    AddRkd("R1", {{"G1", "A", "P3", 10, 3}});
    // Both documents update the row of warehouse A. Both cost 3 a piece, so either order gives 20
    // - 5 + 10 = 25 worth 75; a lost update would leave 15 or 30.
    Race([&](TPosting& p, int i, QString& e) { return i ? p.KeepingAccount_RKD("R1", e) : p.KeepingAccount_DHD("T1", e); });
    ASSERT_TRUE(ok[0] && ok[1]) << err[0].toStdString() << " / " << err[1].toStdString();
    EXPECT_EQ(Value("select concat(round(FinalQuantity,2),'|',round(FinalAmount,2)) from `202405` where WarehouseCode='A'"), "25.00|75.00");
}

TEST_F(ConcurrentTransfer, OppositeTransfersEndPostedOrRolledBackWhole) {
    SetBalance("G1", "A", "P3", 20, 60);
    SetBalance("G1", "B", "P3", 20, 60);
    // X and Y need the same two rows from opposite ends, so they can deadlock. New numbers in each
    // round keep an already posted document from being the reason for a refusal.
    for (int round = 0; round < 3; ++round) {
        AddDhd(QString("X%1").arg(round), {{"G1", "A", "P3", 1, 0}}, "B/P3");
        AddDhd(QString("Y%1").arg(round), {{"G1", "B", "P3", 2, 0}}, "A/P3");
        Race([&](TPosting& p, int i, QString& e) { return p.KeepingAccount_DHD(QString(i ? "Y%1" : "X%1").arg(round), e); });
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(ok[i] || !err[i].isEmpty());  // a deadlock reaches the operator as text
        }
    }
    // A transfer booked on one side only would move this total away from 20 + 20.
    EXPECT_EQ(Value("select round(sum(FinalQuantity),2) from `202405`"), "40.00");
    // Ties A's net intake to the documents that were in fact posted. If all six go through, that
    // is 3 x (2 - 1) = 3.00; rolled-back ones have no posting date and drop out.
    EXPECT_EQ(Value("select round(sum(-TranferQuantity),2) from `202405` where WarehouseCode='A'"),
              Value("select round(ifnull(sum(d.Quantity*if(d.SourceWarehouse='A',-1,1)),0),2) from dhd d join dhdhz h using(VoucherNO) where h.KeepingAccountDate is not null"));
}

}  // namespace

} // namespace transfer_posting_test
