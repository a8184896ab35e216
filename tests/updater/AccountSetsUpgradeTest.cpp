/*
 * Checks upgrading every database set that a stock.ini names, and turning a numeric host entry
 * into an address through lookup servers. The upgrade tests create databases with TestDatabase,
 * name them in an ini file inside the fixture's temporary folder, run UpgradeDatabases on that
 * file and compare SchemaSnapshot results. The lookup tests need no database: they start
 * HostLookupServer objects on the loopback interface and compare ResolveHostID with a table of
 * cases.
 */
#include "updater/DatabaseUpgrade.h"
#include "updater/ResolveHost.h"

#include "foundation/common/CryptStr.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/StockIni.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"
#include "tests/updater/HostLookupServer.h"
#include "tests/updater/SchemaSnapshot.h"

#include <QFile>
#include <gtest/gtest.h>

namespace account_sets_upgrade_test {

namespace {

using tarvik::test::SchemaSnapshot;
using tarvik::test::TestDatabase;
using namespace tarvik::updater;

// Points the program folder at a temporary one for each test and clears it afterwards, so that a
// later test in the same process does not inherit the path. m_dir is a member and therefore still
// exists while TearDown runs.
class AccountSetsUpgrade : public ::testing::Test {
protected:
    void SetUp() override { SetExePath(m_dir.path()); }
    void TearDown() override { SetExePath(QString()); }
    QString Write(const QString& name, const QByteArray& text) const {
        m_dir.writeFile(name, text);
        return m_dir.file(name);
    }
    tarvik::test::TempProgramDir m_dir;
};

QString ShippedScript() { return tarvik::test::resourcePath(QStringLiteral("dbSQL/update.sql")); }

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(AccountSetsUpgrade, AnUnreachableSetIsSkippedAndTheOthersUpgraded) {
    // Both databases start from the shipped creation script. OlderSet.sql then changes this one,
    // and the untouched one serves as the expected result.
    const TestDatabase older;
    older.exec(tarvik::test::TestFolderFile(QStringLiteral("OlderSet.sql")));
    const TestDatabase fresh;
    // arg() applies to the literal alone, so a percent sign in the text from StockIniFor stays as
    // it is. The added section names port 1 on the loopback address, where no server is expected
    // to listen. ConnCount=1 goes with two results: the plain Database section and one numbered
    // section.
    const QString ini = tarvik::test::StockIniFor(older.name()) +
                        QStringLiteral("ConnCount=1\n[Database1]\nhost=127.0.0.1\nport=1\nUserName=someone\n"
                                       "Password=%1\nDatabaseName=other\n")
                            .arg(CryptStr(QStringLiteral("another secret"), CipherKey(), true));
    const QString iniFile = Write(QStringLiteral("stock.ini"), ini.toUtf8());

    const QList<TSetResult> results = UpgradeDatabases(iniFile, ShippedScript(), {});
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].Section, "Database");
    EXPECT_EQ(results[0].Outcome, TUpgradeOutcome::Upgraded);
    EXPECT_EQ(results[1].Section, "Database1");
    EXPECT_EQ(results[1].DatabaseName, "other");
    EXPECT_EQ(results[1].Outcome, TUpgradeOutcome::Skipped);
    EXPECT_FALSE(results[1].Reason.isEmpty());
    EXPECT_EQ(SchemaSnapshot(older), SchemaSnapshot(fresh));
}

TEST_F(AccountSetsUpgrade, ACancelledRunIsFinishedByRunningAgain) {
    // A data statement, three tables and the shipped script: cancelled after two statements.
    const QByteArray script = "insert into settings (k,v) select 'UpgradeMark',1 from dual where not exists "
                              "(select 1 from settings where k='UpgradeMark');\r\n"
                              "update settings set v=v+0 where k='UpgradeMark';\r\n"
                              "create table if not exists upgrade_a (a int);\r\n"
                              "create table if not exists upgrade_b (a int);\r\n"
                              "create table if not exists upgrade_c (a int);\r\n" +
                              ReadFile(ShippedScript());
    const QString scriptFile = Write(QStringLiteral("test.sql"), script);
    const TestDatabase once;
    const TestDatabase twice;
    twice.exec(tarvik::test::TestFolderFile(QStringLiteral("OlderSet.sql")));

    const QString iniFile = Write(QStringLiteral("stock.ini"), tarvik::test::StockIniFor(twice.name()).toUtf8());
    int ran = 0;
    TUpgradeCallbacks cancelling;
    // Progress does the counting and Cancelled only looks at the count. After the second call ran
    // is 2, so the run ends before the third statement, which would create upgrade_a.
    cancelling.Progress = [&](int, const QString&, const QString&) { ++ran; };
    cancelling.Cancelled = [&] { return ran >= 2; };
    const QList<TSetResult> first = UpgradeDatabases(iniFile, scriptFile, cancelling);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].Outcome, TUpgradeOutcome::Cancelled);
    EXPECT_EQ(first[0].StatementsRun, 2);
    EXPECT_NE(SchemaSnapshot(twice), SchemaSnapshot(once));

    const QList<TSetResult> second = UpgradeDatabases(iniFile, scriptFile, {});
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].Outcome, TUpgradeOutcome::Upgraded);

    // The uninterrupted run needs an ini file that names its own database. value(0) yields a
    // default result if the list is empty, where an index would be out of range.
    const QString onceIni = Write(QStringLiteral("once.ini"), tarvik::test::StockIniFor(once.name()).toUtf8());
    EXPECT_EQ(UpgradeDatabases(onceIni, scriptFile, {}).value(0).Outcome, TUpgradeOutcome::Upgraded);
    EXPECT_EQ(SchemaSnapshot(twice), SchemaSnapshot(once));
    // The insert's "not exists" guard keeps the mark to one row when the script starts over, and
    // v+0 leaves its value at 1, hence 1|1. A second inserted row would give 2|2.
    const QString rows = "select concat(count(*),'|',sum(v)) from settings where k='UpgradeMark'";
    EXPECT_EQ(twice.scalar(rows), "1|1");
    EXPECT_EQ(twice.scalar(rows), once.scalar(rows));
}

TEST_F(AccountSetsUpgrade, ANumberedHostIsLookedUpAndOthersUsedAsWritten) {
    const tarvik::test::HostLookupServer first({{"/dsip.asp?sid=12345", "<r><ip>10.1.2.3</ip></r>"},
                                                {"/dsip.asp?sid=777", "<r><ip>no address!</ip></r>"}});
    const tarvik::test::HostLookupServer second({{"/dsip.asp?sid=12345", "<r><x/><ip>db.example.test</ip></r>"}});
    // Has no answers in its table, so it replies 404 to each request instead of keeping the client
    // waiting.
    const tarvik::test::HostLookupServer silent;
    struct Case {
        const char* host;
        QStringList servers;
        const char* expected;
    };
    // Blanks around a number are ignored, and the last server in the list with a usable answer
    // wins: first then second gives db.example.test, while second, silent, first gives 10.1.2.3. A
    // 404 does not discard an answer already found. Without a usable answer the number itself
    // comes back, as for 777, whose reply is no address. Text that is not a plain number is
    // returned unchanged.
    const Case cases[] = {
        {"12345", {first.Base()}, "10.1.2.3"},
        {" 12345 ", {first.Base(), silent.Base()}, "10.1.2.3"},
        {"12345", {first.Base(), second.Base()}, "db.example.test"},
        {"12345", {second.Base(), silent.Base(), first.Base()}, "10.1.2.3"},
        {"777", {first.Base()}, "777"},
        {"12345", {silent.Base()}, "12345"},
        {"1.2.3.4", {first.Base()}, "1.2.3.4"},
        {"12 34", {first.Base()}, "12 34"},
        {"", {first.Base()}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveHostID(c.host, c.servers), c.expected) << c.host;
}

TEST(IsAddressOrHostName, AcceptsDottedAddressesAndHostNames) {
    const std::pair<const char*, bool> cases[] = {
        {"10.1.2.3", true}, {"db.example.test", true}, {"server-1", true}, {"256.1.1.1", false},
        {"1.2.3", false},   {"no address!", false},    {"", false},        {"-bad.example", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(IsAddressOrHostName(text), ok) << text;
}

} // namespace

} // namespace account_sets_upgrade_test
