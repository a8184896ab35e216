// The test support itself: the private server is reachable, databases are private to a
// test and dropped afterwards, and program folders are separate.

#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tarvik::test;

// The inner block ends the life of db, so its destructor has run before the probe looks for the
// name. The Chinese text checks that UTF-8 survives the way in and out.
TEST(TestDatabase, CreatesRunsAndDropsItsOwnDatabase) {
    QString name;
    {
        TestDatabase db(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, s VARCHAR(20)); "
                                       "INSERT INTO t VALUES (1, '中文'), (2, NULL)"));
        name = db.name();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT s FROM t WHERE id = 1")), QStringLiteral("中文"));
        // SQL NULL comes back as an empty optional, which keeps it apart from an empty string.
        EXPECT_FALSE(db.scalar(QStringLiteral("SELECT s FROM t WHERE id = 2")).has_value());
        EXPECT_EQ(db.rows(QStringLiteral("SELECT id FROM t ORDER BY id")).size(), 2);
    }
    // The dropped database can no longer be connected to, so a second one serves as the place to
    // ask from. Values arrive as text, hence the comparison with "0".
    TestDatabase probe{QString()};
    EXPECT_EQ(probe.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata "
                                          "WHERE schema_name = '%1'").arg(name)),
              QStringLiteral("0"));
}

TEST(TestDatabase, ServerRunsWithThePinnedSettings) {
    TestDatabase db{QString()};
    // The global values are read because a session can have its own, such as the character set the
    // test connection asks for.
    const auto row = db.rows(QStringLiteral(
        "SELECT @@global.character_set_server, @@global.collation_server, "
        "@@global.tx_isolation, @@global.local_infile, @@global.sql_mode"));
    // An assertion that stops the test here, as the lines below index row[0].
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0], QStringLiteral("utf8mb4"));
    EXPECT_EQ(row[0][1], QStringLiteral("utf8mb4_general_ci"));
    EXPECT_EQ(row[0][2], QStringLiteral("REPEATABLE-READ"));
    EXPECT_EQ(row[0][3], QStringLiteral("0"));
    EXPECT_EQ(row[0][4], QStringLiteral("STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION"));
}

TEST(TempProgramDir, EachTestGetsItsOwnFolder) {
    TempProgramDir a(QStringLiteral("[Database]\nhost=127.0.0.1\n")), b;
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(a.path().endsWith(QLatin1Char('/')));
    EXPECT_EQ(a.readFile(QStringLiteral("stock.ini")), QByteArray("[Database]\nhost=127.0.0.1\n"));
    EXPECT_TRUE(b.readFile(QStringLiteral("ColWidth.ini")).isEmpty());
}

// The account the program and every test use holds the rights of databases only: nothing
// that grants rights, reads or writes the server's files, stops it or watches other sessions.
TEST(TestDatabase, TheProgramsAccountHoldsNoServerWideRights) {
    TestDatabase db{QString()};
    QStringList grants;
    for (const QStringList& row : db.rows(QStringLiteral("SHOW GRANTS"))) grants << row.value(0);
    const QString all = grants.join(QLatin1Char('\n'));
    // With no grants read, the search for forbidden rights would find nothing and pass.
    ASSERT_FALSE(grants.isEmpty());
    // The search is for plain substrings, so "REPLICATION" covers every right with that word in
    // its name. ALL PRIVILEGES is refused even on a single database, so the account's rights have
    // to be granted by name.
    for (const char* right : {"ALL PRIVILEGES", "GRANT OPTION", "FILE", "SUPER", "SHUTDOWN", "PROCESS", "RELOAD",
                              "CREATE USER", "BINLOG", "REPLICATION", "CONNECTION ADMIN", "READ_ONLY ADMIN"})
        EXPECT_FALSE(all.contains(QLatin1String(right))) << right << "\n" << all.toStdString();
    for (const char* right : {"CREATE", "DROP", "TRIGGER", "CREATE VIEW", "LOCK TABLES"})
        EXPECT_TRUE(all.contains(QLatin1String(right))) << right;
}
