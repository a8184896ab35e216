/*
 * Races two outbound postings that share a cost layer, a batch or a customer, and checks that
 * neither overwrites the other's change. Race runs the same lambda for index 0 and 1, and results
 * land in ok and err under that index. Either side may go first, so the tests compare totals that
 * come out the same in both orders.
 */
#include "OutboundTestSupport.h"
#include "RaceSupport.h"

namespace concurrent_outbound_test {

using namespace postingtest;

namespace {

using ConcurrentOutbound = Racing<OutboundTest>;

TEST_F(ConcurrentOutbound, TwoStockOutsDrawTheLayersOneAfterTheOther) {
    AddOpening("G1", "A", "P0", 10, 2);
    AddOpening("G1", "A", "P0", 10, 3);
    AddCkd("C1", {{"G1", "A", "P0", 8, 0}});
    AddCkd("C2", {{"G1", "A", "P0", 8, 0}});
    Race([&](TPosting& p, int i, QString& e) { return p.KeepingAccount_CKD(i ? "C2" : "C1", e); });
    ASSERT_TRUE(ok[0] && ok[1]) << err[0].toStdString() << " / " << err[1].toStdString();
    // Whichever posts second finds 2 left in the first layer and takes 6 from the next: 10 x 2 + 6
    // x 3 = 38.
    EXPECT_EQ(Column("select round(QuantityOut,2) from qckc order by ID"), "10.00,6.00");
    EXPECT_EQ(Value("select round(sum(Quantity),2) from ckd"), "16.00");
    EXPECT_EQ(Value("select round(sum(Amount),2) from ckd"), "38.00");
    EXPECT_EQ(OutRow("G1", "A", "P0"), "3.00|-16.00|-38.00|16.00|38.00");
}

TEST_F(ConcurrentOutbound, TwoIssuesFromOneBatchTakeBothQuantities) {
    AddLot("L1", "G2", "A", "P4", 10, "2024-05-01");
    AddCkd("C1", {{"G2", "A", "P4", 6, 1}});
    AddCkd("C2", {{"G2", "A", "P4", 3, 1}});
    Race([&](TPosting& p, int i, QString& e) { return p.KeepingAccount_CKD(i ? "C2" : "C1", e); });
    ASSERT_TRUE(ok[0] && ok[1]) << err[0].toStdString() << " / " << err[1].toStdString();
    // A lost update would leave 4 or 7 instead of 10 - 6 - 3 = 1.
    EXPECT_EQ(Lots(), "L1:1.00");
}

TEST_F(ConcurrentOutbound, TwoDeliveriesToOneCustomerKeepBothPointChanges) {
    db.exec("insert into customer (CustomerNO,UsePoints,PointsOnHand) values ('C01',1,40)");
    AddXsd("S1", {{"G1", "A", "P4", 10, 100}}, "CustomerNo='C01'");
    // Different goods, so the two deliveries meet at the customer's points and not at a stock row.
    AddXsd("S2", {{"G3", "A", "P4", 30, 100}}, "CustomerNo='C01'");
    Prepare = [](TWorkstation& w) {
        w.Ctx->Settings.UseMoney = 100;
        w.Ctx->Settings.GetPoints = 1;
    };
    Race([&](TPosting& p, int i, QString& e) { return p.KeepingAccount_XSCKD(i ? "S2" : "S1", e); });
    ASSERT_TRUE(ok[0] && ok[1]) << err[0].toStdString() << " / " << err[1].toStdString();
    // One point per 100 of sales: 40 + 1000/100 + 3000/100 = 80.
    EXPECT_EQ(Value("select PointsOnHand from customer"), "80");
}

}  // namespace

} // namespace concurrent_outbound_test
