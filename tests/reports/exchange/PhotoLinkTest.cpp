// The goods' photo link of a workbook export: the file service's download address and the
// goods' stored photo address joined in a HYPERLINK formula, double quotes in either doubled
// so that the formula stays one string.

#include "datamodule/DM.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/platform/mysql/MyTestSupport.h"
#include "tests/reports/exchange/ExchangeTestSupport.h"
#include "tests/reports/exchange/XlsxReader.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace photo_link_test {

using namespace tarvik::exchange::test;
using tarvik::data::TFieldType;

namespace {

// Each test gets its own database and program directory, and the global DM points at the fixture's
// module only between SetUp and TearDown.
class PhotoLink : public ::testing::Test {
protected:
    void SetUp() override {
        SetExePath(dir.path());
        SetInterfaceLanguage(QStringLiteral("CHINESE_SIMPLIFIED"));
        // Both addresses hold double quotes, so escaping just one of them would fail the test; P2
        // has no photo and covers the row without a link.
        db.exec("alter table ourcompany add downloadurl varchar(255) default null;"
                "update ourcompany set downloadurl='http://files.example/\"q\"/';"
                "insert into wz (PartNumber,Name,photograph_url) values ('P1','Bolt','photo/a\"b\".jpg'),"
                "('P2','Nut',null)");
        dm = std::make_unique<TDM>();
        dm->dmglobal.Open(tarvik::mysql::test::ParamsFor(db.name()));
        DM = dm.get();
        // Comes after the update above, so that the company row being loaded already holds the
        // download address.
        DM->LoadOurCompany(true);
    }
    void TearDown() override {
        // The global is cleared before its object is destroyed, so it never dangles.
        DM = nullptr;
        dm.reset();
        SetExePath(QString());
    }
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir;
    std::unique_ptr<TDM> dm;
    QTemporaryDir out;
};

TEST_F(PhotoLink, QuotesInTheAddressesAreDoubledInTheFormula) {
    // The grid has only two columns and none for the photo, so the link is expected in a third
    // one, C, which the export adds.
    TTestDataGrid goods({{"PartNumber", TFieldType::String, "Code"}, {"Name", TFieldType::String, "Name"}},
                        {{"P1", "Bolt"}, {"P2", "Nut"}});
    const QString file = out.filePath("goods.xlsx");
    const auto result = WriteXlsx({goods.Grid.get()}, file);
    ASSERT_TRUE(result.Written) << result.Error.toStdString();
    const TXlsxBook book = ReadXlsx(file);
    const auto cells = book.Cells(1);
    EXPECT_EQ(cells["C1"].Value, GetLangString(QStringLiteral("Photograph")));
    // Each quote within the joined address appears twice: "q" becomes ""q"" and a"b".jpg becomes
    // a""b"".jpg, while the outer pair delimits the formula's string.
    EXPECT_EQ(cells["C2"].Formula, "HYPERLINK(\"http://files.example/\"\"q\"\"/photo/a\"\"b\"\".jpg\")");
    // Row 1 is the header, so P2 is in row 3. The map is const, so the lookups by [] above cannot
    // insert cells and distort this check.
    EXPECT_FALSE(cells.contains("C3"));  // no photo, no link
    EXPECT_EQ(cells["A2"].Value, "P1");
}

} // namespace

} // namespace photo_link_test
