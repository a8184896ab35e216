// Printing quotations from the editor's tool bar to a PDF read back with pdftotext: the contact
// line split into its parts, the totals in capital figures and their mask, and the shipped
// template in each language.

#include "QuotationFixture.h"

#include "documents/framework/AmountWords.h"
#include "documents/framework/ReportFolder.h"
#include "documents/framework/VoucherPrinting.h"
#include "foundation/common/MoneyToCNCapital.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace salestest {
namespace quotation_print_test {
namespace {

// The parts stand in the order contact, address, contact telephone, telephone, e-mail, fax, with
// the values the fixture gives customer C1. The print must take them apart again at " - ".
constexpr const char* kContact = "Ann - 1 Main St - 555-1 - 555-2 - ann@buyer.test - 555-3";

class QuotationPrint : public Quotation {
protected:
    void SetUp() override {
        Quotation::SetUp();
        PreparePrint();
    }
    // Kept apart from SetUp so that the language suite can start the program its own way and still
    // get the same print hook. The hook sends the report to the PDF instead of a printer dialog
    // and captures this fixture, so it may not outlive the test.
    void PreparePrint() {
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        bReprint = false;
    }
    // Replaces the shared hook before the fixture goes, because the lambda set in PreparePrint
    // would otherwise write through a destroyed object at the next print.
    void TearDown() override {
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        Quotation::TearDown();
    }
    // Puts one text each into the title, the line band and the summary of a small template saved
    // under the editor's standard report name. The texts go into XML and are therefore escaped. A
    // failed open ends only this helper, not the calling test, though the test is still marked as
    // failed.
    void WriteStd(const QString& head, const QString& line, const QString& summary) {
        QDir().mkpath(ReportLanguageDir());
        QFile file(StdReportFileName(QStringLiteral("FrmQuotation_multtaxrate")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarvikReport version=\"1\">\n"
                       "<Page width=\"210\" height=\"297\" topMargin=\"5\" bottomMargin=\"5\"/>\n"
                       "<Band type=\"ReportTitle\" height=\"8\"><Text width=\"190\" height=\"6\">%1</Text></Band>\n"
                       "<Band type=\"MasterData\" name=\"MasterData1\" height=\"7\" dataSet=\"frxUserDataSet1\">"
                       "<Text width=\"190\" height=\"6\">%2</Text></Band>\n"
                       "<Band type=\"ReportSummary\" height=\"8\"><Text width=\"190\" height=\"6\">%3</Text></Band>\n"
                       "</TarvikReport>\n")
                       .arg(head.toHtmlEscaped(), line.toHtmlEscaped(), summary.toHtmlEscaped())
                       .toUtf8());
    }
    // The PDF is removed after reading, so a second print in the same test that yields no file
    // cannot pass on the text of the first.
    QString Print() {
        Click(f->ToolBtnPrint);
        const QString text = PdfText(pdf);
        QFile::remove(pdf);
        return text;
    }
    // The stored quotation Q1 of C1: G2, 5 at the promotion price 90.
    void StoreQ1() {
        // The head repeats the sums of the single line: 5 x 90 = 450 with tax, 5 x 79.65 = 398.25
        // without, and 398.25 x 0.13 = 51.77 tax.
        db.exec(QString("insert into quotationhz (VoucherNO,CustomerNo,QuotationContact,QuotationDate,OperatDate,"
                        "WayOfSale,DeliveryTerm,TotalQuantity,NoTaxTotalAmount,TotalTax,TotalAmount,Operator) values "
                        "('Q1','C1','%1','2024-06-14 09:00:00','2024-06-14 09:00:00','Retail','Ex works',5,398.25,"
                        "51.77,450,'Administrator')")
                    .arg(kContact));
        // 90 / 1.13 gives the 79.65 without tax. DR is stored as the rate paid, so 100 with DA 0
        // means no discount.
        db.exec("insert into quotation (VoucherNO,NO,PartNumber,TaxRate,Quantity,SalePrice,NoTaxSalePrice,DR,DA,"
                "NoTaxAmount,Tax,ActualAmount,Promotioned) values "
                "('Q1',1,'G2',0.13,5,90,79.65,100,0,398.25,51.77,450,'*')");
    }

    // Must stay declared before pdf, whose initializer asks this directory for its path.
    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
};

TEST_F(QuotationPrint, TheContactIsSplitIntoItsPartsAndTheTotalSpelledOut) {
    StoreQ1();
    // No new quotation is started here: the editor comes up showing the stored Q1, which the check
    // on the number confirms before anything is printed.
    f = OpenQuotation();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "Q1");
    // The bar after a field marks where its value ends, so the checks below match the whole value
    // and not just its beginning.
    WriteStd("C=[A_Contact] A=[A_Address] M=[A_Mobile] T=[A_Tel] E=[A_EMail] D=[DeliveryTerm] W=[WayOfSale]|",
             "P=[SalePrice]", "R=[RMBDX]| N=[NoTaxRMBDX]|");
    // No answers are prepared; a box that comes up is recorded, and each one fails the test with
    // its text.
    const auto boxes = AnswerBoxes({});
    const QString text = Print();
    for (const TShownBox& b : boxes->Shown) ADD_FAILURE() << b.Text.toStdString();
    EXPECT_TRUE(text.contains("C=Ann A=1 Main St M=555-1 T=555-2 E=ann@buyer.test D=Ex works W=Retail|"))
        << text.toStdString();
    // 450 has no cents, so its words have to close with the language's "zheng" text; 398.25 below
    // covers an amount with cents.
    const QString words = AmountInInterfaceWords(450);
    EXPECT_TRUE(words.endsWith(GetLangString("zheng"))) << words.toStdString();
    EXPECT_TRUE(text.contains("R=" + words + "|")) << text.toStdString();
    EXPECT_TRUE(text.contains("N=" + AmountInInterfaceWords(398.25) + "|")) << text.toStdString();
}

// Either right hides the amounts in words: the purchase right as before, and the selling-price
// right that masks the grid's selling amounts.
TEST_F(QuotationPrint, EitherPriceRightHidesTheAmountsInWords) {
    StoreQ1();
    WriteStd("R=[RMBDX]| N=[NoTaxRMBDX]|", "", "");
    // One right is set at a time and cleared again at the end of the pass, so each must bring the
    // mask by itself. If an assertion leaves the loop early, TearDown still resets both.
    for (quint8 RecUSER::*right : {&RecUSER::HideSellingPrice, &RecUSER::HidePrice}) {
        CurrentUser.*right = 1;
        f = OpenQuotation();
        ASSERT_NE(f, nullptr);
        const QString text = Print();
        EXPECT_TRUE(text.contains("R=***| N=***|")) << text.toStdString();
        f->Discard();
        // TearDown discards whatever f points to, so the pointer is cleared once the editor has
        // been discarded here.
        f = nullptr;
        QApplication::processEvents();
        CurrentUser.*right = 0;
    }
}

class QuotationShippedTemplate : public QuotationPrint, public ::testing::WithParamInterface<const char*> {
protected:
    // Does not call QuotationPrint::SetUp, which would start the program without the language
    // parameter. The report folder beside the test program is then copied into the program folder
    // in use, so the print finds the shipped template rather than one made by WriteStd.
    void SetUp() override {
        SetUpInLanguage(GetParam());
        PreparePrint();
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
    }
};

TEST_P(QuotationShippedTemplate, PrintsHeadContactLinesTotalsAndWords) {
    StoreQ1();
    f = OpenQuotation();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmQuotation_multtaxrate")));
    const QString text = Print();
    for (const QString& part :
         {QStringLiteral("Q1"), QStringLiteral("C1"), QStringLiteral("Ann"), QStringLiteral("ann@buyer.test"),
          QStringLiteral("Ex works"), QStringLiteral("Gear 2"), QStringLiteral("90.00"), QStringLiteral("398.25"),
          QStringLiteral("450.00")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    // The amount in words is in the words of the interface language.
    const bool english = QString::fromLatin1(GetParam()) == QLatin1String("ENGLISH");
    // The English words are written out in full, which also checks the template's caption. For
    // Chinese the expected text comes from the conversion routine, and the English print must not
    // contain that text at all.
    const QString words = english ? QStringLiteral("Amount in words: SAY FOUR HUNDRED AND FIFTY DOLLARS ONLY") : MoneyToCNCapital(450);
    EXPECT_TRUE(text.contains(words)) << words.toStdString() << "\n" << text.toStdString();
    if (english) {
        EXPECT_FALSE(text.contains(MoneyToCNCapital(450))) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, QuotationShippedTemplate, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace quotation_print_test
} // namespace salestest
