/*
 * Checks how an update script runs against one database: the schema it reaches, what happens when
 * a statement fails or a table is locked, what the callbacks receive, and how column widths are
 * read. Most tests create a TestDatabase, run Upgrade on it and then examine both the returned
 * TSetResult and the database itself. Upgrade opens a new connection for each run, while checks
 * through TestDatabase use connections of their own, so they see only what the run really left on
 * the server. The fixture's temporary program folder holds test scripts and receives the daily
 * log.
 */
#include "updater/DatabaseUpgrade.h"

#include "foundation/common/ScriptWidths.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/mysql/MyConnection.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/StockIni.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"
#include "tests/updater/SchemaSnapshot.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace database_upgrade_test {

namespace {

using tarvik::test::SchemaSnapshot;
using tarvik::test::TestDatabase;
using tarvik::updater::RunUpdateScript;
using tarvik::updater::TSetResult;
using tarvik::updater::TUpgradeCallbacks;
using tarvik::updater::TUpgradeOptions;
using tarvik::updater::TUpgradeOutcome;

// Goes through the updater's own OpenDatabase, so the tests use the same kind of connection as an
// upgrade. Note the argument order: the port comes before the database name and the password last.
std::unique_ptr<tarvik::mysql::TMyConnection> Open(const TestDatabase& db) {
    const auto p = tarvik::test::connectionParams(db.name());
    return tarvik::updater::OpenDatabase(p.Server, p.Username, p.Port, p.Database, p.Password);
}

QString ShippedScript() { return tarvik::test::resourcePath(QStringLiteral("dbSQL/update.sql")); }

// Passes the connection as a temporary, so no test keeps it after the run. By default the shipped
// script runs without callbacks and with default options.
TSetResult Upgrade(const TestDatabase& db, const QString& script = ShippedScript(),
                   const TUpgradeCallbacks& callbacks = {}, const TUpgradeOptions& options = {}) {
    return RunUpdateScript(Open(db), script, callbacks, options);
}

void MakeOlder(const TestDatabase& db) { db.exec(tarvik::test::TestFolderFile(QStringLiteral("OlderSet.sql"))); }

// Builds one line per failure, with error code, message and statement, to be printed when an
// expectation does not hold. It is empty when nothing failed.
std::string Failures(const TSetResult& r) {
    std::string text;
    for (const auto& f : r.Failures)
        text += std::to_string(f.ErrorCode) + " " + f.Message.toStdString() + ": " + f.Statement.toStdString() + "\n";
    return text;
}

// The program folder must be set before an upgrade runs, because DailyLog looks for the log below
// it. TearDown clears the path before m_dir is destroyed.
class DatabaseUpgrade : public ::testing::Test {
protected:
    void SetUp() override { SetExePath(m_dir.path()); }
    void TearDown() override { SetExePath(QString()); }
    QString WriteScript(const QByteArray& text) const {
        m_dir.writeFile(QStringLiteral("test.sql"), text);
        return m_dir.file(QStringLiteral("test.sql"));
    }
    // The file is named after the current day as eight digits, taken at the time of the call.
    QByteArray DailyLog() const {
        return m_dir.readFile(QStringLiteral("log/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                              QStringLiteral(".txt"));
    }
    tarvik::test::TempProgramDir m_dir;
};

TEST_F(DatabaseUpgrade, AnOlderSetReachesTheSchemaOfANewOne) {
    const TestDatabase fresh;
    const TestDatabase older;
    MakeOlder(older);
    // Without this difference the comparison at the end would hold even if the upgrade did
    // nothing.
    ASSERT_NE(SchemaSnapshot(older), SchemaSnapshot(fresh));
    const TSetResult r = Upgrade(older);
    EXPECT_EQ(r.Outcome, TUpgradeOutcome::Upgraded) << Failures(r);
    EXPECT_GT(r.StatementCount, 0);
    EXPECT_EQ(SchemaSnapshot(older), SchemaSnapshot(fresh));
}

TEST_F(DatabaseUpgrade, AnOlderSetWidenedByHandKeepsItsWidths) {
    // The first width goes to voucher columns and the second to part numbers, as the two width
    // queries below show. The shipped script has 12 for rkdhz.VoucherNO and 13 for wz.PartNumber,
    // so 20 and 30 cannot be mistaken for the usual widths.
    const QString widened = tarvik::test::WidenedCreationScript(20, 30, 10);
    const TestDatabase fresh(widened);
    const TestDatabase older(widened);
    MakeOlder(older);
    ASSERT_EQ(fresh.scalar("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where TABLE_SCHEMA='" +
                           fresh.name() + "' and TABLE_NAME='wz' and COLUMN_NAME='PartNumber'"),
              "30");
    const TSetResult r = Upgrade(older);
    EXPECT_EQ(r.Outcome, TUpgradeOutcome::Upgraded) << Failures(r);
    EXPECT_EQ(SchemaSnapshot(older), SchemaSnapshot(fresh));
    // Expects the database's own voucher width of 20 in a table other than rkdhz after the
    // upgrade.
    EXPECT_EQ(older.scalar("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where TABLE_SCHEMA='" +
                           older.name() + "' and TABLE_NAME='batchreturn' and COLUMN_NAME='OutVoucherNO'"),
              "20");
}

TEST_F(DatabaseUpgrade, ANewSetAndASecondRunChangeNothing) {
    const TestDatabase fresh;
    const QStringList before = SchemaSnapshot(fresh);
    for (int run = 0; run < 2; ++run) {
        const TSetResult r = Upgrade(fresh);
        EXPECT_EQ(r.Outcome, TUpgradeOutcome::Upgraded) << Failures(r);
        // Statements that find nothing to change still count as run, so both numbers agree on the
        // first pass and on the second.
        EXPECT_EQ(r.StatementsRun, r.StatementCount);
        EXPECT_EQ(SchemaSnapshot(fresh), before);
    }
}

TEST_F(DatabaseUpgrade, AFailingStatementIsRecordedAndLoggedAndTheOthersRun) {
    const TestDatabase db(TestDatabase::Source::Empty);
    // The first statement fails because "if not exists" covers the column, not the table. The last
    // two have no such guard, so they succeed once and meet an existing table and column in the
    // second run.
    const QString script = WriteScript("alter table nosuchtable add column if not exists x int;\r\n"
                                       "create table if not exists t1 (a int);\r\n"
                                       "create table t2 (a int);\r\n"
                                       "alter table t1 add column b int;\r\n");
    const TSetResult first = Upgrade(db, script);
    EXPECT_EQ(first.Outcome, TUpgradeOutcome::Incomplete);
    ASSERT_EQ(first.Failures.size(), 1) << Failures(first);
    // 1146 is the server's code for a table that does not exist.
    EXPECT_EQ(first.Failures[0].ErrorCode, 1146);
    EXPECT_EQ(first.Failures[0].Statement, "alter table nosuchtable add column if not exists x int");
    // The three columns are a and b in t1 and a in t2, which proves that all statements after the
    // failing one took effect.
    EXPECT_EQ(db.scalar("select count(*) from information_schema.COLUMNS where TABLE_SCHEMA='" + db.name() +
                        "' and TABLE_NAME in ('t1','t2')"),
              "3");
    EXPECT_TRUE(DailyLog().contains("alter table nosuchtable")) << DailyLog().toStdString();

    // A second run: the table, column and key that exist count as applied; the missing table
    // still fails.
    const TSetResult second = Upgrade(db, script);
    EXPECT_EQ(second.Failures.size(), 1) << Failures(second);
    // Four statements less the one that fails. The create and alter that find their work already
    // done are included in the count.
    EXPECT_EQ(second.StatementsRun, 3);
}

TEST_F(DatabaseUpgrade, ATableHeldByAnotherWorkstationFailsAfterTheBoundedWaitAndALaterRunCompletesIt) {
    const TestDatabase db(QStringLiteral("create table t1 (a int); insert into t1 values (1)"));
    const QString script = WriteScript("alter table t1 add column if not exists b int;\r\n"
                                       "create table if not exists t2 (a int);\r\n");
    tarvik::mysql::TMyConnection other;
    other.Open(tarvik::test::connectionParams(db.name()));
    // Without a transaction the select would release its metadata lock as soon as it finished, and
    // the alter would not have to wait. As other is declared after db, it is destroyed first, also
    // when an assertion ends the test early, so its lock does not outlive it and block the
    // dropping of the database.
    other.StartTransaction();
    other.ExecSQL(QStringLiteral("select * from t1"));  // holds the table's metadata lock

    TUpgradeOptions options;
    // Keeps the wait for the held table to one second instead of the default.
    options.LockWaitSeconds = 1;
    const TSetResult held = Upgrade(db, script, {}, options);
    EXPECT_EQ(held.Outcome, TUpgradeOutcome::Incomplete);
    ASSERT_EQ(held.Failures.size(), 1) << Failures(held);
    // 1205 is the server's lock wait timeout. The run goes on after it, so t2 exists although t1
    // was not altered.
    EXPECT_EQ(held.Failures[0].ErrorCode, 1205);
    EXPECT_EQ(db.scalar("select count(*) from information_schema.TABLES where TABLE_SCHEMA='" + db.name() +
                        "' and TABLE_NAME='t2'"),
              "1");

    // Ending the transaction releases the lock on t1. The next run can then add b, and the guard
    // on t2 lets its creation pass.
    other.Commit();
    const TSetResult later = Upgrade(db, script, {}, options);
    EXPECT_EQ(later.Outcome, TUpgradeOutcome::Upgraded) << Failures(later);
    EXPECT_EQ(db.scalar("select count(*) from information_schema.COLUMNS where TABLE_SCHEMA='" + db.name() +
                        "' and TABLE_NAME='t1' and COLUMN_NAME='b'"),
              "1");
}

TEST_F(DatabaseUpgrade, ProgressAndStatusFollowTheStatements) {
    const TestDatabase db(TestDatabase::Source::Empty);
    const QString script = WriteScript("# two\r\ncreate table if not exists t1 (a int);\r\nselect 1;\r\n");
    // Starts at -1, a value no script can produce, so the check also fails if SetMaximum is never
    // called.
    int maximum = -1;
    QList<int> positions;
    QStringList statements;
    TUpgradeCallbacks callbacks;
    callbacks.SetMaximum = [&](int m) { maximum = m; };
    callbacks.Progress = [&](int position, const QString& status, const QString& statement) {
        positions << position;
        statements << statement;
        EXPECT_TRUE(status.contains(db.name())) << status.toStdString();
    };
    const TSetResult r = Upgrade(db, script, callbacks);
    EXPECT_EQ(r.Outcome, TUpgradeOutcome::Upgraded);
    // The script's comment line is not counted as a statement and does not appear in the text of
    // the first one. Positions start at 0, so with a maximum of 2 they are 0 and 1, and statements
    // arrive without their semicolon.
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(positions, (QList<int>{0, 1}));
    EXPECT_EQ(statements, (QStringList{"create table if not exists t1 (a int)", "select 1"}));
}

TEST_F(DatabaseUpgrade, GetFieldLengthReadsTheWidthOrNone) {
    const TestDatabase fresh;
    // Declared after fresh and therefore closed before that database is dropped.
    auto conn = Open(fresh);
    ASSERT_TRUE(conn);
    EXPECT_EQ(GetFieldLength(*conn, "rkdhz", "VoucherNO"), 12);
    EXPECT_EQ(GetFieldLength(*conn, "wz", "PartNumber"), 13);
    EXPECT_EQ(GetFieldLength(*conn, "wz", "nosuchcolumn"), std::nullopt);
    EXPECT_EQ(GetFieldLength(*conn, "nosuchtable", "a"), std::nullopt);

    const TestDatabase partial(QStringLiteral("create table customer (Name varchar(5)); "
                                              "create table rkdhz (VoucherNO varchar(20))"));
    // The temporary connection lives until the end of this statement, which is long enough because
    // widths holds plain values. Only rkdhz.VoucherNO gives a width here; the customer table with
    // its Name of 5 and the absent wz table both leave 0.
    const TScriptWidths widths = ProbeScriptWidths(*Open(partial));
    EXPECT_EQ(widths.Voucher, 20);
    EXPECT_EQ(widths.Customer, 0);
    EXPECT_EQ(widths.Part, 0);
}

} // namespace

} // namespace database_upgrade_test
