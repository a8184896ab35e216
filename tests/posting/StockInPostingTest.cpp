/*
 * Posts stock-in vouchers against a live database and compares the resulting rows as rounded text.
 * A test typically sets an opening balance, adds an unposted voucher with AddRkd, posts it with
 * PostRkd, then reads the balance through Row or single columns through Value. Balances live in
 * the month table `202405`; Row gives unit price, closing quantity, closing amount, received
 * quantity and received amount. A reversal is a voucher with negative quantities that names the
 * one it undoes, which has to be posted before it.
 */
#include "PostingTestSupport.h"

namespace stock_in_posting_test {

using namespace postingtest;

namespace {

struct CostingCase {
    const char* Position;
    const char* GoodsCostAfter;  // wz.UnitPrice after a stock-in at 7.00
};

class StockInCosting : public PostingTest, public ::testing::WithParamInterface<CostingCase> {};

TEST_P(StockInCosting, ReceiptAveragesStoredBalanceWhateverTheCostingMethod) {
    const QString pos = GetParam().Position;
    // 10 pieces worth 50 plus 10 at 7 make 20 pieces worth 120, so the average is 6.00. The last
    // two columns hold just the receipt, 10 and 70.
    SetBalance("G2", "A", pos, 10, 50);
    AddRkd("R1", {{"G2", "A", pos, 10, 7}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err)) << err.toStdString();
    EXPECT_EQ(Row("G2", "A", pos), "6.00|20.00|120.00|10.00|70.00");
    EXPECT_EQ(Value("select round(UnitPrice,2) from wz where PartNumber='G2'"), GetParam().GoodsCostAfter);

    AddRkd("R2", {{"G2", "A", pos, 20, 9}});
    ASSERT_TRUE(PostRkd("R2", err)) << err.toStdString();
    EXPECT_EQ(Row("G2", "A", pos), "7.50|40.00|300.00|30.00|250.00");
}

// P4 is the exception: a stock-in there leaves the goods' cost price at 1.00, while the other
// three positions take over the receipt price.
INSTANTIATE_TEST_SUITE_P(Positions, StockInCosting,
                         ::testing::Values(CostingCase{"P3", "7.00"}, CostingCase{"P0", "7.00"},
                                           CostingCase{"P2", "7.00"}, CostingCase{"P4", "1.00"}));

TEST_F(PostingTest, StockInStampsHeaderAndSnapshotsEachLineFromThePreviousOne) {
    // Both lines hit one balance row, so the second snapshot must build on the first: 4 x 2.5 = 10
    // gives 2.50 a piece, then 10 + 6 x 5 = 40 over 10 pieces gives 4.00.
    AddRkd("R1", {{"G1", "A", "P3", 4, 2.5}, {"G1", "A", "P3", 6, 5}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err)) << err.toStdString();
    EXPECT_EQ(Row("G1", "A", "P3"), "4.00|10.00|40.00|10.00|40.00");
    EXPECT_EQ(db.rows("select NO,round(RemainingQuantity,2),round(RemainingUnitPrice,2),round(RemainingAmount,2) from rkd order by NO"),
              (QList<QStringList>{{"1", "4.00", "2.50", "10.00"}, {"2", "10.00", "4.00", "40.00"}}));
    // The double quotes in the operator's name must reach the header unchanged, and the posting
    // date is the business date.
    EXPECT_EQ(Value("select concat(KAName,'|',KeepingAccountDate) from rkdhz"), "Ann \"A\"|2024-05-15 10:00:00");
    EXPECT_NE(Value("select ServerTimeOfKA from rkdhz"), "NULL");
}

TEST_F(PostingTest, PostedStockInIsRefusedASecondTime) {
    AddRkd("R1", {{"G1", "A", "P3", 1, 1}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err));
    EXPECT_FALSE(PostRkd("R1", err));
    EXPECT_EQ(err, "'R1'" + GetLangString("VoucherKeepedAccount"));
    EXPECT_EQ(Row("G1", "A", "P3"), "1.00|1.00|1.00|1.00|1.00");
}

TEST_F(PostingTest, ReversalGivesBackExactlyWhatTheReversedStockInBrought) {
    // The receipt lifts 10 pieces worth 50 to 20 worth 120, average 6.00. The reversal has to take
    // out 10 x 7 = 70, not 10 x 6 = 60, to land on 50 again.
    SetBalance("G1", "A", "P3", 10, 50);
    AddRkd("R1", {{"G1", "A", "P3", 10, 7}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err));
    AddRkd("R2", {{"G1", "A", "P3", -10, 7}}, "R1");
    ASSERT_TRUE(PostRkd("R2", err)) << err.toStdString();
    EXPECT_EQ(Row("G1", "A", "P3"), "5.00|10.00|50.00|0.00|0.00");
}

TEST_F(PostingTest, ReversalToZeroKeepsTheStoredUnitCost) {
    AddRkd("R1", {{"G1", "A", "P3", 10, 7}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err));
    AddRkd("R2", {{"G1", "A", "P3", -10, 7}}, "R1");
    ASSERT_TRUE(PostRkd("R2", err)) << err.toStdString();
    // With quantity and amount both at zero there is no average to compute, so the row keeps its
    // last unit cost of 7.00.
    EXPECT_EQ(Row("G1", "A", "P3"), "7.00|0.00|0.00|0.00|0.00");
}

TEST_F(PostingTest, ReversalOfUnpostedStockInIsRefused) {
    AddRkd("R1", {{"G1", "A", "P3", 10, 7}});
    // R1 is still unposted here, so there is nothing booked to take back. The message names R1,
    // not the reversing voucher.
    AddRkd("R2", {{"G1", "A", "P3", -10, 7}}, "R1");
    QString err;
    EXPECT_FALSE(PostRkd("R2", err));
    EXPECT_EQ(err, FormatLang("beoffsetvnotka", {"R1"}));
}

TEST_F(PostingTest, FifoReversalTakesBothDocumentsOutOfTheLayersUnlessDrawnOn) {
    AddRkd("R1", {{"G1", "A", "P0", 10, 7}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err));
    // Stands in for issues that have drawn 3 of the 10 pieces, which is enough to block the
    // reversal.
    db.exec("update rkd set QuantityOut=3 where VoucherNO='R1'");
    AddRkd("R2", {{"G1", "A", "P0", -10, 7}}, "R1");
    EXPECT_FALSE(PostRkd("R2", err));
    EXPECT_EQ(err, FormatLang("befifo", {1, "R1"}));
    EXPECT_EQ(Row("G1", "A", "P0"), "7.00|10.00|70.00|10.00|70.00");

    // With nothing drawn the same R2 posts, so the refused attempt had left it unposted.
    // NoGettingPrice = 1 on R1's line marks it as out of the layers.
    db.exec("update rkd set QuantityOut=0 where VoucherNO='R1'");
    ASSERT_TRUE(PostRkd("R2", err)) << err.toStdString();
    EXPECT_EQ(Value("select NoGettingPrice from rkd where VoucherNO='R1'"), "1");
}

TEST_F(PostingTest, NegativeStockGuardRefusesAndWritesNothing) {
    // A negative receipt takes stock away, so the guard applies to it too: 5 - 8 would leave -3.
    // The message quotes the old balance and the line's quantity.
    ws->User.No_INV = 1;
    SetBalance("G1", "A", "P3", 5, 25);
    AddRkd("R1", {{"G1", "A", "P3", -8, 5}});
    QString err;
    EXPECT_FALSE(PostRkd("R1", err));
    EXPECT_TRUE(err.contains("R1")) << err.toStdString();
    EXPECT_EQ(err, FormatLang("KAAbnormalNO_INV", {"\r", "A", "P3", "\r", "G1", "5.00", "\r", "R1", 1, "-8.00", "\r"}));
    EXPECT_EQ(Row("G1", "A", "P3"), "5.00|5.00|25.00|0.00|0.00");
    EXPECT_EQ(Value("select KeepingAccountDate from rkdhz"), "NULL");
}

TEST_F(PostingTest, LowerLimitGuardLooksAtTheNewBalanceEvenWhenItRises) {
    ws->User.NoLessLowerLimt = 1;
    // The limit is 100 and the balance would go from 10 to 30. That is a rise, but still under the
    // limit, so the receipt is refused.
    SetBalance("G3", "A", "P3", 10, 10);
    AddRkd("R1", {{"G3", "A", "P3", 20, 1}});
    QString err;
    EXPECT_FALSE(PostRkd("R1", err));
    EXPECT_EQ(err, FormatLang("KAAbnormalNOLessLowerLimit",
                              {"\r", "A", "P3", "\r", "G3", "100.00", "10.00", "\r", "R1", 1, "20.00", "\r"}));
}

TEST_F(PostingTest, StockTakeSurplusBooksProfitAndLossInAPeriodInStockTaking) {
    db.exec("update pdate set StocktakingDate='2024-05-31 18:00:00'");
    AddRkd("R1", {{"G1", "A", "P3", 3, 2}});
    QString err;
    EXPECT_FALSE(PostRkd("R1", err));
    EXPECT_EQ(err, GetLangString("InStockTaking"));
    // With the two extra arguments the posting is accepted during stock-taking and runs inside the
    // caller's transaction. It must leave that transaction open, because the caller commits.
    ws->Conn.StartTransaction();
    ASSERT_TRUE(ws->Posting().KeepingAccount_RKD("R1", err, true, true)) << err.toStdString();
    EXPECT_TRUE(ws->Conn.InTransaction());
    ws->Conn.Commit();
    // The 3 pieces at 2 go to the profit and loss columns as 3.00 and 6.00; the received quantity
    // stays at 0.00.
    EXPECT_EQ(Value("select concat(round(ProfitAndLossQuantity,2),'|',round(ProfitAndLossAmount,2),'|',round(FinalQuantity,2),'|',round(InStockingQuantity,2)) from `202405`"),
              "3.00|6.00|3.00|0.00");
}

TEST_F(PostingTest, GoodsCostPriceFollowsReceiptsWithoutSellingPriceAndNotForAmountOnlyLines) {
    SetBalance("G1", "A", "P3", 10, 50);
    AddRkd("R1", {{"G1", "A", "P3", 4, 6}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err)) << err.toStdString();
    EXPECT_EQ(Value("select round(UnitPrice,2) from wz where PartNumber='G1'"), "6.00");

    // An amount-only surplus of 0 at price 0 leaves the goods' cost price alone.
    AddRkd("R2", {{"G1", "A", "P3", 0, 0}});
    db.exec("update rkd set Amount=5 where VoucherNO='R2'");
    ASSERT_TRUE(PostRkd("R2", err)) << err.toStdString();
    EXPECT_EQ(Value("select round(UnitPrice,2) from wz where PartNumber='G1'"), "6.00");
    // 50 + 24 + 5 = 79 over an unchanged 14 pieces is 5.64, and the received amount is 24 + 5 =
    // 29.
    EXPECT_EQ(Row("G1", "A", "P3"), "5.64|14.00|79.00|4.00|29.00");

    AddRkd("R3", {{"G3", "A", "P3", 1, 8}});
    ASSERT_TRUE(PostRkd("R3", err)) << err.toStdString();
    EXPECT_EQ(Value("select concat(round(UnitPrice,2),'|',round(ProfitRate,2)) from wz where PartNumber='G3'"), "8.00|20.00");
}

TEST_F(PostingTest, CostingMethodChangedElsewhereCountsAtOnce) {
    AddRkd("R1", {{"G1", "A", "P3", 10, 7}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err));
    // The change bypasses the posting object, so posting has to read the mode afresh; with a
    // remembered one the second receipt would set the price to 9.00.
    db.exec("update hw set PriceMode=4 where PositionCode='P3'");  // another workstation re-costs
    AddRkd("R2", {{"G1", "A", "P3", 10, 9}});
    ASSERT_TRUE(PostRkd("R2", err));
    EXPECT_EQ(Value("select round(UnitPrice,2) from wz where PartNumber='G1'"), "7.00");
}

TEST_F(PostingTest, BatchTrackedStockInRecordsItsBatchAndItsReversalEmptiesIt) {
    AddRkd("R1", {{"G2", "A", "P3", 5, 2, "LotNO='L1'"}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err)) << err.toStdString();
    EXPECT_EQ(db.rows("select LotNo,ifnull(ProductionDate,'none'),round(Quantity,2),StockingDate,VoucherName,InVoucherNO from kcmx"),
              (QList<QStringList>{{"L1", "none", "5.00", "2024-05-15 10:00:00", "In", "R1"}}));

    // Records a draw of 2 from the batch. The reversal is refused while that trace exists and goes
    // through once it is deleted.
    db.exec("insert into batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) select 'C1',1,id,2,'Out' from kcmx");
    AddRkd("R2", {{"G2", "A", "P3", -5, 2, "LotNO='L1'"}}, "R1");
    EXPECT_FALSE(PostRkd("R2", err));
    EXPECT_EQ(err, FormatLang("bepick", {1, "R1"}));

    db.exec("delete from batchtrace");
    ASSERT_TRUE(PostRkd("R2", err)) << err.toStdString();
    EXPECT_EQ(Value("select round(Quantity,2) from kcmx"), "0.00");
}

TEST_F(PostingTest, StockInForProductionOrderAndJobAssignmentRaisesTheirReceivedQuantities) {
    db.exec("insert into productionorderhz (VoucherNO) values ('M1');"
            "insert into productionorder (VoucherNO,NO,PartNumber,Quantity) values ('M1',1,'G1',10);"
            "insert into scpgdhz (VoucherNO) values ('J1');"
            "insert into scpgd (VoucherNO,NO,PartNumber,Quantity,UnitPrice) values ('J1',1,'G1',10,1.5);");
    // The line points at a production order and a job assignment. Both must be posted first, and
    // the order is checked before the assignment, hence the sequence of the two messages.
    AddRkd("R1", {{"G1", "A", "P3", 4, 2, "MO_VoucherNO='M1',MO_NO=1,JA_VoucherNO='J1',JA_NO=1"}});
    QString err;
    EXPECT_FALSE(PostRkd("R1", err));
    EXPECT_EQ(err, FormatLang("monotka", {"M1"}));
    ASSERT_TRUE(ws->Posting().KeepingAccount_SCDHD("M1", err)) << err.toStdString();
    EXPECT_FALSE(PostRkd("R1", err));
    EXPECT_EQ(err, FormatLang("janotka", {"J1"}));
    ASSERT_TRUE(ws->Posting().KeepingAccount_SCPGD("J1", err)) << err.toStdString();
    ASSERT_TRUE(PostRkd("R1", err)) << err.toStdString();
    EXPECT_EQ(Value("select concat(round(InQuantity,2),'|',round(RemainingQuantity,2)) from productionorder"), "4.00|6.00");
    EXPECT_EQ(Value("select concat(round(TotalInQty,2),'|',round(TotalRemainingQty,2)) from productionorderhz"), "4.00|6.00");
    // The assignment values the 4 pieces at its own price, 4 x 1.5 = 6.00; the receipt's price of
    // 2 would give 8.00.
    EXPECT_EQ(Value("select concat(round(InQuantity,2),'|',round(InAmount,2)) from scpgd"), "4.00|6.00");
    EXPECT_EQ(Value("select concat(round(TotalInQty,2),'|',round(TotalInAmount,2)) from scpgdhz"), "4.00|6.00");

    AddRkd("R2", {{"G1", "A", "P3", 7, 2, "MO_VoucherNO='M1',MO_NO=1"}});
    EXPECT_FALSE(PostRkd("R2", err));
    EXPECT_EQ(err, FormatLang("ShockOfRelatedOrder", {1}));
}

TEST_F(PostingTest, StockInRefusalsBeforeAnythingIsWritten) {
    AddRkd("R1", {{"G1", "B", "P3", 1, 1}});
    QString err;
    // Warehouse B can be read but not written, and stays so to the end of the test. The other
    // messages R1 gets below therefore also show that those checks come before the warehouse
    // check.
    db.exec("insert into wr (id,WarehouseCode,`read`,`write`) values (1,'A',1,1),(1,'B',1,0)");
    EXPECT_FALSE(PostRkd("R1", err));
    EXPECT_EQ(err, FormatLang("nowarehouseright", {"B"}));

    EXPECT_FALSE(PostRkd("NOPE", err));
    EXPECT_EQ(err, "'NOPE'" + GetLangString("VoucherNotExist"));

    ws->User.KeepingAccountsOfInBill = 0;
    EXPECT_FALSE(PostRkd("R1", err));
    EXPECT_EQ(err, GetLangString("NoRightPlsContactAdmin"));
    ws->User.KeepingAccountsOfInBill = 1;

    ws->Conn.StartTransaction();
    EXPECT_FALSE(PostRkd("R1", err));
    EXPECT_EQ(err, GetLangString("InTransaction"));
    ws->Conn.Rollback();

    db.exec("drop table `202405`");
    EXPECT_FALSE(PostRkd("R1", err));
    EXPECT_EQ(err, GetLangString("StockTableNotExist"));
}

TEST_F(PostingTest, StockDocumentsAreNotUnPosted) {
    AddRkd("R1", {{"G1", "A", "P3", 1, 1}});
    QString err;
    ASSERT_TRUE(PostRkd("R1", err));
    // R1 exists only as a stock-in, yet the five types get the same message, so the type decides
    // and not a lookup of the voucher.
    for (TVoucherType t : {vtRKD, vtCGRKD, vtCKD, vtXSCKD, vtDHD}) {
        EXPECT_FALSE(ws->Posting().UnKeepingAccount(t, "R1", err));
        EXPECT_EQ(err, "'R1'" + GetLangString("CannotUnKeepingAccount"));
    }
    EXPECT_NE(Value("select KeepingAccountDate from rkdhz"), "NULL");
}

TEST_F(PostingTest, MonthTableTakesTheGoodsCodeCollationAndNamedForeignKeys) {
    // MySQL wants foreign key names to be unique within a database, so the month is part of the
    // name and monthly tables can stand side by side.
    EXPECT_EQ(Value("select group_concat(CONSTRAINT_NAME order by CONSTRAINT_NAME) from information_schema.TABLE_CONSTRAINTS "
                    "where TABLE_SCHEMA=database() and TABLE_NAME='202405' and CONSTRAINT_TYPE='FOREIGN KEY'"),
              "deridez_202405_ibfk_1,deridez_202405_ibfk_2");
    EXPECT_EQ(Value("select c.COLLATION_NAME=w.COLLATION_NAME from information_schema.COLUMNS c, information_schema.COLUMNS w "
                    "where c.TABLE_SCHEMA=database() and w.TABLE_SCHEMA=database() and c.TABLE_NAME='202405' and "
                    "c.COLUMN_NAME='PartNumber' and w.TABLE_NAME='wz' and w.COLUMN_NAME='PartNumber'"),
              "1");
    EXPECT_EQ(Value("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where TABLE_SCHEMA=database() and TABLE_NAME='202405' and COLUMN_NAME='memo'"), "255");
    posting::CreateMonthTable(ws->Conn, "202406", 50);
    EXPECT_EQ(Value("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where TABLE_SCHEMA=database() and TABLE_NAME='202406' and COLUMN_NAME='memo'"), "50");
    EXPECT_EQ(posting::MonthTableName(QDate(2024, 5, 31)), "202405");
}

}  // namespace

} // namespace stock_in_posting_test
