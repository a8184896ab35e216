// Printing purchase orders and requisitions from the editors' tool bars to a PDF read back
// with pdftotext: the order's contract, order date and time, arrival address and the amount in
// capital figures (masked under hidden prices); the requisition's applicant, employee name and
// date, without an amount in capital figures; the shipped templates in both languages.

#include "OrderFixture.h"

#include "documents/framework/AmountWords.h"
#include "documents/framework/ReportFolder.h"
#include "documents/framework/VoucherPrinting.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace purchasetest {
namespace purchase_order_print_test {
namespace {

// Derives from Order alone, so it keeps its own requisition editor p and has to discard it itself.
class OrderPrint : public Order {
protected:
    void SetUp() override {
        Order::SetUp();
        PreparePrint();
    }
    void PreparePrint() {
        // The print hook is shared by all voucher forms. Replacing it sends the report to the file
        // named by pdf, so no print dialog or printer is involved and the text can be read back.
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        bReprint = false;
    }
    void TearDown() override {
        if (p) p->Discard();
        p = nullptr;
        // The hook set in PreparePrint holds this fixture's address, so it must be replaced before
        // the fixture is destroyed; a later print would otherwise use a dead object.
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        Order::TearDown();
    }
    // Writes a one-line template in place of the standard one for the section, in the current
    // language's folder. The head is escaped because it lands inside XML; its bracketed names are
    // filled in when the report is printed.
    void WriteStd(const char* section, const QString& head) {
        QDir().mkpath(ReportLanguageDir());
        QFile file(StdReportFileName(QLatin1String(section)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarvikReport version=\"1\">\n"
                       "<Page width=\"210\" height=\"297\" topMargin=\"5\" bottomMargin=\"5\"/>\n"
                       "<Band type=\"ReportTitle\" height=\"8\"><Text width=\"190\" height=\"6\">%1</Text></Band>\n"
                       "</TarvikReport>\n")
                       .arg(head.toHtmlEscaped())
                       .toUtf8());
    }
    QString Print(QToolButton* button) {
        Click(button);
        const QString text = PdfText(pdf);
        // Removed after reading, so that a second print that produces nothing cannot pass on the
        // text of the first.
        QFile::remove(pdf);
        return text;
    }
    void StoreOrderO1() {
        StoreOrder({{"G1", 10}});
        // The time 08:15 replaces StoreOrder's 08:00, and 113 is 10 pieces at 11.3. The update has
        // no condition, so it must run while O1 is the only order stored.
        db.exec("update purchaseorderhz set ContractNo='C-77',PODate='2024-06-01 08:15:00',TotalAmount=113");
    }
    void StoreRequisitionQ1() {
        // The applicant is stored as the bare code E1; the name Ann comes from the person row made
        // in PrepareOrder.
        db.exec("insert into prhz (VoucherNO,PRDate,OperatDate,Operator,Applicant,PrType) values ('Q1',"
                "'2024-06-03 09:45:00','2024-06-03','Administrator','E1','Urgent')");
        db.exec("insert into pr (VoucherNO,NO,PartNumber,Quantity,SupplierNO,TimeLimit) values "
                "('Q1',1,'G1',4,'S1','2024-07-01')");
    }
    TFrmPR* OpenPR() {
        p = OpenThroughMenu<TFrmPR>("cgsqd");
        return p;
    }

    TFrmPR* p = nullptr;
    // Must stay declared before pdf, whose initial value is a path inside this directory; members
    // are initialised in the order of declaration.
    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
};

TEST_F(OrderPrint, TheOrdersOwnValuesAndTheMaskedWords) {
    StoreOrderO1();
    // The blank or bar after each field marks where its value ends, so the checks also catch extra
    // characters behind it.
    WriteStd("FrmPurchaseOrder_multtaxrate", "C=[ContractNo] D=[PODate] A=[ArrivalsAddr] W=[RMBDX]|");
    ASSERT_NE(OpenOrder(), nullptr);
    ASSERT_EQ(o->EdtDjbh->text(), "O1");
    const auto boxes = AnswerBoxes({});
    QString text = Print(o->ToolBtnPrint);
    // No answers are prepared, because printing a stored order should ask nothing; any box that
    // did appear is reported with its text.
    for (const TShownBox& b : boxes->Shown) ADD_FAILURE() << b.Text.toStdString();
    EXPECT_TRUE(text.contains("C=C-77 ")) << text.toStdString();
    // Either the locale's short format or the ISO form is accepted, but both need the time, so a
    // date cut to the day fails.
    EXPECT_TRUE(text.contains(QLocale().toString(QDateTime(QDate(2024, 6, 1), QTime(8, 15)), QLocale::ShortFormat)) ||
                text.contains("2024-06-01 08:15"))
        << "the order date with its time\n" << text.toStdString();
    EXPECT_TRUE(text.contains("A=Dock 4 ")) << text.toStdString();
    EXPECT_TRUE(text.contains("W=" + AmountInInterfaceWords(113) + "|")) << text.toStdString();
    o->Discard();

    // Set before the order is opened again, so both the editor and its printout work under hidden
    // prices.
    CurrentUser.HidePrice = 1;
    ASSERT_NE(OpenOrder(), nullptr);
    text = Print(o->ToolBtnPrint);
    EXPECT_TRUE(text.contains("W=***|")) << text.toStdString();
}

TEST_F(OrderPrint, TheRequisitionsApplicantAndDateWithoutWords) {
    StoreRequisitionQ1();
    WriteStd("FrmPR", "P=[Applicant] E=[EmployeeName] D=[PRDate] W=[RMBDX]|");
    ASSERT_NE(OpenPR(), nullptr);
    ASSERT_EQ(p->EdtDjbh->text(), "Q1");
    const QString text = Print(p->ToolBtnPrint);
    EXPECT_TRUE(text.contains("P=" + GetEmployeeTitl(*DM, "E1") + " ")) << text.toStdString();
    EXPECT_TRUE(text.contains("E=Ann ")) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale().toString(QDateTime(QDate(2024, 6, 3), QTime(9, 45)), QLocale::ShortFormat)) ||
                text.contains("2024-06-03 09:45"))
        << text.toStdString();
    // 4 is the quantity of Q1's only line, the one figure that could have been turned into words
    // here.
    EXPECT_FALSE(text.contains(AmountInInterfaceWords(4))) << text.toStdString();
}

class OrderShippedTemplates : public OrderPrint, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // Takes the place of OrderPrint::SetUp, which would run the usual set-up without the
        // language; the two Prepare steps are therefore called here by hand. TearDown is still
        // inherited.
        SetUpInLanguage(GetParam());
        PrepareOrder();
        PreparePrint();
        // Copied last, once the program folder is in place; the templates come from the report
        // folder beside the test binary.
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
    }
};

TEST_P(OrderShippedTemplates, PrintTheHeadLinesAndTotals) {
    StoreOrderO1();
    StoreRequisitionQ1();
    ASSERT_NE(OpenOrder(), nullptr);
    // Makes a missing template fail here by itself, rather than as a list of missing texts below.
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmPurchaseOrder_multtaxrate")));
    QString text = Print(o->ToolBtnPrint);
    for (const QString& part : {QStringLiteral("O1"), QStringLiteral("C-77"), QStringLiteral("S1 - Acme"),
                                QStringLiteral("Bolt"), QStringLiteral("Dock 4"), AmountInInterfaceWords(113)})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    o->Discard();
    // Cleared so that TearDown does not discard the same editor again.
    o = nullptr;
    ASSERT_NE(OpenPR(), nullptr);
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmPR")));
    text = Print(p->ToolBtnPrint);
    for (const QString& part : {QStringLiteral("Q1"), GetEmployeeTitl(*DM, "E1"), QStringLiteral("Bolt"),
                                QStringLiteral("2024-07-01"), QStringLiteral("Acme")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
}

// Each language name goes to SetUpInLanguage, and the expected words are formed in that same
// language.
INSTANTIATE_TEST_SUITE_P(Languages, OrderShippedTemplates, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace purchase_order_print_test
} // namespace purchasetest
