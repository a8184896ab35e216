// Every export format of the report, from one report of three pages with numbers, dates,
// Chinese text and a picture, each file read back by a reader of its own format.

#include "ReportTestSupport.h"
#include "tests/platform/export/ExportTestSupport.h"

#include "platform/export/CodePage.h"
#include "platform/report/PageExports.h"
#include "platform/report/PdfJoin.h"
#include "platform/report/Report.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gif_lib.h>
#include <gtest/gtest.h>

namespace tarvik::report {
namespace export_test {
namespace {

using exporting::test::BiffRecords;
using exporting::test::FilesIn;
using exporting::test::ReadAll;
using exporting::test::Word;
using exporting::test::ZipEntries;
using exporting::test::ZipEntry;

// A 150 x 100 mm page: the first holds the title, the column header and five lines, the
// later ones six lines each; fourteen lines make three pages.
const QByteArray kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<TarvikReport version="1">
  <Page width="150" height="100" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10"/>
  <Band type="ReportTitle" height="10">
    <Text width="60" height="8" bold="true">送货单 Delivery</Text>
    <Picture left="100" width="20" height="8">Logo</Picture>
  </Band>
  <Band type="ColumnHeader" height="10">
    <Text width="60" height="8">Name</Text>
    <Text left="70" width="30" height="8" hAlign="right">Qty</Text>
    <Text left="105" width="25" height="8">Date</Text>
  </Band>
  <Band type="MasterData" height="10" dataSet="Lines">
    <Text width="60" height="8">[&lt;Lines."Name"&gt;]</Text>
    <Text left="70" width="30" height="8" hAlign="right">[&lt;Lines."Qty"&gt;]</Text>
    <Text left="105" width="25" height="8" format="yyyy-mm-dd">[&lt;Lines."Date"&gt;]</Text>
  </Band>
  <Band type="PageFooter" height="10"><Text width="60" height="8">Page [PageNo]</Text></Band>
</TarvikReport>
)";

// Every third name is Chinese, so a few lines already mix both scripts: 3 gives 螺丝钉3 and 4 gives
// Item4.
QString NameOf(int i) { return i % 3 == 0 ? QStringLiteral("螺丝钉%1").arg(i) : QStringLiteral("Item%1").arg(i); }
// Uses the shortest form without trailing zeros: 1 gives "1.5" and 2 gives "3". The readers turn
// numeric cells into text the same way, so both sides compare equal.
QString QtyOf(int i) { return QString::number(i * 1.5); }
QString DateOf(int i) { return QStringLiteral("2026-12-%1").arg(i, 2, 10, QLatin1Char('0')); }

std::vector<QVariantMap> Lines(int count)
{
    std::vector<QVariantMap> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({{QStringLiteral("Name"), NameOf(i)},
                        {QStringLiteral("Qty"), i * 1.5},
                        {QStringLiteral("Date"), QDate(2026, 12, 1).addDays((i - 1) % 31)}});
    return rows;
}

// The table every data format holds: the title, the column header once, the lines and the
// last page's footer.
std::vector<QStringList> ExpectedTable(int lines, int pages)
{
    // Rows hold only the cells they have, without padding to three columns. For 14 lines and 3
    // pages that is 1 + 1 + 14 + 1 = 17 rows; the repeated headers and the footers of pages 1 and
    // 2 are left out.
    std::vector<QStringList> rows{{QStringLiteral("送货单 Delivery")},
                                  {QStringLiteral("Name"), QStringLiteral("Qty"), QStringLiteral("Date")}};
    for (int i = 1; i <= lines; ++i)
        rows.push_back({NameOf(i), QtyOf(i), DateOf(i)});
    rows.push_back({QStringLiteral("Page %1").arg(pages)});
    return rows;
}

QImage Logo()
{
    // Has the proportions of the template's 20 x 8 mm picture, four pixels to the millimetre, and
    // one strong colour that can still be recognised after lossy compression.
    QImage logo(80, 32, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 30));
    return logo;
}

// Supplies a template on disk, a code page fixed to 936 and reports whose print events are
// counted. Templates and exported files lie in separate folders, so a test can list the output
// folder and find nothing but what the exports left there.
class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteText(m_dir.filePath(QStringLiteral("Lines.fr3")), kTemplate);
        // The lookup is shared by the whole program and replaces the machine's own setting, so
        // code page dependent formats give the same bytes everywhere. TearDown clears it again for
        // the tests that follow.
        SetExportCodePageLookup([] { return 936; });
    }
    void TearDown() override { SetExportCodePageLookup({}); }

    // A report over `count` lines whose before-print check answers `allow`.
    std::unique_ptr<Report> MakeReport(int count, bool allow = true)
    {
        // The fixture owns the data set and the report gets only a pointer to it. A further call
        // replaces the data set, so the previous report must not read its lines any more.
        m_lines = std::make_unique<test::RowsDataSet>(QStringLiteral("Lines"), Lines(count));
        auto report = std::make_unique<Report>();
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(report->LoadFromFile(m_dir.filePath(QStringLiteral("Lines.fr3"))));
        report->AddDataSet(m_lines.get());
        // Answers just the picture's name; other names keep the value they came with.
        report->OnGetValue = [](const QString& name, QVariant& value) {
            if (name == QLatin1String("Logo"))
                value = Logo();
        };
        report->OnMessage = [this](const QString& message) { m_messages << message; };
        // Counts the question as well as answering it, so a test can tell an export that was
        // refused from one that never asked.
        report->OnPrintReport = [this, allow] {
            ++m_before;
            return allow;
        };
        report->OnAfterPrintReport = [this] { ++m_after; };
        return report;
    }

    QString Out(const QString& name) const { return m_out.filePath(name); }

    QTemporaryDir m_dir, m_out;
    std::unique_ptr<test::RowsDataSet> m_lines;
    int m_before = 0, m_after = 0;
    QStringList m_messages;
};

// ---- readers --------------------------------------------------------------------------------

// Rows of texts from a spreadsheet XML: `row` and `cell` name the elements, `value` the one
// holding the text; `rowIndex`/`cellIndex` read an explicit position (1-based) when given.
std::vector<QStringList> SheetRows(const QByteArray& xml, const QString& row, const QString& cell, const QString& value,
                                   const QString& rowIndex = QString(), const QString& cellIndex = QString())
{
    // Walks the XML once. A start of `row` opens a row, a start of `cell` fixes the column, and
    // `value` appends the text there. Cells without a value show up as empty strings only when a
    // later cell follows, so empty cells at the end of a row vanish, as ExpectedTable requires.
    std::vector<QStringList> rows;
    QXmlStreamReader reader(xml);
    int column = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == row) {
            const int index = rowIndex.isEmpty() ? 0 : reader.attributes().value(rowIndex).toInt();
            // Adds the rows that the file skipped: with one row read and an index of 4, two empty
            // ones come first. Without an index the rows simply follow one another.
            while (index > 0 && static_cast<int>(rows.size()) < index - 1)
                rows.emplace_back();
            rows.emplace_back();
            column = 0;
        } else if (reader.isStartElement() && reader.name() == cell) {
            const QString ref = cellIndex.isEmpty() ? QString() : reader.attributes().value(cellIndex).toString();
            if (!ref.isEmpty()) {
                bool number = false;
                const int n = ref.toInt(&number);
                // Takes a plain number, 3 giving column 2, or a reference such as "C4", where the
                // letter also gives 2. Only the first letter is read, so this holds for columns A
                // to Z.
                column = number ? n - 1 : ref.at(0).unicode() - 'A';
            }
            // Fills the gap before the cell. After A4 the row has one text, so a cell C4 first
            // adds an empty string for B4.
            while (rows.back().size() < column)
                rows.back() << QString();
            // Counts the cell even if it has no value, so that the next cell without a reference
            // lands one column further on.
            ++column;
        } else if (reader.isStartElement() && reader.name() == value) {
            // Child elements are included because a text may be split into nested elements. The
            // call also moves the reader past the end of the element.
            rows.back() << reader.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // An XML error ends the loop early, so it has to be checked apart from the rows read until
    // then.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return rows;
}

// Converts CP936 bytes with the external iconv program, which keeps the check independent of the
// exporter's own conversion. The program has to be installed; without it the result is empty.
QString Latin(const QByteArray& gbk)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP936"), QStringLiteral("-t"), QStringLiteral("UTF-8")});
    iconv.write(gbk);
    // iconv reads to the end of its input, so the channel is closed before waiting for it to
    // finish.
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

// Turns the sparse cells of the workbook into rows of text for comparison with ExpectedTable. The
// code page comes back through the parameter, which keeps the caller's value if the file has no
// such record.
std::vector<QStringList> XlsRows(const QByteArray& data, int& codePage)
{
    const auto records = BiffRecords(data);
    std::vector<QStringList> rows;
    EXPECT_GE(records.size(), 4u);
    EXPECT_TRUE(data.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
    // The record that closes the stream has to be the last one, which shows that the data was
    // written to its end.
    EXPECT_EQ(records.back().id, 0x000A);
    for (const auto& r : records)
        if (r.id == 0x0042)
            codePage = Word(r.body, 0);
    // The cells are keyed by row and column, so rows and columns without a cell are first filled
    // with empty ones.
    for (const auto& [at, cell] : exporting::test::BiffCells(records)) {
        const auto [row, column] = at;
        while (static_cast<int>(rows.size()) <= row)
            rows.emplace_back();
        while (rows[static_cast<size_t>(row)].size() <= column)
            rows[static_cast<size_t>(row)] << QString();
        // Numbers become text as in QtyOf, so 1.5 reads "1.5". A blank cell at the end of a row
        // would leave an empty string there and break the comparison.
        rows[static_cast<size_t>(row)][column] =
            cell.id == exporting::test::kBiffLabel   ? cell.text
            : cell.id == exporting::test::kBiffBlank ? QString()
                                                     : QString::number(cell.number);
    }
    return rows;
}

// ---- the table over every format ----------------------------------------------------------

struct FormatCase {
    ExportFormat format;
    QString file;
    std::function<void(Export&, const QString& path)> check;
};

void CheckImages(const QString& path, const char* format)
{
    // Image formats write one file per page, named by PageFileName from the given path.
    for (int page = 1; page <= 3; ++page) {
        const QString file = PageFileName(path, page);
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), QByteArray(format)) << file.toStdString();
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        // 150 / 25.4 * 96 is 566.9 and 100 / 25.4 * 96 is 377.95, both rounded up.
        EXPECT_EQ(image.size(), QSize(567, 378));  // 150 x 100 mm at 96 dpi
        if (page == 1) {
            // The picture covers 110 to 130 mm across and 10 to 18 mm down, margins included. The
            // point at 112, 14 mm, pixel 423, 53, lies inside it; white paper there would fail the
            // green limit. The limits leave room for JPEG loss and a reduced palette.
            const QColor logo = image.pixelColor(qRound(112 / 25.4 * 96), qRound(14 / 25.4 * 96));
            EXPECT_GT(logo.red(), 150) << format;
            EXPECT_LT(logo.green(), 90) << format;
        }
    }
    // Fourteen lines fill exactly three pages, so a fourth file would mean a surplus page.
    EXPECT_FALSE(QFile::exists(PageFileName(path, 4)));
}

const std::vector<FormatCase>& Cases()
{
    // Built on the first call and shared by the tests. The checks capture nothing and get what
    // they need as arguments, so they can outlive any one fixture.
    static const std::vector<FormatCase> cases = {
        {ExportFormat::Pdf, QStringLiteral("r.pdf"),
         [](Export&, const QString& path) {
             const QStringList pages = test::PdfPages(path);
             ASSERT_EQ(pages.size(), 3);
             EXPECT_TRUE(pages[0].contains(QStringLiteral("送货单")));
             EXPECT_TRUE(pages[0].contains(QStringLiteral("螺丝钉3")));
             EXPECT_TRUE(pages[2].contains(QStringLiteral("2026-12-14")));
         }},
        {ExportFormat::Html, QStringLiteral("r.html"),
         [](Export&, const QString& path) {
             // Reading the page with an XML parser demands more than a browser does: an unclosed
             // tag or a bare ampersand would be an error. A span with child elements would be one
             // too, as its text is read without allowing them.
             QXmlStreamReader reader(ReadAll(path));
             int pages = 0, images = 0;
             QStringList texts;
             while (!reader.atEnd()) {
                 reader.readNext();
                 if (!reader.isStartElement())
                     continue;
                 const QString cls = reader.attributes().value(QLatin1String("class")).toString();
                 if (cls == QLatin1String("page"))
                     ++pages;
                 else if (reader.name() == QLatin1String("img") &&
                          reader.attributes().value(QLatin1String("src")).startsWith(QLatin1String("data:image/png;base64,")))
                     ++images;
                 else if (reader.name() == QLatin1String("span"))
                     texts << reader.readElementText();
             }
             EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
             EXPECT_EQ(pages, 3);
             // The title band prints on the first page only, and the picture with it.
             EXPECT_EQ(images, 1);
             EXPECT_EQ(texts.value(0), QStringLiteral("送货单 Delivery"));
             EXPECT_TRUE(texts.contains(QStringLiteral("螺丝钉12")));
             EXPECT_EQ(texts.count(QStringLiteral("Name")), 3);  // pages keep their own headers
             EXPECT_EQ(texts.last(), QStringLiteral("Page 3"));
         }},
        {ExportFormat::Xls, QStringLiteral("r.xls"),
         [](Export&, const QString& path) {
             int codePage = 0;
             EXPECT_EQ(XlsRows(ReadAll(path), codePage), ExpectedTable(14, 3));
             EXPECT_EQ(codePage, 1200);  // Unicode labels
         }},
        {ExportFormat::Xlsx, QStringLiteral("r.xlsx"),
         [](Export&, const QString& path) {
             const QByteArray sheet = ZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
             // Texts are inline strings (<is><t>), numbers values (<v>).
             QByteArray merged = sheet;
             // SheetRows looks for a single value element, so the numbers are renamed to the
             // element of the texts before reading.
             merged.replace("<v>", "<t>").replace("</v>", "</t>");
             EXPECT_EQ(SheetRows(merged, QStringLiteral("row"), QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("r")),
                       ExpectedTable(14, 3));
             EXPECT_TRUE(sheet.contains("<c r=\"B3\"><v>1.5</v></c>"));
         }},
        {ExportFormat::Xml, QStringLiteral("r.xml"),
         [](Export&, const QString& path) {
             EXPECT_EQ(SheetRows(ReadAll(path), QStringLiteral("Row"), QStringLiteral("Cell"), QStringLiteral("Data")),
                       ExpectedTable(14, 3));
             // SheetRows sees only the text, so the cell type is checked separately here.
             EXPECT_TRUE(ReadAll(path).contains("<Data ss:Type=\"Number\">1.5</Data>"));
         }},
        {ExportFormat::Rtf, QStringLiteral("r.rtf"),
         [](Export&, const QString& path) {
             const QByteArray rtf = ReadAll(path);
             EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
             EXPECT_TRUE(rtf.trimmed().endsWith("}"));
             EXPECT_EQ(rtf.count('{'), rtf.count('}'));
             // Three pages need two breaks; a break after the last page would add an empty one.
             EXPECT_EQ(rtf.count("\\page\n"), 2);
             EXPECT_EQ(rtf.count("\\pngblip"), 1);
             EXPECT_GE(rtf.count("\\posx"), 3 * 3 + 2);
             // 螺 is U+87BA, written as the signed 16-bit number -30790; 钉 U+9489 as -27511.
             EXPECT_TRUE(rtf.contains("\\u-30790?\\u19997?\\u-27511?3\\par}"));
             EXPECT_TRUE(rtf.contains("\\b \\u-28671?"));  // the bold title 送
         }},
        {ExportFormat::Bmp, QStringLiteral("r.bmp"), [](Export&, const QString& path) { CheckImages(path, "bmp"); }},
        {ExportFormat::Jpeg, QStringLiteral("r.jpg"), [](Export&, const QString& path) { CheckImages(path, "jpeg"); }},
        {ExportFormat::Tiff, QStringLiteral("r.tif"), [](Export&, const QString& path) { CheckImages(path, "tiff"); }},
        {ExportFormat::Gif, QStringLiteral("r.gif"), [](Export&, const QString& path) { CheckImages(path, "gif"); }},
        {ExportFormat::SimpleText, QStringLiteral("r.txt"),
         [](Export&, const QString& path) {
             // The text keeps the printed layout: line ends stand for the vertical distances and
             // spaces for the horizontal ones. A Chinese character takes two columns, so 螺丝钉3 is
             // seven wide and Item1 five, and two fewer spaces follow it to keep the quantities
             // right-aligned.
             const QString expectedFirstPage = QStringLiteral(
                 "\r\n\r\n"
                 "    送货单 Delivery\r\n\r\n\r\n"
                 "    Name                                Qty  Date\r\n\r\n"
                 "    Item1                               1.5  2026-12-01\r\n\r\n"
                 "    Item2                                 3  2026-12-02\r\n\r\n\r\n"
                 "    螺丝钉3                             4.5  2026-12-03\r\n\r\n"
                 "    Item4                                 6  2026-12-04\r\n\r\n\r\n"
                 "    Item5                               7.5  2026-12-05\r\n\r\n"
                 "    Page 1\r\n");
             // The form feed separates pages and does not end them; one after the last page would
             // give a fourth, empty part.
             const QStringList pages = QString::fromUtf8(ReadAll(path)).split(QLatin1Char('\f'));
             ASSERT_EQ(pages.size(), 3);
             EXPECT_EQ(pages[0].toStdString(), expectedFirstPage.toStdString());
             EXPECT_TRUE(pages[2].contains(QStringLiteral("    螺丝钉12                             18  2026-12-12\r\n")));
             EXPECT_TRUE(pages[2].endsWith(QStringLiteral("    Page 3\r\n")));
         }},
        {ExportFormat::Csv, QStringLiteral("r.csv"),
         [](Export&, const QString& path) {
             // The file starts with the UTF-8 byte order mark and ends each row with a carriage
             // return and line feed. Short rows get no trailing semicolons: the title row is the
             // title alone.
             QByteArray expected = "\xEF\xBB\xBF";
             for (const QStringList& row : ExpectedTable(14, 3))
                 expected += row.join(QLatin1Char(';')).toUtf8() + "\r\n";
             EXPECT_EQ(ReadAll(path).toStdString(), expected.toStdString());
         }},
        {ExportFormat::Ods, QStringLiteral("r.ods"),
         [](Export&, const QString& path) {
             // An OpenDocument package has its mimetype as the first entry, so its place is
             // checked and not just its presence.
             EXPECT_EQ(ZipEntries(path).value(0), QStringLiteral("mimetype"));
             EXPECT_EQ(SheetRows(ZipEntry(path, QStringLiteral("content.xml")), QStringLiteral("table-row"),
                                 QStringLiteral("table-cell"), QStringLiteral("p")),
                       ExpectedTable(14, 3));
         }},
        {ExportFormat::Odt, QStringLiteral("r.odt"),
         [](Export&, const QString& path) {
             EXPECT_EQ(ZipEntry(path, QStringLiteral("mimetype")), "application/vnd.oasis.opendocument.text");
             const QByteArray content = ZipEntry(path, QStringLiteral("content.xml"));
             // One paragraph per printed band, its texts at tab stops.
             QXmlStreamReader reader(content);
             QStringList texts;
             int depth = 0;
             while (!reader.atEnd()) {
                 reader.readNext();
                 // The depth is raised only for a paragraph, because the name is tested first. A
                 // paragraph nested in another, such as one inside a frame, adds its text to the
                 // outer one and starts no new entry.
                 if (reader.isStartElement() && reader.name() == QLatin1String("p") && depth++ == 0)
                     texts << QString();
                 else if (reader.isEndElement() && reader.name() == QLatin1String("p"))
                     --depth;
                 else if (depth > 0 && reader.isStartElement() && reader.name() == QLatin1String("tab"))
                     texts.last() += QLatin1Char('\t');
                 else if (depth > 0 && reader.isCharacters() && !reader.isWhitespace())
                     texts.last() += reader.text();
             }
             EXPECT_FALSE(reader.hasError());
             const int images = static_cast<int>(content.count("<draw:image "));
             // The second tab leads to the picture, which has no text of its own.
             EXPECT_TRUE(texts.contains(QStringLiteral("\t送货单 Delivery\t")));  // and the picture
             EXPECT_TRUE(texts.contains(QStringLiteral("\t螺丝钉12\t18\t2026-12-12")));
             // The document keeps the pages as printed, so the column header appears on each of
             // the three; the table formats hold it once.
             EXPECT_EQ(texts.count(QStringLiteral("\tName\tQty\tDate")), 3);
             EXPECT_TRUE(texts.contains(QStringLiteral("\tPage 3")));
             EXPECT_EQ(content.count("fo:break-before=\"page\""), 1);  // one style, used before pages 2 and 3
             EXPECT_EQ(images, 1);
             EXPECT_TRUE(ZipEntries(path).filter(QStringLiteral("Pictures/")).size() == 1);
         }},
        {ExportFormat::Dbf, QStringLiteral("r.dbf"),
         [](Export&, const QString& path) {
             const auto table = exporting::test::ReadDbf(path);
             ASSERT_TRUE(table.valid);
             EXPECT_EQ(table.languageDriver, 0x7A);
             EXPECT_EQ(table.fieldNames, (QList<QByteArray>{"NAME", "QTY", "DATE"}));
             std::vector<QStringList> rows;
             for (const auto& record : table.records) {
                 QStringList row;
                 // The values are still CP936 bytes, so each one is converted before it is
                 // compared.
                 for (const QByteArray& value : record)
                     row << Latin(value);
                 // Each record has all three fields, so the title arrives with two empty values
                 // after it. Dropping them gives the one-cell row that ExpectedTable holds.
                 while (!row.isEmpty() && row.last().isEmpty())
                     row.removeLast();
                 rows.push_back(row);
             }
             auto expected = ExpectedTable(14, 3);
             // Position 1 is the column header, which leaves 16 of the 17 rows.
             expected.erase(expected.begin() + 1);  // the header names the fields
             EXPECT_EQ(rows, expected);
         }},
    };
    return cases;
}

// Exports the same fourteen lines in each format and reads the file back with the check of its
// case. An export has to raise the print events as well: one question before it and one notice
// after it.
TEST_F(Export, EveryFormatReadsBackAndCountsAsPrinting)
{
    for (const FormatCase& c : Cases()) {
        SCOPED_TRACE(c.file.toStdString());
        // The fixture lives through the whole loop, so the counters start afresh for each format.
        m_before = m_after = 0;
        auto report = MakeReport(14);
        const QString path = Out(c.file);
        ASSERT_TRUE(report->Export(c.format, path)) << m_messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(m_before, 1);
        EXPECT_EQ(m_after, 1);
        // The check follows the export and the event counts, so a wrong count is reported even if
        // the file cannot be read.
        c.check(*this, path);
        EXPECT_TRUE(m_messages.isEmpty());
    }
    EXPECT_EQ(ExportFormats().size(), 16u);  // the fifteen of every preview and XLSX
}

// A printed list with its totals row, as an English list prints its amounts ("1,500.00"):
// the workbook holds amounts of a thousand and more as numbers, and the totals row's texts
// under the columns they total, not one after the other from the first column.
TEST_F(Export, WorkbookAmountsWithThousandsAreNumbersAndTotalsStandUnderTheirColumns)
{
    const QByteArray listTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<TarvikReport version="1">
  <Page width="150" height="100" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10"/>
  <Band type="PageHeader" height="8">
    <Text width="40" height="6">Name</Text>
    <Text left="40" width="20" height="6">Unit</Text>
    <Text left="60" width="30" height="6" hAlign="right">Quantity</Text>
    <Text left="90" width="30" height="6" hAlign="right">Amount</Text>
  </Band>
  <Band type="MasterData" height="8" dataSet="Goods">
    <Text width="40" height="6">[&lt;Goods."Name"&gt;]</Text>
    <Text left="40" width="20" height="6">[&lt;Goods."Unit"&gt;]</Text>
    <Text left="60" width="30" height="6" hAlign="right">[&lt;Goods."Quantity"&gt;]</Text>
    <Text left="90" width="30" height="6" hAlign="right">[&lt;Goods."Amount"&gt;]</Text>
  </Band>
  <Band type="ReportSummary" height="8">
    <Text width="40" height="6">Total(2)</Text>
    <Text left="60" width="30" height="6" hAlign="right">550.00</Text>
    <Text left="90" width="30" height="6" hAlign="right">2,625.00</Text>
  </Band>
</TarvikReport>
)";
    test::WriteText(m_dir.filePath(QStringLiteral("Goods.fr3")), listTemplate);
    // The values are strings that are already formatted, so the export itself has to recognise
    // "1,500.00" as the number 1500. The template's totals are plain text and go the same way.
    test::RowsDataSet goods(QStringLiteral("Goods"),
                            {{{QStringLiteral("Name"), QStringLiteral("Bolt")}, {QStringLiteral("Unit"), QStringLiteral("pcs")},
                              {QStringLiteral("Quantity"), QStringLiteral("300.00")},
                              {QStringLiteral("Amount"), QStringLiteral("1,500.00")}},
                             {{QStringLiteral("Name"), QStringLiteral("Nut")}, {QStringLiteral("Unit"), QStringLiteral("pcs")},
                              {QStringLiteral("Quantity"), QStringLiteral("250.00")},
                              {QStringLiteral("Amount"), QStringLiteral("1,125.00")}}});
    Report report;
    ASSERT_TRUE(report.LoadFromFile(m_dir.filePath(QStringLiteral("Goods.fr3"))));
    report.AddDataSet(&goods);
    report.OnMessage = [this](const QString& message) { m_messages << message; };
    const QString path = Out(QStringLiteral("goods.xlsx"));
    ASSERT_TRUE(report.Export(ExportFormat::Xlsx, path)) << m_messages.join(QLatin1Char('\n')).toStdString();
    const QByteArray sheet = ZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Numbers are values (<v>), texts inline strings.
    for (const char* number : {"<c r=\"D2\"><v>1500</v></c>", "<c r=\"D3\"><v>1125</v></c>",
                               "<c r=\"C2\"><v>300</v></c>", "<c r=\"C4\"><v>550</v></c>",
                               "<c r=\"D4\"><v>2625</v></c>"})
        EXPECT_TRUE(sheet.contains(number)) << number << "\n" << sheet.toStdString();
    // No cell may keep the amount as text beside or instead of the number.
    EXPECT_FALSE(sheet.contains("1,500.00")) << sheet.toStdString();
    // The totals band prints nothing under Unit, so the cell is absent altogether, not written
    // empty.
    EXPECT_FALSE(sheet.contains("<c r=\"B4\"")) << "no total under the unit: " << sheet.toStdString();
    QByteArray merged = sheet;
    merged.replace("<v>", "<t>").replace("</v>", "</t>");
    // Cell references are read this time because row 4 has a gap: without them 550 would slide
    // into the second column.
    const std::vector<QStringList> rows =
        SheetRows(merged, QStringLiteral("row"), QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("r"), QStringLiteral("r"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], QStringList({"Name", "Unit", "Quantity", "Amount"}));
    EXPECT_EQ(rows[3], QStringList({"Total(2)", "", "550", "2625"}));
    EXPECT_TRUE(m_messages.isEmpty());
}

// Refusing is a decision and not a failure, so the export returns false without a message. It asks
// once, does not report a finished print and creates no file in any of the formats.
TEST_F(Export, RefusedBeforePrintLeavesNoFileAndNoAfterPrint)
{
    for (const FormatCase& c : Cases()) {
        SCOPED_TRACE(c.file.toStdString());
        m_before = m_after = 0;
        auto report = MakeReport(14, false);
        EXPECT_FALSE(report->Export(c.format, Out(c.file)));
        EXPECT_EQ(m_before, 1);
        EXPECT_EQ(m_after, 0);
    }
    EXPECT_EQ(FilesIn(m_out.path()), QStringList());
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(Export, CancelledLongExportKeepsTheOldFileAndLeavesNothingElse)
{
    // The first page takes 5 lines and the later ones 6 each, so 10000 lines make about 1667
    // pages. That is long enough for progress to be reported before an export is finished.
    auto report = MakeReport(10000);
    // Prepared once and used for all formats, because laying out this many pages again for each
    // would only cost time.
    const auto prepared = report->PrepareReport();
    ASSERT_TRUE(prepared.has_value());
    ASSERT_GT(prepared->pages.size(), 1000u);
    int calls = 0;
    // The handler counts its calls: exactly one means that the export stopped at the first refusal
    // and did not ask again.
    report->OnExportProgress = [&calls](int done, int total) {
        ++calls;
        EXPECT_LT(done, total);
        return false;  // Cancel at the first progress
    };
    for (const FormatCase& c : Cases()) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = Out(c.file);
        // Image exports write to page files and not to the path itself, so the file in danger is
        // the one for page 1.
        const QString existing = IsImageFormat(c.format) ? PageFileName(path, 1) : path;
        test::WriteText(existing, "the old file");
        calls = 0;
        m_after = 0;
        EXPECT_FALSE(report->ExportPreparedAs(*prepared, c.format, path));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(m_after, 0);
        EXPECT_EQ(ReadAll(existing), "the old file");
        // Only the old file may remain, so temporary files and finished pages have to be removed
        // on a cancel.
        EXPECT_EQ(FilesIn(m_out.path()), QStringList{QFileInfo(existing).fileName()});
        // Leaves the folder empty for the next format, whose listing would otherwise show this
        // file too.
        QFile::remove(existing);
    }
    EXPECT_TRUE(m_messages.isEmpty());  // a cancel is the operator's choice, not an error
}

// The page images are written by the report's own BMP writer: the file is the one Qt's writer
// makes of the same 256-colour page (headers, colour table and pixels; the rows' padding
// bytes are left out of the comparison), and the pages of every image format read back with
// the same size, GIF and BMP with the same pixels; the GIF files are the ones giflib writes.
TEST_F(Export, PageImagesMatchQtsOwnBmpWriterAndOneAnother)
{
    auto report = MakeReport(14);
    const auto prepared = report->PrepareReport();
    ASSERT_TRUE(prepared.has_value());
    ExportOptions options;
    for (const FormatCase& c : Cases()) {
        if (IsImageFormat(c.format)) {
            // Writes from the prepared pages directly, so no print events are involved and all
            // formats start from the same pages.
            EXPECT_TRUE(WritePreparedReport(*prepared, c.format, Out(c.file), options).ok) << c.file.toStdString();
        }
    }
    for (int page = 1; page <= 3; ++page) {
        const QString ours = PageFileName(Out(QStringLiteral("r.bmp")), page);
        const QImage indexed(ours);
        ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
        const QString theirs = Out(QStringLiteral("qt.bmp"));
        // Qt writes the image it has just read from our file, so size, palette and resolution must
        // have survived the reading for the headers to match.
        ASSERT_TRUE(indexed.save(theirs, "BMP"));
        const QByteArray a = ReadAll(ours), b = ReadAll(theirs);
        ASSERT_EQ(a.size(), b.size());
        // File header 14, info header 40 and 256 palette entries of 4 bytes: the pixels start at
        // 1078.
        const int offset = 14 + 40 + 256 * 4;
        EXPECT_EQ(a.left(offset).toHex(), b.left(offset).toHex());
        // BMP rows are filled up to a multiple of four bytes: 567 pixels take 568, and the last
        // byte is left out of the comparison below.
        const int row = (indexed.width() + 3) / 4 * 4;
        for (int y = 0; y < indexed.height(); ++y)
            ASSERT_EQ(a.mid(offset + y * row, indexed.width()), b.mid(offset + y * row, indexed.width())) << "row " << y;
        const QImage gif(PageFileName(Out(QStringLiteral("r.gif")), page));
        // Both palettes are expanded to RGB first, so the images may number their colours
        // differently and still be equal here.
        EXPECT_EQ(gif.convertToFormat(QImage::Format_RGB32), indexed.convertToFormat(QImage::Format_RGB32));
        // The GIF's codes are those giflib's own compressor makes of the page, byte for byte.
        std::vector<GifColorType> colors;
        // giflib wants three separate bytes per colour. GifMakeMapObject below copies 256 entries,
        // so the palette has to hold that many.
        for (const QRgb c : indexed.colorTable())
            colors.push_back({static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                              static_cast<GifByteType>(qBlue(c))});
        const QByteArray giflibFile = QFile::encodeName(Out(QStringLiteral("giflib.gif")));
        int status = 0;
        // The false argument lets the file of the previous page be overwritten.
        GifFileType* file = EGifOpenFileName(giflibFile.constData(), false, &status);
        ASSERT_NE(file, nullptr);
        ColorMapObject* map = GifMakeMapObject(256, colors.data());
        ASSERT_EQ(EGifPutScreenDesc(file, indexed.width(), indexed.height(), 8, 0, map), GIF_OK);
        // No local palette is given, so the image uses the one from the screen description.
        ASSERT_EQ(EGifPutImageDesc(file, 0, 0, indexed.width(), indexed.height(), false, nullptr), GIF_OK);
        for (int y = 0; y < indexed.height(); ++y)
            ASSERT_EQ(EGifPutLine(file, const_cast<GifByteType*>(indexed.constScanLine(y)), indexed.width()), GIF_OK);
        // giflib made its own copy of the map with the screen description, so this one still has
        // to be freed here.
        GifFreeMapObject(map);
        // Closing writes what is still buffered, so the file is complete only after this and may
        // be compared.
        ASSERT_EQ(EGifCloseFile(file, &status), GIF_OK);
        // Compared inside EXPECT_TRUE, so that a difference does not print two whole binary files.
        EXPECT_TRUE(ReadAll(PageFileName(Out(QStringLiteral("r.gif")), page)) == ReadAll(Out(QStringLiteral("giflib.gif"))))
            << "page " << page;
        EXPECT_EQ(QImage(PageFileName(Out(QStringLiteral("r.jpg")), page)).size(), indexed.size());
        // The TIFF reads back through libtiff with the page's pixels, colours and resolution,
        // and is compressed as well as the file Qt's own LZW writer makes of the page.
        const QImage tiff(PageFileName(Out(QStringLiteral("r.tif")), page));
        // The rows are compared as raw palette indexes below, which works only while both images
        // have one byte per pixel and the same palette.
        ASSERT_EQ(tiff.format(), QImage::Format_Indexed8);
        EXPECT_EQ(tiff.colorTable(), indexed.colorTable());
        EXPECT_EQ(tiff.dotsPerMeterX(), indexed.dotsPerMeterX());
        for (int y = 0; y < indexed.height(); ++y)
            ASSERT_EQ(std::memcmp(tiff.constScanLine(y), indexed.constScanLine(y), static_cast<size_t>(indexed.width())), 0)
                << "row " << y;
        const QString qtTiff = Out(QStringLiteral("qt.tif"));
        QImageWriter lzw(qtTiff, "TIFF");
        lzw.setCompression(1);
        ASSERT_TRUE(lzw.write(indexed));
        // Up to a tenth larger is accepted, since two LZW writers may divide the data differently:
        // against 10000 bytes the limit is 11000.
        EXPECT_LE(ReadAll(PageFileName(Out(QStringLiteral("r.tif")), page)).size(), ReadAll(qtTiff).size() * 11 / 10);
        // The JPEG is the file Qt's own writer makes of the page at quality 90.
        const QString qtJpeg = Out(QStringLiteral("qt.jpg"));
        QImageWriter jpeg(qtJpeg, "JPEG");
        jpeg.setQuality(90);
        // Drawn again at 96 dpi from the prepared page, because the BMP read back has been reduced
        // to 256 colours and would give other JPEG data.
        ASSERT_TRUE(jpeg.write(pages::PageImage(prepared->pages[static_cast<size_t>(page - 1)], 96)));
        EXPECT_TRUE(ReadAll(PageFileName(Out(QStringLiteral("r.jpg")), page)) == ReadAll(qtJpeg)) << "page " << page;
    }
}

// A long report's pages are written on several threads: the PDF comes in parts joined into
// one document and the images page by page. Every page is there, in its place, and the
// progress goes forward to the last page.
TEST_F(Export, LongReportKeepsItsPagesInOrderWithProgressToTheEnd)
{
    auto report = MakeReport(600);
    const auto prepared = report->PrepareReport();
    ASSERT_TRUE(prepared.has_value());
    const int total = static_cast<int>(prepared->pages.size());
    // 600 lines make 101 pages: 5 lines on the first and the other 595 on a hundred more.
    ASSERT_GT(total, 96);  // several parts however many processors
    // A precondition of this test: a report bound to the main thread would not put the workers to
    // use.
    EXPECT_FALSE(pages::DrawnOnTheMainThreadOnly(*prepared));
    for (const ExportFormat format : {ExportFormat::Pdf, ExportFormat::Bmp, ExportFormat::Tiff, ExportFormat::Gif}) {
        SCOPED_TRACE(ExportFormatExtension(format).toStdString());
        std::vector<int> done;
        ExportOptions options;
        // The list is filled without a lock, so this relies on progress calls that do not overlap,
        // even when several threads draw.
        options.progress = [&](int pages, int of) {
            EXPECT_EQ(of, total);
            done.push_back(pages);
            return true;
        };
        const QString path = Out(QStringLiteral("long.") + ExportFormatExtension(format));
        const ExportResult result = WritePreparedReport(*prepared, format, path, options);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        ASSERT_FALSE(done.empty());
        // Equal neighbours are allowed, but a smaller count after a larger one would make the
        // progress bar jump back.
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
        EXPECT_EQ(done.back(), total);
        if (format == ExportFormat::Pdf) {
            const QStringList pages = test::PdfPages(path);
            ASSERT_EQ(pages.size(), total);
            for (int p = 0; p < total; ++p) {
                EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1").arg(p + 1))) << p;
                const int first = p == 0 ? 1 : 6 * p;  // the first line of page p + 1 (five on the first)
                EXPECT_TRUE(pages[p].contains(NameOf(first))) << p;
            }
            // A second reader looks at the joined document: the creator entry must survive the
            // joining, and the page count in the document must be the full one.
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {path});
            ASSERT_TRUE(info.waitForFinished());
            const QString fields = QString::fromUtf8(info.readAllStandardOutput());
            EXPECT_TRUE(fields.contains(QRegularExpression(QStringLiteral("Creator:\\s+Tarvik")))) << fields.toStdString();
            EXPECT_TRUE(fields.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(total)))) << fields.toStdString();
        } else {
            ASSERT_EQ(result.files.size(), total);
            // Pages drawn on the workers are the pages drawn here, each in its own file; the
            // compressed formats read back with the same pixels.
            pages::ImageBuffers buffers;
            // The first, middle and last page, 0, 50 and 100 of 101, are enough to catch a shift
            // in the order without drawing each page again.
            for (int p : {0, total / 2, total - 1}) {
                const QString here = Out(QStringLiteral("here.bmp"));
                QString error;
                ASSERT_TRUE(pages::WritePageImage(pages::PageImage(prepared->pages[static_cast<size_t>(p)], 96),
                                                  ExportFormat::Bmp, here, error, buffers));
                const QString written = PageFileName(path, p + 1);
                // Only the BMP can be compared byte for byte with the page drawn here, which is a
                // BMP as well; TIFF and GIF are compared by their pixels.
                if (format == ExportFormat::Bmp)
                    EXPECT_TRUE(ReadAll(written) == ReadAll(here)) << p;
                else
                    EXPECT_EQ(QImage(written).convertToFormat(QImage::Format_RGB32),
                              QImage(here).convertToFormat(QImage::Format_RGB32)) << p;
            }
        }
    }
}

// A part that is no PDF fails the joining with the reader's reason, and nothing is written.
TEST_F(Export, JoiningAPartThatIsNoPdfFailsWithItsReason)
{
    QByteArray joined;
    QBuffer device(&joined);
    device.open(QIODevice::WriteOnly);
    QString error;
    // The data begins like a PDF but has nothing a reader could use, so the error has to come from
    // parsing and not from a look at the first bytes.
    EXPECT_FALSE(pages::JoinPdf({QByteArray("%PDF-1.4\nnot a document")}, device, error));
    EXPECT_FALSE(error.isEmpty());
    // The parts are read before output starts, so a bad one leaves the device without a partial
    // document.
    EXPECT_TRUE(joined.isEmpty());
}

TEST_F(Export, UnwritableFolderReportsFailureAndWritesNothing)
{
    // An ordinary file stands where the folder should be, so creating a file below it fails for
    // any user; a folder with its write permission removed would not stop an administrator.
    test::WriteText(Out(QStringLiteral("plain file")), "not a folder");
    for (const FormatCase& c : Cases()) {
        SCOPED_TRACE(c.file.toStdString());
        m_after = 0;
        // The messages gather in the fixture, so they are cleared for each format to show that one
        // failed export gives exactly one message.
        m_messages.clear();
        auto report = MakeReport(14);
        EXPECT_FALSE(report->Export(c.format, Out(QStringLiteral("plain file/")) + c.file));
        EXPECT_EQ(m_after, 0);
        EXPECT_EQ(m_messages.size(), 1);
    }
    // The blocking file is all that remains, so the exports left no temporary files beside it
    // either.
    EXPECT_EQ(FilesIn(m_out.path()), QStringList{QStringLiteral("plain file")});
}

} // namespace

} // namespace export_test
} // namespace tarvik::report
