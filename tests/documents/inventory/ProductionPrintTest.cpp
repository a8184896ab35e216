// Printing a stored production order and a stored job assignment from the editors' tool bars
// with the shipped templates of each language, to a PDF read back with pdftotext; the prices
// and amounts in words masked for an operator who may not see prices.

#include "ProductionFixture.h"

#include "documents/framework/AmountWords.h"
#include "documents/framework/ReportFolder.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"

#include <QTemporaryDir>

namespace stockintest {
namespace production_print_test {
namespace {

// Prints a stored production order and a stored job assignment from their editors into a PDF and
// checks the text read back, once for each language. SetUp points the shared
// TBaseVoucherForm::PrintOutput hook at a PDF export, so the print button runs its usual path up
// to the output step. Each test stores its rows, opens the editor, prints with prices visible,
// then sets CurrentUser.HidePrice and prints again from the same open editor. The amount in words
// is also asked for directly through frxReport1GetValue.
class ProductionShippedTemplate : public Production, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SetUpInLanguage(GetParam());
        PrepareProduction();
        // The folder name is joined to GetExePath() without a separator, so that path has to end
        // with one.
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
        // The hook captures this and reads pdf only when a print happens, so it must not outlive
        // the fixture.
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        bReprint = false;
    }
    void TearDown() override {
        // The hook is shared by all forms and survives the test; left in place, it would point
        // into a destroyed fixture.
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        Production::TearDown();
    }
    QString PrintShown(TBaseVoucherForm* f) {
        // The earlier PDF goes first, so a second print that writes nothing cannot pass on the
        // text of the first.
        QFile::remove(pdf);
        Click(f->ToolBtnPrint);
        return PdfText(pdf);
    }
    // The line stores only the worker code E1; the name Ann expected on paper has to come from the
    // person row, which is why LoadEE follows that insert. The figures agree with each other: 5 x
    // 3.5 = 17.5 in the line and in the head.
    void StoreJob() {
        db.exec("insert into person (WorkingNO,Name,DepartmentNO,RegularHourWage,OverTimeHourWage) values "
                "('E1','Ann','D1',20,30)");
        DM->LoadEE(true);
        db.exec("insert into scpgdhz (VoucherNO,AssignDate,PRODDept,TotalQuantity,TotalAmount,TotalManHours,"
                "TotalManExtraHours,Operator,OperatDate) values ('J1','2024-06-10 09:00:00','D1',5,17.5,7.5,2,"
                "'Administrator','2024-06-10 09:00:00')");
        db.exec("insert into scpgd (VoucherNO,NO,PartNumber,Quantity,UnitPrice,Amount,StartDate,EndDate,ProdEE,"
                "ManHours,ManExtraHours) values ('J1',1,'X',5,3.5,17.5,'2026-04-01','2026-04-03','E1',7.5,2)");
    }
    // Declared before pdf, because members are initialised in order and pdf asks this folder for
    // its path.
    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
};

TEST_P(ProductionShippedTemplate, TheOrderPrintsItsDepartmentDatesAndLines) {
    StoreOrder();
    // Gives the head a known total, from which the words are checked below.
    db.exec("update productionorderhz set TotalAmount=20 where VoucherNO='MO1'");
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "MO1");
    // Checked before printing, so a template that was not copied is reported as such and not as
    // missing text.
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmPROD")));
    const QString text = PrintShown(f);
    for (const QString& part : {QStringLiteral("MO1"), QStringLiteral("D1 - Assembly"), QStringLiteral("Frame"),
                                QStringLiteral("Wheel"), QStringLiteral("2026-03-01"), QStringLiteral("5.00"),
                                QStringLiteral("17.50"), QStringLiteral("7.00"), QStringLiteral("4"),
                                QStringLiteral("6")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("***"));

    QVariant fc, selling, words;
    f->frxReport1GetValue("RMBDX", words);
    EXPECT_EQ(words.toString(), AmountInInterfaceWords(20));

    // Set while the editor stays open: the mask has to take effect at the next print, without
    // loading the document again.
    CurrentUser.HidePrice = 1;
    const QString masked = PrintShown(f);
    // Two lines with two prices each and the words make 2 x 2 + 1 = 5.
    EXPECT_GE(masked.count("***"), 5) << "two prices per line and the amount in words\n" << masked.toStdString();
    f->frxReport1GetValue("RMBDX", words);
    EXPECT_EQ(words.toString(), "***");
    EXPECT_TRUE(masked.contains("17.50")) << "the grid's own prices and amounts are not masked";
}

TEST_P(ProductionShippedTemplate, TheJobAssignmentPrintsItsWorkersHoursAndDates) {
    StoreJob();
    TFrmScpgd* f = OpenJob();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "J1");
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmScpgd")));
    const QString text = PrintShown(f);
    for (const QString& part : {QStringLiteral("J1"), QStringLiteral("D1 - Assembly"), QStringLiteral("Frame"),
                                QStringLiteral("2026-04-01"), QStringLiteral("2026-04-03"), QStringLiteral("E1"),
                                QStringLiteral("Ann"), QStringLiteral("7.5"), QStringLiteral("2.0"),
                                QStringLiteral("17.50")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    QVariant words;
    f->frxReport1GetValue("RMBDX", words);
    EXPECT_EQ(words.toString(), AmountInInterfaceWords(17.5));
    CurrentUser.HidePrice = 1;
    EXPECT_TRUE(PrintShown(f).contains("***"));
    f->frxReport1GetValue("RMBDX", words);
    EXPECT_EQ(words.toString(), "***");
}

INSTANTIATE_TEST_SUITE_P(Languages, ProductionShippedTemplate, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace production_print_test
} // namespace stockintest
