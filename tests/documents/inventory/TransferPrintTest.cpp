// The transfer printed with its shipped template into a PDF file, read back with pdftotext:
// each line with the batches its posting took, a band of the batches with their amounts.

#include "TransferFixture.h"

#include "documents/framework/ReportFolder.h"
#include "foundation/common/DBSettings.h"
#include "foundation/language/Language.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace stockintest {
namespace transfer_print_test {
namespace {

class TransferPrint : public Transfer {
protected:
    void SetUp() override {
        Transfer::SetUp();
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        bReprint = false;
        QDir().mkpath(ReportLanguageDir());
        const QString shipped = tarvik::test::resourcePath("report/" + GetLanguageName() + "/FrmMove.fr3");
        ASSERT_TRUE(QFile::copy(shipped, StdReportFileName(QStringLiteral("FrmMove")))) << shipped.toStdString();
    }
    void TearDown() override {
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        CurrentUser.HidePrice = 0;
        Transfer::TearDown();
    }
    QString Printed(TFrmMove* f) {
        Click(f->ToolBtnPrint);
        const QString text = PdfText(pdf);
        QFile::remove(pdf);
        return text;
    }

    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
};

TEST_F(TransferPrint, EachLinePrintsItsBatchesAndTheBatchBandTheirAmounts) {
    PostStockIn("R3", "C", {{"L1", 3}, {"L2", 7}}, 2.5);
    db.exec("insert into dhdhz (VoucherNO,TransferDate,OperatDate,Operator,TotalQuantity,TotalAmount) values "
            "('T1','2024-06-10 08:00:00','2024-06-10 08:00:00','Administrator',10,25)");
    db.exec("insert into dhd (VoucherNO,NO,PartNumber,Quantity,UnitPrice,Amount,SourceWarehouse,SourcePosition,"
            "TargetWarehouse,TargetPosition) values ('T1',1,'C',10,2.5,25,'W1','P1','W2','P1')");
    TFrmMove* f = OpenTransfer();
    ASSERT_NE(f, nullptr);
    Post(f);
    ASSERT_EQ(f->fAllBaths.size(), 2u);

    const QString text = Printed(f);
    EXPECT_TRUE(text.contains("L1,3.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("L2,7.00")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(R"(L1\s[^\n]*\s7\.50\s*\n)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(R"(L2\s[^\n]*\s17\.50\s*\n)"))) << text.toStdString();

    // The right taken away while the transfer is open: the paper follows the right.
    CurrentUser.HidePrice = 1;
    const QString hidden = Printed(f);
    EXPECT_TRUE(hidden.contains(QRegularExpression(R"(Cable\s[^\n]*\s3\.00\s+\*\*\*\s+\*\*\*)"))) << hidden.toStdString();
    EXPECT_FALSE(hidden.contains("2.50")) << hidden.toStdString();
    EXPECT_TRUE(hidden.contains(QRegularExpression(R"(L1\s[^\n]*\s\*\*\*\s*\n)"))) << hidden.toStdString();
    EXPECT_FALSE(hidden.contains(QRegularExpression(R"(L1\s[^\n]*\s7\.50\s*\n)"))) << hidden.toStdString();
    EXPECT_TRUE(hidden.contains(QRegularExpression(R"(: \*\*\*\s*\n)"))) << "the amount in words";
}

// An operator who may not see prices opens and prints a posted transfer, in the head editor and
// in the editor with a path per line: every price and amount on paper reads "***" (the line
// band, the batch band, the amount in words), none of the figures appears.
TEST_F(TransferPrint, AnOperatorWhoMayNotSeePricesPrintsStarsForEveryPriceAndAmount) {
    PostStockIn("R3", "C", {{"L1", 3}, {"L2", 7}}, 2.5);
    db.exec("insert into dhdhz (VoucherNO,TransferDate,OperatDate,Operator,TotalQuantity,TotalAmount) values "
            "('T1','2024-06-10 08:00:00','2024-06-10 08:00:00','Administrator',10,25)");
    db.exec("insert into dhd (VoucherNO,NO,PartNumber,Quantity,UnitPrice,Amount,SourceWarehouse,SourcePosition,"
            "TargetWarehouse,TargetPosition) values ('T1',1,'C',10,2.5,25,'W1','P1','W2','P1')");
    const QString multiTemplate = tarvik::test::resourcePath("report/" + GetLanguageName() + "/FrmMultMove.fr3");
    ASSERT_TRUE(QFile::copy(multiTemplate, StdReportFileName(QStringLiteral("FrmMultMove"))));
    CurrentUser.HidePrice = 1;
    bool posted = false;
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "path per line" : "head path");
        bmultwpinvoucher = multi;
        TFrmMove* f = OpenTransfer();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->IsMulti(), multi);
        if (!posted) Post(f);
        posted = true;
        ASSERT_EQ(f->fAllBaths.size(), 2u);

        const QString text = Printed(f);
        // Each posted line (one per batch): its quantity, then the price and the amount.
        for (const char* qty : {"3", "7"})
            EXPECT_TRUE(text.contains(QRegularExpression(QString(R"(Cable\s[^\n]*\s%1\.00\s+\*\*\*\s+\*\*\*)").arg(qty))))
                << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(R"(L1\s[^\n]*\s\*\*\*\s*\n)"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(R"(: \*\*\*\s*\n)"))) << "the amount in words";
        for (const char* figure : {"2.50", "25.00", "7.50", "17.50"})
            EXPECT_FALSE(text.contains(figure)) << figure << " printed:\n" << text.toStdString();
        f->close();
        QApplication::processEvents();
    }
}

} // namespace

} // namespace transfer_print_test
} // namespace stockintest
