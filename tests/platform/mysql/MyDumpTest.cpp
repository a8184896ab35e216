/*
 * Backs up a small MySQL database to a file and restores it, checking that rows, views, function
 * and trigger come back and that a failed backup leaves the old file in place. Before each test
 * the fixture fills the source database over a connection of its own, then opens c on it. The
 * tests drive TMyDump and compare databases by table checksums and sorted object names. The
 * backup's progress callback doubles as a hook: it runs inside BackupToFile, so a test can commit
 * rows or throw midway.
 */
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyDump.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "platform/mysql/MyScript.h"
#include <QDir>
#include "tests/platform/mysql/MyTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace my_dump_test {

using namespace tarvik::mysql;
using tarvik::mysql::test::ParamsFor;
using tarvik::test::TestDatabase;

namespace {

// Gives 512 lower-case hex digits, 00 to ff in order. kSchema stores them as a blob, and the first
// test looks for the same digits in the backup text.
QString AllBytes() {
    QByteArray b;
    for (int i = 0; i < 256; ++i) b += char(i);
    return QString::fromLatin1(b.toHex());
}

// Rows picked for what a dump can lose: NULL beside empty text and an empty blob, quotes, a
// backslash before the closing quote, a NUL character, a negative and the largest TIME.
// NO_AUTO_VALUE_ON_ZERO is set so that id 0 is stored as 0 and not replaced by a generated number.
// The virtual column total accepts no explicit value, so the INSERT names its columns. View a_top
// sorts before v_base but needs it, so creating views by name alone would fail. The trigger comes
// last, so these rows log nothing.
const QString kSchema = QStringLiteral(R"(
CREATE TABLE dept (code VARCHAR(4) PRIMARY KEY, name VARCHAR(40)) ENGINE=InnoDB;
CREATE TABLE goods (id INT AUTO_INCREMENT PRIMARY KEY, dept VARCHAR(4), name VARCHAR(60),
  price DECIMAL(18,6), qty DOUBLE, made DATE, at DATETIME, dur TIME, photo LONGBLOB, memo TEXT,
  total DECIMAL(20,6) AS (price * 2) VIRTUAL,
  FOREIGN KEY (dept) REFERENCES dept(code)) ENGINE=InnoDB;
CREATE TABLE log (id INT AUTO_INCREMENT PRIMARY KEY, what VARCHAR(60)) ENGINE=InnoDB;
INSERT INTO dept VALUES ('D1', '采购部'), ('D2', NULL);
SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO';
INSERT INTO goods (id, dept, name, price, qty, made, at, dur, photo, memo) VALUES
  (0, 'D1', '螺丝 M3\'s "best"; 5\\', 1234567.123456, 0.1, '2024-02-29', '2024-12-31 23:59:59', '-01:02:03',
   x'%1', 'line1\nline2\ttab\0nul'),
  (7, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (8, 'D2', '', -0.000001, -1e300, '1000-01-01', '1970-01-01 00:00:01', '838:59:59', x'', '');
SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION';
CREATE VIEW v_base AS SELECT id, name FROM goods;
CREATE VIEW a_top AS SELECT id FROM v_base WHERE id > 1;
CREATE FUNCTION twice(x INT) RETURNS INT DETERMINISTIC RETURN x * 2;
DELIMITER ;;
CREATE TRIGGER goods_ai AFTER INSERT ON goods FOR EACH ROW BEGIN
  INSERT INTO log (what) VALUES (CONCAT('added; ', NEW.id));
END;;
DELIMITER ;
)").arg(AllBytes());

class MyDumpTest : public ::testing::Test {
protected:
    // Only source receives kSchema. Members are destroyed in reverse order, so c goes before both
    // databases.
    TestDatabase source{QString()};
    TestDatabase target{QString()};
    TMyConnection c;
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("backup.sql")); }

    // The script changes sql_mode for its session, so it runs on a separate connection and c
    // starts without those changes.
    void SetUp() override {
        TMyConnection setup;
        setup.Open(ParamsFor(source.name()));
        TMyScript script(setup);
        script.SQL = kSchema;
        script.Execute();
        // The trigger exists by now, so this row, which gets id 9 after the script's highest id 8,
        // leaves one line in log.
        setup.ExecSQL(QStringLiteral("INSERT INTO goods (dept, name) VALUES ('D1', 'big')"));
        c.Open(ParamsFor(source.name()));
    }

    // One checksum per table in a fixed order, so two lists can be compared position by position.
    // Column 0 of the answer is the table name, column 1 the checksum.
    static QStringList Checksums(const QString& database) {
        TMyConnection k;
        k.Open(ParamsFor(database));
        TMyQuery q(k);
        QStringList out;
        for (const char* t : {"dept", "goods", "log"}) {
            q.Open(QStringLiteral("CHECKSUM TABLE `%1`").arg(QLatin1String(t)));
            out << q.Value(0, 1).AsString();
        }
        return out;
    }
    static QStringList Objects(const QString& database) {
        TMyConnection k;
        k.Open(ParamsFor(database));
        TMyQuery q(k);
        QStringList out;
        for (const QString& sql :
             {QStringLiteral("SHOW FULL TABLES"), QStringLiteral("SHOW TRIGGERS"),
              QStringLiteral("SHOW FUNCTION STATUS WHERE Db='%1'").arg(database)}) {
            q.Open(sql);
            // SHOW FUNCTION STATUS has the database in column 0 and the name in column 1. Reading
            // column 0 there would make source and target differ by their own names.
            for (int r = 0; r < q.RecordCount(); ++r)
                out << q.Value(r, sql.startsWith(QStringLiteral("SHOW FUNCTION")) ? 1 : 0).AsString();
        }
        out.sort();
        return out;
    }
};

TEST_F(MyDumpTest, RestoreIntoSecondDatabaseGivesIdenticalRowsAndObjects) {
    std::vector<std::pair<int, int>> progress;
    TMyDump dump(c);
    dump.OnBackupProgress = [&](int n, int count) { progress.emplace_back(n, count); };
    dump.BackupToFile(file());
    // 3 tables, 2 views, 1 function, 1 trigger
    ASSERT_EQ(progress.size(), 7u);
    EXPECT_EQ(progress.front(), std::make_pair(1, 7));
    EXPECT_EQ(progress.back(), std::make_pair(7, 7));

    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The search is case-sensitive, so the dump has to write its hex digits in lower case.
    EXPECT_TRUE(text.contains("0x" + AllBytes().toLatin1())) << "blobs are hex literals";
    EXPECT_FALSE(text.contains("LOCK TABLES"));
    EXPECT_FALSE(text.contains("DEFINER="));
    EXPECT_FALSE(dir.isValid() && QDir(dir.path()).entryList(QDir::Files).size() != 1) << "no temporary left";

    TMyConnection t;
    t.Open(ParamsFor(target.name()));
    std::vector<int> percent;
    TMyDump restore(t);
    restore.OnRestoreProgress = [&](int p) { percent.push_back(p); };
    restore.RestoreFromFile(file());
    EXPECT_EQ(percent.back(), 100);
    EXPECT_TRUE(std::is_sorted(percent.begin(), percent.end()));

    EXPECT_EQ(Checksums(target.name()), Checksums(source.name()));
    EXPECT_EQ(Objects(target.name()), Objects(source.name()));
    TMyQuery q(t);
    q.Open(QStringLiteral("SELECT @@sql_mode, twice(21), COUNT(*) FROM a_top"));
    // Checks the session that did the restore: it must end with this mode list, which lacks
    // NO_AUTO_VALUE_ON_ZERO, whatever the restore set meanwhile.
    EXPECT_EQ(q.Value(0, 0).AsString(),
              QStringLiteral("STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION"));
    EXPECT_EQ(q.Value(0, 1).AsInteger(), 42);
    // a_top keeps ids above 1, so of 0, 7, 8 and 9 three rows remain.
    EXPECT_EQ(q.Value(0, 2).AsInteger(), 3);
    q.Open(QStringLiteral("SELECT @@foreign_key_checks")); // (a view in the statement reads 0)
    EXPECT_EQ(q.Value(0, 0).AsInteger(), 1);
    // the restored trigger works, and did not fire while rows were restored
    q.Open(QStringLiteral("SELECT COUNT(*) FROM log"));
    // The single row is the one logged for id 9 in SetUp, restored as data. A trigger firing
    // during the restore could add one more for each of the four goods rows.
    EXPECT_EQ(q.Value(0, 0).AsInteger(), 1);
    t.ExecSQL(QStringLiteral("INSERT INTO goods (dept, name) VALUES ('D2', 'x')"));
    q.Open(QStringLiteral("SELECT what FROM log ORDER BY id DESC LIMIT 1"));
    // The highest restored id is 9, so the new row takes 10 and the trigger logs that number.
    EXPECT_EQ(q.Value(0, 0).AsString(), QStringLiteral("added; 10"));
}

TEST_F(MyDumpTest, RestoreOverAnExistingDatabaseReplacesIt) {
    TMyDump(c).BackupToFile(file());
    // Changes both goods and dept after the backup, so the restore has a missing row to bring back
    // and altered names to overwrite.
    c.ExecSQL(QStringLiteral("DELETE FROM goods WHERE id = 7"));
    c.ExecSQL(QStringLiteral("UPDATE dept SET name = 'changed'"));
    const QStringList changed = Checksums(source.name());
    TMyDump(c).RestoreFromFile(file());
    const QStringList restored = Checksums(source.name());
    EXPECT_NE(restored, changed);
    TMyQuery q(c);
    q.Open(QStringLiteral("SELECT COUNT(*), SUM(id = 0) FROM goods"));
    // The four rows are ids 0, 7, 8 and 9; id 7 is back after the delete.
    EXPECT_EQ(q.Value(0, 0).AsInteger(), 4);
    EXPECT_EQ(q.Value(0, 1).AsInteger(), 1) << "an id of 0 stays 0";
}

TEST_F(MyDumpTest, PostingCommittedDuringTheBackupIsInItWholeOrNotAtAll) {
    TMyConnection other;
    other.Open(ParamsFor(source.name()));
    TMyDump dump(c);
    // dept is written first; a posting touching dept and log commits right after it.
    dump.OnBackupProgress = [&](int n, int) {
        // Acts at one step only: a second insert of D9 would break the primary key of dept.
        if (n != 2) return;
        other.StartTransaction();
        other.ExecSQL(QStringLiteral("INSERT INTO dept VALUES ('D9', 'late')"));
        other.ExecSQL(QStringLiteral("INSERT INTO log (what) VALUES ('late posting')"));
        other.Commit();
    };
    dump.BackupToFile(file());
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Both late rows contain this word, so one search covers dept and log.
    EXPECT_FALSE(text.contains("late"));
}

TEST_F(MyDumpTest, FailedBackupKeepsThePreviousFileAndRefusesInsideATransaction) {
    {
        // The inner scope closes the file before the backup starts, so its content is on disk by
        // then.
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous backup");
    }
    TMyDump dump(c);
    dump.OnBackupProgress = [&](int n, int) {
        // Stops the backup at step 3 of 7, after it has begun but before it can finish.
        if (n == 3) throw EMyFileError(QStringLiteral("disk full"));
    };
    EXPECT_THROW(dump.BackupToFile(file()), EMyFileError);
    // The exception must not leave a transaction open on c; the StartTransaction below relies on
    // that.
    EXPECT_FALSE(c.InTransaction());
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("previous backup"));

    c.StartTransaction();
    EXPECT_THROW(TMyDump(c).BackupToFile(file()), EMyTransactionError);
    EXPECT_THROW(TMyDump(c).RestoreFromFile(file()), EMyTransactionError);
    c.Rollback();
    // Comes after the rollback, since an open transaction would be refused with
    // EMyTransactionError instead of the file error expected here.
    EXPECT_THROW(TMyDump(c).RestoreFromFile(dir.filePath(QStringLiteral("missing.sql"))), EMyFileError);
}

} // namespace

} // namespace my_dump_test
