/*
 * Operates the modal preview as a user would, by clicking its buttons, which are found by object
 * name. The fixture loads a template with fourteen lines, which fill two pages, and connects the
 * print events to counters and a switch. Each test passes its steps to WithPreview, which runs
 * them while the preview is open and then closes it. The counters and the PDF files left in the
 * temporary folder are checked afterwards. Printing goes to a file, so neither a printer nor a
 * print dialog takes part.
 */
#include "ReportTestSupport.h"

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tarvik::report {
namespace preview_test {
namespace {

// Numbers are padded to two digits, Item01 to Item14, so that the text of one row is not the
// beginning of another's, as Item1 would be of Item10.
std::vector<QVariantMap> Rows(int count)
{
    std::vector<QVariantMap> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({{QStringLiteral("Name"), QStringLiteral("Item%1").arg(i, 2, 10, QLatin1Char('0'))}});
    return rows;
}

class PreviewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteText(File("Lines.fr3"), test::kNamedLinesTemplate);
        ASSERT_TRUE(report.LoadFromFile(File("Lines.fr3")));
        report.AddDataSet(&lines);
        // A print dialog would be modal and wait for an answer nobody gives; with a file name set,
        // the printer writes a PDF.
        report.ShowPrintDialog = false;
        report.Printer().setOutputFileName(File("printed.pdf"));
        // Reads allowPrint at each request, so a test can refuse and then permit while the same
        // preview stays open.
        report.OnPrintReport = [this] {
            ++beforePrint;
            return allowPrint;
        };
        report.OnAfterPrintReport = [this] { ++afterPrint; };
    }

    QString File(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // Runs the check inside the modal preview, then closes it.
    void WithPreview(const std::function<void(ReportPreview&)>& check)
    {
        bool ran = false;
        // Has to be queued before ShowPreview, which returns only after the preview is closed. The
        // timer fires in the event loop of the preview, when that is the active modal window.
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
            ASSERT_NE(preview, nullptr);
            check(*preview);
            ran = true;
            QTest::mouseClick(preview->findChild<QToolButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
        });
        report.ShowPreview();
        // Fails if the timer never found the preview, since a failed ASSERT inside the lambda
        // leaves only the lambda.
        EXPECT_TRUE(ran);
    }

    static void Click(ReportPreview& preview, const char* button)
    {
        QTest::mouseClick(preview.findChild<QToolButton*>(QLatin1String(button)), Qt::LeftButton);
    }

    static QString PageLabel(ReportPreview& preview) { return preview.findChild<QLabel*>(QStringLiteral("lblPage"))->text(); }

    QTemporaryDir dir;
    // Declared before the report, which is given its address, so it is destroyed after the report.
    test::RowsDataSet lines{QStringLiteral("Lines"), Rows(14)};
    Report report;
    bool allowPrint = true;
    int beforePrint = 0;
    int afterPrint = 0;
};

TEST_F(PreviewWindow, NavigatesZoomsAndFinds)
{
    WithPreview([](ReportPreview& preview) {
        EXPECT_EQ(PageLabel(preview), QStringLiteral("Page 1 of 2"));
        Click(preview, "btnNext");
        EXPECT_EQ(preview.CurrentPage(), 1);
        // Already on the last page: CurrentPage counts from 0, so 1 is the page labelled 2, and
        // another click must not go past it.
        Click(preview, "btnNext");
        EXPECT_EQ(preview.CurrentPage(), 1);
        Click(preview, "btnFirst");
        EXPECT_EQ(PageLabel(preview), QStringLiteral("Page 1 of 2"));
        Click(preview, "btnZoomIn");
        EXPECT_GT(preview.Zoom(), 1.0);
        auto* find = preview.findChild<QLineEdit*>(QStringLiteral("edtFind"));
        // Typed in lower case to show that the search ignores case. Item13 is on the second page,
        // so a hit has to turn the page from the first.
        QTest::keyClicks(find, QStringLiteral("item13"));
        QTest::keyClick(find, Qt::Key_Return);
        EXPECT_EQ(PageLabel(preview), QStringLiteral("Page 2 of 2"));
    });
    // Paging, zooming and searching don't count as printing.
    EXPECT_EQ(beforePrint, 0);
}

TEST_F(PreviewWindow, PrintAndExportFromThePreviewCountAsPrinting)
{
    allowPrint = false;
    WithPreview([this](ReportPreview& preview) {
        Click(preview, "btnPrint");
        Click(preview, "btnExportPdf");  // cancelled before a file is even asked for
        EXPECT_EQ(QApplication::activeModalWidget(), &preview);
        allowPrint = true;
        // The click on btnExportPdf blocks in the file dialog, so the answer to the dialog is
        // queued before the click.
        QTimer::singleShot(0, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(File("exported.pdf"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Click(preview, "btnExportPdf");
        Click(preview, "btnPrint");
    });
    // Four requests ask first: print and export refused, then export and print allowed. Only the
    // two allowed ones reach the event after printing.
    EXPECT_EQ(beforePrint, 4);
    EXPECT_EQ(afterPrint, 2);
    const QStringList exported = test::PdfPages(File("exported.pdf"));
    ASSERT_EQ(exported.size(), 2);
    EXPECT_TRUE(exported[1].contains(QLatin1String("Item14")));
    EXPECT_EQ(test::PdfPages(File("printed.pdf")).size(), 2);
}

TEST_F(PreviewWindow, BeforePrintCancelInThePreviewLeavesNoOutput)
{
    allowPrint = false;
    WithPreview([](ReportPreview& preview) {
        Click(preview, "btnPrint");
        Click(preview, "btnExportPdf");
    });
    EXPECT_EQ(beforePrint, 2);
    EXPECT_EQ(afterPrint, 0);
    EXPECT_FALSE(QFile::exists(File("printed.pdf")));
    // Looks for PDF files of any name, so output under an unexpected name is noticed too.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

} // namespace

} // namespace preview_test
} // namespace tarvik::report
