// Posting tests the operator's writable warehouses as a set of codes: a warehouse coded ","
// (between "A" and "B" in the list's text) is refused, and nothing is booked.

#include "OutboundTestSupport.h"

namespace posting_warehouse_right_set_test {

using namespace postingtest;

namespace {

class WarehouseRightSetTest : public OutboundTest {
protected:
    void SetUp() override {
        OutboundTest::SetUp();
        // A and B are writable, so the comma warehouse alone can cause a refusal. A search for ","
        // in the joined text "A,B" would find it and wrongly accept it.
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values (',','Comma');"
                "insert into hw (WarehouseCode,PositionCode,PriceMode) values (',','P3',3);"
                "insert into wr (id,WarehouseCode,`read`,`write`) values (1,'A',1,1),(1,'B',1,1),(1,',',1,0)");
    }
};

TEST_F(WarehouseRightSetTest, StockInToAWarehouseCodedCommaIsRefused) {
    // The first line is allowed by itself; the zero count below shows that it is not booked when
    // the second one is refused.
    AddRkd("R1", {{"G1", "A", "P3", 1, 1}, {"G1", ",", "P3", 1, 1}});
    QString err;
    EXPECT_FALSE(PostRkd("R1", err));
    EXPECT_EQ(err, FormatLang("nowarehouseright", {","}));
    EXPECT_EQ(Value("select count(*) from `202405`"), "0");
    EXPECT_EQ(Value("select KeepingAccountDate is null from rkdhz"), "1");
}

TEST_F(WarehouseRightSetTest, StockOutFromAWarehouseCodedCommaIsRefused) {
    SetBalance("G1", ",", "P3", 10, 40);
    AddCkd("C1", {{"G1", ",", "P3", 5, 4}});
    QString err;
    EXPECT_FALSE(PostCkd("C1", err));
    EXPECT_EQ(err, FormatLang("nowarehouseright", {","}));
    EXPECT_EQ(Row("G1", ",", "P3"), "4.00|10.00|40.00|0.00|0.00");
}

TEST_F(WarehouseRightSetTest, AWritableCodeCountsWhateverItsLetterCaseAndTrailingBlanks) {
    // "a " has to count as A, so the set must ignore case and trailing blanks. The receipt then
    // lands in A's balance: 2 x 3 = 6.
    AddRkd("R1", {{"G1", "a ", "P3", 2, 3}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err)) << err.toStdString();
    EXPECT_EQ(Row("G1", "A", "P3"), "3.00|2.00|6.00|2.00|6.00");
}

} // namespace

} // namespace posting_warehouse_right_set_test
