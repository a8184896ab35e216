// Every table of an account set has a primary key; an older account set whose keyless tables
// predate the surrogate key gets it when the program connects, its rows kept.

#include "platform/mysql/MyConnection.h"
#include "posting/BatchReturn.h"
#include "posting/RowKeys.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace row_keys_test {

namespace {

using tarvik::test::TestDatabase;

QStringList Keyless(const TestDatabase& db) {
    QStringList out;
    for (const QStringList& r :
         db.rows("select t.TABLE_NAME from information_schema.TABLES t where t.TABLE_SCHEMA='" + db.name() +
                 "' and t.TABLE_TYPE='BASE TABLE' and not exists (select 1 from information_schema.TABLE_CONSTRAINTS c "
                 "where c.TABLE_SCHEMA=t.TABLE_SCHEMA and c.TABLE_NAME=t.TABLE_NAME and "
                 "c.CONSTRAINT_TYPE='PRIMARY KEY') order by t.TABLE_NAME"))
        out << r.first();
    return out;
}

QList<QStringList> Columns(const TestDatabase& db, const QString& table) {
    return db.rows("select COLUMN_NAME,COLUMN_TYPE,IS_NULLABLE,EXTRA,COLUMN_KEY from information_schema.COLUMNS "
                   "where TABLE_SCHEMA='" + db.name() + "' and TABLE_NAME='" + table + "' order by ORDINAL_POSITION");
}

TEST(RowKeys, AFreshAccountSetHasAPrimaryKeyOnEveryTable) {
    TestDatabase db;
    EXPECT_EQ(Keyless(db), QStringList{});
}

TEST(RowKeys, AnOlderAccountSetGetsThemAtConnectAndKeepsItsRows) {
    TestDatabase fresh, older;
    for (const QString& t : posting::RowKeyTables())
        older.exec("alter table `" + t + "` drop primary key, drop column RowID");
    older.exec("drop table batchreturn");
    ASSERT_EQ(Keyless(older).size(), posting::RowKeyTables().size() - 1);
    older.exec("insert into batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) values ('C1',1,7,2,'Out'),('C1',1,7,2,'Out')");
    older.exec("insert into other_account_customer (CustomerNO) values ('K1')");

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(older.name()));
    // As at connect: the batch-return table first, then the keys.
    posting::CreateBatchReturnTable(conn);
    posting::AddMissingRowKeys(conn);
    EXPECT_EQ(Keyless(older), QStringList{});
    for (const QString& t : posting::RowKeyTables())
        EXPECT_EQ(Columns(older, t), Columns(fresh, t)) << t.toStdString();
    // Two equal withdrawal records stay two rows, each with its own key.
    EXPECT_EQ(older.scalar("select concat(count(*),'|',count(distinct RowID)) from batchtrace").value_or("none"), "2|2");
    EXPECT_EQ(older.scalar("select CustomerNO from other_account_customer").value_or("none"), "K1");

    // A second connect finds nothing to add.
    posting::AddMissingRowKeys(conn);
    EXPECT_EQ(older.scalar("select count(*) from batchtrace").value_or("none"), "2");
}

}  // namespace

} // namespace row_keys_test
