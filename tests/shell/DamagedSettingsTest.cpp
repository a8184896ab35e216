// A damaged or hostile stock.ini: an account-set count far beyond the file, and a file far
// larger than any settings file. The program reads what the file holds, or nothing, says so,
// and never hangs.

#include "shell/StartUp.h"
#include "shell/TFrmConnectMySQLDB.h"
#include "shell/TFrmConnections.h"
#include "tests/support/ShellTestSupport.h"
#include "foundation/controls/TListView.h"
#include "platform/ini/TMemIniFile.h"
#include "tests/support/TimeLimit.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QTreeWidget>

namespace damaged_settings_test {

namespace {

using namespace shelltest;
using namespace std::chrono_literals;

class DamagedSettings : public ProgramFolderTest {};

TEST_F(DamagedSettings, AnAccountSetCountBeyondTheFileListsTheSetsTheFileHolds) {
    const struct {
        const char* Count;
        int Read;               // the count the chooser and the connection form's host history use
        QStringList Databases;  // the chooser's list, the default set first
    } cases[] = {
        {"2147483647", 2, {"db0", "db1"}},
        {"2147483646", 2, {"db0", "db1"}},
        {"1", 1, {"db0", "db1"}},
        {"-5", 0, {"db0"}},
        {"99999999999", 0, {"db0"}},  // not a number: none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Count);
        tarvik::test::TempProgramDir dir{QString("[Database]\nhost=h0\nDatabaseName=db0\nMoreConnections=1\nConnCount=%1\n"
                                                 "[Database1]\nhost=h1\nDatabaseName=db1\n")
                                             .arg(c.Count)};
        UseFolder(dir);
        const tarvik::test::TimeLimit limit(20s, "account sets of a damaged count");
        EXPECT_EQ(ReadConnCount(TMemIniFile(dir.file("stock.ini"))), c.Read);
        TFrmConnections chooser;
        chooser.LoadConnections();
        QStringList databases;
        for (int r = 0; r < chooser.ConnLV->topLevelItemCount(); ++r) databases << chooser.ConnLV->topLevelItem(r)->text(1);
        EXPECT_EQ(databases, c.Databases);
    }
}

QByteArray HugeSettings() {
    QByteArray text = "[Database]\r\nhost=h0\r\nDatabaseName=db0\r\nMoreConnections=1\r\n[filler]\r\n";
    const QByteArray line = "x=" + QByteArray(1021, 'y') + "\r\n";
    while (text.size() <= TMemIniFile::MaxFileSize) text += line;
    return text;
}

TEST_F(DamagedSettings, ASettingsFileLargerThanAnyRealOneReadsAsEmptyWithAMessage) {
    tarvik::test::TempProgramDir dir;
    UseFolder(dir);
    dir.writeFile("stock.ini", HugeSettings());
    const tarvik::test::TimeLimit limit(60s, "start with a huge stock.ini");

    TFrmConnections chooser;
    chooser.LoadConnections();
    EXPECT_EQ(chooser.ConnLV->topLevelItemCount(), 0);

    // The warning comes first; settings that name no account set go straight to the connection
    // form (no connection is tried), and the operator gives up on it.
    QStringList messages;
    WhenModal<QMessageBox>([&messages](QMessageBox* box) {
        messages << box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    WhenModal<TFrmConnectMySQLDB>([](TFrmConnectMySQLDB* form) { QTest::keyClick(form, Qt::Key_Escape); });
    TStartUp start;
    EXPECT_FALSE(start.Run());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], GetLangString("stockiniunreadable").replace("%s", dir.file("stock.ini")));
    // The file itself is left as it was.
    EXPECT_GT(QFileInfo(dir.file("stock.ini")).size(), TMemIniFile::MaxFileSize);
}

} // namespace

} // namespace damaged_settings_test
