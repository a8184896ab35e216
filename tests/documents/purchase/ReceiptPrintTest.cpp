// Printing purchase receipts from the editor's tool bar to a PDF read back with pdftotext: the
// shipped template in each language, the total in capital figures (positive, negative and
// hidden), the department by its label's caption, the linked purchase orders and an empty
// production date.

#include "ReceiptFixture.h"

#include "documents/framework/AmountWords.h"
#include "documents/framework/ReportFolder.h"
#include "documents/framework/VoucherPrinting.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace purchasetest {
namespace receipt_print_test {
namespace {

// Prints receipts through the editor's print button and checks the text of the resulting PDF. The
// fixture redirects the print output to a file in a temporary directory, and Print clicks the
// button, reads the text back and deletes the file. Tests either write a small template of their
// own with WriteStd or copy the shipped ones into the program folder. Receipts are stored by SQL
// before the editor is opened, so that it comes up on them.
class ReceiptPrint : public Receipt {
protected:
    void SetUp() override {
        Receipt::SetUp();
        PreparePrint();
    }
    // Kept apart from SetUp so that the fixtures that start in a chosen language can call it after
    // their own set-up instead of Receipt::SetUp.
    void PreparePrint() {
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Buying')");
        DM->LoadDept(true);
        // The output hook is shared by the voucher forms and this lambda holds the fixture's
        // address, so TearDown has to replace it before the fixture is gone.
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        bReprint = false;
    }
    void TearDown() override {
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        Receipt::TearDown();
    }
    // Writes a template with three bands under the standard file name of this receipt: head is
    // printed once, line for each data row and summary at the end. The texts are escaped because
    // expressions such as [<frxUserDataSet1."..."&gt;] contain characters that XML reserves. The
    // three values go into one arg call, which does not look for place markers inside the inserted
    // texts.
    void WriteStd(const QString& head, const QString& line, const QString& summary) {
        QDir().mkpath(ReportLanguageDir());
        QFile file(StdReportFileName(QStringLiteral("FrmPur_in_multtaxrate")));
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
    // The PDF is removed after reading, so a later print that produces nothing cannot pass on the
    // previous text.
    QString Print() {
        Click(f->ToolBtnPrint);
        const QString text = PdfText(pdf);
        QFile::remove(pdf);
        return text;
    }
    // The receipt R1 of department D1 (G1 10 at 11.30, DA 5, from order CG0012) and a second
    // line from order CG001.
    void StoreWithOrders() {
        StoreR1();
        // The head totals cover all three lines: quantity 10 + 1 + 1 = 12, without tax 95.58 + 2 +
        // 2 = 99.58, tax 12.42 + 0.12 + 0.12 = 12.66 and total 108 + 2.12 + 2.12 = 112.24.
        db.exec("update pur_inhz set PODepartment='D1',TotalQuantity=12,NoTaxTotalAmount=99.58,TotalTax=12.66,"
                "TotalAmount=112.24");
        db.exec("update pur_in set PO_VoucherNo='CG0012',PO_NO=1");
        // The order numbers run CG0012, CG001, CG0012. One repeats and one is the beginning of
        // another, so the printed list "CG0012,CG001" shows that duplicates are dropped by whole
        // number and not by matching part of the text.
        db.exec("insert into pur_in (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,NoTaxCostPrice,DR,DA,"
                "NoTaxAmount,Tax,ActualAmount,WarehouseCode,PositionCode,LotNO,PO_VoucherNo,PO_NO) values "
                "('R1',2,'G3',0.06,1,2.12,2,100,0,2,0.12,2.12,'W1','P1','L1','CG001',3),"
                "('R1',3,'G3',0.06,1,2.12,2,100,0,2,0.12,2.12,'W1','P1','L1','CG0012',2)");
    }

    QTemporaryDir out;
    // Initialised from out, so it has to stay declared after it.
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
};

TEST_F(ReceiptPrint, TheReceiptsOwnValuesByNameAndByCaption) {
    StoreWithOrders();
    f = OpenReceipt();
    ASSERT_NE(f, nullptr);
    // Read from the label at run time, because the template must use the very caption the form
    // displays.
    const QString deptCaption = f->findChild<QLabel*>("Label10")->text();
    ASSERT_FALSE(deptCaption.isEmpty());
    // The caption reaches the value through the line data set's field of that caption; the
    // name in any letter case.
    WriteStd("PO=[PONo] D=[<frxUserDataSet1.\"" + deptCaption + "\">] d=[podepartment] PD=[ProductionDate]| W=[RMBDX]|",
             "T=[TaxRate] L=[lotno]", "N=[NoTaxRMBDX]");
    // No message box is expected while printing; each one that appears is reported as a failure
    // with its text.
    const auto boxes = AnswerBoxes({});
    const QString text = Print();
    for (const TShownBox& b : boxes->Shown) ADD_FAILURE() << b.Text.toStdString();
    // The space after CG001 belongs to the check: it proves that the list ends there and CG0012 is
    // not repeated.
    EXPECT_TRUE(text.contains("PO=CG0012,CG001 ")) << text.toStdString();
    EXPECT_TRUE(text.contains("D=D1 - Buying d=D1 - Buying")) << text.toStdString();
    EXPECT_TRUE(text.contains("PD=|")) << "an unticked production date prints empty\n" << text.toStdString();
    EXPECT_TRUE(text.contains("W=" + AmountInInterfaceWords(112.24))) << text.toStdString();
    EXPECT_TRUE(text.contains("T=0.13 L=L1")) << text.toStdString();
    EXPECT_TRUE(text.contains("N=" + AmountInInterfaceWords(99.58))) << text.toStdString();
}

// Prints the same one-value template three times: for the reversal R9, for the receipt R1, and for
// a receipt opened with prices hidden.
TEST_F(ReceiptPrint, AReversalPrintsNegativeWordsAndHiddenPricesTheMask) {
    StoreR1();
    db.exec("insert into pur_inhz (VoucherNO,SupplierNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,"
            "NoTaxTotalAmount,OffsetedVoucherNO,Operator) values ('R9','S1','2024-06-02 08:00:00',"
            "'2024-06-02 08:00:00',-10,-108,-95.58,'R1','Administrator')");
    db.exec("insert into pur_in (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,NoTaxCostPrice,DR,DA,"
            "NoTaxAmount,Tax,ActualAmount,WarehouseCode,PositionCode) values "
            "('R9',1,'G1',0.13,-10,11.3,10,95.58,-5,-95.58,-12.42,-108,'W1','P1')");
    // The bar closes the value, so a check that includes it also proves that nothing follows the
    // words.
    WriteStd("W=[RMBDX]|", "", "");
    f = OpenReceipt();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "R9");
    QString text = Print();
    // The words of a negative amount begin with the language's text for "fu".
    EXPECT_TRUE(text.contains("W=" + GetLangString("fu"))) << text.toStdString();
    EXPECT_TRUE(text.contains("W=" + AmountInInterfaceWords(-108))) << text.toStdString();
    Click(f->ToolBtnPrior);
    ASSERT_EQ(f->EdtDjbh->text(), "R1");
    text = Print();
    const QString words = AmountInInterfaceWords(108);
    // 108 has no decimals, and the words of such an amount end with the text for "zheng".
    EXPECT_TRUE(words.endsWith(GetLangString("zheng"))) << words.toStdString();
    EXPECT_TRUE(text.contains("W=" + words + "|")) << text.toStdString();
    f->Discard();

    // Set before the editor is opened again, so the new form starts with prices hidden and the
    // amount in words prints as ***.
    CurrentUser.HidePrice = 1;
    f = OpenReceipt();
    ASSERT_NE(f, nullptr);
    text = Print();
    EXPECT_TRUE(text.contains("W=***|")) << text.toStdString();
}

// The shipped template in each language prints the head, the lines, the totals and the amount
// in capital figures.
class ReceiptShippedTemplate : public ReceiptPrint, public ::testing::WithParamInterface<const char*> {
protected:
    // Does not go through ReceiptPrint::SetUp, since the account set has to be started in the
    // language of the parameter. The templates are copied from the build's report folder to the
    // program folder, where the editor looks for them.
    void SetUp() override {
        SetUpInLanguage(GetParam());
        PreparePrint();
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
    }
};

TEST_P(ReceiptShippedTemplate, PrintsHeadLinesTotalsAndWords) {
    StoreWithOrders();
    f = OpenReceipt();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmPur_in_multtaxrate")));
    const QString text = Print();
    for (const QString& part : {QStringLiteral("R1"), QStringLiteral("S1 - Acme"), QStringLiteral("Bolt"),
                                QStringLiteral("11.30"), QStringLiteral("95.58"), QStringLiteral("112.24"),
                                QStringLiteral("CG0012,CG001"), QStringLiteral("D1 - Buying"), AmountInInterfaceWords(112.24)})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, ReceiptShippedTemplate, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

// The shipped templates of the receipts with lots or places per line print each line's lot,
// production date, warehouse and position; the head's lot only where the head holds it.
struct VariantPrintCase {
    const char* Language;
    // WP puts warehouse and position on the lines, Batch puts the lot there; a false value leaves
    // them in the head.
    bool WP, Batch;
};
class VariantShippedTemplate : public ReceiptPrint, public ::testing::WithParamInterface<VariantPrintCase> {
protected:
    void SetUp() override {
        SetUpInLanguage(GetParam().Language);
        PreparePrint();
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
    }
};

// Opens the receipt with the case's two settings and checks that lot, date and place are printed
// from the lines or from the head accordingly.
TEST_P(VariantShippedTemplate, PrintsEachLinesLotDateAndPlace) {
    const VariantPrintCase& c = GetParam();
    StoreR1(true);
    db.exec("update pur_in set LotNO='L2',ProductionDate='2024-03-05' where NO=2");
    // Both settings must be in place before OpenReceipt, because they decide which editor class
    // comes up and thereby which template is printed.
    bmultwpinvoucher = c.WP;
    bmultbatch = c.Batch;
    const auto boxes = AnswerBoxes({QMessageBox::No, QMessageBox::No});
    f = OpenReceipt();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "R1");
    // The template is named after the form's class without its leading T, as
    // TFrmPur_in_multtaxrate uses FrmPur_in_multtaxrate.
    const QString section = QString(f->metaObject()->className()).mid(1);
    ASSERT_TRUE(QFile::exists(StdReportFileName(section))) << section.toStdString();
    const QString text = Print();
    const bool chinese = QString(c.Language).startsWith("CHINESE");
    // The label with L1 must appear exactly when the head holds the lot, so with Batch set its
    // absence is required.
    EXPECT_EQ(text.contains(chinese ? "批次: L1" : "Lot: L1"), !c.Batch) << text.toStdString();
    if (c.Batch) {
        EXPECT_TRUE(text.contains("L2")) << text.toStdString();
        EXPECT_TRUE(text.contains("2024-03-05")) << text.toStdString();
    }
    if (c.WP) {
        EXPECT_TRUE(text.contains("W2 - Cold")) << text.toStdString();
        EXPECT_TRUE(text.contains("P2 - Floor")) << text.toStdString();
    } else {
        EXPECT_TRUE(text.contains("W1 - Main / P1 - Shelf")) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, VariantShippedTemplate,
                         ::testing::Values(VariantPrintCase{"ENGLISH", false, true}, VariantPrintCase{"ENGLISH", true, false},
                                           VariantPrintCase{"ENGLISH", true, true},
                                           VariantPrintCase{"CHINESE_SIMPLIFIED", true, true}),
                         [](const auto& i) {
                             // Builds names such as EN_WP or CH_WP_Batch; they have to be unique
                             // within the suite, and the first two letters are enough to tell the
                             // languages apart.
                             return std::string(i.param.Language).substr(0, 2) + (i.param.WP ? "_WP" : "") +
                                    (i.param.Batch ? "_Batch" : "");
                         });

} // namespace

} // namespace receipt_print_test
} // namespace purchasetest
