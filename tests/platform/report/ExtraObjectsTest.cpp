/*
 * Checks the rich text, check box, gradient, OLE, chart and cross tab objects of a report by
 * preparing small templates and examining the result. Fixture tests hand band markup to Load,
 * which wraps it in a fixed page and adds the data sets, then judge prepared items, text read back
 * from a PDF, or pixels. Pixel positions depend on that page: 150 by 100 mm with 10 mm margins,
 * drawn at 10 pixels a millimetre. The value and sorting tests need no template and call the code
 * directly. Data sets are passed by address and must outlive their report.
 */
#include "ReportTestSupport.h"

#include "platform/report/PageExports.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/ReportTable.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace tarvik::report {
namespace extra_objects_test {
namespace {

using test::PdfPages;
using test::RowsDataSet;
using test::WriteText;

// Gives each test its own temporary folder, removed with the fixture. The file names inside it are
// fixed, so a second Load or Pdf in the same test writes to the same path again.
class ExtraObjects : public ::testing::Test {
protected:
    QString File(const QString& name) const { return m_dir.filePath(name); }

    // Loads the template with the page and band around `objects` and adds the data sets.
    // The pages of `count` numbered lines, each with its name and under it a chart over all
    // the lines, on a page of its own.
    std::optional<PreparedReport> PrepareChartUnderEveryLine(int count)
    {
        // The page leaves 80 mm between its margins and the band takes 45, so a second band (90
        // mm) no longer fits and each line gets its own page. A band of 40 mm or less would put
        // two charts on a page and break the page counts the callers expect.
        RowsDataSet lines(QStringLiteral("Lines"), test::NumberedLines(count));
        Report report;
        Load(report, R"(<Band type="MasterData" height="45" dataSet="Lines">
    <Text width="60" height="8">[&lt;Lines."Name"&gt;]</Text>
    <Chart top="10" width="60" height="30" dataSet="Lines" categoryExpression="&lt;Lines.&quot;Name&quot;&gt;" valueExpressions="&lt;Lines.&quot;Quantity&quot;&gt;"/>
  </Band>
)",
             {&lines});
        // The report and its data set end with this call, while the callers go on reading the
        // pages, so the prepared result has to stand without them.
        return report.PrepareReport();
    }

    // The ASSERT inside needs a void function and leaves just this one when it fails; the calling
    // test runs on with a report that has no template. The data sets stay the caller's, which
    // declares them ahead of the report so that they are destroyed after it.
    void Load(Report& report, const QByteArray& bands, const std::vector<ReportDataSet*>& dataSets = {})
    {
        WriteText(File(QStringLiteral("t.fr3")),
                  "<TarvikReport version=\"3\">\n"
                  "  <Page width=\"150\" height=\"100\" leftMargin=\"10\" topMargin=\"10\" rightMargin=\"10\" "
                  "bottomMargin=\"10\"/>\n" +
                      bands + "</TarvikReport>\n");
        ASSERT_TRUE(report.LoadFromFile(File(QStringLiteral("t.fr3"))));
        for (ReportDataSet* ds : dataSets)
            report.AddDataSet(ds);
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed
    // export the failure is already recorded, and the page count checks in the callers stop most
    // follow-up errors.
    QStringList Pdf(Report& report)
    {
        EXPECT_TRUE(report.ExportToPdf(File(QStringLiteral("out.pdf")))) << report.LastError().toStdString();
        return PdfPages(File(QStringLiteral("out.pdf")));
    }

    QTemporaryDir m_dir;
};

// The first page at 254 dpi (10 pixels a millimetre) on white.
QImage Render(const PreparedReport& prepared)
{
    // Needs at least one page, since front() on an empty list is undefined. At 254 dpi a
    // millimetre is 254 / 25.4 = 10 pixels, so the test page becomes 1500 by 1000 pixels and a
    // point at x mm from the paper's edge lies at pixel 10x.
    const PreparedPage& page = prepared.pages.front();
    QImage image(static_cast<int>(page.width * 10), static_cast<int>(page.height * 10), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderPage(painter, page, 254);
    return image;
}

TEST(CheckBoxValue, TrueNonZeroAndTheTextsTrueAndOneAreChecked)
{
    // Numbers count as checked when they are not zero, fractions included, but texts go by their
    // wording: "yes" is not empty and still unchecked. A null value is unchecked too.
    const std::vector<std::pair<QVariant, bool>> cases = {
        {true, true},   {false, false}, {1, true},         {0, false},   {2.5, true},
        {QStringLiteral("True"), true}, {QStringLiteral("true"), true},  {QStringLiteral("1"), true},
        {QStringLiteral("0"), false},   {QStringLiteral("False"), false}, {QStringLiteral("yes"), false},
        {QVariant(), false}};
    for (const auto& [value, checked] : cases)
        EXPECT_EQ(IsChecked(value), checked) << value.toString().toStdString();
}

TEST_F(ExtraObjects, RichTextPrintsBoldPartsAndLineBreaksWithEscapedValues)
{
    Report report;
    // The tags are escaped once for the template's XML, so the object's own text holds real <b>
    // and <br/> markup around the two bracketed names.
    Load(report, R"(<Band type="ReportTitle" height="10" canGrow="true">
    <RichText width="120" height="5" canGrow="true">&lt;b&gt;Invoice [No]&lt;/b&gt; for&lt;br/&gt;[Customer]</RichText>
  </Band>
)");
    report.OnGetValue = [](const QString& name, QVariant& value) {
        // The customer's name holds both & and <, which would be read as markup if put in as they
        // are. The prepared text must therefore carry them escaped, while the printed line shows
        // them plain again.
        value = name == QLatin1String("No") ? QVariant(17) : QVariant(QStringLiteral("Smith & <Sons>"));
    };
    const auto prepared = report.PrepareReport();
    ASSERT_TRUE(prepared);
    const PreparedItem& item = prepared->pages[0].items.at(0);
    EXPECT_EQ(item.object.text, QStringLiteral("<b>Invoice 17</b> for<br/>Smith &amp; &lt;Sons&gt;"));
    EXPECT_GT(item.object.height, 5.0);  // two lines grow the 5 mm object

    const QStringList pages = Pdf(report);
    ASSERT_EQ(pages.size(), 1);
    // Empty lines are dropped so that lines[0] and lines[1] are the two printed lines, whatever
    // blank lines the text extraction puts around them.
    const QStringList lines = pages[0].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Invoice 17 for"));
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral("Smith & <Sons>"));
}

TEST_F(ExtraObjects, CheckBoxesShowTheirMarkOnlyWhenChecked)
{
    // Five boxes of 8 mm for true, false, 1, 0 and "True", a tick or a cross each.
    RowsDataSet flags(QStringLiteral("Flags"),
                      {{{QStringLiteral("V"), true}}, {{QStringLiteral("V"), false}}, {{QStringLiteral("V"), 1}},
                       {{QStringLiteral("V"), 0}}, {{QStringLiteral("V"), QStringLiteral("True")}}});
    Report report;
    // Five rows of 10 mm take 50 of the 80 mm available, so they all land on the first page, which
    // is the one Render draws.
    Load(report, R"(<Band type="MasterData" height="10" dataSet="Flags">
    <CheckBox width="8" height="8" frame="true" checkedSymbol="tick">&lt;Flags."V"&gt;</CheckBox>
    <CheckBox left="20" width="8" height="8" checkedSymbol="cross">&lt;Flags."V"&gt;</CheckBox>
  </Band>
)",
         {&flags});
    const auto prepared = report.PrepareReport();
    ASSERT_TRUE(prepared);
    const QImage image = Render(*prepared);
    // Counts dark pixels in a 4 by 4 mm window that starts 2 mm inside the 8 mm box, clear of the
    // frame. For the cross in row 3, leftMm 20 gives x from 320 to 359 and y from 420 to 459. A
    // mark has to darken more than 50 of these 1600 pixels.
    const auto darkInside = [&image](int leftMm, int row) {
        int dark = 0;
        const int top = (10 + row * 10) * 10;
        for (int y = top + 20; y < top + 60; ++y)  // inside the frame
            for (int x = (10 + leftMm) * 10 + 20; x < (10 + leftMm) * 10 + 60; ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    const std::vector<bool> checked = {true, false, true, false, true};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(darkInside(0, row) > 50, checked[static_cast<size_t>(row)]) << "tick, row " << row;
        EXPECT_EQ(darkInside(20, row) > 50, checked[static_cast<size_t>(row)]) << "cross, row " << row;
        // Pixel 100 is the left edge of the first box, at the 10 mm margin, and 40 pixels down is
        // half its height. The frame has to be there in the unchecked rows as well.
        EXPECT_LT(qGray(image.pixel(100, 100 + row * 100 + 40)), 128) << "frame, row " << row;
    }
}

TEST_F(ExtraObjects, GradientEdgesHaveItsTwoColours)
{
    for (const char* direction : {"horizontal", "vertical"}) {
        Report report;
        Load(report, QByteArray("<Band type=\"ReportTitle\" height=\"30\">\n"
                                "    <Gradient left=\"10\" top=\"5\" width=\"40\" height=\"20\" startColor=\"#ff0000\" "
                                "endColor=\"#0000ff\" direction=\"") +
                         direction + "\"/>\n  </Band>\n");
        const auto prepared = report.PrepareReport();
        ASSERT_TRUE(prepared);
        const QImage image = Render(*prepared);
        // Margin plus position gives the corner: (10 + 10) * 10 = 200 across and (10 + 5) * 10 =
        // 150 down. The 40 by 20 mm object covers 400 by 200 pixels.
        const QRect rect(200, 150, 400, 200);  // the gradient in pixels
        const bool horizontal = QByteArray(direction) == "horizontal";
        const int steps = horizontal ? rect.width() : rect.height();
        // Samples lines lying side by side along the gradient: six for the horizontal one (0, 37
        // ... 185 of 200 pixels) and eleven for the vertical one (0 ... 370 of 400). The colour
        // may change along the direction but not across it.
        for (int across = 0; across < (horizontal ? rect.height() : rect.width()); across += 37) {
            const auto at = [&](int along) {
                return horizontal ? image.pixelColor(rect.left() + along, rect.top() + across)
                                  : image.pixelColor(rect.left() + across, rect.top() + along);
            };
            EXPECT_EQ(at(0), QColor(255, 0, 0)) << direction;
            // The last pixel inside the rectangle, 399 or 199, must have the end colour exactly; a
            // gradient that reaches it one pixel further on would fail here.
            EXPECT_EQ(at(steps - 1), QColor(0, 0, 255)) << direction;
            EXPECT_NE(at(steps / 2), at(0)) << direction;
        }
    }
}

TEST_F(ExtraObjects, OleObjectWithoutPicturePrintsNothingAndOneWithAPictureShowsIt)
{
    // Shared by the three templates below. It closes the title band that each of them opens, so
    // the text beside the object and the summary are the same in all three and the OLE object is
    // the one difference.
    const QByteArray text = R"(    <Text left="50" width="60" height="8">Beside the object</Text>
  </Band>
  <Band type="ReportSummary" height="10"><Text width="60" height="8">Summary line</Text></Band>
)";
    Report plain;
    Load(plain, "<Band type=\"ReportTitle\" height=\"30\">\n" + text);
    const QStringList expected = Pdf(plain);
    const auto plainPrepared = plain.PrepareReport();
    ASSERT_TRUE(plainPrepared);

    Report withOle;
    // The frame is switched off because its lines would make the image differ from the plain
    // report, which is compared pixel by pixel.
    Load(withOle, "<Band type=\"ReportTitle\" height=\"30\">\n    <OLE width=\"30\" height=\"20\" frame=\"false\"/>\n" + text);
    EXPECT_EQ(Pdf(withOle), expected);
    const auto prepared = withOle.PrepareReport();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(Render(*prepared), Render(*plainPrepared));

    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    Report stored;
    Load(stored, "<Band type=\"ReportTitle\" height=\"30\">\n    <OLE width=\"20\" height=\"20\">" + png.toBase64() +
                     "</OLE>\n" + text);
    const auto storedPrepared = stored.PrepareReport();
    ASSERT_TRUE(storedPrepared);
    // The object covers pixels 100 to 300 both ways, so (200, 200) is its middle.
    EXPECT_EQ(Render(*storedPrepared).pixelColor(200, 200), QColor(Qt::red));
}

// Sales by region (rows) and quarter (columns); one amount is no number.
std::vector<QVariantMap> Sales()
{
    std::vector<QVariantMap> rows;
    const QStringList regions = {QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("West")};
    for (int r = 0; r < 3; ++r)
        for (int q = 1; q <= 4; ++q)
            for (int twice = 0; twice < 2; ++twice)
                rows.push_back({{QStringLiteral("Region"), regions[r]},
                                {QStringLiteral("Quarter"), QStringLiteral("Q%1").arg(q)},
                                {QStringLiteral("Amount"), (r + 1) * 10 + q}});
    // This amount must add nothing and must not stop the sum: West in Q4 stays at 2 * 34 = 68.
    rows.push_back({{QStringLiteral("Region"), QStringLiteral("West")},
                    {QStringLiteral("Quarter"), QStringLiteral("Q4")},
                    {QStringLiteral("Amount"), QStringLiteral("n/a")}});
    return rows;
}

// The size of 10 by 10 mm is far smaller than the finished table, so the table has to take its
// extent from the data and not from the object. The format puts a comma between thousands, which
// the sixty row test relies on in its total.
const QByteArray kCrossTab = R"(<Band type="ReportTitle" height="10"><Text width="100" height="8">Sales by quarter</Text></Band>
  <Band type="ReportSummary" height="10">
    <CrossTab width="10" height="10" dataSet="Sales" rowExpression="&lt;Sales.&quot;Region&quot;&gt;" columnExpression="&lt;Sales.&quot;Quarter&quot;&gt;" valueExpression="&lt;Sales.&quot;Amount&quot;&gt;" format="#,##0"/>
  </Band>
)";

TEST_F(ExtraObjects, CrossTabSumsCellsRowsColumnsAndTheGrandTotal)
{
    RowsDataSet sales(QStringLiteral("Sales"), Sales());
    Report report;
    Load(report, kCrossTab, {&sales});
    const QStringList pages = Pdf(report);
    ASSERT_EQ(pages.size(), 1);
    // Finds a table row by its first word. The blank after the header matters: the header row also
    // contains "Total" but begins with "Q1", so it isn't taken for the total row. No match gives
    // an empty string, which then fails the comparison.
    const auto row = [&pages](const QString& header) {
        for (const QString& line : pages[0].split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(header + QLatin1Char(' ')))
                return line.simplified();
        return QString();
    };
    EXPECT_EQ(row(QStringLiteral("Q1")), QStringLiteral("Q1 Q2 Q3 Q4 Total"));
    EXPECT_EQ(row(QStringLiteral("North")), QStringLiteral("North 22 24 26 28 100"));
    EXPECT_EQ(row(QStringLiteral("South")), QStringLiteral("South 42 44 46 48 180"));
    EXPECT_EQ(row(QStringLiteral("West")), QStringLiteral("West 62 64 66 68 260"));
    // Both ways of adding must agree: the columns give 126 + 132 + 138 + 144 = 540 and the rows
    // 100 + 180 + 260 = 540. Q1 alone is 22 + 42 + 62 = 126.
    EXPECT_EQ(row(QStringLiteral("Total")), QStringLiteral("Total 126 132 138 144 540"));
    EXPECT_LT(pages[0].indexOf(QLatin1String("Sales by quarter")), pages[0].indexOf(QLatin1String("North")));
    EXPECT_TRUE(sales.Eof());  // a data set no band walks is left where the walk ended
}

// Sixty regions R01 ... R60, each with the amount of its number in every quarter given.
std::vector<QVariantMap> SixtyRegions(const QStringList& quarters)
{
    std::vector<QVariantMap> rows;
    for (int i = 1; i <= 60; ++i)
        for (const QString& quarter : quarters)
            rows.push_back({{QStringLiteral("Region"), QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'))},
                            {QStringLiteral("Quarter"), quarter},
                            {QStringLiteral("Amount"), i}});
    return rows;
}

TEST_F(ExtraObjects, CrossTabOfSixtyRowsContinuesOnTheNextPageWithItsRowHeaders)
{
    // With a single quarter the cell and the row total are equal, so each table row reads as a
    // header and the same number twice, such as "R07 7 7".
    RowsDataSet sales(QStringLiteral("Sales"), SixtyRegions({QStringLiteral("Q1")}));
    Report report;
    Load(report, kCrossTab, {&sales});
    const QStringList pages = Pdf(report);
    ASSERT_GE(pages.size(), 2);
    QStringList found;
    std::vector<int> onPage;
    for (const QString& page : pages) {
        onPage.push_back(0);
        const QRegularExpression line(QStringLiteral("^\\s*(R\\d\\d)\\s+(\\d+)\\s+(\\d+)\\s*$"),
                                      QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            EXPECT_EQ(m.captured(2), m.captured(3));
            // Drops the R and compares the number with the amount, so a row that got the header of
            // another one is noticed.
            EXPECT_EQ(m.captured(2).toInt(), m.captured(1).mid(1).toInt());
            found << m.captured(1);
            ++onPage.back();
        }
    }
    EXPECT_EQ(found.size(), 60);
    EXPECT_GT(onPage[0], 5);
    EXPECT_GT(onPage[1], 5);  // the rows go on with their headers
    EXPECT_TRUE(pages.back().contains(QLatin1String("R60")));
    EXPECT_FALSE(pages[0].contains(QLatin1String("R60")));
    // The amounts 1 to 60 add up to 60 * 61 / 2 = 1830, shown twice as the column total and the
    // grand total.
    EXPECT_TRUE(pages.back().contains(QRegularExpression(QStringLiteral("Total\\s+1,830\\s+1,830"))));
}

TEST_F(ExtraObjects, CrossTabContinuedOnANewPageRepeatsItsColumnHeadersAboveTheRows)
{
    // The quarters come in as Q2, then Q1, while the header pattern wants Q1 first, so the columns
    // have to be sorted and not kept in the order of the data.
    RowsDataSet sales(QStringLiteral("Sales"), SixtyRegions({QStringLiteral("Q2"), QStringLiteral("Q1")}));
    Report report;
    Load(report, kCrossTab, {&sales});
    const QStringList pages = Pdf(report);
    ASSERT_GE(pages.size(), 2);
    const QRegularExpression header(QStringLiteral("^\\s*Q1\\s+Q2\\s+Total\\s*$"), QRegularExpression::MultilineOption);
    const QRegularExpression row(QStringLiteral("^\\s*R\\d\\d\\s"), QRegularExpression::MultilineOption);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        int headers = 0;
        for (auto it = header.globalMatch(pages[p]); it.hasNext(); it.next())
            ++headers;
        EXPECT_EQ(headers, 1) << "page " << p + 1;
        const auto firstRow = row.match(pages[p]);
        ASSERT_TRUE(firstRow.hasMatch()) << "page " << p + 1;
        // Compares positions in the page's text: the header has to be read before the first row,
        // not merely be somewhere on the page.
        EXPECT_LT(header.match(pages[p]).capturedStart(), firstRow.capturedStart()) << "page " << p + 1;
    }
    // The data exports take the header row once.
    const auto prepared = report.PrepareReport();
    ASSERT_TRUE(prepared);
    // The pages show the header at least twice by now, so one Q2 in the table proves that the
    // repeated header rows were left out of it.
    int q2 = 0;
    for (const QStringList& cells : TableOfPages(*prepared).rows)
        q2 += static_cast<int>(cells.count(QStringLiteral("Q2")));
    EXPECT_EQ(q2, 1);
}

TEST(CrossTabOrder, RowsAndColumnsSortNumbersInOrderThenTexts)
{
    CrossTabSums sums;
    // Numbers and texts are mixed on purpose. The text "10.5" reads as a number and must sort
    // after 10 as a value; ordering everything as text would put 2 behind 10.
    const QVariant rows[] = {QStringLiteral("West"), 10, QStringLiteral("North"), 2, QStringLiteral("10.5")};
    const QVariant columns[] = {QStringLiteral("Q2"), QStringLiteral("Q1"), 3};
    for (const QVariant& r : rows)
        for (const QVariant& c : columns)
            sums.Add(r, c, 1);
    ReportObject crossTab;
    std::map<double, QStringList> lines;  // the texts of each row of cells, by their top
    // Grouping by the top relies on the cells of a row having exactly the same top. The map then
    // yields the rows from top to bottom, and the texts keep the order in which Cells returned
    // them.
    for (const PreparedItem& cell : sums.Cells(crossTab, QStringLiteral("Total")))
        lines[cell.object.top] << cell.object.text;
    QStringList firstColumn;
    for (const auto& [top, texts] : lines)
        firstColumn << texts.front();
    // The first row starts with the empty corner cell above the row headers, followed by the
    // sorted columns, the number 3 ahead of the texts.
    EXPECT_EQ(lines.begin()->second, (QStringList{"", "3", "Q1", "Q2", "Total"}));
    EXPECT_EQ(firstColumn, (QStringList{"", "2", "10", "10.5", "North", "West", "Total"}));
}

TEST_F(ExtraObjects, ChartAndCrossTabOverAMissingOrEmptyDataSetDrawEmpty)
{
    RowsDataSet empty(QStringLiteral("Empty"), {});
    // "Empty" is added without records and "Nowhere" is never added. Both have to export one page
    // with the chart's title and the cross tab's total header, not fail.
    for (const char* dataSet : {"Empty", "Nowhere"}) {
        Report report;
        Load(report,
             QByteArray("<Band type=\"ReportTitle\" height=\"60\">\n"
                        "    <Chart width=\"80\" height=\"40\" frame=\"true\" title=\"Monthly sales\" dataSet=\"") +
                 dataSet + "\" categoryExpression=\"&lt;Empty.&quot;Month&quot;&gt;\" valueExpressions=\"1\"/>\n"
                           "    <CrossTab top=\"45\" dataSet=\"" + dataSet + "\" rowExpression=\"1\" columnExpression=\"2\" valueExpression=\"3\"/>\n"
                           "  </Band>\n",
             {&empty});
        const QStringList pages = Pdf(report);
        ASSERT_EQ(pages.size(), 1) << dataSet;
        EXPECT_TRUE(pages[0].contains(QLatin1String("Monthly sales"))) << dataSet;
        EXPECT_TRUE(pages[0].contains(QLatin1String("Total"))) << dataSet;
    }
}

TEST_F(ExtraObjects, AnExpressionErrorInACrossTabNamesTheExpression)
{
    RowsDataSet sales(QStringLiteral("Sales"), Sales());
    Report report;
    Load(report, R"(<Band type="ReportSummary" height="10">
    <CrossTab dataSet="Sales" rowExpression="1 / 0" columnExpression="1" valueExpression="1"/>
  </Band>
)",
         {&sales});
    QStringList messages;
    report.OnMessage = [&messages](const QString& message) { messages << message; };
    EXPECT_FALSE(report.PrepareReport());
    // The error has to quote the expression as written in the template, so that its author can
    // find it.
    EXPECT_TRUE(report.LastError().contains(QLatin1String("1 / 0"))) << report.LastError().toStdString();
}

// Band and chart walk the same data set. If the chart left it at the end, the band would stop
// after Item01 and the later names would be missing from the list.
TEST_F(ExtraObjects, ChartOverTheMasterDataSetLeavesItOnItsRecord)
{
    const auto prepared = PrepareChartUnderEveryLine(3);
    ASSERT_TRUE(prepared);
    QStringList names;
    for (const PreparedPage& page : prepared->pages)
        for (const PreparedItem& item : page.items) {
            if (item.object.type == ObjectType::Text)
                names << item.object.text;
            else
                EXPECT_EQ(item.categories, (QStringList{"Item01", "Item02", "Item03"}));
        }
    EXPECT_EQ(names, (QStringList{"Item01", "Item02", "Item03"}));
}

// Charts are laid out by Qt's graphics scene and drawn on the main thread only: a report
// long enough to be written on several threads goes to PDF and to page images there, every
// page in its place.
TEST_F(ExtraObjects, LongReportWithAChartOnEveryPageExportsEveryPage)
{
    const auto prepared = PrepareChartUnderEveryLine(50);
    ASSERT_TRUE(prepared);
    const auto total = static_cast<qsizetype>(prepared->pages.size());
    ASSERT_GE(total, 48);
    EXPECT_TRUE(pages::DrawnOnTheMainThreadOnly(*prepared));
    const ExportOptions options;
    const QString pdf = File(QStringLiteral("charts.pdf"));
    ASSERT_TRUE(WritePreparedReport(*prepared, ExportFormat::Pdf, pdf, options).ok);
    const QStringList pdfPages = test::PdfPages(pdf);
    // One page in the PDF and one image file for each prepared page; the last one is looked at
    // separately, since a page out of place would show up there.
    ASSERT_EQ(pdfPages.size(), total);
    EXPECT_TRUE(pdfPages.back().contains(QStringLiteral("Item50")));
    const QString bmp = File(QStringLiteral("charts.bmp"));
    const ExportResult images = WritePreparedReport(*prepared, ExportFormat::Bmp, bmp, options);
    ASSERT_TRUE(images.ok) << images.error.toStdString();
    ASSERT_EQ(images.files.size(), total);
    pages::ImageBuffers buffers;
    QString error;
    const QString here = File(QStringLiteral("here.bmp"));
    // Draws the last page here on the test's own thread at 96 dpi. The files can match just as
    // long as the default export options give the same resolution.
    ASSERT_TRUE(pages::WritePageImage(pages::PageImage(prepared->pages.back(), 96), ExportFormat::Bmp, here, error,
                                      buffers));
    // Page files are numbered from 1, so the total is the number of the last page.
    QFile exported(PageFileName(bmp, static_cast<int>(total))), drawnHere(here);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly) && drawnHere.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exported.readAll() == drawnHere.readAll());
}

TEST_F(ExtraObjects, BarChartBarsStandInTheRatioOfTheirValues)
{
    RowsDataSet values(QStringLiteral("Values"), {{{QStringLiteral("K"), QStringLiteral("a")}, {QStringLiteral("V"), 1}},
                                                  {{QStringLiteral("K"), QStringLiteral("b")}, {QStringLiteral("V"), 2}},
                                                  {{QStringLiteral("K"), QStringLiteral("c")}, {QStringLiteral("V"), 4}}});
    Report report;
    Load(report, R"(<Band type="ReportTitle" height="70">
    <Chart width="120" height="60" chartType="bar" title="Values" legend="false" dataSet="Values" categoryExpression="&lt;Values.&quot;K&quot;&gt;" valueExpressions="&lt;Values.&quot;V&quot;&gt;"/>
  </Band>
)",
         {&values});
    const auto prepared = report.PrepareReport();
    ASSERT_TRUE(prepared);
    const QImage image = Render(*prepared);
    // The bars: runs of the first series' colour, measured in the middle of each.
    const QColor bar(0x1f, 0x5f, 0xbf);
    std::vector<int> heights;
    int y0 = 0;
    // Goes through the image column by column, counting the pixels of the bar colour and noting
    // the lowest. More than 20 of them make the column part of a bar, which keeps small specks of
    // that colour out.
    for (int x = 0; x < image.width(); ++x) {
        int height = 0;
        int lowest = 0;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == bar) {
                ++height;
                lowest = y;
            }
        const bool inBar = height > 20;
        // A new bar starts where the column to the left doesn't have the bar colour at the same
        // depth. At x = 0 the list is still empty, so the first half of the test decides and pixel
        // -1 is never read.
        if (inBar && (heights.empty() || image.pixelColor(x - 1, lowest) != bar)) {
            heights.push_back(0);
            y0 = lowest;
        }
        // Keeps the tallest column of the bar, as its edge columns can come out shorter.
        if (inBar)
            heights.back() = std::max(heights.back(), height);
        EXPECT_TRUE(!inBar || std::abs(lowest - y0) <= 1);  // every bar stands on the axis
    }
    ASSERT_EQ(heights.size(), 3u);
    // The bar of value 4 sets the scale. If it is 400 pixels high, a unit is 100, and the others
    // must be 100 and 200 pixels high, give or take 2. Asking for more than 50 pixels a unit keeps
    // that tolerance below 4 percent of the smallest bar.
    const double unit = heights[2] / 4.0;  // the pixels of a value of 1
    EXPECT_GT(unit, 50);
    EXPECT_NEAR(heights[0], unit, 2);
    EXPECT_NEAR(heights[1], 2 * unit, 2);
}

} // namespace

} // namespace extra_objects_test
} // namespace tarvik::report
