// The stock-out printed with the shipped templates of both languages into a PDF file, read back
// with pdftotext: the receiver, customer and arrival address in the head, each line with the
// batches its posting took, a band of the batches with their amounts, and the masked money of
// an operator without the right to see prices.

#include "StockOutFixture.h"

#include "documents/framework/ReportFolder.h"
#include "foundation/common/DBSettings.h"
#include "foundation/language/Language.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace stockintest {
namespace stock_out_print_test {
namespace {

// Runs one posting and printing scenario per template and language pair. SetUp swaps the global
// print output for a PDF export and copies the shipped template to the standard report file name;
// the test then posts a stock-out taken by batches and prints the same editor twice, first with
// prices and then with them hidden. The output hook holds a pointer to the fixture, so TearDown
// must replace it before the fixture goes away.
class StockOutPrint : public StockOut, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {
protected:
    void SetUp() override {
        StockOut::SetUp();
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        bReprint = false;
        // Derived from the template's name, so the flag and the copied template cannot disagree;
        // it is set before the test opens its editor.
        bmultwpinvoucher = QLatin1String(GetParam().second) == QLatin1String("FrmMultOut");
        QDir().mkpath(ReportLanguageDir());
        const QString shipped =
            tarvik::test::resourcePath(QString("report/%1/%2.fr3").arg(GetParam().first, GetParam().second));
        // QFile::copy does not overwrite, so a file already lying at the target fails the
        // assertion, and a fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(QFile::copy(shipped, StdReportFileName(QLatin1String(GetParam().second)))) << shipped.toStdString();
    }
    void TearDown() override {
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        StockOut::TearDown();
    }
    QString Printed(TFrmOut* f) {
        Click(f->ToolBtnPrint);
        const QString text = PdfText(pdf);
        // Removed after reading, so a second print that writes nothing cannot pass on the text of
        // the first.
        QFile::remove(pdf);
        return text;
    }

    // Must stay declared before pdf, whose initializer asks it for the path; its destructor
    // deletes the folder.
    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
};

TEST_P(StockOutPrint, EachLinePrintsItsBatchesAndTheBatchBandTheirAmounts) {
    db.exec("update wz set PickMode=3 where PartNumber='C'");
    DM->LoadWz(true);
    PostStockIn("S1", "C", {{"L1", 3}, {"L2", 7}}, 2.5);
    // The line is priced 3 while the batches cost 2.5, so the check after posting can tell that
    // each batch line took the batch's cost. The batches of 3 and 7 cover the 10 exactly.
    db.exec("insert into ckdhz (VoucherNO,WarehouseOutDate,OperatDate,Operator,TotalQuantity,TotalAmount,DrawerNO,"
            "CustomerNO,ArrivalsAddr) values ('O1','2024-06-12 08:00:00','2024-06-12 08:00:00','Administrator',10,"
            "30,'E1','C1','Lee - 1 Road - 13900 - 021 - lee@buyer - f1')");
    db.exec("insert into ckd (VoucherNO,NO,PartNumber,Quantity,UnitPrice,Amount,WarehouseCode,PositionCode) values "
            "('O1',1,'C',10,3,30,'W1','P1')");
    TFrmOut* f = OpenStockOut();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "O1");
    bool picker = false;
    ASSERT_EQ(PostOut(f, &picker), QStringList{});
    EXPECT_TRUE(picker) << "goods taken by batches open the batch picker";
    ASSERT_EQ(f->fAllBaths.size(), 2u);
    // Posting gave each batch a line of its own, at the batch's cost.
    ASSERT_EQ(Value("select group_concat(concat(round(Quantity,2),'@',round(UnitPrice,2)) order by NO) from ckd"),
              "3.00@2.50,7.00@2.50");

    const QString text = Printed(f);
    for (const QString& part : {QStringLiteral("O1"), QStringLiteral("E1 - Ann"), QStringLiteral("C1 - Buyer"),
                                QStringLiteral("1 Road"), QStringLiteral("13900"), QStringLiteral("L1,3.00"),
                                QStringLiteral("L2,7.00")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    // 3 × 2.50 = 7.50 and 7 × 2.50 = 17.50. The blank required after the batch number passes over
    // the "L1,3.00" text, and the amount must end its row.
    EXPECT_TRUE(text.contains(QRegularExpression(R"(L1\s[^\n]*\s7\.50\s*\n)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(R"(L2\s[^\n]*\s17\.50\s*\n)"))) << text.toStdString();

    CurrentUser.HidePrice = 1;
    const QString hidden = Printed(f);
    EXPECT_TRUE(hidden.contains(QRegularExpression(R"(L1\s[^\n]*\s\*\*\*\s*\n)"))) << hidden.toStdString();
    EXPECT_FALSE(hidden.contains(QRegularExpression(R"(L1\s[^\n]*\s7\.50\s*\n)"))) << hidden.toStdString();
    EXPECT_TRUE(hidden.contains(QRegularExpression(R"(: \*\*\*\s*\n)"))) << "the amount in words";
}

INSTANTIATE_TEST_SUITE_P(Templates, StockOutPrint,
                         ::testing::Values(std::make_pair("CHINESE_SIMPLIFIED", "FrmOut"),
                                           std::make_pair("ENGLISH", "FrmOut"),
                                           std::make_pair("CHINESE_SIMPLIFIED", "FrmMultOut"),
                                           std::make_pair("ENGLISH", "FrmMultOut")));

} // namespace

} // namespace stock_out_print_test
} // namespace stockintest
