/*
 * Posts an issue that draws on batches or cost layers, reverses it, undoes the postings and checks
 * that stock, traces and return records match the earlier state. The first fixture saves an issue
 * X1 and its reversal X1R unposted; the tests then post them at a moment set with At, so X1R,
 * though dated June, can also be posted in May. The second follows a transfer whose line must
 * serve as a cost layer again after the undo.
 */
#include "PeriodsTestSupport.h"

namespace periods_undo_batch_return_test {

using namespace postingtest;
using namespace posting;

namespace {

// Goods G2 are kept in batches, oldest first: two opening lots of 5 at a moving-average
// position. May issues 7 of them (5 from L1, 2 from L2); June reverses the issue.
enum class TIssue { StockOut, Delivery, Transfer };
// Issue picks both the documents SetUp saves and the posting method Post calls, so a new kind
// needs a branch in each; Post treats whatever is neither StockOut nor Delivery as a transfer.
struct TReturnCase {
    const char* Name;
    TIssue Issue;
};

class UndoBatchReturn : public PeriodsTest, public ::testing::WithParamInterface<TReturnCase> {
protected:
    void SetUp() override {
        PeriodsTest::SetUp();
        AddOpening("G2", "A", "P3", 5, 2, -1, "L1");
        AddOpening("G2", "A", "P3", 5, 4, -1, "L2");
        QString err;
        ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
        switch (GetParam().Issue) {
        case TIssue::StockOut:
            AddStockOut("X1", "2024-05-20", {{"G2", "A", "P3", 7, 3}});
            AddStockOut("X1R", "2024-06-10", {{"G2", "A", "P3", -7, 3}});
            // The link must be in the header before X1R is posted; here a separate update sets it,
            // while the delivery and transfer helpers take it as an argument.
            db.exec("update ckdhz set OffsetedVoucherNO='X1' where VoucherNO='X1R'");
            break;
        case TIssue::Delivery:
            AddDelivery("X1", "2024-05-20", {{"G2", "A", "P3", 7, 11.3}});
            AddDelivery("X1R", "2024-06-10", {{"G2", "A", "P3", -7, 11.3}}, "OffsetedVoucherNO='X1'");
            break;
        case TIssue::Transfer:
            AddTransfer("X1", "2024-05-20", "B/P3", {{"G2", "A", "P3", 7, 0}});
            AddTransfer("X1R", "2024-06-10", "B/P3", {{"G2", "A", "P3", -7, 0}}, "X1");
            break;
        }
    }
    // A failed assertion leaves only this helper, not the calling test, so after a refused posting
    // the test runs on into its later comparisons.
    void Post(const QString& no) {
        QString err;
        auto p = ws->Posting();
        const bool ok = GetParam().Issue == TIssue::StockOut   ? p.KeepingAccount_CKD(no, err)
                        : GetParam().Issue == TIssue::Delivery ? p.KeepingAccount_XSCKD(no, err)
                                                               : p.KeepingAccount_DHD(no, err);
        ASSERT_TRUE(ok) << err.toStdString();
    }
    QString Batches() { return Rows("select LotNo,WarehouseCode,PositionCode,round(Quantity,2) from kcmx order by WarehouseCode,PositionCode,LotNo"); }
    // The lot is looked up by the trace's batch ID, which keeps row ids out of the expected text.
    QString Traces() { return Rows("select OutVoucherNO,NO,(select LotNo from kcmx where kcmx.id=batchtrace.ID),round(Quantity,2) from batchtrace order by 1,2,3"); }
};

// The reversal gives the lots back, and a transfer's lots leave its target; undone, it draws
// the very same lots again, and posted once more it gives them back once more.
TEST_P(UndoBatchReturn, UndoingTheReversalDrawsTheReturnedBatchesAgain) {
    const bool moved = GetParam().Issue == TIssue::Transfer;
    QString err;
    At(2024, 5, 20);
    Post("X1");
    // Seven units, oldest first: L1 gives 5 and drops to 0, L2 gives 2 and keeps 3; a transfer
    // adds the same 5 and 2 as rows at B/P3.
    const QString drawn = moved ? "L1|A|P3|0.00\nL2|A|P3|3.00\nL1|B|P3|5.00\nL2|B|P3|2.00" : "L1|A|P3|0.00\nL2|A|P3|3.00";
    ASSERT_EQ(Batches(), drawn);
    ASSERT_EQ(Traces(), "X1|1|L1|5.00\nX1|1|L2|2.00");
    At(2024, 5, 31, 22);
    ASSERT_TRUE(GenStockTakeTable(Ctx(), BusinessDateTime, true, err) && CarryOver(Ctx(), err)) << err.toStdString();
    const QString beforeJune = Snapshot();

    At(2024, 6, 10);
    Post("X1R");
    // One expected text serves all three kinds: after a reversed transfer no row may remain at
    // B/P3, not even at 0.00.
    EXPECT_EQ(Batches(), "L1|A|P3|5.00\nL2|A|P3|5.00");  // as before May's issue
    EXPECT_EQ(Traces(), "");
    const QString june = Snapshot();

    ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 6, true, err)) << err.toStdString();
    EXPECT_EQ(Batches(), drawn);
    EXPECT_EQ(Traces(), "X1|1|L1|5.00\nX1|1|L2|2.00");
    EXPECT_EQ(Value("select count(*) from batchreturn"), "0");
    EXPECT_EQ(Snapshot().toStdString(), beforeJune.toStdString());

    At(2024, 6, 10);
    Post("X1R");
    EXPECT_EQ(Snapshot().toStdString(), june.toStdString());
}

// Undone together with the issue it reverses, the reversal leaves nothing to draw again; the
// undo of the opening forgets every return.
TEST_P(UndoBatchReturn, UndoingIssueAndReversalTogetherLeavesTheOpeningLots) {
    QString err;
    At(2024, 5, 20);
    Post("X1");
    Post("X1R");
    // Two return records, matching the two lots drawn: 5 back to L1 and 2 back to L2.
    ASSERT_EQ(Value("select count(*) from batchreturn"), "2");
    ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 5, true, err)) << err.toStdString();
    EXPECT_EQ(Batches(), "L1|A|P3|5.00\nL2|A|P3|5.00");
    EXPECT_EQ(Traces(), "");
    EXPECT_EQ(Value("select count(*) from batchreturn"), "0");

    // Posted again so that batchreturn holds records once more; without that the last check would
    // pass on a table the first undo had already emptied.
    Post("X1");
    Post("X1R");
    ASSERT_TRUE(UnOpenAccount(Ctx(), err)) << err.toStdString();
    EXPECT_EQ(Value("select count(*) from batchreturn"), "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoBatchReturn,
                         ::testing::Values(TReturnCase{"StockOut", TIssue::StockOut}, TReturnCase{"Delivery", TIssue::Delivery},
                                           TReturnCase{"Transfer", TIssue::Transfer}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A transfer into a first-in-first-out position and its reversal, both undone: the transfer
// posted again is a cost layer at its target, so an issue there is costed from it.
enum class TUndoTo { BeginningOfMay, BeforeOpening };
struct TLayerCase {
    const char* Name;
    TUndoTo To;
};
class RepostedTransfer : public PeriodsTest, public ::testing::WithParamInterface<TLayerCase> {};

TEST_P(RepostedTransfer, IsCostedAtItsTargetLayer) {
    db.exec("insert into hw (WarehouseCode,PositionCode,PriceMode) values ('B','P0',0)");
    AddOpening("G1", "A", "P0", 10, 2);
    QString err;
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    AddTransfer("T1", "2024-05-20", "B/P0", {{"G1", "A", "P0", 4, 0}});
    AddTransfer("T1R", "2024-05-20", "B/P0", {{"G1", "A", "P0", -4, 0}}, "T1");
    AddStockOut("C1", "2024-05-21", {{"G1", "B", "P0", 3, 0}});
    At(2024, 5, 20);
    ASSERT_TRUE(ws->Posting().KeepingAccount_DHD("T1", err)) << err.toStdString();
    ASSERT_TRUE(ws->Posting().KeepingAccount_DHD("T1R", err)) << err.toStdString();
    // distinct folds both lines into one value: after the reversal T1 and T1R alike carry 1, the
    // mark of a line that is no cost layer.
    ASSERT_EQ(Rows("select distinct NoGettingPrice from dhd"), "1");

    if (GetParam().To == TUndoTo::BeginningOfMay) {
        ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 5, true, err)) << err.toStdString();
    } else {
        // UnOpenAccount takes back the opening itself, so MakeBill has to open May again before T1
        // and C1 are posted.
        ASSERT_TRUE(UnOpenAccount(Ctx(), err)) << err.toStdString();
        ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    }
    At(2024, 5, 21);
    // T1 goes first, as its line is the layer C1 draws from; T1R stays unposted.
    ASSERT_TRUE(ws->Posting().KeepingAccount_DHD("T1", err)) << err.toStdString();
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKD("C1", err)) << err.toStdString();
    EXPECT_EQ(Rows("select F_VoucherType,F_VoucherNO,F_NO,round(UnitPrice,2),round(Amount,2) from ckd"), "dhd|T1|1|2.00|6.00");
    // T1 has given 3 of its 4 and is a layer again with 0, while the unposted T1R still reads 1.
    EXPECT_EQ(Rows("select VoucherNO,round(QuantityOut,2),NoGettingPrice from dhd order by VoucherNO"), "T1|3.00|0\nT1R|0.00|1");
}

INSTANTIATE_TEST_SUITE_P(Cases, RepostedTransfer,
                         ::testing::Values(TLayerCase{"BeginningOfMay", TUndoTo::BeginningOfMay},
                                           TLayerCase{"BeforeOpening", TUndoTo::BeforeOpening}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

} // namespace periods_undo_batch_return_test
