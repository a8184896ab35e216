// "TarvikQvt -bak <file>" dumps the default account set without any window; the built program
// runs from a program folder of the test's own.

#include "tests/support/ShellTestSupport.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyDump.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace backup_mode_test {

namespace {

using namespace shelltest;

class BackupMode : public ::testing::Test {
protected:
    tarvik::test::TestDatabase db;

    // The program copied into a folder with the given stock.ini.
    QString ProgramIn(tarvik::test::TempProgramDir& dir) {
        const QString program = dir.file("TarvikQvt");
        EXPECT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/TarvikQvt", program));
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        return program;
    }
    int Run(const QString& program, const QStringList& args, QString& err) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");  // the backup needs no display
        p.setProcessEnvironment(env);
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(120000));
        err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    }
};

TEST_F(BackupMode, DumpRestoresIntoAnEmptyDatabaseWithIdenticalRows) {
    db.exec("insert into customer (CustomerNO,CropName) values (\"C1\",\"北京“星光”商贸；分店\"),(\"C2\",\"O'Neil\\\\Co\")");
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    const QString program = ProgramIn(dir);
    const QString out = dir.file("out.sql");
    QString err;
    ASSERT_EQ(Run(program, {"-bak", out}, err), 0) << err.toStdString();
    ASSERT_TRUE(QFile::exists(out));

    tarvik::test::TestDatabase restored(tarvik::test::TestDatabase::Source::Empty);
    tarvik::mysql::TMyConnection conn;
    conn.Open(ServerParamsFor(restored.name()));
    tarvik::mysql::TMyDump(conn).RestoreFromFile(out);
    const char* query = "select CustomerNO,CropName from customer order by CustomerNO";
    EXPECT_EQ(restored.rows(query), db.rows(query));
    EXPECT_EQ(restored.rows("select UserName from user"), db.rows("select UserName from user"));
}

TEST_F(BackupMode, WrongPasswordExitsNonZeroWithOneLineAndNoFile) {
    tarvik::test::TempProgramDir dir{tarvik::test::StockIniFor(db.name(), QStringLiteral("not-the-password"))};
    const QString program = ProgramIn(dir);
    const QString out = dir.file("out.sql");
    QString err;
    EXPECT_NE(Run(program, {"-bak", out}, err), 0);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(err.trimmed().count('\n'), 0);
    EXPECT_FALSE(err.trimmed().isEmpty());
}

TEST_F(BackupMode, ASettingsFileLargerThanAnyRealOneIsRefusedWithOneLine) {
    QByteArray huge = StockIniFor(db.name()).toUtf8() + "\n[filler]\n";
    huge += QByteArray(9 * 1024 * 1024, ';');
    tarvik::test::TempProgramDir dir;
    dir.writeFile("stock.ini", huge);
    const QString out = dir.file("out.sql");
    QString err;
    EXPECT_EQ(Run(ProgramIn(dir), {"-bak", out}, err), 1);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(err.trimmed().count('\n'), 0);
    EXPECT_TRUE(err.contains(dir.file("stock.ini"))) << err.toStdString();
}

// A backup without its file name is a caller's mistake: the usage line on stderr and a failure
// status, so a scheduled backup that lost its argument does not pass for a done one.
TEST_F(BackupMode, WithoutAFileNamePrintsTheUsageAndFails) {
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    QString err;
    EXPECT_EQ(Run(ProgramIn(dir), {"-bak"}, err), 1);
    EXPECT_EQ(err.trimmed().count('\n'), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("-bak"))) << err.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.sql"}, QDir::Files).isEmpty());
}

// The data manager is a window: without a display the program says so in one line.
TEST_F(BackupMode, DataManagerModeWithoutADisplaySaysSoInOneLine) {
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    QString err;
    EXPECT_NE(Run(ProgramIn(dir), {"-dm"}, err), 0);
    EXPECT_EQ(err.trimmed().count('\n'), 0);
    EXPECT_FALSE(err.trimmed().isEmpty());
}

} // namespace

} // namespace backup_mode_test
