/*
 * Posts sales deliveries and checks what each one writes: cost on the delivery line, stock
 * balance, customer points, sales order remainders and remembered customer prices. The cost
 * depends on the position: P4 uses the goods' planned price, P2 the average of the balance, P0 the
 * opening batches in first-in-first-out order. Workstation settings and user rights are changed in
 * memory before posting, while documents and goods are changed by SQL. A refused delivery stays
 * saved and can be corrected and posted again.
 */
#include "OutboundTestSupport.h"

namespace sales_delivery_posting_test {

using namespace postingtest;

namespace {

// Customer C01 starts with 40 points and earns 1 point for each 100 of sales. The expected point
// totals below all start from these numbers.
class SalesDelivery : public OutboundTest {
protected:
    void SetUp() override {
        OutboundTest::SetUp();
        db.exec("insert into customer (CustomerNO,CropName,UsePoints,PointsOnHand) values ('C01','Buyer',1,40)");
        auto& s = ws->Ctx->Settings;
        s.UseMoney = 100;
        s.GetPoints = 1;
    }
    // Reads the delivery with the highest number together with C01's current points. The order is
    // by document number, not by time of posting.
    QString Points() {
        return Value("select concat(h.IncPoints,'|',h.RemainPoints,'|',h.UsePoints,'|',c.PointsOnHand) from xsdhz h,customer c where c.CustomerNO='C01' order by h.VoucherNO desc limit 1");
    }
};

TEST_F(SalesDelivery, PlannedPricePositionCostsAtTheGoodsPlannedPrice) {
    db.exec("update wz set UnitPrice=3 where PartNumber='G1'");
    AddXsd("S1", {{"G1", "A", "P4", 10, 11.3}});
    QString err;
    ASSERT_TRUE(PostXsd("S1", err)) << err.toStdString();
    EXPECT_EQ(Value("select concat(round(CostPrice,2),'|',round(CostAmount,2),'|',round(SalePrice,2)) from xsd"), "3.00|30.00|11.30");
    // No stock was set up, so issuing 10 at 3 takes the balance to -10 and -30; the last two
    // values are the quantity and amount sold.
    EXPECT_EQ(OutRow("G1", "A", "P4", "Sale"), "3.00|-10.00|-30.00|10.00|30.00");
    EXPECT_EQ(Value("select round(TotalCostAmount,2) from xsdhz"), "30.00");
}

// The balance gives 45 / 10 = 4.50, so 2 cost 9.00. The cost of 1 saved on the line must be
// overwritten.
TEST_F(SalesDelivery, WeightedAveragePositionCostsAtTheBalanceNotTheSavedPrice) {
    SetBalance("G1", "A", "P2", 10, 45);
    AddXsd("S1", {{"G1", "A", "P2", 2, 11.3, "CostPrice=1,CostAmount=2"}});
    QString err;
    ASSERT_TRUE(PostXsd("S1", err)) << err.toStdString();
    EXPECT_EQ(Value("select concat(round(CostPrice,2),'|',round(CostAmount,2)) from xsd"), "4.50|9.00");
}

TEST_F(SalesDelivery, CustomerEarnsPointsRoundedHalfToEven) {
    // 125 at 10 is 1250, worth 12.5 points. Half to even gives 12, where ordinary rounding would
    // give 13, and 40 + 12 = 52.
    AddXsd("S1", {{"G1", "A", "P4", 125, 10}}, "CustomerNo='C01'");
    QString err;
    ASSERT_TRUE(PostXsd("S1", err)) << err.toStdString();
    EXPECT_EQ(Points(), "12|52|0|52");
}

// The points the delivery costs, then the expected result in the column order of Points(), then
// the line's amount with tax, amount without tax and DR.
struct PayCase {
    int TotalPoints;
    const char* Points;
    const char* Charged;
};
class PayingWithPoints : public SalesDelivery, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayingWithPoints, DeliveryIsFreeOnlyWhenTheCustomerHasThePoints) {
    ws->Ctx->Settings.UsePoints = ws->Ctx->Settings.GetGoods = 1;
    AddXsd("S1", {{"G1", "A", "P4", 10, 11.3}},
           QString("CustomerNo='C01',UsePoints=1,TotalPoints=%1").arg(GetParam().TotalPoints));
    QString err;
    ASSERT_TRUE(PostXsd("S1", err)) << err.toStdString();
    EXPECT_EQ(Points(), GetParam().Points);
    EXPECT_EQ(Value("select concat(round(ActualAmount,2),'|',round(NoTaxAmount,2),'|',round(DR,0)) from xsd"), GetParam().Charged);
}

// 30 points are covered by the 40 on hand: 10 are left and the line's amounts become zero. 50 are
// not covered, so the delivery posts as an ordinary sale: its UsePoints flag is cleared, 113.00 is
// charged and earns 1 point, giving 41.
INSTANTIATE_TEST_SUITE_P(Points, PayingWithPoints,
                         ::testing::Values(PayCase{30, "-30|10|1|10", "0.00|0.00|100"},
                                           PayCase{50, "1|41|0|41", "113.00|100.00|100"}));

TEST_F(SalesDelivery, BelowCostIsRefusedForSalesButNotForTheirReversal) {
    ws->User.No_Profit = 1;
    db.exec("update wz set UnitPrice=10 where PartNumber='G1'");
    AddXsd("S1", {{"G1", "A", "P4", 10, 10.7349}});  // 95.00 without tax against a cost of 100
    QString err;
    EXPECT_FALSE(PostXsd("S1", err));
    EXPECT_EQ(err, FormatLang("KAAbnormalNO-Profit", {"\r", "S1", "\r", 1, "\r", "95.00", "\r", "100.00", "\r"}));
    // 99.996 is slightly under the cost of 100 but reads 100.00 at two decimals, and the delivery
    // posts. An exact comparison would refuse it.
    db.exec("update xsd set SalePrice=11.29955,NoTaxSalePrice=9.9996,NoTaxAmount=99.996");
    ASSERT_TRUE(PostXsd("S1", err)) << err.toStdString();
    db.exec("update wz set UnitPrice=100 where PartNumber='G1'");  // now the sale reads below cost
    // OffsetedVoucherNO names the delivery being reversed. The user setting that refused S1 is
    // still on here.
    AddXsd("S2", {{"G1", "A", "P4", -10, 11.3}}, "OffsetedVoucherNO='S1'");
    ASSERT_TRUE(PostXsd("S2", err)) << err.toStdString();
}

TEST_F(SalesDelivery, DeliveryReducesTheSalesOrderRemainders) {
    db.exec("insert into orderhz (VoucherNO) values ('SO1');"
            "insert into `order` (VoucherNO,NO,PartNumber,Quantity) values ('SO1',1,'G1',10)");
    QString err;
    ASSERT_TRUE(ws->Posting().KeepingAccount_XSDHD("SO1", err)) << err.toStdString();
    AddXsd("S1", {{"G1", "A", "P4", 4, 11.3, "SO_VoucherNo='SO1',SO_NO=1"}});
    ASSERT_TRUE(PostXsd("S1", err)) << err.toStdString();
    EXPECT_EQ(Value("select concat(round(OutQuantity,2),'|',round(RemainingQuantity,2)) from `order`"), "4.00|6.00");
    EXPECT_EQ(Value("select concat(round(TotalOutQty,2),'|',round(TotalRemainingQty,2)) from orderhz"), "4.00|6.00");
    // S1 took 4 of 10, so 7 is more than the 6 remaining and S2 is refused.
    AddXsd("S2", {{"G1", "A", "P4", 7, 11.3, "SO_VoucherNo='SO1',SO_NO=1"}});
    EXPECT_FALSE(PostXsd("S2", err));
    EXPECT_EQ(err, FormatLang("ShockOfRelatedOrder", {1}));
}

// The 15 sold take all 10 of the first opening batch at 2 and 5 of the second at 3, so the line
// becomes two, costing 20 and 15. The sale amounts follow the quantities and still add up to the
// original line: 100 + 50 = 150, 13 + 6.50 = 19.50, 113 + 56.50 = 169.50.
TEST_F(SalesDelivery, SplitFifoLineRecomputesTheSaleAmountsOfBothPieces) {
    AddOpening("G1", "A", "P0", 10, 2);
    AddOpening("G1", "A", "P0", 10, 3);
    db.exec("insert into xsdhz (VoucherNO) values ('S1');"
            "insert into xsd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,SalePrice,NoTaxSalePrice,TaxRate,DR,NoTaxAmount,Tax,ActualAmount) "
            "values ('S1',1,'G1','A','P0',15,11.3,10,0.13,0,150,19.5,169.5)");
    QString err;
    ASSERT_TRUE(PostXsd("S1", err)) << err.toStdString();
    EXPECT_EQ(db.rows("select round(Quantity,2),round(CostAmount,2),round(NoTaxAmount,2),round(Tax,2),round(ActualAmount,2) from xsd order by NO"),
              (QList<QStringList>{{"10.00", "20.00", "100.00", "13.00", "113.00"}, {"5.00", "15.00", "50.00", "6.50", "56.50"}}));
}

TEST_F(SalesDelivery, CustomerPriceIsRememberedAndReplaced) {
    ws->Ctx->Settings.bAutoCusPrice = true;
    AddXsd("S1", {{"G1", "A", "P4", 1, 11.3}}, "CustomerNo='C01'");
    AddXsd("S2", {{"G1", "A", "P4", 1, 12.5}}, "CustomerNo='C01'");
    QString err;
    ASSERT_TRUE(PostXsd("S1", err)) << err.toStdString();
    ASSERT_TRUE(PostXsd("S2", err)) << err.toStdString();
    // group_concat would list a second row as well, so a single price proves that S2 replaced the
    // price from S1 instead of adding to it.
    EXPECT_EQ(Value("select group_concat(round(SalePrice,2)) from cus_wz"), "12.50");
}

}  // namespace

} // namespace sales_delivery_posting_test
