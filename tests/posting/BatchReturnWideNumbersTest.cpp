// An account set whose document numbers were widened to 20 characters: a reversal under such a
// number records the batches it returns, and undoing it draws them again under the full number.

#include "PeriodsTestSupport.h"
#include "posting/BatchReturn.h"

namespace batch_return_wide_numbers_test {

using namespace postingtest;
using namespace posting;

namespace {

class WideNumbers : public PeriodsTest {
protected:
    void SetUp() override {
        PeriodsTest::SetUp();
        // As the field-length enlargement leaves a set: every document number column 20 wide,
        // and the batch-return table made again at connect to match.
        const QList<QStringList> columns = db.rows(
            "select TABLE_NAME,COLUMN_NAME,IS_NULLABLE,ifnull(COLUMN_DEFAULT,'NULL') from information_schema.COLUMNS c "
            "join information_schema.TABLES t using (TABLE_SCHEMA,TABLE_NAME) where c.TABLE_SCHEMA='" + db.name() +
            "' and t.TABLE_TYPE='BASE TABLE' and c.COLUMN_NAME like '%VoucherNO' and c.DATA_TYPE='varchar' "
            "and c.CHARACTER_MAXIMUM_LENGTH<20");
        QString widen = "SET FOREIGN_KEY_CHECKS=0;";
        for (const QStringList& c : columns)
            widen += QString("alter table `%1` modify `%2` varchar(20) %3 default %4;")
                         .arg(c[0], c[1], c[2] == "YES" ? "NULL" : "NOT NULL", c[3]);
        db.exec(widen + "drop table batchreturn; SET FOREIGN_KEY_CHECKS=1");
        CreateBatchReturnTable(ws->Conn);
        AddOpening("G2", "A", "P3", 5, 2, -1, "L1");
        AddOpening("G2", "A", "P3", 5, 4, -1, "L2");
        QString err;
        ASSERT_TRUE(MakeBill(Ctx(), 2024, 5, err)) << err.toStdString();
    }
};

TEST_F(WideNumbers, AReversalRecordsItsBatchesUnderTheFullNumber) {
    const QString issue = "CK2024052000000001AB";
    const QString reversal = "CK2024052500000001RV";
    ASSERT_EQ(issue.size(), 20);
    AddStockOut(issue, "2024-05-20", {{"G2", "A", "P3", 7, 3}});
    AddStockOut(reversal, "2024-05-25", {{"G2", "A", "P3", -7, 3}});
    db.exec("update ckdhz set OffsetedVoucherNO='" + issue + "' where VoucherNO='" + reversal + "'");
    QString err;
    At(2024, 5, 20);
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKD(issue, err)) << err.toStdString();
    ASSERT_EQ(Rows("select OutVoucherNO,(select LotNo from kcmx where kcmx.id=batchtrace.ID),round(Quantity,2) "
                   "from batchtrace order by 2"),
              issue + "|L1|5.00\n" + issue + "|L2|2.00");
    At(2024, 5, 25);
    ASSERT_TRUE(ws->Posting().KeepingAccount_CKD(reversal, err)) << err.toStdString();
    EXPECT_EQ(Rows("select ReturnVoucherNO,OutVoucherNO,(select LotNo from kcmx where kcmx.id=batchreturn.ID),"
                   "round(Quantity,2) from batchreturn order by 3"),
              reversal + "|" + issue + "|L1|5.00\n" + reversal + "|" + issue + "|L2|2.00");
    EXPECT_EQ(Rows("select LotNo,round(Quantity,2) from kcmx order by LotNo"), "L1|5.00\nL2|5.00");

    // The month undone, its returns are forgotten with it.
    ASSERT_TRUE(UnCarryOver(Ctx(), 2024, 5, true, err)) << err.toStdString();
    EXPECT_EQ(Value("select count(*) from batchreturn"), "0");
}

} // namespace

} // namespace batch_return_wide_numbers_test
