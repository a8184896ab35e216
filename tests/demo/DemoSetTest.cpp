// The demo set filled into a new account set of each language: the rows of the main tables,
// every document kind posted, the books opened and one stock figure as posting computed it.

#include "datamodule/DM.h"
#include "demo/DemoSet.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/StockIni.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace demo_set_test {

namespace {

// The names are UTF-8 literals that differ by language, which shows that the master data of the
// right language was filled in; the row counts and figures in the tests are the same for both.
struct TLanguageCase {
    const char* Language;
    const char* WarehouseName;  // of warehouse 01
    const char* GoodsName;      // of goods F001
};

class DemoSetTest : public ::testing::TestWithParam<TLanguageCase> {
protected:
    // The database has to be declared before the program folder, because the folder's settings are
    // built from the database's name while the members are initialised in this order.
    tarvik::test::TestDatabase db{tarvik::test::TestDatabase::Source::CreationScript, GetParam().Language};
    tarvik::test::TempProgramDir dir{tarvik::test::StockIniFor(db.name())};
    std::unique_ptr<TDM> dm;

    void SetUp() override {
        dir.writeFile("Lang/Lang.ini", QString("[Default]\nLanguage=%1\n").arg(GetParam().Language).toUtf8());
        SetExePath(dir.path());
        InvalidateLanguageStrings();
        LoadLocalSettings();
        dm = std::make_unique<TDM>();
        DM = dm.get();
        ASSERT_TRUE(dm->ConnectDB());
        CurrentUser = RecUSER{};
    }
    void TearDown() override {
        DM = nullptr;
        dm.reset();
        CurrentUser = RecUSER{};
        SetExePath(QString());
    }
    // The fixed moment, 15 May 2024 at 10:00, keeps the result independent of the day the test
    // runs. It is what makes the opened period 2024-5 and the month table `202405`.
    bool Fill(QString& err) {
        return demo::FillDemoSet(*dm, tarvik::test::resourcePath(QString("demo/%1/masterdata.sql").arg(GetParam().Language)),
                                 QDateTime(QDate(2024, 5, 15), QTime(10, 0)), err);
    }
    // A query without a value gives the text NULL, so a failed comparison shows it. This includes
    // the concatenated figures below, since concat gives NULL as soon as one of its parts is NULL.
    QString Value(const QString& sql) const { return db.scalar(sql).value_or("NULL"); }
    int Count(const QString& table, const QString& where = {}) const {
        return Value(QString("select count(*) from `%1`%2").arg(table, where.isEmpty() ? QString() : " where " + where)).toInt();
    }
};

// The stock figure checked below follows from the quantities: (10 × 160 + 5 × 166) / 15 = 2430 /
// 15 = 162 on average, then 15 - 3 = 12 pieces left, worth 12 × 162 = 1944.00.
TEST_P(DemoSetTest, FillsANewAccountSetWithMasterDataAndPostedDocuments) {
    QString err;
    ASSERT_TRUE(Fill(err)) << err.toStdString();

    const std::vector<std::pair<const char*, int>> masterRows = {
        {"kfm", 3}, {"hw", 5}, {"wz_catg", 5}, {"gfdw_catg", 3}, {"cust_catg", 3}, {"wz", 24}, {"uomtrans", 6},
        {"bom", 14}, {"gfdw", 3}, {"customer", 3}, {"other_contact_supplier", 3}, {"other_contact_customer", 3},
        {"bm", 3}, {"person", 4}, {"qckc", 14}};
    for (const auto& [table, rows] : masterRows) EXPECT_EQ(Count(table), rows) << table;
    // Sub-categories hang under the roots the creation script made.
    EXPECT_EQ(Count("wz_catg", "I_CATG_PID is null"), 1);
    // The root has the id 1, so the stored path of every other goods category must begin with /1/.
    EXPECT_EQ(Count("wz_catg", "I_CATG_ID<>1 and C_CATG_PATH not like '/1/%'"), 0);
    // Each goods item needs a category that exists; one without a category, or with an unknown
    // one, would be counted here.
    EXPECT_EQ(Count("wz", "I_CATG_ID is null or I_CATG_ID not in (select I_CATG_ID from wz_catg)"), 0);
    EXPECT_EQ(Value("select WarehouseName from kfm where WarehouseCode='01'"), QString::fromUtf8(GetParam().WarehouseName));
    EXPECT_EQ(Value("select Name from wz where PartNumber='F001'"), QString::fromUtf8(GetParam().GoodsName));

    // The books are opened in May 2024 and the opening stock is in its month table.
    EXPECT_EQ(Value("select concat(System_Year,'-',System_Month) from pdate"), "2024-5");
    for (const char* header : {"prhz", "purchaseorderhz", "pur_inhz", "rkdhz", "outreqhz", "ckdhz", "dhdhz",
                               "quotationhz", "orderhz", "xsdhz", "productionorderhz", "scpgdhz"}) {
        EXPECT_EQ(Count(header), demo::kDocumentsPerKind) << header;
        // The line before counts all documents of the kind and this one only those with an
        // accounting date; the same number in both means that none was left unposted.
        EXPECT_EQ(Count(header, "KeepingAccountDate is not null"), demo::kDocumentsPerKind) << header;
    }

    // Bench grinders in the finished goods store: 10 opening at 160, 5 stocked in at 166
    // (moving average 162), 3 delivered.
    EXPECT_EQ(Value("select concat(round(FinalQuantity,2),'|',round(FinalAmount,2)) from `202405` "
                    "where PartNumber='F001' and WarehouseCode='02' and PositionCode='001'"),
              "12.00|1944.00");
    // The orders and requests drawn from keep what was not received, produced or issued.
    const std::vector<std::pair<QString, QString>> drawn = {
        {"select concat(round(TotalOutQty,2),'|',round(TotalRemainingQty,2)) from orderhz where VoucherNO='SO-0001'",
         "8.00|5.00"},
        {"select concat(round(TotalInQty,2),'|',round(TotalRemainingQty,2)) from purchaseorderhz where VoucherNO='PO-0002'",
         "60.00|90.00"},
        {"select concat(round(TotalInQty,2),'|',round(TotalRemainingQty,2)) from productionorderhz where VoucherNO='MO-0001'",
         "5.00|5.00"},
        {"select concat(round(TotalOutQty,2),'|',round(TotalRemainingQty,2)) from outreqhz where VoucherNO='OR-0002'",
         "5.00|3.00"}};
    // Each text joins the quantity already handled and the quantity still open, so 8.00|5.00
    // stands for 8 delivered and 5 remaining.
    for (const auto& [sql, figures] : drawn) EXPECT_EQ(Value(sql), figures) << sql.toStdString();
}

// A single goods row is enough for the refusal. The empty warehouse and period tables show that
// the refused call leaves nothing behind.
TEST_P(DemoSetTest, IsRefusedOnASetThatHoldsGoods) {
    db.exec("insert into wz (PartNumber,Name) values ('X1','x')");
    QString err;
    EXPECT_FALSE(Fill(err));
    EXPECT_EQ(err, GetLangString("DemoSetNotEmpty"));
    EXPECT_EQ(Count("kfm"), 0);
    EXPECT_EQ(Count("pdate"), 0);
}

// Whether the set is empty cannot be read: nothing is filled, and the error says why.
TEST_P(DemoSetTest, IsRefusedWhenTheSetCannotBeRead) {
    for (const char* table : {"wz", "pdate"}) {
        SCOPED_TRACE(table);
        // With the table renamed, the query on it fails, which is a different case from finding it
        // empty.
        db.exec(QString("rename table %1 to %1_kept").arg(table));
        QString err;
        const bool filled = Fill(err);
        // The name is restored before anything is checked, because the counts below read pdate
        // themselves and the next round needs both tables in place.
        db.exec(QString("rename table %1_kept to %1").arg(table));
        EXPECT_FALSE(filled);
        // The message is a pattern with a %s for the reason; only the part before that placeholder
        // is fixed text and can be compared.
        EXPECT_TRUE(err.startsWith(GetLangString("CheckReadFailed").section("%s", 0, 0))) << err.toStdString();
        // The server names a missing table as 'database.table', so the dot and the closing quote
        // pin the table name without needing the database's name.
        EXPECT_TRUE(err.contains(QString(".%1'").arg(table))) << err.toStdString();
        EXPECT_EQ(Count("kfm"), 0);
        EXPECT_EQ(Count("pdate"), 0);
    }
}

// The language doubles as the test's name suffix, which works because it holds only letters and
// underscores.
INSTANTIATE_TEST_SUITE_P(Languages, DemoSetTest,
                         ::testing::Values(TLanguageCase{"CHINESE_SIMPLIFIED", "原料仓", "台式砂轮机"},
                                           TLanguageCase{"ENGLISH", "Materials store", "Bench grinder"}),
                         [](const auto& info) { return std::string(info.param.Language); });

} // namespace

} // namespace demo_set_test
