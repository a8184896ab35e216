/*
 * Checks that SQL text is cut into statements at the right places and that TMyScript runs them in
 * order. The splitter is tested on text alone; the script tests run against a table t on the
 * server and then read the rows or the counters. Execute returns the number of failed statements,
 * and ContinueOnError decides whether the first failure throws or is merely counted.
 */
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "platform/mysql/MyScript.h"
#include "tests/platform/mysql/MyTestSupport.h"

#include <gtest/gtest.h>

namespace my_script_test {

using namespace tarvik::mysql;
using tarvik::mysql::test::ParamsFor;
using tarvik::test::TestDatabase;

namespace {

TEST(SplitSQLStatements, SplitsOnlyOutsideLiteralsNamesAndComments) {
    struct Case {
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("update a set x=1;  ;update b set y=2;"),
         {QStringLiteral("update a set x=1"), QStringLiteral("update b set y=2")}},
        {QStringLiteral(R"(insert into t values ("5\" pipe; 3\\4");select 1)"),
         {QStringLiteral(R"(insert into t values ("5\" pipe; 3\\4"))"), QStringLiteral("select 1")}},
        {QStringLiteral("select 'a;b', 'it''s;' ; select `x;y` from `t``;`"),
         {QStringLiteral("select 'a;b', 'it''s;'"), QStringLiteral("select `x;y` from `t``;`")}},
        {QStringLiteral("# head; comment\nselect 1 -- tail; comment\n;/* a; b */ select 2 /* c; */;"),
         {QStringLiteral("select 1 -- tail; comment"), QStringLiteral("select 2 /* c; */")}},
        {QStringLiteral("select 5--1;select 2"), {QStringLiteral("select 5--1"), QStringLiteral("select 2")}},
        {QStringLiteral("/*!40101 SET NAMES utf8mb4 */;"), {QStringLiteral("/*!40101 SET NAMES utf8mb4 */")}},
        {QStringLiteral("DELIMITER ;;\nCREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.a=1; "
                        "SET NEW.b=2; END;;\ndelimiter ;\nselect 1;"),
         {QStringLiteral("CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.a=1; SET NEW.b=2; END"),
          QStringLiteral("select 1")}},
        {QStringLiteral("  \n -- only a comment\n ; ;"), {}},
        {QStringLiteral("select 'unterminated;"), {QStringLiteral("select 'unterminated;")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitSQLStatements(c.text), c.expected) << c.text.toStdString();
}

class MyScriptTest : public ::testing::Test {
protected:
    TestDatabase db{QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, s VARCHAR(40))")};
    TMyConnection c;
    void SetUp() override { c.Open(ParamsFor(db.name())); }
};

TEST_F(MyScriptTest, RunsEveryStatementAndKeepsLiteralsWhole) {
    TMyScript script(c);
    // The first insert runs before the trigger exists and keeps its lower case; the second is
    // turned to upper case. The last statement has no delimiter after it and must still run.
    script.SQL = QStringLiteral(R"(insert into t values (1, "5\" pipe; 3\\4");
DELIMITER $$
CREATE TRIGGER up BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.s = UPPER(NEW.s); END$$
DELIMITER ;
insert into t values (2, 'abc'))");
    std::vector<int> progress;
    script.OnProgress = [&](int p) { progress.push_back(p); };
    EXPECT_EQ(script.Execute(), 0);
    EXPECT_EQ(script.ExecutedCount(), 3);
    // Percentages are cut to whole numbers after each of the three statements: 100/3 gives 33,
    // 200/3 gives 66. The DELIMITER lines do not count as statements.
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
    TMyQuery q(c);
    q.Open(QStringLiteral("SELECT s FROM t ORDER BY id"));
    EXPECT_EQ(q.Value(0, 0).AsString(), QStringLiteral(R"(5" pipe; 3\4)"));
    EXPECT_EQ(q.Value(1, 0).AsString(), QStringLiteral("ABC"));
}

TEST_F(MyScriptTest, StopsAtTheFirstErrorNamingStatementAndError) {
    TMyScript script(c);
    script.SQL = QStringLiteral("insert into t values (1,'a');\ninsert into t values (1,'b');\n"
                                "insert into t values (3,'c');");
    try {
        script.Execute();
        FAIL() << "the duplicate key stops the run";
    } catch (const EMyError& e) {
        EXPECT_EQ(e.ErrorCode(), 1062);
        EXPECT_EQ(e.Message(), QStringLiteral("Duplicate entry '1' for key 'PRIMARY'"));
        // The statement is reported without its semicolon and without the line break before it.
        EXPECT_EQ(e.Statement(), QStringLiteral("insert into t values (1,'b')"));
    }
    EXPECT_EQ(script.ExecutedCount(), 1);
    TMyQuery q(c);
    q.Open(QStringLiteral("SELECT COUNT(*) FROM t"));
    // The first insert stays in the table after the failure, and the third is never sent.
    EXPECT_EQ(q.Value(0, 0).AsInteger(), 1);
}

TEST_F(MyScriptTest, ContinueOnErrorCountsFailures) {
    TMyScript script(c);
    script.ContinueOnError = true;
    script.SQL = QStringLiteral("insert into t values (1,'a'); insert into t values (1,'b'); bogus; "
                                "insert into t values (3,'c')");
    // Of four statements the repeated key and the word bogus fail. ExecutedCount counts successes
    // only, so the two counters add up to four.
    EXPECT_EQ(script.Execute(), 2);
    EXPECT_EQ(script.ErrorCount(), 2);
    EXPECT_EQ(script.ExecutedCount(), 2);
}

} // namespace

} // namespace my_script_test
