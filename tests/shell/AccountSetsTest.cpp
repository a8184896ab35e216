// Account sets: names quoted for the server, character sets read from its catalogue, and the
// chooser's list without passwords.

#include "shell/AccountSets.h"
#include "shell/TFrmConnections.h"
#include "tests/support/ShellTestSupport.h"
#include "platform/mysql/MyConnection.h"

#include "foundation/controls/TListView.h"

#include <QAction>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

namespace account_sets_test {

namespace {

using namespace shelltest;

// Checks the helpers that guard database names and character sets, then the chooser window that
// lists the account sets of stock.ini. The helper tests run on plain strings, except one that
// creates a real database to read its character set back from the server. The Chooser tests each
// write a stock.ini into a temporary folder, point the program at it with UseFolder, and only then
// build TFrmConnections, which fills its list from that folder.
TEST(AccountSets, NamesAreQuotedAndCheckedBeforeTheyReachTheServer) {
    EXPECT_EQ(QuoteIdent("stock"), "`stock`");
    // A backtick inside the name is doubled, so it cannot end the quoted identifier early. This is
    // why a`b also counts as a valid name below.
    EXPECT_EQ(QuoteIdent("a`b"), "`a``b`");
    for (const char* ok : {"stock", "账套2024", "a`b", "my books"}) EXPECT_TRUE(IsValidDatabaseName(ok)) << ok;
    // The 65-character name is one over MySQL's limit of 64 for a database name.
    for (const QString& bad : {QString(), QString("a/b"), QString("a.b"), QString("a\\b"), QString("trailing "),
                               QString(65, 'x'), QString("a\nb")})
        EXPECT_FALSE(IsValidDatabaseName(bad)) << bad.toStdString();
}

TEST(AccountSets, Utf8FamiliesAreAccepted) {
    // The upper-case entry shows that the comparison ignores case.
    for (const char* cs : {"utf8", "utf8mb3", "utf8mb4", "UTF8MB4"}) EXPECT_TRUE(IsAcceptedCharset(cs)) << cs;
    for (const char* cs : {"latin1", "gbk", ""}) EXPECT_FALSE(IsAcceptedCharset(cs)) << cs;
}

TEST(AccountSets, CharsetComesFromTheServersCatalogue) {
    // The process id keeps test programs running at the same time from using one name, and the
    // backtick makes the lookup cope with a name that needs quoting.
    const QString name = QString("tarvik_shell_cs_%1`x").arg(QCoreApplication::applicationPid());
    tarvik::test::execOnServer(QString(), "create database " + QuoteIdent(name) + " DEFAULT CHARACTER SET utf8mb3");
    tarvik::mysql::TMyConnection conn;
    // No database is named for the connection, so DatabaseCharset has to work from the name passed
    // to it.
    conn.Open(ServerParamsFor(QString()));
    const QString cs = DatabaseCharset(conn, name);
    tarvik::test::execOnServer(QString(), "drop database " + QuoteIdent(name));
    // Only the prefix is compared, because servers differ in reporting this set as utf8 or
    // utf8mb3.
    EXPECT_TRUE(cs.startsWith("utf8")) << cs.toStdString();
    EXPECT_TRUE(IsAcceptedCharset(cs));
}

class Chooser : public ProgramFolderTest {};

TEST_F(Chooser, ListsTheDefaultSetAtItsPlaceAndKeepsPasswordsOutOfTheList) {
    const QString secret = CryptStr("pw", CipherKey(), true);
    // The set in [Database] is the default one and stands outside ConnCount, so two numbered sets
    // make three rows. DefaultConnIndex=2 counts from zero and puts db0 in the last row, after db1
    // and db2.
    tarvik::test::TempProgramDir dir{QString("[Database]\nhost=h0\nDatabaseName=db0\nPassword=%1\nDefaultConnIndex=2\nConnCount=2\n"
                                             "[Database1]\nhost=h1\nDatabaseName=db1\nPassword=%1\n"
                                             "[Database2]\nhost=h2\nDatabaseName=db2\nPassword=%1\n")
                                         .arg(secret)};
    UseFolder(dir);
    TFrmConnections chooser;
    chooser.LoadConnections();
    ASSERT_EQ(chooser.ConnLV->topLevelItemCount(), 3);
    EXPECT_EQ(chooser.ConnLV->topLevelItem(2)->text(1), "db0");
    EXPECT_TRUE(chooser.ConnLV->topLevelItem(2)->isSelected());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < chooser.ConnLV->columnCount(); ++c)
            EXPECT_NE(chooser.ConnLV->topLevelItem(r)->text(c), secret);
    // The row's entry still carries the password in its stored, encrypted form, although no cell
    // shows it.
    EXPECT_EQ(chooser.RowEntry(0).Password, secret);
}

TEST_F(Chooser, ShowsTheUserNameOnlyWhenTheOperatorTicksItsColumn) {
    tarvik::test::TempProgramDir dir{QStringLiteral("[Database]\nhost=h0\nDatabaseName=db0\nUserName=sa\n")};
    UseFolder(dir);
    TFrmConnections chooser;
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    ASSERT_EQ(chooser.ConnLV->topLevelItemCount(), 1);
    // Width 0 is how the column is hidden; its text is filled in all the same, as the last check
    // on the cell shows.
    EXPECT_EQ(chooser.ConnLV->ColumnWidth(4), 0);
    // The column's menu item is found by object name, which ends in the column number.
    QAction* item = chooser.ConnLV->findChild<QAction*>(QStringLiteral("ConnLV_Columns_4"));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_GT(chooser.ConnLV->ColumnWidth(4), 0);
    EXPECT_EQ(chooser.ConnLV->topLevelItem(0)->text(4), "sa");
    chooser.reject();
}

// Every set shows the database picture in the first column, which is no wider than the picture
// needs; the name, host and port show in full.
TEST_F(Chooser, EachSetShowsThePictureAndItsNameHostAndPortInFull) {
    tarvik::test::TempProgramDir dir{QStringLiteral("[Database]\nhost=db-server.branch-north.example.internal\n"
                                                    "DatabaseName=tarvik_books_of_the_northern_branch_2026\nport=33060\n")};
    UseFolder(dir);
    TFrmConnections chooser;
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    TListView* list = chooser.ConnLV;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    // The size comes from the style in use, so the limit follows it: a 16-pixel picture allows a
    // column of at most 40.
    const int icon = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    EXPECT_GT(list->ColumnWidth(0), 0);
    EXPECT_LE(list->ColumnWidth(0), icon + 24) << "no wide empty column";
    for (int c = 1; c <= 3; ++c) {
        // QTreeView makes sizeHintForColumn protected, so it is called through the base class,
        // where it is public; being virtual, it still runs the tree's own version.
        const int needed = std::max(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c),
                                    list->header()->sectionSizeHint(c));
        EXPECT_GE(list->ColumnWidth(c), needed) << list->headerItem()->text(c).toStdString();
    }
    chooser.reject();
}

} // namespace

} // namespace account_sets_test
