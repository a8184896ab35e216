/*
 * Posts stock-out vouchers and checks how each line is costed, what is left in the month row and
 * what is drawn from first-in-first-out layers. SetBalance fills the month row, while AddOpening
 * and posted stock-ins supply the layers, so a layer test may need both. PostCkd can rewrite the
 * voucher's own lines, which is why many checks read ckd back. OutRow gives unit price, closing
 * quantity, closing amount, issued quantity and issued amount.
 */
#include "OutboundTestSupport.h"

namespace stock_out_posting_test {

using namespace postingtest;

namespace {

struct CostingCase {
    const char* Position;
    double SavedPrice;
    const char* Line;   // UnitPrice|Amount of the posted line
    const char* Month;  // month row after the issue
};

class StockOutCosting : public OutboundTest, public ::testing::WithParamInterface<CostingCase> {};

TEST_P(StockOutCosting, LineIsCostedByThePositionsMethod) {
    const auto& c = GetParam();
    // The balance is worth 40 / 10 = 4.00 a piece. P3 ignores the saved price of 9 and issues 5 x
    // 4 = 20, whereas P2 and P4 keep the saved 7 and issue 35.
    SetBalance("G1", "A", c.Position, 10, 40);
    AddCkd("C1", {{"G1", "A", c.Position, 5, c.SavedPrice}});
    QString err;
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    EXPECT_EQ(Value("select concat(round(UnitPrice,2),'|',round(Amount,2)) from ckd"), c.Line);
    EXPECT_EQ(OutRow("G1", "A", c.Position), c.Month);
    EXPECT_EQ(Value("select round(TotalAmount,2) from ckdhz"), QString(c.Line).section('|', 1));
}

// For P2 and P4 the month row is left with 40 - 35 = 5 for 5 pieces, but its unit price shows the
// issue price of 7.00 and not 5 / 5 = 1.00.
INSTANTIATE_TEST_SUITE_P(Positions, StockOutCosting,
                         ::testing::Values(CostingCase{"P3", 9, "4.00|20.00", "4.00|5.00|20.00|5.00|20.00"},
                                           CostingCase{"P2", 7, "7.00|35.00", "7.00|5.00|5.00|5.00|35.00"},
                                           CostingCase{"P4", 7, "7.00|35.00", "7.00|5.00|5.00|5.00|35.00"}));

TEST_F(OutboundTest, FifoLineSpanningTwoLayersIsSplitOneLinePerLayer) {
    // The month row and the opening layer describe the same 10 pieces at 2. After the receipt
    // there are 30 pieces worth 80; the issue takes 10 x 2 and 5 x 3, together 35, leaving 15
    // worth 45.
    SetBalance("G1", "A", "P0", 10, 20);
    AddOpening("G1", "A", "P0", 10, 2);
    AddRkd("R1", {{"G1", "A", "P0", 20, 3}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err)) << err.toStdString();
    AddCkd("C1", {{"G1", "A", "P0", 15, 0, "Memo='first'"}});
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    EXPECT_EQ(db.rows("select NO,round(Quantity,2),round(UnitPrice,2),round(Amount,2),F_VoucherType,F_VoucherNO,Memo,round(RemainingQuantity,2) from ckd order by NO"),
              (QList<QStringList>{{"1", "10.00", "2.00", "20.00", "qckc", "", "first", "20.00"},
                                  {"2", "5.00", "3.00", "15.00", "rkd", "R1", GetLangString("SplitFrom") + "1", "15.00"}}));
    // For an opening layer F_NO holds the ID of the qckc row, since that layer has no voucher
    // number to point at.
    EXPECT_EQ(Value("select F_NO from ckd where NO=1"), Value("select ID from qckc"));
    EXPECT_EQ(Value("select round(QuantityOut,2) from qckc"), "10.00");
    EXPECT_EQ(Value("select round(QuantityOut,2) from rkd"), "5.00");
    EXPECT_EQ(OutRow("G1", "A", "P0"), "3.00|15.00|45.00|15.00|35.00");
}

TEST_F(OutboundTest, FifoWithoutOpenLayerIsRefusedAndChangesNothing) {
    AddCkd("C1", {{"G1", "A", "P0", 1, 0, "Memo='m'"}});
    QString err;
    EXPECT_FALSE(PostCkd("C1", err));
    EXPECT_EQ(err, GetLangString("FirstNotFount") + GetLangString("NO") + ":1 G1 m");
    EXPECT_EQ(Value("select KeepingAccountDate from ckdhz"), "NULL");
}

TEST_F(OutboundTest, ReversingAFifoStockOutGivesTheQuantityBackToItsLayer) {
    AddOpening("G1", "A", "P0", 10, 2);
    AddCkd("C1", {{"G1", "A", "P0", 10, 0}});
    QString err;
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    // The reversal keeps its own price of 5, giving -50.00, although the layer cost 2. Only the
    // drawn quantity goes back to the layer, from 10 to 0.
    AddCkd("C2", {{"G1", "A", "P0", -10, 5}}, "C1");
    ASSERT_TRUE(PostCkd("C2", err)) << err.toStdString();
    EXPECT_EQ(Value("select round(QuantityOut,2) from qckc"), "0.00");
    EXPECT_EQ(Value("select concat(round(UnitPrice,2),'|',round(Amount,2)) from ckd where VoucherNO='C2'"), "5.00|-50.00");
}

TEST_F(OutboundTest, PostedStockOutIsRefusedASecondTime) {
    AddCkd("C1", {{"G1", "A", "P3", 1, 1}});
    QString err;
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    EXPECT_FALSE(PostCkd("C1", err));
    EXPECT_EQ(err, "'C1'" + GetLangString("VoucherKeepedAccount"));
    // Nothing was in stock, so the average cost is 0 and the quantity goes to -1. A second booking
    // would have made it -2.
    EXPECT_EQ(OutRow("G1", "A", "P3"), "0.00|-1.00|0.00|1.00|0.00");
}

TEST_F(OutboundTest, MemoIsStoredAsWrittenAndOnlyAPlainNullBecomesNull) {
    // After C++ and SQL unescaping the memos are null, a "null and x",(1),(2. The last one
    // resembles the end of one value row and the start of others, so the count must still be 3.
    AddCkd("C1", {{"G1", "A", "P4", 1, 1, "Memo='null'"}, {"G1", "A", "P4", 1, 1, "Memo='a \\\"null'"},
                  {"G1", "A", "P4", 1, 1, "Memo='x\\\",(1),(2'"}});
    QString err;
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    EXPECT_EQ(db.rows("select ifnull(Memo,'<NULL>') from ckd order by NO"),
              (QList<QStringList>{{"<NULL>"}, {"a \"null"}, {"x\",(1),(2"}}));
    EXPECT_EQ(Value("select count(*) from ckd"), "3");
}

TEST_F(OutboundTest, NegativeStockIsRefusedForAnOperatorWithTheRestriction) {
    ws->User.No_INV = 1;
    SetBalance("G1", "A", "P3", 2, 8);
    AddCkd("C1", {{"G1", "A", "P3", 3, 0}});
    QString err;
    EXPECT_FALSE(PostCkd("C1", err));
    EXPECT_EQ(err, FormatLang("KAAbnormalNO_INV", {"\r", "A", "P3", "\r", "G1", "2.00", "\r", "C1", 1, "3.00", "\r"}));
    EXPECT_EQ(OutRow("G1", "A", "P3"), "4.00|2.00|8.00|0.00|0.00");
}

TEST_F(OutboundTest, OutRequestRemainderLimitsTheIssueUnlessTheOperatorMayExceedIt) {
    db.exec("insert into outreqhz (VoucherNO) values ('Q1');"
            "insert into outreq (VoucherNO,NO,PartNumber,Quantity) values ('Q1',1,'G1',3),('Q1',2,'G2',1)");
    QString err;
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKSQD("Q1", err)) << err.toStdString();
    AddCkd("C1", {{"G1", "A", "P4", 4, 1, "OR_VoucherNo='Q1',OR_NO=1"}});
    EXPECT_FALSE(PostCkd("C1", err));
    EXPECT_EQ(err, FormatLang("ShockOfRelatedReq", {1}));
    ws->User.MoreThanOrder = 1;
    ASSERT_TRUE(PostCkd("C1", err)) << err.toStdString();
    EXPECT_EQ(Value("select concat(round(OutQuantity,2),'|',round(RemainingQuantity,2)) from outreq where NO=1"), "4.00|-1.00");
    EXPECT_EQ(Value("select concat(round(TotalOutQty,2),'|',round(TotalRemainingQty,2)) from outreqhz"), "4.00|0.00");
}

}  // namespace

} // namespace stock_out_posting_test
