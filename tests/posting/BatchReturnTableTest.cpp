// An account set created before reversals kept their returned batches gets the table when the
// program connects, with the columns a new account set has.

#include "platform/mysql/MyConnection.h"
#include "posting/BatchReturn.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace batch_return_table_test {

namespace {

// Sorted by position, so a different column order fails the comparison as well. A default of NULL
// is read as '-', which keeps it apart from an empty string.
QList<QStringList> Columns(const tarvik::test::TestDatabase& db) {
    return db.rows("select COLUMN_NAME,COLUMN_TYPE,IS_NULLABLE,ifnull(COLUMN_DEFAULT,'-'),COLLATION_NAME from "
                   "information_schema.COLUMNS where TABLE_SCHEMA='" + db.name() +
                   "' and TABLE_NAME='batchreturn' order by ORDINAL_POSITION");
}

TEST(BatchReturnTable, AnOlderAccountSetGetsTheTableOfANewOneAndKeepsItsRows) {
    // A new test database already has the table: fresh keeps it as the model, older loses it to
    // stand for the earlier account set.
    tarvik::test::TestDatabase fresh, older;
    older.exec("drop table batchreturn");
    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(older.name()));
    posting::CreateBatchReturnTable(conn);
    EXPECT_EQ(Columns(older), Columns(fresh));

    older.exec("insert into batchreturn (ReturnVoucherNO,OutVoucherNO,NO,ID,Quantity,VoucherName) values ('R1','C1',1,7,2,'Out')");
    // The program makes this call at each connect, so a second call on an existing table must
    // leave its rows alone.
    posting::CreateBatchReturnTable(conn);
    // If the row were lost, value_or would give "none" and the comparison would fail.
    EXPECT_EQ(older.scalar("select concat(ReturnVoucherNO,'|',ID) from batchreturn").value_or("none"), "R1|7");
}

TEST(BatchReturnTable, TakesTheWidthOfTheSetsDocumentNumbers) {
    // Two ways to the same width: widened has no table, so it is created with 20, while older has
    // one that must be altered.
    tarvik::test::TestDatabase widened, older;
    // The foreign key checks are off so that keys on the number column cannot stop the drop or the
    // change of width.
    widened.exec("SET FOREIGN_KEY_CHECKS=0; drop table batchreturn; alter table rkdhz modify VoucherNO varchar(20) NOT NULL DEFAULT ''");
    // An earlier release created the table with 12 on a set whose numbers were widened later.
    older.exec("SET FOREIGN_KEY_CHECKS=0; alter table rkdhz modify VoucherNO varchar(20) NOT NULL DEFAULT ''");
    // Exactly 20 characters, so a column even one narrower would refuse or cut it.
    const QString number = "RK20261213000000001X";
    // Pointers, so that the loop works on the two databases themselves and not on copies.
    for (const auto* db : {&widened, &older}) {
        tarvik::mysql::TMyConnection conn;
        conn.Open(tarvik::test::connectionParams(db->name()));
        posting::CreateBatchReturnTable(conn);
        for (const char* column : {"ReturnVoucherNO", "OutVoucherNO"})
            EXPECT_EQ(db->scalar("select COLUMN_TYPE from information_schema.COLUMNS where TABLE_SCHEMA='" + db->name() +
                                 "' and TABLE_NAME='batchreturn' and COLUMN_NAME='" + column + "'"),
                      "varchar(20)");
        conn.ExecSQL("insert into batchreturn (ReturnVoucherNO,OutVoucherNO,NO,ID,Quantity,VoucherName) values ('" +
                     number + "','" + number + "',1,7,2,'Out')");
        // Reading the number back shows a cut that the insert itself might have let pass.
        EXPECT_EQ(db->scalar("select ReturnVoucherNO from batchreturn"), number);
    }
}

}  // namespace

} // namespace batch_return_table_test
