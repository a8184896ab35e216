/*
 * Exercises the data module's access to a real test database: connecting, running statement lists
 * in a transaction, small queries, schema questions, settings, and export to a hash map or JSON.
 * Each test acts through dm and then checks the result on the server through db, or in ui.Messages
 * where the operator would get a message box. A test body may rely on dm being connected already.
 */
#include "tests/datamodule/DMTestSupport.h"

#include "foundation/common/THashMap.h"
#include "platform/mysql/MyQuery.h"

namespace dm_connection_test {

using namespace dmtest;

namespace {

class DMConnection : public DMTest {};

TEST_F(DMConnection, ConnectsWithTheCipheredPasswordOfStockIni) {
    EXPECT_TRUE(dm->dmglobal.Connected());
    EXPECT_EQ(dm->GetFieldValue("user", "UserName", "ID=1").toString(), "Administrator");
    // The file is rewritten while dm is still connected, so the refusal shows that ConnectDB reads
    // stock.ini again instead of keeping the open session.
    dir.writeFile("stock.ini", StockIniFor(db.name(), "wrong password").toUtf8());
    EXPECT_FALSE(dm->ConnectDB());
}

TEST_F(DMConnection, ConnectionTalksUtf8mb4WhateverTheDatabaseDefault) {
    db.exec("ALTER DATABASE `" + db.name() + "` CHARACTER SET gbk");
    ASSERT_TRUE(dm->ConnectDB());
    EXPECT_EQ(dm->GetFieldValue("user", "@@character_set_connection").toString(), "utf8mb4");
    // Strict mode turns an overlong or NULL value into an error instead of a silent change, and
    // the translated messages depend on that. ONLY_FULL_GROUP_BY and NO_ZERO_DATE are absent, so
    // loosely grouped selects and zero dates pass.
    EXPECT_EQ(dm->GetFieldValue("user", "@@sql_mode").toString(),
              "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION");
}

TEST_F(DMConnection, CreationScriptDatabaseIsOneOfTheSystem) {
    EXPECT_TRUE(dm->IsTARVIKStockDB());
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(DMConnection, FirstMissingTableOfTheListIsNamed) {
    // Two tables are missing but one message comes, naming wr: the check stops at the first gap in
    // its own list, where wr stands before br.
    db.exec("SET FOREIGN_KEY_CHECKS=0; DROP TABLE br; DROP TABLE wr");
    EXPECT_FALSE(dm->IsTARVIKStockDB());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0], "信息|所连接的数据库不是本系统的账套数据库 (wr)");
}

TEST_F(DMConnection, ExecSQLRunsSegmentsInOneTransactionSkippingBlanks) {
    QString error = "untouched";
    EXPECT_TRUE(dm->ExecSQL("update ourcompany set Tel=\"1\";   ;update ourcompany set Fax=\"2\";", error, false));
    EXPECT_EQ(db.scalar("select concat(Tel,Fax) from ourcompany"), "12");
    // An empty text runs nothing and returns false, yet error keeps its old value. A caller must
    // therefore clear it first and cannot expect a message with every false.
    EXPECT_FALSE(dm->ExecSQL("", error, false));
    EXPECT_EQ(error, "untouched");
}

TEST_F(DMConnection, ExecSQLKeepsSemicolonsInsideValues) {
    QString error;
    // The second value reaches the server as 'a;b\';c'. A splitter that ignored the backslash
    // would take the quote after b as the end of the text and cut at the next semicolon.
    EXPECT_TRUE(dm->ExecSQL("update ourcompany set Memo=\"Paid; net 30\";update ourcompany set Tel='a;b\\';c'", error, false))
        << error.toStdString();
    EXPECT_EQ(db.scalar("select Memo from ourcompany"), "Paid; net 30");
    EXPECT_EQ(db.scalar("select Tel from ourcompany"), "a;b';c");
}

TEST_F(DMConnection, ExecSQLRefusesWhileATransactionIsOpenAndJoinsItWhenTold) {
    dm->dmglobal.StartTransaction();
    QString error;
    EXPECT_FALSE(dm->ExecSQL("update ourcompany set Tel=\"x\"", error, false));
    EXPECT_EQ(error, "当前已有一个事务正在进行，请稍后再试。");
    // With true the statement joins the open transaction and leaves the commit to the caller,
    // which is why the rollback below still takes "y" back.
    EXPECT_TRUE(dm->ExecSQL("update ourcompany set Tel=\"y\"", error, true));
    EXPECT_TRUE(dm->dmglobal.InTransaction());
    dm->dmglobal.Rollback();
    EXPECT_NE(db.scalar("select ifnull(Tel,'') from ourcompany"), "y");
}

TEST_F(DMConnection, FailingSecondStatementRollsBackTheFirst) {
    QString error;
    // The first update has already run when the unknown table fails with 1146, so only a rollback
    // can keep "z" out.
    EXPECT_FALSE(dm->ExecSQL("update ourcompany set Tel=\"z\";insert into nosuchtable values (1)", error, false));
    EXPECT_TRUE(error.startsWith("ERROR 1146: ")) << error.toStdString();
    EXPECT_NE(db.scalar("select ifnull(Tel,'') from ourcompany"), "z");
    EXPECT_FALSE(dm->dmglobal.InTransaction());
}

TEST_F(DMConnection, MessageBoxFormShowsTheTranslatedFailure) {
    EXPECT_FALSE(dm->ExecSQL("insert into nosuchtable values (1)", false));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].startsWith("信息|ERROR 1146: "));
}

TEST_F(DMConnection, SmallQueriesAndSchemaRoutines) {
    EXPECT_EQ(dm->GetRecCount("user"), 1u);
    EXPECT_EQ(dm->GetRecCount("user", "UserName=\"nobody\""), 0u);
    EXPECT_EQ(dm->GetRecCount("nosuchtable"), 0u);
    // No matching row gives a valid but null value, while a failed query gives an invalid one;
    // isValid() tells the two apart.
    EXPECT_TRUE(dm->GetFieldValue("user", "ID", "ID=99").isNull());
    EXPECT_TRUE(dm->GetFieldValue("user", "ID", "ID=99").isValid());
    EXPECT_FALSE(dm->GetFieldValue("nosuchtable", "ID").isValid());
    EXPECT_TRUE(dm->IsTableExist("wz"));
    EXPECT_FALSE(dm->IsTableExist("nosuchtable"));
    EXPECT_TRUE(dm->IsFieldExists("wz", "PartNumber"));
    EXPECT_FALSE(dm->IsFieldExists("wz", "NoSuchColumn"));
    EXPECT_EQ(dm->GetFieldLength("wz", "PartNumber"), 13);
    EXPECT_THROW(dm->GetFieldLength("wz", "UnitPrice"), std::exception);
    QStringList columns;
    dm->GetFieldList("settings", columns);
    EXPECT_EQ(columns, QStringList({"k", "v"}));
    EXPECT_LT(qAbs(dm->GetServerTime().secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(DMConnection, SaveSettingsTwiceLeavesOneRow) {
    dm->SaveSettings("ShowQOH", 1);
    dm->SaveSettings("ShowQOH", 2);
    EXPECT_EQ(db.rows("select k,v from settings where k='ShowQOH'"), QList<QStringList>({{"ShowQOH", "2"}}));
}

TEST_F(DMConnection, HashMapFromQueryKeepsTheFirstRowOfAKey) {
    THashMap map(16);
    // Key A comes twice, with 1 and then 3: the 3 is dropped, leaving two entries.
    dm->GetHasMap(map, "select 'A',1 union all select 'B',2 union all select 'A',3");
    EXPECT_EQ(map.Get("A").toString(), "1");
    EXPECT_EQ(map.Get("B").toString(), "2");
    EXPECT_EQ(map.Size(), 2);
}

TEST_F(DMConnection, DataSetAsJson) {
    auto ds = dm->DataFrom("select 1 as Id, 2.5 as Price, 'a\"b' as Name");
    // Field names come out in lower case, rows as arrays in the order of meta, and an empty result
    // still lists its fields.
    EXPECT_EQ(dm->ToJsonAll(std::move(ds)),
              "{\"meta\":[{\"name\":\"id\"},{\"name\":\"price\"},{\"name\":\"name\"}],\"data\":[[1,2.5,\"a\\\"b\"]]}");
    EXPECT_EQ(dm->ToJsonAll(dm->DataFrom("select 1 as a from user where 1=0")), "{\"meta\":[{\"name\":\"a\"}],\"data\":[]}");
}

} // namespace

} // namespace dm_connection_test
