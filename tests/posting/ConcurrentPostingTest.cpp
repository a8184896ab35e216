/*
 * Races two inbound postings against each other over one document, one balance row or one order
 * line. Where the work adds up, both must succeed and the balance must hold both shares. Where
 * only one can be right, exactly one succeeds and the other must report the proper reason. Row
 * reads as price, quantity, amount, quantity in and amount in.
 */
#include "RaceSupport.h"

namespace concurrent_posting_test {

using namespace postingtest;

namespace {

using ConcurrentPosting = Racing<PostingTest>;

TEST_F(ConcurrentPosting, SameDocumentPostedTwiceAtOnceMovesStockOnce) {
    for (int round = 0; round < 5; ++round) {
        const QString no = QString("R%1").arg(round);
        AddRkd(no, {{"G1", "A", "P3", 10, 2}});
        Race([&](TPosting& p, int, QString& e) { return p.KeepingAccount_RKD(no, e); });
        EXPECT_NE(ok[0], ok[1]) << err[0].toStdString() << " / " << err[1].toStdString();
        // Picks the loser's message, since either side may win the round.
        EXPECT_EQ(ok[0] ? err[1] : err[0], "'" + no + "'" + GetLangString("VoucherKeepedAccount"));
    }
    // Five rounds of 10 at 2 make 50 and 100; a document posted twice would add another 10 and 20.
    EXPECT_EQ(Row("G1", "A", "P3"), "2.00|50.00|100.00|50.00|100.00");
}

TEST_F(ConcurrentPosting, TwoStockInsOfOneGoodsAndPositionAddUpOnANewBalanceRow) {
    for (int round = 0; round < 5; ++round) {
        const QString pos = round % 2 ? "P3" : "P0";
        AddRkd(QString("A%1").arg(round), {{"G1", "A", pos, 10, 2}, {"G2", "A", pos, 1, 1}});
        // The goods stand in the opposite order to document A, so postings that locked balance
        // rows in line order could deadlock here.
        AddRkd(QString("B%1").arg(round), {{"G2", "A", pos, 1, 1}, {"G1", "A", pos, 30, 4}});
        Race([&](TPosting& p, int i, QString& e) {
            return p.KeepingAccount_RKD(QString(i ? "B%1" : "A%1").arg(round), e);
        });
        EXPECT_TRUE(ok[0] && ok[1]) << err[0].toStdString() << " / " << err[1].toStdString();
    }
    // Even rounds go to P0, so it gets three: 3 x (10 + 30) = 120 and 3 x (20 + 120) = 420, which
    // averages 3.50. P3 gets the two odd rounds.
    EXPECT_EQ(Row("G1", "A", "P0"), "3.50|120.00|420.00|120.00|420.00");
    EXPECT_EQ(Row("G1", "A", "P3"), "3.50|80.00|280.00|80.00|280.00");
    EXPECT_EQ(Row("G2", "A", "P3"), "1.00|4.00|4.00|4.00|4.00");
}

TEST_F(ConcurrentPosting, TwoStockInsOfOneGoodsAndPositionAddUpOnAnExistingBalanceRow) {
    SetBalance("G1", "A", "P3", 10, 50);
    AddRkd("A1", {{"G1", "A", "P3", 10, 7}});
    AddRkd("B1", {{"G1", "A", "P3", 20, 10}});
    Race([&](TPosting& p, int i, QString& e) { return p.KeepingAccount_RKD(i ? "B1" : "A1", e); });
    EXPECT_TRUE(ok[0] && ok[1]) << err[0].toStdString() << " / " << err[1].toStdString();
    // 50 + 70 + 200 = 320 over 40 pieces gives 8.00; the last two figures leave out the opening
    // 10.
    EXPECT_EQ(Row("G1", "A", "P3"), "8.00|40.00|320.00|30.00|270.00");
}

TEST_F(ConcurrentPosting, TwoReceiptsCannotBothTakeTheLastRemainderOfAnOrderLine) {
    db.exec("insert into purchaseorderhz (VoucherNO) values ('O1');"
            "insert into purchaseorder (VoucherNO,NO,PartNumber,Quantity) values ('O1',1,'G1',5)");
    QString e;
    // The order is posted before any receipt refers to it.
    ASSERT_TRUE(ws->Posting().KeepingAccount_CGDHD("O1", e));
    // Different positions: nothing but the order line is shared between the two receipts.
    AddPurIn("P1", {{"G1", "A", "P3", 5, 1, "PO_VoucherNO='O1',PO_NO=1"}});
    AddPurIn("P2", {{"G1", "B", "P3", 5, 1, "PO_VoucherNO='O1',PO_NO=1"}});
    Race([&](TPosting& p, int i, QString& m) { return p.KeepingAccount_CGRKD(i ? "P2" : "P1", m); });
    EXPECT_NE(ok[0], ok[1]) << err[0].toStdString() << " / " << err[1].toStdString();
    EXPECT_EQ(ok[0] ? err[1] : err[0], FormatLang("ShockOfRelatedOrder", {1}));
    // Both receipts want all 5, so the winner leaves nothing, and the loser must not push the
    // received quantity to 10.
    EXPECT_EQ(Value("select concat(round(InQuantity,2),'|',round(RemainingQuantity,2)) from purchaseorder"), "5.00|0.00");
}

}  // namespace

} // namespace concurrent_posting_test
