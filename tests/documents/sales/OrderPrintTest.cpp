// Printing a stored sales order from the editor's tool bar with the shipped template, in each
// language, to a PDF read back with pdftotext: the contract, the delivery address split into its
// parts, both dates, the quantity to produce, the prices and the totals in words; under the
// selling-price right alone the totals in words print as "***".

#include "OrderFixture.h"

#include "documents/framework/AmountWords.h"
#include "documents/framework/ReportFolder.h"
#include "documents/framework/VoucherPrinting.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"

#include <QFile>
#include <QTemporaryDir>

namespace salestest {
namespace sales_order_print_test {
namespace {

class OrderShippedTemplate : public SalesOrder, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SetUpInLanguage(GetParam());
        PrepareOrder();
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        bReprint = false;
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
    }
    void TearDown() override {
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        SalesOrder::TearDown();
    }
    QString Print() {
        Click(o->ToolBtnPrint);
        const QString text = PdfText(pdf);
        QFile::remove(pdf);
        return text;
    }
    // The stored order SO1 of C1 under contract HT-7 to the customer's own address: G, 5 at 113,
    // 2 of them to produce.
    void StoreSO1() {
        db.exec("insert into orderhz (VoucherNO,ContractNo,CustomerNo,REPS,ArrivalsAddr,OrderDate,DeliveryDate,"
                "OperatDate,SaleType,TotalQuantity,NoTaxTotalAmount,TotalTax,TotalAmount,TotalRemainingQty,Operator) "
                "values ('SO1','HT-7','C1','E1','Ann - 1 Main St - 555-1 - 555-2 - ann@buyer.test - 555-3',"
                "'2024-06-14 10:30:00','2024-06-20 00:00:00','2024-06-14 10:30:00','Retail',5,500,65,565,5,"
                "'Administrator')");
        db.exec("insert into `order` (VoucherNO,NO,PartNumber,TaxRate,Quantity,SaleUnitPrice,NoTaxSalePrice,DR,DA,"
                "NoTaxAmount,Tax,ActualAmount,RemainingQuantity,ProductQty) values "
                "('SO1',1,'G',0.13,5,113,100,100,0,500,65,565,5,2)");
    }

    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
};

TEST_P(OrderShippedTemplate, PrintsTheHeadTheAddressTheLinesAndTheWords) {
    StoreSO1();
    ASSERT_NE(OpenOrder(), nullptr);
    ASSERT_EQ(o->EdtDjbh->text(), "SO1");
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmOrder_multtaxrate")));
    const auto boxes = AnswerBoxes({});
    const QString text = Print();
    for (const TShownBox& b : boxes->Shown) ADD_FAILURE() << b.Text.toStdString();
    for (const QString& part :
         {QStringLiteral("SO1"), QStringLiteral("HT-7"), QStringLiteral("C1"), QStringLiteral("Ann"),
          QStringLiteral("1 Main St"), QStringLiteral("555-1"), QStringLiteral("555-2"),
          QStringLiteral("ann@buyer.test"), QStringLiteral("2024"), QStringLiteral("10:30"), QStringLiteral("Gear"),
          QStringLiteral("5.00"), QStringLiteral("2.00"), QStringLiteral("113.00"), QStringLiteral("565.00"),
          AmountInInterfaceWords(565), AmountInInterfaceWords(500)})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("20")) << text.toStdString();
}

TEST_P(OrderShippedTemplate, TheSellingPriceRightAloneHidesTheWords) {
    StoreSO1();
    CurrentUser.HideSellingPrice = 1;
    ASSERT_NE(OpenOrder(), nullptr);
    const QString text = Print();
    EXPECT_FALSE(text.contains(AmountInInterfaceWords(565))) << text.toStdString();
    EXPECT_TRUE(text.contains("***")) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, OrderShippedTemplate, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace sales_order_print_test
} // namespace salestest
