/*
 * Posts four May documents, closes the month, posts their June reversals and one further transfer,
 * then undoes to different depths and compares the books with snapshots taken on the way. The
 * fixture saves the documents unposted; PostMay, CloseMay and PostJune must run in that order,
 * since each sets the clock and builds on the balances the one before left in the database. One
 * test checks single tables, one the moment and date on the lines, and the parameterised one posts
 * the undone documents again.
 */
#include "PeriodsTestSupport.h"

namespace periods_undo_reversal_test {

using namespace postingtest;
using namespace posting;

namespace {

// May: a stock-out drawn from an out request, a delivery from a sales order with points, a
// stock-in of a lot and a transfer into a first-in-first-out position, all costed from the
// opening layers. June: the reversal of each of them, and a transfer of an opening batch.
class UndoReversals : public PeriodsTest {
protected:
    void SetUp() override {
        PeriodsTest::SetUp();
        db.exec("insert into hw (WarehouseCode,PositionCode,PriceMode) values ('B','P0',0);"
                "insert into customer (CustomerNO,CropName,UsePoints,PointsOnHand) values ('K1','Kim',1,50);"
                "insert into orderhz (VoucherNO) values ('SO1');"
                "insert into `order` (VoucherNO,NO,PartNumber,Quantity) values ('SO1',1,'G1',5);"
                "insert into outreqhz (VoucherNO) values ('Q1');"
                "insert into outreq (VoucherNO,NO,PartNumber,Quantity) values ('Q1',1,'G1',10);");
        Ctx().Settings.UseMoney = 10;
        Ctx().Settings.GetPoints = 1;
        // The order of these openings fixes the rows the tests read from qckc by id: G1, then lot
        // L1, then lot L2.
        AddOpening("G1", "A", "P0", 10, 2);
        AddOpening("G2", "A", "P0", 5, 2, -1, "L1");
        AddOpening("G2", "A", "P0", 5, 4, -1, "L2");
        QString err;
        ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();

        AddStockOut("C1", "2024-05-20", {{"G1", "A", "P0", 6, 0, "OR_VoucherNo='Q1',OR_No=1"}});
        AddDelivery("S1", "2024-05-20", {{"G1", "A", "P0", 2, 11.3, "SO_VoucherNO='SO1',SO_No=1"}}, "CustomerNo='K1'");
        AddStockIn("R1", "2024-05-20", {{"G2", "A", "P0", 3, 5, "LotNO='L3'"}});
        AddTransfer("T1", "2024-05-20", "B/P0", {{"G2", "A", "P0", 2, 0}});

        // Each reversal repeats its document with negative quantities and names it in
        // OffsetedVoucherNO, set by an update where the helper is not given header columns.
        AddStockOut("C1R", "2024-06-10", {{"G1", "A", "P0", -6, 0, "OR_VoucherNo='Q1',OR_No=1"}});
        db.exec("update ckdhz set OffsetedVoucherNO='C1' where VoucherNO='C1R'");
        AddDelivery("S1R", "2024-06-10", {{"G1", "A", "P0", -2, 11.3, "SO_VoucherNO='SO1',SO_No=1"}}, "CustomerNo='K1',OffsetedVoucherNO='S1'");
        AddStockIn("R1R", "2024-06-10", {{"G2", "A", "P0", -3, 5, "LotNO='L3'"}});
        db.exec("update rkdhz set OffsetedVoucherNO='R1' where VoucherNO='R1R'");
        AddTransfer("T1R", "2024-06-10", "B/P0", {{"G2", "A", "P0", -2, 0}}, "T1");
        // T2 reverses nothing: it shows that the undo also takes back an ordinary June draw, here
        // 1 of G2 from L1.
        AddTransfer("T2", "2024-06-10", "B/P3", {{"G2", "A", "P0", 1, 0}});
    }
    // err is taken by reference, so the message shows the text the call wrote, whatever order the
    // arguments are evaluated in. A failure returns from Ok alone, and the caller goes on with its
    // next step.
    void Ok(bool result, const QString& err) { ASSERT_TRUE(result) << err.toStdString(); }
    // The request and the order are posted ahead of C1 and S1, whose lines draw on them.
    void PostMay() {
        QString err;
        At(2024, 5, 20);
        auto p = ws->Posting();
        Ok(p.KeepingAccount_CKSQD("Q1", err), err);
        Ok(p.KeepingAccount_XSDHD("SO1", err), err);
        Ok(p.KeepingAccount_CKD("C1", err), err);
        Ok(p.KeepingAccount_XSCKD("S1", err), err);
        Ok(p.KeepingAccount_RKD("R1", err), err);
        Ok(p.KeepingAccount_DHD("T1", err), err);
    }
    // The stock-take table comes before the carry-over; if it fails, && skips CarryOver and err
    // keeps the first message.
    void CloseMay() {
        QString err;
        At(2024, 5, 31, 22);
        Ok(GenStockTakeTable(Ctx(), BusinessDateTime, true, err) && CarryOver(Ctx(), err), err);
    }
    // T1R gives L1 its 2 units back before T2 draws 1, which leaves QuantityOut of that layer at
    // 1.00.
    void PostJune() {
        QString err;
        At(2024, 6, 10);
        auto p = ws->Posting();
        Ok(p.KeepingAccount_CKD("C1R", err), err);
        Ok(p.KeepingAccount_XSCKD("S1R", err), err);
        Ok(p.KeepingAccount_RKD("R1R", err), err);
        Ok(p.KeepingAccount_DHD("T1R", err), err);
        Ok(p.KeepingAccount_DHD("T2", err), err);
    }
};

TEST_F(UndoReversals, JunesReversalsGiveBackWhatTheyTookFromTheKeptMayDocuments) {
    PostMay();
    CloseMay();
    const QString beforeJune = Snapshot();
    PostJune();
    // The reversals gave back May's draws; June's own transfer drew one from the first lot.
    ASSERT_EQ(Rows("select round(QuantityOut,2) from qckc order by id"), "0.00\n1.00\n0.00");
    // NoGettingPrice 1 keeps a reversed line from serving as a cost layer; the same query must
    // read 0 after the undo.
    ASSERT_EQ(Rows("select VoucherNO,NoGettingPrice from rkd where VoucherNO='R1' union all select VoucherNO,NoGettingPrice from dhd where VoucherNO='T1'"),
              "R1|1\nT1|1");
    // The reversed transfer's lot left its target.
    ASSERT_EQ(Rows("select LotNo,round(Quantity,2) from kcmx where WarehouseCode='B' and PositionCode='P0'"), "");

    QString err;
    // With true the undo stops at the beginning of June and May stays posted, so C1's 6 and S1's 2
    // must again make 8 drawn from the G1 layer.
    ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 6, true, err)) << err.toStdString();
    // May's stock-out and delivery draw their opening layers again, its stock-in and transfer
    // are layers again, its lot is whole and the batch moved in June is gone from its target.
    EXPECT_EQ(Rows("select PartNumber,LotNO,round(QuantityOut,2) from qckc order by id"), "G1||8.00\nG2|L1|2.00\nG2|L2|0.00");
    EXPECT_EQ(Rows("select VoucherNO,NoGettingPrice from rkd where VoucherNO='R1' union all select VoucherNO,NoGettingPrice from dhd where VoucherNO='T1'"),
              "R1|0\nT1|0");
    // L1 keeps 5 - 2 = 3 at A/P0 and has 2 at B/P0; no row at B/P3 may remain from T2.
    EXPECT_EQ(Rows("select LotNo,WarehouseCode,PositionCode,round(Quantity,2) from kcmx order by WarehouseCode,PositionCode,LotNo"),
              "L1|A|P0|3.00\nL2|A|P0|5.00\nL3|A|P0|3.00\nL1|B|P0|2.00");
    EXPECT_EQ(Rows("select VoucherNO,round(TotalOutQty,2) from orderhz union all select VoucherNO,round(TotalOutQty,2) from outreqhz"),
              "SO1|2.00\nQ1|6.00");
    // The 50 from SetUp plus 2 for S1, whose amount is 2 x 11.3 = 22.6 with UseMoney at 10 and
    // GetPoints at 1.
    EXPECT_EQ(Value("select PointsOnHand from customer"), "52");
    EXPECT_EQ(Snapshot().toStdString(), beforeJune.toStdString());
}

// Every line of a stock document carries its posted header's moment and date: the posting
// sets them, a reversal leaves the reversed document's, an undo clears them with the header's
// stamp.
TEST_F(UndoReversals, LinesCarryTheirPostedHeadersMomentAndDateThroughPostingReversalAndUndo) {
    const std::pair<const char*, const char*> kinds[] = {
        {"rkd", "WarehouseInDate"}, {"pur_in", "WarehouseInDate"}, {"ckd", "WarehouseOutDate"}, {"xsd", "SaleDate"}, {"dhd", "TransferDate"}};
    // Lists the lines that disagree with their header, so an empty text means agreement. <=>
    // treats two nulls as equal; with a plain = a null on either side would make the condition
    // null and hide the line. While the header has no stamp the line's DocDate must be null too,
    // even though the header has a document date.
    const auto differing = [&] {
        QString s;
        for (const auto& [t, date] : kinds)
            s += Rows(QString("select l.VoucherNO,l.NO,ifnull(l.PostedAt,'-'),ifnull(l.DocDate,'-') from %1 l join %1hz h using(VoucherNO) "
                              "where not (l.PostedAt <=> h.KeepingAccountDate and l.DocDate <=> if(h.KeepingAccountDate is null,null,h.%2)) "
                              "order by 1,2")
                          .arg(t, date));
        return s;
    };
    const auto posted = [&] {
        QStringList union_;
        for (const auto& [t, date] : kinds)
            union_ << QString("select concat(VoucherNO,'@',PostedAt,'/',date(DocDate)) from %1 where PostedAt is not null").arg(t);
        return Rows(union_.join(" union ") + " order by 1");
    };
    PostMay();
    EXPECT_EQ(differing(), "");
    EXPECT_EQ(posted().toStdString(), "C1@2024-05-20 10:00:00/2024-05-20\nR1@2024-05-20 10:00:00/2024-05-20\nS1@2024-05-20 10:00:00/2024-05-20\n"
                                      "T1@2024-05-20 10:00:00/2024-05-20");
    CloseMay();
    EXPECT_EQ(differing(), "");
    const QString may = posted();
    PostJune();
    EXPECT_EQ(differing(), "");
    // Four May documents and five June ones, one @ each; the reversals must not have cleared the
    // stamps of what they reverse.
    EXPECT_EQ(posted().count('@'), 9);

    QString err;
    ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 6, true, err)) << err.toStdString();
    EXPECT_EQ(differing(), "");
    EXPECT_EQ(posted().toStdString(), may.toStdString());
    ASSERT_TRUE(UnOpenAccount(Ctx(), err)) << err.toStdString();
    EXPECT_EQ(differing(), "");
    EXPECT_EQ(posted(), "");
}

enum class TBackTo { BeginningOfJune, EndOfMay, BeforeOpening };
struct TReversalUndoCase {
    const char* Name;
    TBackTo To;
};
class UndoReversalsAndPostAgain : public UndoReversals, public ::testing::WithParamInterface<TReversalUndoCase> {};

// Undo, then post again every document the undo unposted: the books equal the first posting's.
TEST_P(UndoReversalsAndPostAgain, TheBooksEqualThoseOfTheFirstPosting) {
    PostMay();
    // beforeClose and beforeJune lie on either side of the carry-over, and each is what one undo
    // depth must restore.
    const QString beforeClose = Snapshot();
    CloseMay();
    const QString beforeJune = Snapshot();
    PostJune();
    const QString june = Snapshot();

    QString err;
    switch (GetParam().To) {
    case TBackTo::BeginningOfJune:
        ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 6, true, err)) << err.toStdString();
        EXPECT_EQ(Snapshot().toStdString(), beforeJune.toStdString());
        break;
    case TBackTo::EndOfMay:
        // false stops at the end of May: the carry-over is gone but May's documents stay posted,
        // so only the closing is repeated.
        ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 5, false, err)) << err.toStdString();
        EXPECT_EQ(Snapshot().toStdString(), beforeClose.toStdString());
        CloseMay();
        break;
    case TBackTo::BeforeOpening:
        // Here the opening goes as well, so May must be opened, posted and closed again before
        // June.
        ASSERT_TRUE(UnOpenAccount(Ctx(), err)) << err.toStdString();
        ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
        PostMay();
        CloseMay();
        break;
    }
    PostJune();
    EXPECT_EQ(Snapshot().toStdString(), june.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoReversalsAndPostAgain,
                         ::testing::Values(TReversalUndoCase{"BeginningOfJune", TBackTo::BeginningOfJune},
                                           TReversalUndoCase{"EndOfMay", TBackTo::EndOfMay},
                                           TReversalUndoCase{"BeforeOpening", TBackTo::BeforeOpening}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

} // namespace periods_undo_reversal_test
