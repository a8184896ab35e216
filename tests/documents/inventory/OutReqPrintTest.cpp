// Printing a stored out request from the editor's tool bar with the shipped template of each
// language, to a PDF read back with pdftotext, and the request's own report values.

#include "OutReqFixture.h"

#include "documents/framework/ReportFolder.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"

#include <QDateEdit>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimeEdit>

namespace stockintest {
namespace out_req_print_test {
namespace {

// Runs the print test once per language, with the form's print output redirected to a PDF file
// whose text can be searched. SetUp installs the redirection after the program is up and TearDown
// puts normal printing back before the base fixture closes. The test then also queries the form's
// report values directly.
class OutReqShippedTemplate : public OutReq, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // This takes the place of OutReq::SetUp, so PrepareRequests has to be called here for
        // department D1 to exist.
        SetUpInLanguage(GetParam());
        PrepareRequests();
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        bReprint = false;
    }
    void TearDown() override {
        // The handler set in SetUp captures this fixture, so it must be replaced before the
        // fixture is destroyed.
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        OutReq::TearDown();
    }
    // Declared before pdf, whose initializer uses it.
    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
};

TEST_P(OutReqShippedTemplate, PrintsTheDepartmentTheRequiredDatesAndTheRemainingQuantities) {
    StoreRequest();
    db.exec("update outreq set TimeLimit='2026-03-03',OutQuantity=4,RemainingQuantity=6 where VoucherNO='R1'");
    db.exec("update outreqhz set TotalQuantity=13,TotalOutQty=4,TotalRemainingQty=9 where VoucherNO='R1'");
    db.exec("insert into outreq (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity,TimeLimit) values "
            "('R1',2,'B',3,3,'2026-04-01')");
    TFrmOutReq* f = OpenRequest();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "R1");
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmOutReq")));
    Click(f->ToolBtnPrint);
    const QString text = PdfText(pdf);
    for (const QString& part : {QStringLiteral("R1"), QStringLiteral("D1 - Stores"), QStringLiteral("Bolt"),
                                QStringLiteral("2026-03-03"), QStringLiteral("2026-04-01"), QStringLiteral("6.00"),
                                QStringLiteral("3.00"), QStringLiteral("9.00")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();

    // The request date is answered under its name and under its caption.
    const QString caption = f->findChild<QLabel*>("Label12")->text();
    // The caption is read from the label, so the lookup follows the language under test.
    QVariant byName, byCaption;
    f->frxReport1GetValue("OutReqDate", byName);
    f->frxReport1GetValue(caption, byCaption);
    EXPECT_EQ(byName.toDateTime(), QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    EXPECT_EQ(byCaption, byName) << caption.toStdString();
    // The table holds only D1; the report value joins the department's name to it.
    QVariant department;
    f->frxReport1GetValue("OutReqDept", department);
    EXPECT_EQ(department.toString(), "D1 - Stores");
}

INSTANTIATE_TEST_SUITE_P(Languages, OutReqShippedTemplate, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace out_req_print_test
} // namespace stockintest
