/*
 * Runs whole reports from a template file to the finished output and checks what a reader of the
 * PDF would see. A typical test writes its template to a temporary folder, loads it, adds data
 * sets and event handlers, exports and reads the text back page by page. The label test stops at
 * the prepared pages instead, because it needs the positions of items. Other tests follow the
 * refusals: foreign templates, cancelled or nested requests and faulty expressions must leave no
 * output file.
 */
#include "ReportTestSupport.h"

#include "platform/report/BoundDataSet.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvik::report {
namespace report_output_test {
namespace {

using test::PdfPages;
using test::RowsDataSet;
using test::RunningSubtotal;
using test::kSubtotalTemplate;
using test::NumberedLines;
using test::WriteText;


// Each test gets a new folder that is removed with the fixture, so the tests can share names such
// as out.pdf without meeting each other's files.
class ReportOutput : public ::testing::Test {
protected:
    QString File(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(ReportOutput, PageFooterSubtotalsOfThreePagesAddUpToTheTotal)
{
    WriteText(File("Lines.fr3"), kSubtotalTemplate);
    RowsDataSet lines(QStringLiteral("frxUserDataSet1"), NumberedLines(14));
    RunningSubtotal subtotal{lines};
    // Going back to the first row must also forget the subtotal already given; otherwise a further
    // pass over the data would subtract amounts from the pass before. The old handler is copied
    // into the capture before it is replaced, since calling lines.OnFirst from inside would call
    // this lambda again without end.
    lines.OnFirst = [&lines, &subtotal, first = lines.OnFirst] {
        first();
        subtotal.given = 0;
    };
    Report report;
    ASSERT_TRUE(report.LoadFromFile(File("Lines.fr3")));
    report.AddDataSet(&lines);
    report.OnGetValue = [&subtotal](const QString& name, QVariant& value) { subtotal.Answer(name, value); };
    ASSERT_TRUE(report.ExportToPdf(File("out.pdf")));

    const QStringList pages = PdfPages(File("out.pdf"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QLatin1String("Delivery note D-0001")));
    EXPECT_FALSE(pages[1].contains(QLatin1String("Delivery note")));
    // Page 1: lines 1-5 (15), page 2: lines 6-11 (51), page 3: lines 12-14 (39) and the total.
    EXPECT_TRUE(pages[0].contains(QLatin1String("Item05")) && !pages[0].contains(QLatin1String("Item06")));
    // The word boundary keeps 15 from matching the start of a longer number such as 150.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("Page 1 subtotal 15\\b"))));
    EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("Page 2 subtotal 51\\b"))));
    EXPECT_TRUE(pages[2].contains(QRegularExpression(QStringLiteral("Page 3 subtotal 39\\b"))));
    EXPECT_TRUE(pages[2].contains(QRegularExpression(QStringLiteral("Total 105\\b"))));
    // One evaluation for each of the three footers. A second one on the same page would find no
    // new rows and answer 0 in place of the subtotal.
    EXPECT_EQ(subtotal.evaluations, 3);
    for (const QString& page : pages)
        EXPECT_TRUE(page.contains(QLatin1String("Name Qty")));
}

TEST_F(ReportOutput, TitleAndSummaryShareASinglePageWhenTheyFit)
{
    WriteText(File("Lines.fr3"), kSubtotalTemplate);
    RowsDataSet lines(QStringLiteral("frxUserDataSet1"), NumberedLines(2));
    RunningSubtotal subtotal{lines};
    Report report;
    report.LoadFromFile(File("Lines.fr3"));
    report.AddDataSet(&lines);
    report.OnGetValue = [&subtotal](const QString& name, QVariant& value) { subtotal.Answer(name, value); };
    ASSERT_TRUE(report.ExportToPdf(File("out.pdf")));
    const QStringList pages = PdfPages(File("out.pdf"));
    ASSERT_EQ(pages.size(), 1);
    // Positions in the extracted text stand for the order on the page: title, first row, last row,
    // total. The total is 1 + 2 = 3, the same as the subtotal of the only page.
    EXPECT_LT(pages[0].indexOf(QLatin1String("Delivery note")), pages[0].indexOf(QLatin1String("Item01")));
    EXPECT_LT(pages[0].indexOf(QLatin1String("Item02")), pages[0].indexOf(QLatin1String("Total 3")));
    EXPECT_TRUE(pages[0].contains(QLatin1String("Page 1 subtotal 3")));
}

// A template file that doesn't exist is no error: loading succeeds with an empty template, and the
// export makes one blank page without any message.
TEST_F(ReportOutput, MissingTemplateGivesAnEmptyReport)
{
    Report report;
    std::vector<QString> messages;
    report.OnMessage = [&messages](const QString& m) { messages.push_back(m); };
    EXPECT_TRUE(report.LoadFromFile(File("NoSuch.fr3")));
    EXPECT_TRUE(report.Template().IsEmpty());
    ASSERT_TRUE(report.ExportToPdf(File("out.pdf")));
    const QStringList pages = PdfPages(File("out.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].trimmed().isEmpty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ReportOutput, ForeignTemplateIsRefusedWithAMessageAndLeftUnchanged)
{
    const QByteArray foreign = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"4.0\">\n"
                               "<TfrxReportPage Name=\"Page1\"/>\n</TfrxReport>\n";
    // Three kinds of refusal: XML with another root element, binary data, and the right root with
    // version 9. The binary sample needs its length given because it begins with a zero byte,
    // where a constructor without a length would stop.
    for (const QByteArray& content : {foreign, QByteArray("\x00\x01binary", 8), QByteArray("<TarvikReport version=\"9\"/>")}) {
        WriteText(File("Old.fr3"), content);
        Report report;
        std::vector<QString> messages;
        report.OnMessage = [&messages](const QString& m) { messages.push_back(m); };
        EXPECT_FALSE(report.LoadFromFile(File("Old.fr3")));
        EXPECT_TRUE(report.LastError().contains(File("Old.fr3")));
        EXPECT_FALSE(report.ExportToPdf(File("out.pdf")));
        EXPECT_FALSE(QFile::exists(File("out.pdf")));
        // Counted after the load and the export, so the refused export adds no second message to
        // that of the load.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], report.LastError());
        // Saving has to be refused after a failed load, or the template in memory would replace
        // the user's file. The bytes are compared below to show that the file is untouched.
        EXPECT_FALSE(report.SaveToFile());
        QFile f(File("Old.fr3"));
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), content);
    }
}

TEST_F(ReportOutput, BeforePrintCancelLeavesNoOutputAndSkipsAfterPrint)
{
    WriteText(File("Lines.fr3"), kSubtotalTemplate);
    RowsDataSet lines(QStringLiteral("frxUserDataSet1"), NumberedLines(3));
    Report report;
    report.LoadFromFile(File("Lines.fr3"));
    report.AddDataSet(&lines);
    int before = 0, after = 0;
    bool allow = false;
    report.OnPrintReport = [&] {
        ++before;
        return allow;
    };
    report.OnAfterPrintReport = [&] { ++after; };
    report.ShowPrintDialog = false;
    report.Printer().setOutputFileName(File("printed.pdf"));

    // Export and print each ask once and stop at the refusal, which makes two calls before
    // printing and none after.
    EXPECT_FALSE(report.ExportToPdf(File("out.pdf")));
    EXPECT_FALSE(report.Print());
    EXPECT_FALSE(QFile::exists(File("out.pdf")));
    EXPECT_FALSE(QFile::exists(File("printed.pdf")));
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 0);

    // The same report object has to work again after a refusal: both requests now run to the end,
    // and Busy has gone back to false.
    allow = true;
    EXPECT_TRUE(report.ExportToPdf(File("out.pdf")));
    EXPECT_TRUE(report.Print());
    EXPECT_EQ(PdfPages(File("printed.pdf")).size(), 1);
    EXPECT_TRUE(PdfPages(File("out.pdf"))[0].contains(QLatin1String("Item03")));
    EXPECT_EQ(after, 2);
    EXPECT_FALSE(report.Busy());
}

TEST_F(ReportOutput, ARequestWhileBusyIsIgnored)
{
    Report report;
    // Starts as true so that the false expected below can only come from the inner call.
    bool nested = true;
    // The handler runs in the middle of the outer export, when the report is busy. The inner
    // request returns false at once and doesn't spoil the outer one, which still succeeds.
    report.OnPrintReport = [&] {
        EXPECT_TRUE(report.Busy());
        nested = report.ExportToPdf(File("nested.pdf"));
        return true;
    };
    EXPECT_TRUE(report.ExportToPdf(File("out.pdf")));
    EXPECT_FALSE(nested);
    EXPECT_FALSE(QFile::exists(File("nested.pdf")));
}

TEST_F(ReportOutput, MasterBandsRunInSequenceAndLabelSheetsFillColumnsAcross)
{
    WriteText(File("Labels.fr3"), R"(<TarvikReport version="1">
  <Page width="100" height="60" leftMargin="0" topMargin="0" rightMargin="0" bottomMargin="0" columns="3" columnGap="2"/>
  <Band type="MasterData" height="20" dataSet="Goods">
    <Text width="30" height="8">[&lt;Goods."Name"&gt;]</Text>
  </Band>
  <Band type="MasterData" height="20" dataSet="Batches">
    <Text width="30" height="8">Lot [&lt;Batches."Name"&gt;]</Text>
  </Band>
</TarvikReport>)");
    RowsDataSet goods(QStringLiteral("Goods"), NumberedLines(10));
    RowsDataSet batches(QStringLiteral("Batches"), NumberedLines(2));
    Report report;
    ASSERT_TRUE(report.LoadFromFile(File("Labels.fr3")));
    report.AddDataSet(&goods);
    report.AddDataSet(&batches);
    const auto prepared = report.PrepareReport();
    ASSERT_TRUE(prepared);
    // Ten labels of three per row and three rows per page: nine on page 1, then the tenth
    // and the two lot labels on a new row of page 2.
    ASSERT_EQ(prepared->pages.size(), 2u);
    // Each label puts a single item on the page, so items can be counted as labels: three columns
    // by 60 / 20 = 3 rows.
    EXPECT_EQ(prepared->pages[0].items.size(), 9u);
    const auto& second = prepared->pages[1].items;
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0].object.text, QStringLiteral("Item10"));
    EXPECT_EQ(second[1].object.text, QStringLiteral("Lot Item01"));
    // The second band doesn't fill up the row that Item10 began; its first label starts a row of
    // its own, one band height of 20 further down.
    EXPECT_DOUBLE_EQ(second[1].object.top, 20.0);
    // Columns are (100 - 2 * 2) / 3 = 32 wide, so the second one starts at 32 + 2 = 34.
    EXPECT_DOUBLE_EQ(second[2].object.left, 34.0);
    const auto& first = prepared->pages[0].items;
    // Items run across before they run down: the second item is in the next column, and the fourth
    // begins the second row.
    EXPECT_DOUBLE_EQ(first[1].object.left, 34.0);
    EXPECT_DOUBLE_EQ(first[3].object.top, 20.0);
}

// Two rows computed from the row number instead of stored: P-1 with 1.5 and P-2 with 3. Field
// names are compared with exact case and captions are unknown here, so BoundDataSet has to
// translate both before it asks. An unknown field gives an invalid QVariant.
class ListRows : public RowSource {
public:
    void First() override { m_row = 0; }
    void Next() override { ++m_row; }
    void Prior() override { --m_row; }
    bool Eof() const override { return m_row >= 2; }
    QStringList FieldNames() const override { return {QStringLiteral("PartNumber"), QStringLiteral("Qty")}; }
    QVariant FieldValue(const QString& field) const override
    {
        if (field == QLatin1String("PartNumber"))
            return QStringLiteral("P-%1").arg(m_row + 1);
        if (field == QLatin1String("Qty"))
            return (m_row + 1) * 1.5;
        return {};
    }

private:
    int m_row = 0;
};

TEST_F(ReportOutput, BoundDataSetAnswersFieldsByNameOrCaption)
{
    WriteText(File("List.fr3"), R"(<TarvikReport version="1">
  <Band type="MasterData" height="10" dataSet="frxDBDataset1">
    <Text width="90" height="8" format="0.00">[&lt;frxDBDataset1."物料编号"&gt;] [&lt;frxDBDataset1."qty"&gt;]</Text>
  </Band>
</TarvikReport>)");
    ListRows rows;
    BoundDataSet data(QStringLiteral("frxDBDataset1"), rows);
    // Each entry reads field=caption. The template asks for the first column by its caption and
    // for the second by its field name in another case, "qty"; both have to reach the row source
    // under the real names.
    data.Aliases = QStringList{QStringLiteral("PartNumber=物料编号"), QStringLiteral("Qty=数量")};
    EXPECT_EQ(data.FieldNames(), (QStringList{QStringLiteral("物料编号"), QStringLiteral("数量")}));
    Report report;
    report.LoadFromFile(File("List.fr3"));
    report.AddDataSet(&data);
    ASSERT_TRUE(report.ExportToPdf(File("out.pdf")));
    const QString text = PdfPages(File("out.pdf")).value(0);
    // The format 0.00 pads the value 1.5 to 1.50.
    EXPECT_TRUE(text.contains(QLatin1String("P-1 1.50")));
    EXPECT_TRUE(text.contains(QLatin1String("P-2 3.00")));
}

TEST_F(ReportOutput, ExpressionErrorsStopTheRunWithAMessage)
{
    WriteText(File("Bad.fr3"), R"(<TarvikReport version="1">
  <Band type="ReportTitle" height="10"><Text width="90" height="8">[1 / 0]</Text></Band>
  <Band type="MasterData" height="10" dataSet="Missing"/>
</TarvikReport>)");
    Report report;
    std::vector<QString> messages;
    report.OnMessage = [&messages](const QString& m) { messages.push_back(m); };
    report.LoadFromFile(File("Bad.fr3"));
    EXPECT_FALSE(report.ExportToPdf(File("out.pdf")));
    ASSERT_EQ(messages.size(), 1u);
    // The missing data set is reported first, although its band comes after the title with the
    // division by zero.
    EXPECT_TRUE(messages[0].contains(QLatin1String("Missing")));
    // Removes the band with the missing data set from the loaded template, so that the next run
    // gets as far as the expression.
    report.Template().bands.pop_back();
    EXPECT_FALSE(report.ExportToPdf(File("out.pdf")));
    ASSERT_EQ(messages.size(), 2u);
    // The message quotes the expression with its brackets, as it stands in the template.
    EXPECT_TRUE(messages[1].contains(QLatin1String("[1 / 0]")));
    EXPECT_FALSE(QFile::exists(File("out.pdf")));
}

TEST_F(ReportOutput, ChineseTextReachesThePdf)
{
    WriteText(File("Cn.fr3"), R"(<TarvikReport version="1">
  <Band type="ReportTitle" height="10"><Text width="90" height="8">出库单 [Customer]</Text></Band>
</TarvikReport>)");
    Report report;
    report.LoadFromFile(File("Cn.fr3"));
    // Answers whatever name is asked for; the template has only Customer. Chinese text thus
    // reaches the PDF both as literal text and as a value.
    report.OnGetValue = [](const QString&, QVariant& value) { value = QStringLiteral("上海公司"); };
    ASSERT_TRUE(report.ExportToPdf(File("out.pdf")));
    EXPECT_TRUE(PdfPages(File("out.pdf")).value(0).contains(QStringLiteral("出库单 上海公司")));
}

} // namespace

} // namespace report_output_test
} // namespace tarvik::report
