// A month table is never dropped while it may hold a period's rows: opening and carry-over make
// it only when it is not there, a failure drops only a table the operation made and still
// empty, and rows a failed operation left in a table no period names go inside the transaction.

#include "PeriodsTestSupport.h"

namespace periods_month_table_test {

using namespace postingtest;
using namespace posting;

namespace {

class MonthTableTest : public PeriodsTest {
protected:
    // A table of that name with one row no period owns.
    void LeaveStaleTable(const QString& T) {
        CreateMonthTable(ws->Conn, T, 255);
        db.exec(QString("insert into `%1` (PartNumber,WarehouseCode,PositionCode,FirstQuantity,FinalQuantity) "
                        "values ('G1','A','P0',99,99)").arg(T));
    }
};

}  // namespace

TEST_F(MonthTableTest, ATableThereIsKeptAndOnlyAnEmptyOneIsDropped) {
    EXPECT_TRUE(CreateMonthTable(ws->Conn, "202405", 255));
    db.exec("insert into `202405` (PartNumber,WarehouseCode,PositionCode,FinalQuantity) values ('G1','A','P3',7)");
    EXPECT_FALSE(CreateMonthTable(ws->Conn, "202405", 255));
    DropEmptyMonthTable(ws->Conn, "202405");
    EXPECT_EQ(Rows("select PartNumber,round(FinalQuantity,2) from `202405`"), "G1|7.00");
    db.exec("delete from `202405`");
    DropEmptyMonthTable(ws->Conn, "202405");
    EXPECT_FALSE(IsTableExist(ws->Conn, "202405"));
    DropEmptyMonthTable(ws->Conn, "202405");  // nothing there: nothing to do
}

TEST_F(MonthTableTest, OpeningOverALeftTableReplacesItsRowsAndARefusalKeepsThem) {
    LeaveStaleTable("202405");
    AddOpening("G1", "A", "P3", 10, 2, 25);  // amount does not match: refused
    QString err;
    EXPECT_FALSE(MakeBill(Ctx(), 2024, 5, err));
    EXPECT_EQ(Rows("select PartNumber,PositionCode,round(FirstQuantity,2) from `202405`"), "G1|P0|99.00");

    db.exec("update qckc set OriginalAmount=20");
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    EXPECT_EQ(Rows("select PartNumber,PositionCode,round(FirstQuantity,2) from `202405`"), "G1|P3|10.00");
    // A second opening is refused and the month keeps its rows.
    EXPECT_FALSE(MakeBill(Ctx(), 2024, 5, err));
    EXPECT_EQ(err, GetLangString("NowStateMakedBill"));
    EXPECT_EQ(Rows("select PartNumber,PositionCode,round(FirstQuantity,2) from `202405`"), "G1|P3|10.00");
}

TEST_F(MonthTableTest, ARefusedOpeningDropsTheTableItMade) {
    AddOpening("G1", "A", "P3", 10, 2, 25);
    QString err;
    EXPECT_FALSE(MakeBill(Ctx(), 2024, 5, err));
    EXPECT_FALSE(IsTableExist(ws->Conn, "202405"));
}

TEST_F(MonthTableTest, CarryOverIntoALeftTableReplacesItsRows) {
    AddOpening("G1", "A", "P3", 10, 2);
    QString err;
    ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    LeaveStaleTable("202406");
    At(2024, 5, 31, 22);
    ASSERT_TRUE(GenStockTakeTable(Ctx(), BusinessDateTime, true, err)) << err.toStdString();
    ASSERT_TRUE(CarryOver(Ctx(), err)) << err.toStdString();
    EXPECT_EQ(Rows("select PartNumber,PositionCode,round(FirstQuantity,2) from `202406`"), "G1|P3|10.00");
    EXPECT_EQ(Rows("select System_Year,System_Month from pdate order by 1,2"), "2024|5\n2024|6");
}

} // namespace periods_month_table_test
