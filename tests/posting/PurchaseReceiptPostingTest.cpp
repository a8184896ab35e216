/*
 * Saves purchase receipts, posts them and reads the results back from the database. Stock balance,
 * batch records and purchase order remainders are compared as text joined by '|', and refusals are
 * compared with the formatted message. A receipt that names an order line needs that order posted
 * first. A refused receipt stays saved, so a test can change the conditions and post the same
 * document again.
 */
#include "PostingTestSupport.h"

namespace purchase_receipt_posting_test {

using namespace postingtest;

namespace {

TEST_F(PostingTest, PurchaseReceiptIsValuedWithoutTax) {
    AddPurIn("P1", {{"G1", "A", "P3", 10, 10}});
    QString err;
    ASSERT_TRUE(PostPurIn("P1", err)) << err.toStdString();
    // Price, quantity and amount of the balance, then the quantity and amount received: 10 at 10
    // gives 100.
    EXPECT_EQ(Row("G1", "A", "P3"), "10.00|10.00|100.00|10.00|100.00");
    EXPECT_EQ(Value("select round(UnitPrice,2) from wz where PartNumber='G1'"), "10.00");
    EXPECT_NE(Value("select KeepingAccountDate from pur_inhz"), "NULL");
}

// The order is saved here but not posted, because the first test needs to see a receipt refused
// for that reason. Each test posts the order itself.
class PurchaseOrderReceipt : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        db.exec("insert into purchaseorderhz (VoucherNO) values ('O1');"
                "insert into purchaseorder (VoucherNO,NO,PartNumber,Quantity,ActualAmount) values ('O1',1,'G1',10,100)");
    }
};

TEST_F(PurchaseOrderReceipt, ReceiptsTakeTheOrderRemainderAndNoMore) {
    AddPurIn("P1", {{"G1", "A", "P3", 6, 10, "PO_VoucherNO='O1',PO_NO=1"}});
    QString err;
    EXPECT_FALSE(PostPurIn("P1", err));
    EXPECT_EQ(err, FormatLang("purordernotka", {"O1"}));
    ASSERT_TRUE(ws->Posting().KeepingAccount(vtCGDHD, "O1", err)) << err.toStdString();
    ASSERT_TRUE(PostPurIn("P1", err)) << err.toStdString();
    // 6 of the 10 ordered are received, so 4 remain, on the order line and in the header totals
    // alike.
    EXPECT_EQ(Value("select concat(round(InQuantity,2),'|',round(RemainingQuantity,2)) from purchaseorder"), "6.00|4.00");
    EXPECT_EQ(Value("select concat(round(TotalInQty,2),'|',round(TotalRemainingQty,2)) from purchaseorderhz"), "6.00|4.00");

    // 5 is more than the 4 remaining. The balance checked below must still show the 6 from P1, so
    // a refusal leaves the stock untouched.
    AddPurIn("P2", {{"G1", "A", "P3", 5, 10, "PO_VoucherNO='O1',PO_NO=1"}});
    EXPECT_FALSE(PostPurIn("P2", err));
    EXPECT_EQ(err, FormatLang("ShockOfRelatedOrder", {1}));
    EXPECT_EQ(Row("G1", "A", "P3"), "10.00|6.00|60.00|6.00|60.00");

    // With this user setting the same receipt posts and the remainder goes below zero: 4 - 5 = -1.
    ws->User.MoreThanOrder = 1;
    ASSERT_TRUE(PostPurIn("P2", err)) << err.toStdString();
    EXPECT_EQ(Value("select round(RemainingQuantity,2) from purchaseorder"), "-1.00");
}

TEST_F(PurchaseOrderReceipt, ReceiptAgainstAMissingOrderLineOrOtherGoodsIsRefused) {
    QString err;
    ASSERT_TRUE(ws->Posting().KeepingAccount_CGDHD("O1", err));
    AddPurIn("P1", {{"G1", "A", "P3", 1, 10, "PO_VoucherNO='O1',PO_NO=2"}});
    EXPECT_FALSE(PostPurIn("P1", err));
    EXPECT_EQ(err, FormatLang("noorderinpo", {"O1", 2}));
    AddPurIn("P2", {{"G2", "A", "P3", 1, 10, "PO_VoucherNO='O1',PO_NO=1"}});
    EXPECT_FALSE(PostPurIn("P2", err));
    EXPECT_EQ(err, FormatLang("nowzinpo", {"O1", 1, "G1", "G2"}));
}

// Document numbers are the operator's text: a number that looks like a placeholder is
// written as it stands, not replaced by the line number that follows it in the statement.
TEST_F(PostingTest, AnOrderNumberWithAPercentSignTakesItsReceipt) {
    db.exec("insert into purchaseorderhz (VoucherNO) values ('O%1');"
            "insert into purchaseorder (VoucherNO,NO,PartNumber,Quantity,ActualAmount) values ('O%1',3,'G1',10,100)");
    QString err;
    ASSERT_TRUE(ws->Posting().KeepingAccount(vtCGDHD, "O%1", err)) << err.toStdString();
    AddPurIn("P1", {{"G1", "A", "P3", 6, 10, "PO_VoucherNO='O%1',PO_NO=3"}});
    ASSERT_TRUE(PostPurIn("P1", err)) << err.toStdString();
    // Both the order line and its header must be found under the number with the percent sign, or
    // these totals would not move.
    EXPECT_EQ(Value("select concat(round(InQuantity,2),'|',round(RemainingQuantity,2)) from purchaseorder"), "6.00|4.00");
    EXPECT_EQ(Value("select concat(round(TotalInQty,2),'|',round(TotalRemainingQty,2)) from purchaseorderhz"), "6.00|4.00");
}

TEST_F(PostingTest, PurchaseReceiptBatchesAreMarkedAndFoundByItsReversal) {
    AddPurIn("P1", {{"G2", "A", "P3", 5, 2, "LotNO='L9',ProductionDate='2024-04-01'"}});
    QString err;
    ASSERT_TRUE(PostPurIn("P1", err)) << err.toStdString();
    EXPECT_EQ(Value("select concat(VoucherName,'|',LotNo,'|',date(ProductionDate),'|',round(Quantity,2)) from kcmx"),
              "Pur_in|L9|2024-04-01|5.00");
    // The reversal gives the lot but no production date, and still brings the batch from 5 to 0.
    // The balance keeps its price of 2.00 with quantity and amount at zero.
    AddPurIn("P2", {{"G2", "A", "P3", -5, 2, "LotNO='L9'"}}, "P1");
    ASSERT_TRUE(PostPurIn("P2", err)) << err.toStdString();
    EXPECT_EQ(Value("select round(Quantity,2) from kcmx"), "0.00");
    EXPECT_EQ(Row("G2", "A", "P3"), "2.00|0.00|0.00|0.00|0.00");
}

}  // namespace

} // namespace purchase_receipt_posting_test
