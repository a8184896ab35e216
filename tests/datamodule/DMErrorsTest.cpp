#include "tests/datamodule/DMTestSupport.h"

#include "platform/mysql/MyError.h"

#include <stdexcept>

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
    EXPECT_TRUE(ErrorOf("insert into wz (PartNumber) values ('P1')").startsWith("ERROR 1062: Duplicate entry 'P1'"));
    EXPECT_TRUE(RefusedConnectionError().startsWith("无法连接数据库服务器： ")) << RefusedConnectionError().toStdString();
}

TEST_F(DMErrors, ColumnCaptionComesFromTheLayoutFileGrid) {
    dir.writeFile("ColWidth.ini", "[FrmOther]\nDBGrid1.Name.OriginalIndex=2\n[FrmMemo]\nDBGrid1.Memo.OriginalIndex=5\n"
                                  "[FrmLater]\nDBGrid1.Memo.OriginalIndex=1\n");
    EXPECT_EQ(ErrorOf("insert into memo_t values (NULL)"), "“备注栏”不能为空。");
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
    EXPECT_TRUE(RefusedConnectionError().startsWith("ERROR 200")) << RefusedConnectionError().toStdString();
}

TEST_F(DMErrors, RefusedConnectionWithoutATextFallsBackToTheNumber) {
    QByteArray lang = dir.readFile("Lang/CHINESE_SIMPLIFIED.ini");
    lang.replace("cannotconnmysql=无法连接数据库服务器：%s", "cannotconnmysql=");
    dir.writeFile("Lang/CHINESE_SIMPLIFIED.ini", lang);
    InvalidateLanguageStrings();
    EXPECT_TRUE(RefusedConnectionError().startsWith("ERROR 200")) << RefusedConnectionError().toStdString();
}

TEST_F(DMErrors, ProgramErrorsPassOrVanish) {
    EXPECT_EQ(dm->ShowDbError(std::runtime_error("Division by zero")), "");
    EXPECT_EQ(dm->ShowDbError(std::runtime_error("Integer division by zero at 1")), "");
    EXPECT_EQ(dm->ShowDbError(std::runtime_error("List index out of bounds")), "List index out of bounds");
}

} // namespace
