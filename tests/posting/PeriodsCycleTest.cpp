/*
 * Runs May and part of June as one fixed sequence and compares the books with worked figures, then
 * undoes some or all of it, repeats it and expects the same books. SetUp only saves the documents;
 * PostMay, CloseMay and PostJune post and close in that order, each setting its own business time
 * so that a repeat writes the same dates. FullCycle needs the books already open and returns the
 * snapshot that the undo cases compare with.
 */
#include "PeriodsTestSupport.h"

namespace periods_cycle_test {

using namespace postingtest;
using namespace posting;

namespace {

class PeriodsCycle : public PeriodsTest {
protected:
    void SetUp() override {
        PeriodsTest::SetUp();
        db.exec("update hw set PriceMode=0 where WarehouseCode='A' and PositionCode='P0'");
        AddOpening("G1", "A", "P3", 10, 2);
        AddOpening("G2", "A", "P0", 5, 2, -1, "L1");
        AddOpening("G2", "A", "P0", 5, 4, -1, "L2");
        AddOpening("G3", "A", "P2", 10, 2);
        db.exec("insert into productionorderhz (VoucherNO) values ('M1');"
                "insert into productionorder (VoucherNO,NO,PartNumber,Quantity) values ('M1',1,'G1',10);"
                "insert into purchaseorderhz (VoucherNO) values ('O1');"
                "insert into purchaseorder (VoucherNO,NO,PartNumber,Quantity,ActualAmount) values ('O1',1,'G2',10,50);");
        // R1 and PI1 refer to the orders M1 and O1 by number and line, so PostMay posts the orders
        // before them.
        AddStockIn("R1", "2024-05-15", {{"G1", "A", "P3", 5, 3, "MO_VoucherNO='M1',MO_NO=1"}, {"G3", "A", "P2", 30, 3.5}});
        AddPurIn("PI1", {{"G2", "A", "P0", 4, 5, "PO_VoucherNO='O1',PO_NO=1,LotNO='L3'"}});
        AddStockOut("C1", "2024-05-16", {{"G2", "A", "P0", 6, 0}, {"G3", "A", "P2", 15, 0}});
        AddStockIn("R2", "2024-06-10", {{"G1", "A", "P3", 1, 2}});
        AddStockOut("C2", "2024-06-11", {{"G2", "A", "P0", 1, 0}});
    }
    // err is bound by reference and read only after the operation in the first argument has run,
    // so the message printed is that call's. A failure leaves only Ok, and the sequence goes on.
    void Ok(bool result, const QString& err) { ASSERT_TRUE(result) << err.toStdString(); }
    void PostMay() {
        QString err;
        At(2024, 5, 20);
        auto p = ws->Posting();
        Ok(p.KeepingAccount_SCDHD("M1", err), err);
        Ok(p.KeepingAccount_CGDHD("O1", err), err);
        Ok(p.KeepingAccount_RKD("R1", err), err);
        Ok(p.KeepingAccount_CGRKD("PI1", err), err);
        Ok(p.KeepingAccount_CKD("C1", err), err);
    }
    void CloseMay() {
        QString err, P, L;
        At(2024, 5, 31, 21);
        Ok(GenStockTakeTable(Ctx(), QDateTime(QDate(2024, 5, 31), QTime(20, 0)), false, err), err);
        // Must follow the generation, which fills the Bill columns that Count starts from. G1 goes
        // from 15 to 17, a surplus of 2, and G2 from 8 to 7, a shortage of 1, so both documents
        // are made.
        Count("202405", "G1", "A", "P3", 2);
        Count("202405", "G2", "A", "P0", -1);
        Ok(PostProfitAndLoss(Ctx(), err, P, L), err);
        EXPECT_FALSE(P.isEmpty());
        EXPECT_FALSE(L.isEmpty());
        Ok(CarryOver(Ctx(), err), err);
    }
    void PostJune() {
        QString err;
        At(2024, 6, 12);
        Ok(ws->Posting().KeepingAccount_RKD("R2", err), err);
        Ok(ws->Posting().KeepingAccount_CKD("C2", err), err);
    }
    QString FullCycle() {
        PostMay();
        CloseMay();
        PostJune();
        return Snapshot();
    }
};

}  // namespace

TEST_F(PeriodsCycle, AMonthIsCountedBookedCarriedOverAndPostedInto) {
    QString err;
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    FullCycle();
    EXPECT_EQ(Rows("select * from pdate order by 2"),
              QString("2024|5|2024-05-31 20:00:00|2024-05-31 21:00:00|2024-05-31 21:00:00|%1|%2\n2024|6|||||")
                  .arg(Value("select VoucherNO from rkdhz where Memo=" + SqlStr(GetLangString("autogenstockin"))),
                       Value("select VoucherNO from ckdhz where Memo=" + SqlStr(GetLangString("autogenstockout")))));
    // G1 is 10 opening + 5 received + 2 surplus = 17; G2 is 10 opening + 4 bought - 6 issued - 1
    // short = 7.
    EXPECT_EQ(Rows("select round(ProfitAndLossQuantity,2),round(FinalQuantity,2) from `202405` where PartNumber='G1'"), "2.00|17.00");
    EXPECT_EQ(Rows("select round(ProfitAndLossQuantity,2),round(FinalQuantity,2) from `202405` where PartNumber='G2'"), "-1.00|7.00");
    // Monthly average: (20 + 105) / (10 + 30) = 3.125 for the 15 issued.
    EXPECT_EQ(Rows("select round(UnitPrice,3),round(Amount,3) from ckd where VoucherNO='C1' and PartNumber='G3'"), "3.125|46.875");
    // June starts from May's final balances: G1 receives 1 and G2 issues 1.
    EXPECT_EQ(Rows("select round(FirstQuantity,2),round(FinalQuantity,2) from `202406` where PartNumber='G1'"), "17.00|18.00");
    EXPECT_EQ(Rows("select round(FirstQuantity,2),round(FinalQuantity,2) from `202406` where PartNumber='G2'"), "7.00|6.00");
}

struct TUndoCase {
    const char* Name;
    bool OpenAgain;   // undo to before the opening
    bool Beginning;   // else to the end of May
};
class PeriodsUndo : public PeriodsCycle, public ::testing::WithParamInterface<TUndoCase> {};

TEST_P(PeriodsUndo, UndoAndPostingAgainGivesTheSameBooks) {
    const auto c = GetParam();
    QString err;
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    const QString first = FullCycle();
    if (c.OpenAgain) {
        ASSERT_TRUE(UnOpenAccount(Ctx(), err)) << err.toStdString();
        EXPECT_EQ(Value("select count(*) from pdate"), "0");
        EXPECT_EQ(Value("select count(*) from kcmx"), "0");
        // The opening rows stay, but with nothing drawn and no date, ready for the MakeBill below.
        EXPECT_EQ(Value("select count(*) from qckc where QuantityOut<>0 or DateTime is not null"), "0");
        EXPECT_FALSE(IsTableExist(ws->Conn, "202405"));
        ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    } else {
        ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 5, c.Beginning, err)) << err.toStdString();
        EXPECT_FALSE(IsTableExist(ws->Conn, "202406"));
        EXPECT_EQ(Rows("select * from pdate"), "2024|5|||||");
        // R1 is the one stock-in still posted at the end of May; the surplus document and June's
        // R2 no longer count.
        EXPECT_EQ(Value("select count(*) from rkdhz where KeepingAccountDate is not null"), c.Beginning ? "0" : "1");
    }
    // Back at the end of May its documents are still posted, so only the close and June are
    // repeated.
    if (c.OpenAgain || c.Beginning) PostMay();
    CloseMay();
    PostJune();
    // The snapshot includes the period row, so the repeat has to give the surplus and shortage
    // documents the same numbers as before.
    EXPECT_EQ(Snapshot().toStdString(), first.toStdString());
}

// Name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Cases, PeriodsUndo,
                         ::testing::Values(TUndoCase{"BeforeOpening", true, false}, TUndoCase{"BeginningOfMonth", false, true},
                                           TUndoCase{"EndOfMonth", false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace periods_cycle_test
