#include "PeriodsTestSupport.h"

namespace periods_undo_request_test {

using namespace postingtest;
using namespace posting;

namespace {

// Books opened in April 2024 with G1 and S1 (goods of kind code 1) at A/P3, and out request
// OR3 posted on April 10: 5 of G1 and 2 of S1.
class UndoRequestTest : public PeriodsTest {
protected:
    void OpenAprilWithRequest() {
        db.exec("insert into wz (PartNumber,Name,step) values ('S1','Fitting',1)");
        AddOpening("G1", "A", "P3", 20, 2);
        AddOpening("S1", "A", "P3", 20, 1);
        QString err;
        ASSERT_TRUE(MakeBill(Ctx(), 2024, 4, err)) << err.toStdString();
        At(2024, 4, 10);
        db.exec("insert into outreqhz (VoucherNO,OutReqDate) values ('OR3','2024-04-10');"
                "insert into outreq (VoucherNO,NO,PartNumber,Quantity) values ('OR3',1,'G1',5),('OR3',2,'S1',2)");
        ASSERT_TRUE(ws->Posting().KeepingAccount_CKSQD("OR3", err)) << err.toStdString();
    }
};

// Out request OR3, posted in April: 5 of a goods item and 2 of a goods item of kind code 1. A
// May issue of the 5 leaves only the kind-1 line open and so closes the request as fully
// issued. Undone back to the beginning of May, the request is open again with all it asked
// for: the kind-1 line can be issued alone, and the goods line after it.
TEST_F(UndoRequestTest, UndoReopensRequestLinesThatTheUndoneIssueClosed) {
    ASSERT_NO_FATAL_FAILURE(OpenAprilWithRequest());
    QString err;
    At(2024, 4, 30, 22);
    ASSERT_TRUE(GenStockTakeTable(Ctx(), BusinessDateTime, true, err) && CarryOver(Ctx(), err)) << err.toStdString();

    At(2024, 5, 10);
    AddStockOut("C1", "2024-05-10", {{"G1", "A", "P3", 5, 0, "OR_VoucherNo='OR3',OR_No=1"}});
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKD("C1", err)) << err.toStdString();
    const QString request = "select concat(round(TotalOutQty,2),'|',round(TotalRemainingQty,2)) from outreqhz where VoucherNO='OR3'";
    const QString lines = "select NO,round(OutQuantity,2),round(RemainingQuantity,2) from outreq where VoucherNO='OR3' order by NO";
    ASSERT_EQ(Value(request), "7.00|0.00");
    ASSERT_EQ(Rows(lines), "1|5.00|0.00\n2|2.00|0.00");

    ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 5, true, err)) << err.toStdString();
    EXPECT_EQ(Rows(lines), "1|0.00|5.00\n2|0.00|2.00");
    EXPECT_EQ(Value(request), "0.00|7.00");

    AddStockOut("C2", "2024-05-12", {{"S1", "A", "P3", 2, 0, "OR_VoucherNo='OR3',OR_No=2"}});
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKD("C2", err)) << err.toStdString();
    AddStockOut("C3", "2024-05-12", {{"G1", "A", "P3", 5, 0, "OR_VoucherNo='OR3',OR_No=1"}});
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKD("C3", err)) << err.toStdString();
    EXPECT_EQ(Rows(lines), "1|5.00|0.00\n2|2.00|0.00");
    EXPECT_EQ(Value(request), "7.00|0.00");
}

// Undone to the end of May, a request that an April issue had already closed stays closed.
TEST_F(UndoRequestTest, UndoLeavesARequestClosedByAnIssueThatStaysPosted) {
    ASSERT_NO_FATAL_FAILURE(OpenAprilWithRequest());
    QString err;
    AddStockOut("C1", "2024-04-10", {{"G1", "A", "P3", 5, 0, "OR_VoucherNo='OR3',OR_No=1"}});
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKD("C1", err)) << err.toStdString();
    At(2024, 4, 30, 22);
    ASSERT_TRUE(GenStockTakeTable(Ctx(), BusinessDateTime, true, err) && CarryOver(Ctx(), err)) << err.toStdString();
    // With the right to issue beyond a request, May issues 1 more of the goods line.
    ws->User.MoreThanOrder = 1;
    At(2024, 5, 10);
    AddStockOut("C2", "2024-05-10", {{"G1", "A", "P3", 1, 0, "OR_VoucherNo='OR3',OR_No=1"}});
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKD("C2", err)) << err.toStdString();

    ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 4, false, err)) << err.toStdString();
    EXPECT_EQ(Rows("select NO,round(OutQuantity,2),round(RemainingQuantity,2) from outreq where VoucherNO='OR3' order by NO"),
              "1|5.00|0.00\n2|2.00|0.00");
    EXPECT_EQ(Value("select concat(round(TotalOutQty,2),'|',round(TotalRemainingQty,2)) from outreqhz where VoucherNO='OR3'"),
              "7.00|0.00");
}

}  // namespace

} // namespace periods_undo_request_test
