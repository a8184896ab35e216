// Both creation scripts run on a cluster that refuses tables without a primary key, and every
// table they make has one.

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace galera_schema_test {

namespace {

class GaleraSchema : public ::testing::TestWithParam<const char*> {};

TEST_P(GaleraSchema, TheCreationScriptRunsWithAPrimaryKeyOnEveryTable) {
    tarvik::test::TestDatabase db(tarvik::test::TestDatabase::Source::CreationScript, QString::fromLatin1(GetParam()));
    EXPECT_EQ(db.scalar("select @@wsrep_mode").value_or(QString()), "REQUIRED_PRIMARY_KEY");
    EXPECT_GT(db.scalar("select count(*) from information_schema.TABLES where TABLE_SCHEMA=database()").value_or("0").toInt(), 50);
    EXPECT_EQ(db.scalar("select group_concat(TABLE_NAME) from information_schema.TABLES t where TABLE_SCHEMA=database() and "
                        "TABLE_TYPE='BASE TABLE' and not exists (select 1 from information_schema.TABLE_CONSTRAINTS c where "
                        "c.TABLE_SCHEMA=t.TABLE_SCHEMA and c.TABLE_NAME=t.TABLE_NAME and c.CONSTRAINT_TYPE='PRIMARY KEY')")
                  .value_or(QString()),
              QString());
}

INSTANTIATE_TEST_SUITE_P(Languages, GaleraSchema, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

}  // namespace

} // namespace galera_schema_test
