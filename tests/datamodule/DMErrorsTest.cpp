/*
 * Checks how database errors become the text an operator reads: by language, by the caption of the
 * column concerned, and by the state of the connection. Most tests provoke a real server error
 * through ErrorOf or RefusedConnectionError and compare what ShowDbError returns; the tests for
 * lost servers and unready nodes build EMyError objects with the code and flags they need. The
 * language file and ColWidth.ini in the test directory supply the captions, so tests rewrite them
 * to reach the fallbacks. One test ends the session for real to see the module reconnect.
 */
#include "tests/datamodule/DMTestSupport.h"

#include "datamodule/DMErrors.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

#include <QThread>
#include <stdexcept>

namespace dm_errors_test {

using namespace dmtest;

namespace {

class DMErrors : public DMTest {
protected:
    // The translated text of the error that running sql on the data module's connection gives.
    QString ErrorOf(const QString& sql) {
        try {
            dm->dmglobal.ExecSQL(sql);
        } catch (const std::exception& e) {
            return dm->ShowDbError(e);
        }
        // A statement that unexpectedly succeeds yields a text that matches no expected message,
        // so the comparison fails instead of passing unnoticed.
        return "no error";
    }
    QString RefusedConnectionError() {
        tarvik::mysql::TMyConnection c;
        auto p = ParamsFor(db.name());
        p.Port = 1;  // nothing listens there
        try {
            c.Open(p);
        } catch (const std::exception& e) {
            return dm->ShowDbError(e);
        }
        return "no error";
    }
    void SetUp() override {
        DMTest::SetUp();
        // The rkd row refers to goods P1, which makes the later delete of P1 fail. In memo_t a
        // NULL and a text of six characters both break the column's rule.
        db.exec("CREATE TABLE memo_t (Memo varchar(5) NOT NULL);"
                "INSERT INTO wz (PartNumber) VALUES ('P1');"
                "INSERT INTO rkdhz (VoucherNO) VALUES ('R1');"
                "INSERT INTO rkd (VoucherNO, NO, PartNumber) VALUES ('R1', 1, 'P1')");
        // The supplier list's own title of its first column comes from the language file.
        AddLangLines("CHINESE_SIMPLIFIED", "[FrmMemo]\nDBGrid1.Columns[5].Title.Caption=备注栏");
    }
};

TEST_F(DMErrors, ServerErrorsReadAsTheOperatorsWords) {
    EXPECT_EQ(ErrorOf("insert into gfdw (SupplierNo) values ('1234567')"), "“供方编号”的内容太长。");
    EXPECT_EQ(ErrorOf("insert into wz (PartNumber) values (NULL)"), "“PartNumber”不能为空。");
    EXPECT_EQ(ErrorOf("delete from wz where PartNumber='P1'"), "物料编码不存在");
    // A duplicate key has no wording of its own and is shown with its number and the server's
    // text, even in Chinese.
    EXPECT_TRUE(ErrorOf("insert into wz (PartNumber) values ('P1')").startsWith("ERROR 1062: Duplicate entry 'P1'"));
    EXPECT_TRUE(RefusedConnectionError().startsWith("无法连接数据库服务器： ")) << RefusedConnectionError().toStdString();
}

TEST_F(DMErrors, ColumnCaptionComesFromTheLayoutFileGrid) {
    // The lookup goes from the column to a grid and then to its title: Memo stands under [FrmMemo]
    // as DBGrid1 with index 5, and DBGrid1.Columns[5] of that form in the language file reads 备注栏.
    // FrmOther has no Memo line, and FrmLater comes after the match.
    dir.writeFile("ColWidth.ini", "[FrmOther]\nDBGrid1.Name.OriginalIndex=2\n[FrmMemo]\nDBGrid1.Memo.OriginalIndex=5\n"
                                  "[FrmLater]\nDBGrid1.Memo.OriginalIndex=1\n");
    EXPECT_EQ(ErrorOf("insert into memo_t values (NULL)"), "“备注栏”不能为空。");
    // A layout entry whose form has no title in the language file falls back to the bare column
    // name, as does an empty layout file.
    dir.writeFile("ColWidth.ini", "[FrmMissing]\nDBGrid1.Memo.OriginalIndex=7\n");
    EXPECT_EQ(ErrorOf("insert into memo_t values (NULL)"), "“Memo”不能为空。");
    dir.writeFile("ColWidth.ini", "");
    EXPECT_EQ(ErrorOf("insert into memo_t values ('123456')"), "“Memo”的内容太长。");
}

TEST_F(DMErrors, EnglishShowsTheServersOwnText) {
    SetLanguage("ENGLISH");
    EXPECT_EQ(ErrorOf("insert into gfdw (SupplierNo) values ('1234567')"),
              "ERROR 1406: Data too long for column 'SupplierNo' at row 1");
    EXPECT_EQ(ErrorOf("delete from wz where PartNumber='P1'"), "The goods code does not exist");
    // Only the prefix is compared, so any client code from 2000 to 2009 is accepted, such as 2002
    // or 2003.
    EXPECT_TRUE(RefusedConnectionError().startsWith("ERROR 200")) << RefusedConnectionError().toStdString();
}

TEST_F(DMErrors, RefusedConnectionWithoutATextFallsBackToTheNumber) {
    QByteArray lang = dir.readFile("Lang/CHINESE_SIMPLIFIED.ini");
    // The key stays and only its text goes, so an empty text has to count as no text at all.
    lang.replace("cannotconnmysql=无法连接数据库服务器：%s", "cannotconnmysql=");
    dir.writeFile("Lang/CHINESE_SIMPLIFIED.ini", lang);
    InvalidateLanguageStrings();
    EXPECT_TRUE(RefusedConnectionError().startsWith("ERROR 200")) << RefusedConnectionError().toStdString();
}

// A lost server says what to do next in both languages: the program connects again by itself.
TEST_F(DMErrors, ALostServerSaysWhatToDoInEveryLanguage) {
    using tarvik::mysql::EMyError;
    for (const char* language : {"CHINESE_SIMPLIFIED", "ENGLISH"}) {
        SetLanguage(language);
        const QString lost = GetLangString("dbconnlost");
        ASSERT_FALSE(lost.isEmpty()) << language;
        // 2006 and 2013 are raised by the client library, 1053 by a server shutting down and 1927
        // by MariaDB for a killed connection. All four mean that the session is gone, so they
        // share one text.
        for (const int code : {2006, 2013, 1927, 1053})
            EXPECT_EQ(dm->ShowDbError(EMyError(code, "Server has gone away")), lost) << language << " " << code;
        // The last argument marks an error met while connecting again. It selects
        // dbreconnectfailed, which does carry the server's text in place of %s.
        const QString failed = dm->ShowDbError(
            EMyError(2003, "Can't connect to server on '127.0.0.1' (111)", QString(), true));
        EXPECT_EQ(failed, GetLangString("dbreconnectfailed").replace("%s", "Can't connect to server on '127.0.0.1' (111)"))
            << language;
        EXPECT_FALSE(failed.startsWith("ERROR")) << language;
    }
}

// A cluster node that is not ready (1047, also when a new session meets it) says the server is
// starting; a commit whose answer was lost is never called "not stored". Neither shows the
// server's text, and neither names a line.
TEST_F(DMErrors, ANodeNotReadyAndAnInDoubtCommitSayWhatTheyAre) {
    using tarvik::mysql::EMyError;
    const QString wsrep = "WSREP has not yet prepared node for application use";
    for (const char* language : {"CHINESE_SIMPLIFIED", "ENGLISH"}) {
        SetLanguage(language);
        const QString notReady = GetLangString("dbnotready"), inDoubt = GetLangString("dbcommitindoubt");
        ASSERT_FALSE(notReady.isEmpty()) << language;
        ASSERT_FALSE(inDoubt.isEmpty()) << language;
        // For 1047 the reconnect flag changes nothing: the code decides first, unlike 2003 above,
        // where the flag picks the text.
        for (const bool reconnect : {false, true}) {
            const EMyError e(1047, wsrep, QString(), reconnect);
            EXPECT_TRUE(e.LostConnection());
            EXPECT_EQ(dm->ShowDbError(e), notReady) << language;
            EXPECT_TRUE(IsConnectionFailure(e));
        }
        // The fifth argument marks a commit whose answer was lost. The same code 2013 without it
        // reads as dbconnlost.
        const EMyError lost(2013, "Lost connection to server during query", QString(), false, true);
        EXPECT_EQ(dm->ShowDbError(lost), inDoubt) << language;
        // If both texts were equal, the comparison above could not tell which of them was chosen.
        EXPECT_NE(inDoubt, GetLangString("dbconnlost"));
        EXPECT_TRUE(IsConnectionFailure(lost));
        EXPECT_TRUE(IsConnectionFailure(EMyError(2003, "Can't connect", QString(), true)));
        // A duplicate key is the answer of a working server, so it must not be taken for a lost
        // connection.
        EXPECT_FALSE(IsConnectionFailure(EMyError(1062, "Duplicate entry 'S2-24' for key 'PRIMARY'")));
    }
}

// The statement that finds the session gone opens a new one; the error only when that fails.
TEST_F(DMErrors, TheNextStatementAfterTheSessionEndedReconnects) {
    // The kill needs a session of its own, because dm's session is the one to be ended;
    // connection_id() asked through dm gives its number.
    tarvik::mysql::TMyConnection other;
    other.Open(ParamsFor(db.name()));
    const QVariant id = dm->GetFieldValue("wz", "connection_id()");
    other.ExecSQL("KILL " + id.toString());
    // KILL only requests the end, so the loop waits until the session has left the process list,
    // up to 200 rounds of 10 ms. Without the wait, the insert could still meet the old session.
    for (int i = 0; i < 200; ++i) {
        tarvik::mysql::TMyQuery q(other);
        q.Open("select count(*) from information_schema.PROCESSLIST where ID=" + id.toString());
        if (q.Value(0, 0).AsInteger() == 0) break;
        QThread::msleep(10);
    }
    QThread::msleep(50);
    QString error;
    EXPECT_TRUE(dm->ExecSQL("insert into wz (PartNumber) values ('P2')", error, false)) << error.toStdString();
    EXPECT_EQ(dm->GetRecCount("wz", "PartNumber='P2'"), 1u);
}

TEST_F(DMErrors, ProgramErrorsPassOrVanish) {
    // Division by zero is recognised in any letter case and anywhere in the text, and gives an
    // empty string, meaning nothing to show. Other program errors pass unchanged.
    EXPECT_EQ(dm->ShowDbError(std::runtime_error("Division by zero")), "");
    EXPECT_EQ(dm->ShowDbError(std::runtime_error("Integer division by zero at 1")), "");
    EXPECT_EQ(dm->ShowDbError(std::runtime_error("List index out of bounds")), "List index out of bounds");
}

} // namespace

} // namespace dm_errors_test
