/*
 * Checks how the lines of one document share batches, across different goods, positions and pick
 * modes. The fixture seeds batches of G2 and G4, and each test posts a document and compares what
 * is left. Later lines must see what earlier ones took, in the quantities drawn as well as in the
 * offer shown to the operator. Further tests hold a posting open to see which batches it locks,
 * and race two documents that list the same goods in opposite order.
 */
#include "OutboundTestSupport.h"
#include "RaceSupport.h"

namespace document_lots_test {

using namespace postingtest;

namespace {

// G2 is issued oldest batch first, G4 newest first.
class DocumentLots : public OutboundTest {
protected:
    void SetUp() override {
        OutboundTest::SetUp();
        db.exec("insert into wz (PartNumber,Name,UnitPrice,PickMode) values ('G4','Washer',1,2)");
        AddLot("L1", "G2", "A", "P4", 4, "2024-05-01");
        AddLot("L2", "G2", "A", "P4", 10, "2024-05-03");
        AddLot("L3", "G2", "A", "P4", 1, "2024-05-02");
        AddLot("M1", "G4", "A", "P4", 5, "2024-05-01");
        AddLot("M2", "G4", "A", "P4", 2, "2024-05-02");
        // Older than the other G2 batches but in another warehouse, so lines for A/P4 must neither
        // draw it nor count it as cover.
        AddLot("B1", "G2", "B", "P3", 3, "2024-04-01");
    }
};

// The lines of one document draw on the batches in turn, whatever goods and positions lie
// between them; a part number in other letter case names the same goods.
TEST_F(DocumentLots, EachLineDrawsWhatTheEarlierLinesLeft) {
    AddCkd("C1", {{"G2", "A", "P4", 3, 1}, {"G4", "A", "P4", 3, 1}, {"G2", "B", "P3", 2, 1},
                  {"g2", "A", "P4", 3, 1}, {"G4", "A", "P4", 1, 1}, {"G2", "A", "P4", 8, 1}});
    QString err;
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    EXPECT_EQ(Lots(), "L1:0.00,L2:1.00,L3:0.00,M1:3.00,M2:0.00,B1:1.00");
    EXPECT_EQ(Traces(), "C1/1/L1:3.00:Out,C1/2/M1:1.00:Out,C1/2/M2:2.00:Out,C1/3/B1:2.00:Out,"
                        "C1/4/L1:1.00:Out,C1/4/L2:1.00:Out,C1/4/L3:1.00:Out,C1/5/M1:1.00:Out,C1/6/L2:8.00:Out");
}

TEST_F(DocumentLots, LineShortOfBatchesAfterTheEarlierLinesIsRefusedAndChangesNothing) {
    // The first line takes 14 of the 15 pieces at A/P4, so the third finds 1 where it needs 2. The
    // refusal must also undo the lines that were covered.
    AddCkd("C1", {{"G2", "A", "P4", 14, 1}, {"G4", "A", "P4", 1, 1}, {"G2", "A", "P4", 2, 1}});
    QString err;
    EXPECT_FALSE(PostCkd("C1", err));
    EXPECT_EQ(err, FormatLang("nofi", {"G2"}));
    EXPECT_EQ(Lots(), "L1:4.00,L2:10.00,L3:1.00,M1:5.00,M2:2.00,B1:3.00");
    EXPECT_EQ(Traces(), "");
}

// Offers the batches it is shown and picks the given ones.
class TRecordingPicker : public TLotPicker {
public:
    // Offered gets one entry per call, with the batches in the order they were shown.
    QStringList Answer, Offered;
    std::vector<int> SelectLots(const QString&, const QString&, const QString&, const std::vector<TLotRow>& lots) override {
        QStringList shown;
        std::vector<int> ids;
        for (const auto& l : lots) shown << QString("%1:%2").arg(l.LotNO, QString::number(l.Quantity, 'f', 2));
        Offered << shown.join(' ');
        for (const QString& lot : Answer)
            for (const auto& l : lots)
                if (l.LotNO == lot) ids.push_back(l.id);
        return ids;
    }
};

TEST_F(DocumentLots, OperatorIsOfferedWhatTheEarlierLinesLeft) {
    db.exec("update wz set PickMode=3 where PartNumber='G2'");
    TRecordingPicker picker;
    picker.Answer = {"L1", "L2"};
    ws->Ctx->LotPicker = &picker;
    AddXsd("S1", {{"G2", "A", "P4", 4, 11.3}, {"G2", "A", "P4", 2.5, 11.3}});
    QString err;
    ASSERT_TRUE(PostXsd("S1", err)) << err.toStdString();
    // L1 covers the first line exactly and is no longer on offer for the second. The picker still
    // answers L1 and L2, but only L2 matches, and it gives the 2.5.
    EXPECT_EQ(picker.Offered, (QStringList{"L1:4.00 L3:1.00 L2:10.00", "L3:1.00 L2:10.00"}));
    EXPECT_EQ(Lots(), "L1:0.00,L2:7.50,L3:1.00,M1:5.00,M2:2.00,B1:3.00");
}

// A document of a thousand goods locks their batches and no others: another workstation
// still takes a batch of goods the document does not issue while the posting is open.
TEST_F(DocumentLots, ALongDocumentLocksOnlyTheBatchesOfItsOwnGoods) {
    // The sequence includes both ends, so there are 1001 goods and batches, while the document has
    // lines for K0000 to K0999 only. K1000 is the one left out.
    db.exec("insert into wz (PartNumber,Name,UnitPrice,PickMode) select concat('K',lpad(seq,4,'0')),'kit',1,1 from seq_0_to_1000;"
            "insert into kcmx (LotNo,PartNumber,WarehouseCode,PositionCode,Quantity,StockingDate,VoucherName) "
            "select concat('K',seq),concat('K',lpad(seq,4,'0')),'A','P4',5,'2024-05-01','In' from seq_0_to_1000;"
            "insert into ckdhz (VoucherNO,WarehouseOutDate) values ('C1','2024-05-15');"
            "insert into ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount) "
            "select 'C1',seq+1,concat('K',lpad(seq,4,'0')),'A','P4',2,1,2 from seq_0_to_999");
    // The test owns this transaction and commits it itself below, so the posting's locks are still
    // held while the other workstation tries its updates.
    ws->Conn.StartTransaction();
    QString err;
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKD("C1", err, false, true)) << err.toStdString();
    TWorkstation other(db.name());
    other.Conn.StartTransaction();
    // Makes the blocked update fail after a second instead of waiting out the server's default.
    other.Conn.ExecSQL("set session innodb_lock_wait_timeout=1");
    EXPECT_NO_THROW(other.Conn.ExecSQL("update kcmx set Quantity=Quantity-1 where PartNumber='K1000'"));
    EXPECT_ANY_THROW(other.Conn.ExecSQL("update kcmx set Quantity=Quantity-1 where PartNumber='K0999'"));
    // Drops the trial withdrawal from K1000, so only the document's changes remain.
    other.Conn.Rollback();
    ws->Conn.Commit();
    EXPECT_EQ(Value("select concat(count(*),'|',round(sum(Quantity),2)) from kcmx where PartNumber like 'K%' and Quantity=3"), "1000|3000.00");
}

using RacingLots = Racing<DocumentLots>;

TEST_F(RacingLots, TwoDocumentsOfTheSameGoodsInOppositeOrderBothPost) {
    AddCkd("C1", {{"G2", "A", "P4", 2, 1}, {"G4", "A", "P4", 2, 1}});
    AddCkd("C2", {{"G4", "A", "P4", 3, 1}, {"G2", "A", "P4", 3, 1}});
    Race([&](TPosting& p, int i, QString& e) { return p.KeepingAccount_CKD(i ? "C2" : "C1", e); });
    ASSERT_TRUE(ok[0] && ok[1]) << err[0].toStdString() << " / " << err[1].toStdString();
    // Which batches each document gets depends on who goes first, so only sums are compared: 15 -
    // 2 - 3 = 10 without the batch in warehouse B, 7 - 2 - 3 = 2 for G4, and 10 traced in all.
    EXPECT_EQ(Value("select round(sum(Quantity),2) from kcmx where PartNumber='G2' and WarehouseCode='A'"), "10.00");
    EXPECT_EQ(Value("select round(sum(Quantity),2) from kcmx where PartNumber='G4'"), "2.00");
    EXPECT_EQ(Value("select round(sum(Quantity),2) from batchtrace"), "10.00");
}

}  // namespace

} // namespace document_lots_test
