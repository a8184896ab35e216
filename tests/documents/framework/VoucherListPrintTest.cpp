// Every document list printed with its shipped template in each language: opened from the
// document menu, previewed with the list's Preview button and exported to PDF from the preview,
// read back with pdftotext: the column titles of the language, both documents' numbers and the
// totals line with the summed quantity and amount.

#include "VoucherListFixture.h"

#include "documents/framework/ListPrinting.h"
#include "documents/framework/ReportFolder.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/report/ReportPreview.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QTemporaryDir>

#include <string>
#include <tuple>

namespace listtest {
namespace voucher_list_print_test {
namespace {

// One case per language and list, so that the lists print side by side.
class VoucherListPrint : public VoucherList,
                         public ::testing::WithParamInterface<std::tuple<const char*, int>> {
protected:
    void SetUp() override {
        // List printing as the program installs it at start-up.
        InstallListReporting();
        SetUpInLanguage(std::get<0>(GetParam()));
        DateFollowsClock = false;
        BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
    }
    void TearDown() override {
        VoucherList::TearDown();
        TBaseDataForm::ReportMenuBuilder() = nullptr;
        TBaseDataForm::ReportPrinter() = nullptr;
    }
    // Two stored documents of the list's kind, dated in June: quantities 3 and 4, amounts 12.50
    // and 30 where the kind keeps an amount.
    void StoreTwo(const TVoucherGLDesc& d) {
        const bool amount = QString(d.HeaderTable) != "prhz";
        for (const auto& [no, qty, total] : {std::tuple{"LP-101", 3, "12.5"}, std::tuple{"LP-102", 4, "30"}}) {
            QString sql = QString("insert into %1 set VoucherNO='%2',OperatDate='2024-06-10',%3='2024-06-12',"
                                  "TotalQuantity=%4")
                              .arg(d.HeaderTable, no, d.DateColumns[2], QString::number(qty));
            if (amount) sql += QString(",TotalAmount=%1").arg(total);
            db.exec(sql);
        }
    }
    // Previews the list with its Preview button and exports the preview to a PDF; the PDF's text.
    QString PreviewToPdf(TBaseVoucherGLForm* f) {
        const QString pdf = out.filePath(QString("%1.pdf").arg(f->Section()));
        int previews = 0;
        WhenModal<tarvik::report::ReportPreview>([&](tarvik::report::ReportPreview* p) {
            ++previews;
            // The name is given again until the dialog has gone: on a busy machine the dialog
            // can still be reading its folder when the first answer comes.
            QTimer answer;
            answer.setInterval(50);
            QObject::connect(&answer, &QTimer::timeout, [&pdf] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible()) return;
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!edit) return;
                edit->setText(pdf);
                QTest::keyClick(edit, Qt::Key_Return);
            });
            answer.start();
            QTest::mouseClick(p->findChild<QToolButton*>("btnExportPdf"), Qt::LeftButton);
            answer.stop();
            p->reject();
        });
        EXPECT_TRUE(f->BtnPreview->isVisible());
        QTest::mouseClick(f->BtnPreview, Qt::LeftButton);
        EXPECT_EQ(previews, 1);
        return QFile::exists(pdf) ? PdfText(pdf) : QString();
    }

    QTemporaryDir out;
};

TEST_P(VoucherListPrint, PrintsItsDocumentsAndTheirTotalsWithItsShippedTemplate) {
    const TVoucherGLDesc& d = VoucherGLDescs().at(size_t(std::get<1>(GetParam())));
    SCOPED_TRACE(d.ClassName);
    StoreTwo(d);
    auto* f = OpenList<TBaseVoucherGLForm>(d.ActionName);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(QFile::exists(StdReportFileName(f->Section())));
    ASSERT_FALSE(f->sgTotal->isHidden());
    const QString text = PreviewToPdf(f);
    // The titles in the template's language: the number column's as the list shows it.
    EXPECT_TRUE(text.contains(ReadLangString(f->Section(), "DBGrid1.Columns[0].Title.Caption", "?")))
        << text.toStdString();
    EXPECT_TRUE(text.contains("LP-101")) << text.toStdString();
    EXPECT_TRUE(text.contains("LP-102")) << text.toStdString();
    // The totals line: the count, the quantity 3 + 4 and the amount 12.50 + 30.
    QString totals;
    for (const QString& line : text.split('\n'))
        if (line.contains(GetLangString("Total") + "(2)")) totals = line.simplified();
    EXPECT_TRUE(totals.contains("7.00")) << text.toStdString();
    if (QString(d.HeaderTable) != "prhz") {
        EXPECT_TRUE(totals.contains("42.50")) << text.toStdString();
    }
    f->close();
    QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, VoucherListPrint,
    ::testing::Combine(::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"),
                       ::testing::Range(0, int(VoucherGLDescs().size()))),
    [](const ::testing::TestParamInfo<std::tuple<const char*, int>>& info) {
        return std::string(std::get<0>(info.param)) + "_" +
               VoucherGLDescs().at(size_t(std::get<1>(info.param))).ClassName;
    });

} // namespace

} // namespace voucher_list_print_test
} // namespace listtest
