/*
 * Checks where WriteLog puts its text and how it cuts long messages, by reading back the bytes
 * left in a temporary program folder. The exe path points at that folder while a test runs and is
 * emptied afterwards, so an empty file name leads to the day's log in there, while a named file is
 * passed with its full path. Lines() splits what was written at CRLF, so the tests also hold
 * WriteLog to that line ending.
 */
#include "foundation/common/WriteLog.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

namespace write_log_test {

namespace {

class WriteLogTest : public testing::Test {
protected:
    void SetUp() override { SetExePath(dir.path()); }
    void TearDown() override { SetExePath(QString()); }

    QString DailyLog() const {
        return QStringLiteral("log/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral(".txt");
    }
    QStringList Lines(const QString& relative) const {
        QStringList lines = QString::fromUtf8(dir.readFile(relative)).split(QStringLiteral("\r\n"));
        // Text that ends in CRLF splits into one empty piece too many; dropping it makes size()
        // the number of lines written.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    tarvik::test::TempProgramDir dir;
};

TEST_F(WriteLogTest, CutsLongMessagesIntoLinesOf500WithTheTimeStampOnTheFirst) {
    QString message;
    // These characters take three bytes each in UTF-8, so a cut counted in bytes would show; 1200
    // characters give lines of 500, 500 and 200.
    for (int i = 0; i < 1200; ++i) message += QChar(u'甲' + i % 10);
    WriteLog(message, QString(), true);

    const QStringList lines = Lines(DailyLog());
    ASSERT_EQ(lines.size(), 3);
    const qsizetype tab = lines[0].indexOf(QLatin1Char('\t'));
    ASSERT_GT(tab, 0);
    EXPECT_TRUE(lines[0].left(tab).contains(QLatin1Char(':')));
    EXPECT_EQ(lines[0].mid(tab + 1), message.left(500));
    EXPECT_EQ(lines[1], message.mid(500, 500));
    EXPECT_EQ(lines[2], message.mid(1000));
}

TEST_F(WriteLogTest, AppendsToTheDaysFileAndCreatesTheLogFolder) {
    ASSERT_FALSE(QDir(dir.file(QStringLiteral("log"))).exists());
    // An empty message still makes a line, of the time stamp and the tab alone.
    WriteLog(QString(), QString(), true);
    WriteLog(QStringLiteral("second"), QString(), false);
    const QStringList lines = Lines(DailyLog());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QLatin1Char('\t')));
    EXPECT_EQ(lines[1], QStringLiteral("second"));
}

TEST_F(WriteLogTest, WritesANamedFileWithoutTimeStampWhenNotAsked) {
    WriteLog(QStringLiteral("report line"), dir.file(QStringLiteral("report.txt")), false);
    EXPECT_EQ(dir.readFile(QStringLiteral("report.txt")), QByteArray("report line\r\n"));
}

TEST_F(WriteLogTest, LosesTheMessageSilentlyWhenTheFileCannotBeWritten) {
    // A folder stands where the log file should be, so it cannot be opened for writing.
    QDir(dir.path()).mkpath(QStringLiteral("occupied"));
    WriteLog(QStringLiteral("lost"), dir.file(QStringLiteral("occupied")), true);
    WriteLog(QStringLiteral("lost"), dir.file(QStringLiteral("missing/folder/x.txt")), true);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing/folder/x.txt"))));
}

} // namespace

} // namespace write_log_test
