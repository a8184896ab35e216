/*
 * Writes small tables through the export writers into a temporary folder, then reads the finished
 * files back and compares cells, records, package entries or whole byte strings with the expected
 * ones. The writers share one path: Open names the target, cells go in by zero-based row and
 * column, and Finish puts the file in place; TXLSWriter is the exception, as it takes its path in
 * the constructor and has the caller write the sheet records in order. The xlsx, ods and XML tests
 * send one common sample through WriteSample and turn the result into "row,column=value" strings
 * with CellsOf, so a single list serves all three. The last tests run the writers of AllWriters in
 * turn and check that an abandoned or failed export leaves existing files untouched and no stray
 * file behind.
 */
#include "ExportTestSupport.h"

#include "platform/export/CodePage.h"
#include "platform/export/DbfWriter.h"
#include "platform/export/DelimitedTextWriter.h"
#include "platform/export/OdsWriter.h"
#include "platform/export/TXLSWriter.h"
#include "platform/export/WorkbookWriter.h"
#include "platform/export/XmlSpreadsheetWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace tarvik::exporting {
namespace export_writers_test {
namespace {

using test::BiffRecords;
using test::FilesIn;
using test::ReadAll;
using test::Word;

// Three characters that take six bytes in code page 936, nine in UTF-8 and have no place in 1252,
// so one text covers the two-byte, three-byte and unmappable cases. kSampleCells is built from it
// during static initialisation and therefore has to stay below it in this file.
const QString kChinese = QStringLiteral("螺丝钉");

// googletest builds a new fixture for each test, so a test starts with an empty folder of its own
// and may reuse file names. The folder and its contents go when the fixture is destroyed.
class Writers : public ::testing::Test {
protected:
    QString File(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// ---- code pages ---------------------------------------------------------------------------

TEST(CodePage, EncodesUnmappableAsQuestionMarkAndCutsBetweenCharacters)
{
    // A maxBytes of -1 stands for no limit. The limit counts encoded bytes, not characters.
    struct Case {
        int codePage;
        QString text;
        int maxBytes;
        QByteArray expected;
    };
    // In the first row the literal is split before the 5 because "\x805" would be read as one hex
    // escape. The emoji is two UTF-16 units but must give a single question mark. In the UTF-8 row
    // the characters take three bytes each, so a limit of 7 keeps two of them (6 bytes) and drops
    // the third, which would end at 9.
    const Case cases[] = {
        {1252, QStringLiteral("Caf\u00e9 \u20ac5"), -1, QByteArray("Caf\xe9 \x80" "5")},
        {1252, kChinese, -1, "???"},
        {936, kChinese + QStringLiteral("A"), -1, QByteArray("\xc2\xdd\xcb\xbf\xb6\xa4" "A")},
        {936, QStringLiteral("\u0e01\U0001F600"), -1, "??"},
        {936, QStringLiteral("A") + kChinese, 4, QByteArray("A\xc2\xdd")},  // the third byte would split a character
        {65001, kChinese, 7, QByteArray("\xe8\x9e\xba\xe4\xb8\x9d")},
        {1252, QString(300, QLatin1Char('x')), 255, QByteArray(255, 'x')},
    };
    for (const Case& c : cases) {
        const CodePageEncoder encoder(c.codePage);
        ASSERT_TRUE(encoder.IsValid()) << c.codePage;
        // Hex keeps a failure message readable when the bytes are not valid text.
        EXPECT_EQ(encoder.Encode(c.text, c.maxBytes).toHex(), c.expected.toHex()) << c.text.toStdString();
    }
}

// ---- delimited text -----------------------------------------------------------------------

TEST_F(Writers, DelimitedTextQuotesWhatNeedsItAndEndsEveryLine)
{
    struct Case {
        DelimitedTextOptions options;
        QByteArray expected;
    };
    // The same cells are written under two sets of options. "1;2" is quoted just where the
    // semicolon is the separator, while the quote character and the line break force quotes in
    // both. The lines are not padded to a common width: the header stays at two fields although
    // row 1 has six.
    const Case cases[] = {
        {{QLatin1Char(';'), 65001, false, QStringLiteral("\r\n")},
         "Name;Qty\r\na;b;\"x\"\"y\";\"1;2\";\"l\r\nf\";3.5\r\n\r\n;;z\r\n"},
        {{QLatin1Char(','), 65001, true, QStringLiteral("\n")},
         "\xEF\xBB\xBFName,Qty\na,b,\"x\"\"y\",1;2,\"l\r\nf\",3.5\n\n,,z\n"},
    };
    for (const Case& c : cases) {
        DelimitedTextWriter writer(c.options);
        ASSERT_TRUE(writer.Open(File("t.csv")));
        writer.WriteText(0, 0, QStringLiteral("Name"));
        writer.WriteText(0, 1, QStringLiteral("Qty"));
        writer.WriteText(1, 0, QStringLiteral("a"));
        writer.WriteText(1, 1, QStringLiteral("b"));
        writer.WriteText(1, 2, QStringLiteral("x\"y"));
        writer.WriteText(1, 3, QStringLiteral("1;2"));
        writer.WriteText(1, 4, QStringLiteral("l\r\nf"));
        writer.WriteNumber(1, 5, 3.5);
        // Row 2 is never written and must still appear as an empty line, and the two missing cells
        // before this one must appear as bare separators, giving ";;z". Without them later readers
        // would see the text in the wrong row or column.
        writer.WriteText(3, 2, QStringLiteral("z"));
        ASSERT_TRUE(writer.Finish()) << writer.ErrorString().toStdString();
        EXPECT_EQ(ReadAll(File("t.csv")), c.expected);
    }
}

TEST_F(Writers, DelimitedTextInACodePageAndInUtf16)
{
    DelimitedTextWriter gbk({QLatin1Char(','), 936, true, QStringLiteral("\r\n")});
    ASSERT_TRUE(gbk.Open(File("g.txt")));
    gbk.WriteText(0, 0, kChinese);
    ASSERT_TRUE(gbk.Finish());
    EXPECT_EQ(ReadAll(File("g.txt")), QByteArray("\xc2\xdd\xcb\xbf\xb6\xa4\r\n"));  // no mark outside Unicode

    // 1200 is little-endian UTF-16, so the expected file is the mark FF FE followed by tab, A, CR
    // and LF at two bytes each: 10 bytes. The length is passed explicitly because the array holds
    // zero bytes, at which a plain string constructor would stop.
    DelimitedTextWriter utf16({QLatin1Char('\t'), 1200, true, QStringLiteral("\r\n")});
    ASSERT_TRUE(utf16.Open(File("u.txt")));
    utf16.WriteText(0, 1, QStringLiteral("A"));
    ASSERT_TRUE(utf16.Finish());
    EXPECT_EQ(ReadAll(File("u.txt")), QByteArray("\xFF\xFE\t\0A\0\r\0\n\0", 10));
}

// ---- .xls ---------------------------------------------------------------------------------

TEST_F(Writers, XlsIsACompoundFileWhoseWorkbookHoldsTheGlobalsAndTheSheetRecords)
{
    {
        // The low-level writer leaves the record order to its caller: BOF, dimensions, cells, EOF,
        // then Finish. The cells come in no particular order here, and the record list checked
        // below shows that they are stored in the order of the calls.
        TXLSWriter writer(File("a.xls"));
        ASSERT_TRUE(writer.IsOpen());
        writer.WriteBOF();
        writer.WriteDimensions();
        writer.CellWord(1, 2, 300);
        writer.CellDouble(3, 4, -1.5);
        writer.CellStr(5, 6, QStringLiteral("Ab"));
        writer.CellStr(0, 0, QString(300, QLatin1Char('x')));
        writer.CellStr(0, 1, QString());
        writer.WriteEOF();
        // Just the text of 300 characters is counted as cut; the empty text is not.
        EXPECT_EQ(writer.CutLabels(), 1);
        ASSERT_TRUE(writer.Finish());
    }
    const QByteArray data = ReadAll(File("a.xls"));
    ASSERT_TRUE(data.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
    // A compound file is made of 512-byte sectors, so its length has to be a whole multiple of
    // that.
    EXPECT_EQ(data.size() % 512, 0);
    const auto records = BiffRecords(data);
    ASSERT_GT(records.size(), 10u);
    EXPECT_EQ(records[0].id, 0x0809);
    EXPECT_EQ(records[0].body.left(4).toHex(), "00060500");  // BIFF8 workbook globals
    EXPECT_EQ(records[1].id, 0x0042);
    EXPECT_EQ(Word(records[1].body, 0), 1200);  // UTF-16 strings
    // The sheet named in the globals starts where its BOUNDSHEET says.
    size_t sheet = 0;
    int offset = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].id == 0x0085) {
            // The first six bytes of a BOUNDSHEET body are the four-byte stream offset and two
            // bytes of flags. The name follows as a length of 6, a zero flag for one byte a
            // character, and the letters: 8 bytes in all.
            EXPECT_EQ(records[i].body.mid(6), QByteArray("\x06\x00Sheet1", 8));
            const int at = static_cast<int>(test::DWord(records[i].body, 0));
            int pos = 0;
            // Walks the records to find the one that starts at the stated offset. A record takes a
            // four-byte header plus its body, and pos has to be advanced before k so that it adds
            // the size of the record just passed. If no record starts there, sheet stays 0 and the
            // assertion after the loop stops the test.
            for (size_t k = 0; k < records.size(); pos += 4 + records[k].body.size(), ++k)
                if (pos == at) sheet = k;
            offset = at;
        }
    }
    ASSERT_GT(offset, 0);
    ASSERT_GT(sheet, 0u);
    EXPECT_EQ(records[sheet - 1].id, 0x000A);  // the globals' EOF
    // Lists the sheet's records as "id:body size", so one comparison checks their kinds, order and
    // lengths. A cell body begins with six bytes for row, column and format; a label adds three
    // for length and flag, so "Ab" gives 11 and the cut text 6 + 3 + 255 = 264.
    const QString sheetRecords = [&] {
        QStringList list;
        for (size_t i = sheet; i < records.size(); ++i)
            list << QStringLiteral("%1:%2").arg(records[i].id, 4, 16, QLatin1Char('0')).arg(records[i].body.size());
        return list.join(' ');
    }();
    EXPECT_EQ(sheetRecords, "0809:16 0200:14 023e:18 027e:10 0203:14 0204:11 0204:264 0201:6 000a:0");
    EXPECT_EQ(records[sheet].body.left(4).toHex(), "00061000");
    // The ends are stored one past the last used row and column, hence 6 and 7 for the cell at row
    // 5, column 6. The record stands ahead of the cells yet has to cover the ones written after
    // it.
    EXPECT_EQ(records[sheet + 1].body.toHex(), "000000000600000000000700" "0000");  // rows 0..5, columns 0..6
    // An RK integer is shifted left by two bits with bit 1 set as its mark: 300 * 4 + 2 = 1202 =
    // 0x04B2, stored low byte first.
    EXPECT_EQ(records[sheet + 3].body.toHex(), "010002000f00" "b2040000");      // RK 300 in cell format 15
    // The value is the eight-byte IEEE double of -1.5, low byte first. It is no integer, so the
    // cell uses the longer record.
    EXPECT_EQ(records[sheet + 4].body.toHex(), "030004000f00" "000000000000f8bf");
    EXPECT_EQ(records[sheet + 5].body.toHex(), "050006000f00" "020000" "4162");  // "Ab", one byte a character
    EXPECT_EQ(Word(records[sheet + 6].body, 6), 255);                          // 300 characters cut to 255
    EXPECT_EQ(records[sheet + 7].body.toHex(), "000001000f00");                 // the empty text: a blank cell
}

TEST(Biff, AttributeBytes)
{
    using A = TAtributCell;
    struct Case {
        TSetOfAtribut set;
        QByteArray bytes;
    };
    // The borders and the shading each have a bit of their own in the third byte, but the
    // alignment is a number in its low three bits. Asking for several alignments must therefore
    // not combine them: the first of left (1), centre (2), right (3) and fill (4) wins. Fill with
    // shading gives 0x04 + 0x80 = 0x84.
    const Case cases[] = {
        {{}, QByteArray::fromHex("000000")},
        {A::acHidden | A::acLocked, QByteArray::fromHex("c00000")},
        {A::acShaded | A::acBottomBorder | A::acTopBorder | A::acRightBorder | A::acLeftBorder,
         QByteArray::fromHex("0000f8")},
        {A::acLeft | A::acCenter | A::acRight, QByteArray::fromHex("000001")},
        {A::acCenter | A::acFill, QByteArray::fromHex("000002")},
        {A::acRight | A::acFill, QByteArray::fromHex("000003")},
        {A::acFill | A::acShaded, QByteArray::fromHex("000084")},
    };
    for (const Case& c : cases) {
        const auto bytes = TXLSWriter::EncodeCellAttributes(c.set);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), 3).toHex(), c.bytes.toHex());
    }
}

TEST_F(Writers, XlsLabelsKeepEveryCharacterAndAreCutAt255WithoutSplittingOne)
{
    // One character in two UTF-16 units. A label is limited by units, so the pair can fall across
    // the limit.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    {
        XlsSheetWriter writer;
        ASSERT_TRUE(writer.Open(File("c.xls"), 150));
        writer.WriteText(0, 0, kChinese + QStringLiteral("\u0e01") + emoji);
        writer.WriteText(1, 0, QString(300, QChar(0x87ba)));
        // 254 letters and the pair make 256 units. A cut at exactly 255 would leave half a pair at
        // the end, so the label has to stop at 254.
        writer.WriteText(1, 1, QString(254, QLatin1Char('a')) + emoji);  // the pair would straddle the cut
        writer.WriteText(1, 2, QStringLiteral("Caf\u00e9"));
        writer.WriteNumber(2, 0, 7);
        writer.WriteNumber(2, 1, 70000);
        writer.WriteNumber(2, 2, -1);
        // Rows are numbered from 0 and the format holds 65,536 of them, which makes 65535 the last
        // one that can be stored.
        writer.WriteText(65535, 0, QStringLiteral("last"));
        writer.WriteText(65536, 0, QStringLiteral("beyond"));
        writer.WriteText(65536, 1, QStringLiteral("beyond"));
        writer.WriteText(70000, 0, QStringLiteral("beyond"));
        ASSERT_TRUE(writer.Finish());
        // Rows are counted, not cells: the two texts in row 65536 count once and row 70000 adds
        // the second. The two cut labels are the ones at (1,0) and (1,1).
        EXPECT_EQ(writer.SkippedRows(), 2);
        EXPECT_EQ(writer.CutLabels(), 2);
    }
    const auto cells = test::BiffCells(BiffRecords(ReadAll(File("c.xls"))));
    EXPECT_EQ(cells.at({0, 0}).text, kChinese + QStringLiteral("\u0e01") + emoji);
    EXPECT_EQ(cells.at({1, 0}).text, QString(255, QChar(0x87ba)));
    EXPECT_EQ(cells.at({1, 1}).text, QString(254, QLatin1Char('a')));
    EXPECT_EQ(cells.at({1, 2}).text, QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(cells.at({2, 0}).id, test::kBiffRK);
    EXPECT_EQ(cells.at({2, 0}).number, 7);
    // The small integer 7 is expected in the short RK record and 70000 in a full NUMBER record, so
    // the choice of record is checked as well as the value.
    EXPECT_EQ(cells.at({2, 1}).id, test::kBiffNumber);
    EXPECT_EQ(cells.at({2, 1}).number, 70000);
    EXPECT_EQ(cells.at({2, 2}).number, -1);
    EXPECT_EQ(cells.at({65535, 0}).text, "last");
    // Four texts, three numbers and the text in the last row. A cell from beyond the limit that
    // wrapped round to a low row would raise this count or replace a text checked above.
    EXPECT_EQ(cells.size(), 8u);
}

TEST_F(Writers, XlsOfManyMegabytesListsItsAllocationSectorsBeyondTheHeader)
{
    // 65,536 rows of eight 24-character labels: about 17 MB, more than the 109 allocation
    // sectors the header lists can reach.
    {
        XlsSheetWriter writer;
        ASSERT_TRUE(writer.Open(File("big.xls"), 8));
        // The last character does not fit in one byte, which makes the whole label take two bytes
        // a character. The numbers are padded to six places, so all labels have the same length.
        for (int r = 0; r <= 65535; ++r)
            for (int c = 0; c < 8; ++c)
                writer.WriteText(r, c, QStringLiteral("row %1 column %2 \u87ba").arg(r, 6).arg(c, 6));
        ASSERT_TRUE(writer.Finish());
    }
    const QByteArray data = ReadAll(File("big.xls"));
    // An allocation sector holds 128 four-byte entries, each for one sector of 512 bytes. The 109
    // sectors listed in the header thus reach 109 * 128 * 512 = 7,143,424 bytes; a smaller file
    // would not need the extra list.
    ASSERT_GT(data.size(), 109 * 128 * 512);
    EXPECT_GT(test::DWord(data, 72), 0u);  // DIFAT sectors
    const auto records = BiffRecords(data);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().id, 0x000A);
    // The record just before the closing EOF is the last cell written. Finding it intact shows
    // that the sector chain can be followed to its end.
    const auto& last = records[records.size() - 2];
    EXPECT_EQ(Word(last.body, 0), 65535);
    EXPECT_EQ(Word(last.body, 2), 7);
    EXPECT_EQ(test::BiffCells({last}).at({65535, 7}).text, QStringLiteral("row %1 column %2 \u87ba").arg(65535, 6).arg(7, 6));
}

// ---- xlsx, ods, XML spreadsheet -----------------------------------------------------------

void WriteSample(SheetWriter& writer, const QString& path)
{
    // The sample leaves gaps on purpose: cell (1,1) and the whole of row 2 are missing, so a
    // writer that drops or shifts empty places is caught. It also holds characters that XML must
    // escape and a date-like text that has to stay as typed. A failed assertion leaves just this
    // helper; the calling test goes on and fails at its own checks.
    ASSERT_TRUE(writer.Open(path, 3)) << writer.ErrorString().toStdString();
    writer.WriteText(0, 0, QStringLiteral("Name"));
    writer.WriteText(0, 1, QStringLiteral("Qty"));
    writer.WriteText(1, 0, kChinese + QStringLiteral(" <&>"));
    writer.WriteNumber(1, 2, 12.25);
    writer.WriteText(3, 1, QStringLiteral("2026-12-13"));
    ASSERT_TRUE(writer.Finish()) << writer.ErrorString().toStdString();
}

// Reads the cells of a sheet's XML as "row,column=value" (rows and columns from 0).
QStringList CellsOf(const QByteArray& xml, const QString& rowTag, const QString& cellTag,
                    const std::function<int(const QXmlStreamAttributes&, int)>& rowIndex,
                    const std::function<int(const QXmlStreamAttributes&, int)>& columnIndex,
                    const QString& valueTag)
{
    // The formats number rows and columns in different ways, so the two callbacks work out the
    // index from the attributes and the previous index. That index is -1 at the start, and the
    // column returns to -1 at each row. A cell is listed when its end tag is reached and a value
    // was found, so empty cells leave no entry.
    QStringList cells;
    QXmlStreamReader reader(xml);
    int row = -1, column = -1;
    QString value;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == rowTag) {
            row = rowIndex(reader.attributes(), row);
            column = -1;
        } else if (reader.isStartElement() && reader.name() == cellTag) {
            column = columnIndex(reader.attributes(), column);
            value.clear();
        } else if (reader.isStartElement() && reader.name() == valueTag) {
            // Reading the text also consumes the value's end tag, so the loop goes on with
            // whatever follows inside the cell. Appending joins the values of a cell that has
            // several such elements.
            value += reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (reader.isEndElement() && reader.name() == cellTag && !value.isEmpty()) {
            cells << QStringLiteral("%1,%2=%3").arg(row).arg(column).arg(value);
        }
    }
    // Broken XML ends the loop early with part of the cells collected; this check names the parse
    // error instead of leaving a puzzling list difference.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return cells;
}

const QStringList kSampleCells = {QStringLiteral("0,0=Name"), QStringLiteral("0,1=Qty"),
                                  QStringLiteral("1,0=") + kChinese + QStringLiteral(" <&>"),
                                  QStringLiteral("1,2=12.25"), QStringLiteral("3,1=2026-12-13")};

// Turns the letters of a reference such as "C2" into a column from 0. The letters count from A = 1
// in base 26: C gives 3 - 1 = 2, and AB7 gives 1 * 26 + 2 - 1 = 27. It expects capital letters,
// and a reference without letters gives -1.
int A1Column(const QString& reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

TEST_F(Writers, WorkbookCellsReadBackFromTheSheetXml)
{
    WorkbookWriter writer;
    WriteSample(writer, File("w.xlsx"));
    const QByteArray sheet = test::ZipEntry(File("w.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml"));
    ASSERT_FALSE(sheet.isEmpty());
    const QStringList cells = CellsOf(
        sheet, QStringLiteral("row"), QStringLiteral("c"),
        [](const QXmlStreamAttributes& a, int) { return a.value(QLatin1String("r")).toInt() - 1; },
        [](const QXmlStreamAttributes& a, int) { return A1Column(a.value(QLatin1String("r")).toString()); },
        QStringLiteral("t") /* inline string */);
    // Texts and numbers sit under different elements, so the sheet is read a second time for the
    // numbers. That is why the combined list has the number 12.25 last, after the text of row 3.
    QStringList numbers = CellsOf(
        sheet, QStringLiteral("row"), QStringLiteral("c"),
        [](const QXmlStreamAttributes& a, int) { return a.value(QLatin1String("r")).toInt() - 1; },
        [](const QXmlStreamAttributes& a, int) { return A1Column(a.value(QLatin1String("r")).toString()); },
        QStringLiteral("v"));
    EXPECT_EQ(cells + numbers, (QStringList{kSampleCells[0], kSampleCells[1], kSampleCells[2], kSampleCells[4],
                                            kSampleCells[3]}));
}

// Cells handed to the writing thread make the very sheets the direct writer makes: batches of
// texts (wide, escaped, long ones filling batches by their bytes), numbers, dates and formulas, with a
// format made and a second sheet begun after cells were handed over. Abandoned half-way, the
// overlapped writer leaves the file it would replace as it was and nothing beside it.
TEST_F(Writers, OverlappedWorkbookWritesTheSameSheetsAsTheDirectOne)
{
    // Makes the same workbook in either mode, so a difference between the two files can come just
    // from how the cells reach the sheet.
    const auto write = [&](const QString& name, bool overlapped) {
        WorkbookWriter writer;
        writer.SetAutoWidth(true);
        writer.SetOverlapped(overlapped);
        ASSERT_TRUE(writer.Open(File(name)));
        writer.WriteBoldText(0, 0, QStringLiteral("Name"));
        lxw_format* money = writer.CellFormat(false, WorkbookWriter::Align::Right, QStringLiteral("0.00_)"));
        lxw_format* date = writer.CellFormat(false, WorkbookWriter::Align::Left, QStringLiteral("yyyy-mm-dd;@"));
        // Stays null until row 1500 has been written and is used from row 1501 on. The format is
        // thus created while earlier cells may still be waiting for the writing thread.
        lxw_format* later = nullptr;
        for (int r = 1; r <= 3000; ++r) {
            writer.WriteText(r, 0, kChinese + QStringLiteral(" <&> %1").arg(r));
            writer.WriteNumber(r, 1, r * 1.25, r > 1500 ? later : money);
            writer.WriteDateTime(r, 2, QDateTime(QDate(2026, 1, 1).addDays(r % 365), QTime(r % 24, 30)), date);
            if (r % 7 == 0)
                writer.WriteFormula(r, 3, QStringLiteral("=B%1*2").arg(r + 1));
            if (r == 1500)
                later = writer.CellFormat(true, WorkbookWriter::Align::Center, QStringLiteral("0.000"));
        }
        // Each text has 30,000 characters, about 90,000 bytes in UTF-8, yet stays below Excel's
        // limit of 32,767 characters a cell.
        for (int r = 3001; r <= 3006; ++r)
            writer.WriteText(r, 0, kChinese.repeated(10000) + QString::number(r));
        writer.SetColumnFormat(1, money);
        ASSERT_TRUE(writer.AddSheet(QStringLiteral("More")));
        for (int r = 0; r < 2000; ++r) {
            writer.WriteText(r, 0, QStringLiteral("line %1").arg(r));
            writer.WriteNumber(r, 1, -r);
        }
        ASSERT_TRUE(writer.Finish()) << writer.ErrorString().toStdString();
    };
    write(QStringLiteral("direct.xlsx"), false);
    write(QStringLiteral("overlapped.xlsx"), true);
    for (const char* entry : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/styles.xml", "xl/workbook.xml"}) {
        const QByteArray direct = test::ZipEntry(File("direct.xlsx"), QLatin1String(entry));
        ASSERT_FALSE(direct.isEmpty()) << entry;
        // Comparing inside EXPECT_TRUE reports the entry's name on failure rather than printing
        // two whole sheets.
        EXPECT_TRUE(direct == test::ZipEntry(File("overlapped.xlsx"), QLatin1String(entry))) << entry;
    }
    const QByteArray sheet = test::ZipEntry(File("overlapped.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml"));
    // The escaped marks occur once in each of rows 1 to 3000, and a formula stands in every
    // seventh of them: 3000 / 7 = 428 in whole numbers.
    EXPECT_EQ(sheet.count("&lt;&amp;&gt;"), 3000);
    EXPECT_EQ(sheet.count("<f>"), 3000 / 7);
    EXPECT_TRUE(sheet.contains(kChinese.repeated(10000).toUtf8() + "3006"));

    // Replaces the finished workbook with a short known text, so that any write to the target by
    // the abandoned export below would show.
    QFile old(File("overlapped.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old content");
    old.close();
    {
        WorkbookWriter writer;
        writer.SetOverlapped(true);
        ASSERT_TRUE(writer.Open(File("overlapped.xlsx")));
        for (int r = 0; r < 20000; ++r)
            writer.WriteText(r, 0, QStringLiteral("row %1").arg(r));
    }  // destroyed without Finish, as after a cancel
    EXPECT_EQ(ReadAll(File("overlapped.xlsx")), "old content");
    EXPECT_EQ(FilesIn(m_dir.path()), (QStringList{QStringLiteral("direct.xlsx"), QStringLiteral("overlapped.xlsx")}));
}

TEST_F(Writers, OdsPackageAndCells)
{
    OdsWriter writer;
    WriteSample(writer, File("s.ods"));
    // An OpenDocument package has its type in an entry that comes first and is stored
    // uncompressed, so that programs can recognise the file from its opening bytes.
    EXPECT_EQ(test::ZipEntries(File("s.ods")).value(0), QStringLiteral("mimetype"));
    bool stored = false;
    EXPECT_EQ(test::ZipEntry(File("s.ods"), QStringLiteral("mimetype"), &stored),
              "application/vnd.oasis.opendocument.spreadsheet");
    EXPECT_TRUE(stored);
    const auto repeated = [](const QXmlStreamAttributes& a, const char* name) {
        const auto value = a.value(QLatin1String(name));
        return value.isEmpty() ? 1 : value.toInt();
    };
    int lastRowRepeat = 1;
    const QStringList cells = CellsOf(
        test::ZipEntry(File("s.ods"), QStringLiteral("content.xml")), QStringLiteral("table-row"),
        QStringLiteral("table-cell"),
        [&](const QXmlStreamAttributes& a, int row) {
            const int r = row + lastRowRepeat;
            lastRowRepeat = repeated(a, "number-rows-repeated");
            return r;
        },
        [&](const QXmlStreamAttributes& a, int column) { return column + 1 + (repeated(a, "number-columns-repeated") - 1); },
        QStringLiteral("p"));
    EXPECT_EQ(cells, kSampleCells);
}

TEST_F(Writers, XmlSpreadsheetCells)
{
    XmlSpreadsheetWriter writer;
    WriteSample(writer, File("x.xml"));
    const QStringList cells = CellsOf(
        ReadAll(File("x.xml")), QStringLiteral("Row"), QStringLiteral("Cell"),
        [](const QXmlStreamAttributes& a, int row) {
            // ss:Index counts from 1 and may be left out, in which case the element follows the
            // previous one. After row 1, an index of 4 gives row 3, while no index would give row
            // 2.
            const auto index = a.value(QLatin1String("ss:Index"));
            return index.isEmpty() ? row + 1 : index.toInt() - 1;
        },
        [](const QXmlStreamAttributes& a, int column) {
            const auto index = a.value(QLatin1String("ss:Index"));
            return index.isEmpty() ? column + 1 : index.toInt() - 1;
        },
        QStringLiteral("Data"));
    EXPECT_EQ(cells, kSampleCells);
    // Windows uses this processing instruction to open the .xml file in Excel instead of the
    // program registered for plain XML.
    EXPECT_TRUE(ReadAll(File("x.xml")).contains("<?mso-application progid=\"Excel.Sheet\"?>"));
}

// ---- dBASE --------------------------------------------------------------------------------

TEST_F(Writers, DbfFieldNamesRowsAndChineseText)
{
    DbfWriter writer(936);
    ASSERT_TRUE(writer.Open(File("t.dbf"), 5));
    // Field names are limited to ten bytes, must differ from one another and cannot be empty, and
    // these five break one rule or another before they are adjusted.
    writer.SetFieldNames({QStringLiteral("Part number"), QStringLiteral("Part number 2"), QStringLiteral("名称规格说明书"),
                          QStringLiteral("Qty"), QString()});
    writer.WriteText(0, 0, QStringLiteral("A-1"));
    writer.WriteText(0, 2, kChinese);
    writer.WriteNumber(0, 3, 12.5);
    // Nothing is written to row 1, which still has to become a record of empty fields so that row
    // 2 keeps its place.
    writer.WriteText(2, 4, QStringLiteral("x"));
    ASSERT_TRUE(writer.Finish());

    const test::DbfTable table = test::ReadDbf(File("t.dbf"));
    ASSERT_TRUE(table.valid);
    EXPECT_EQ(table.version, 0x03);
    EXPECT_EQ(table.languageDriver, 0x7A);
    const CodePageEncoder gbk(936);
    // The first two names would both be cut to PART_NUMBE, so the second is shortened to eight
    // characters to make room for "_2". The Chinese name keeps five characters of two bytes each,
    // and the empty name is made from its position, F5.
    EXPECT_EQ(table.fieldNames, (QList<QByteArray>{"PART_NUMBE", "PART_NUM_2", gbk.Encode(QStringLiteral("名称规格说")),
                                                   "QTY", "F5"}));
    // The fields are all character fields, including the one that received a number, so 12.5 is
    // read back as the text "12.5".
    EXPECT_EQ(table.fieldTypes, (QList<char>{'C', 'C', 'C', 'C', 'C'}));
    ASSERT_EQ(table.records.size(), 3u);
    EXPECT_EQ(table.records[0], (QList<QByteArray>{"A-1", "", gbk.Encode(kChinese), "12.5", ""}));
    EXPECT_EQ(table.records[1], (QList<QByteArray>{"", "", "", "", ""}));
    EXPECT_EQ(table.records[2].value(4), "x");

    // A second code page shows that both the language driver byte in the header and the encoding
    // of the text follow the constructor's argument.
    DbfWriter western(1252);
    ASSERT_TRUE(western.Open(File("w.dbf"), 1));
    western.WriteText(0, 0, QStringLiteral("Caf\u00e9"));
    ASSERT_TRUE(western.Finish());
    const test::DbfTable w = test::ReadDbf(File("w.dbf"));
    EXPECT_EQ(w.languageDriver, 0x03);
    EXPECT_EQ(w.records.at(0).value(0), QByteArray("Caf\xe9"));
}

// ---- whole files only ---------------------------------------------------------------------

using WriterFactory = std::function<std::unique_ptr<SheetWriter>()>;

// Pairs a file name with a function that makes the writer, so that each loop gets a fresh writer
// and decides itself when it is destroyed. A writer added here is covered by both tests below.
std::vector<std::pair<QString, WriterFactory>> AllWriters()
{
    return {
        {QStringLiteral("t.csv"), [] { return std::make_unique<DelimitedTextWriter>(); }},
        {QStringLiteral("t.xls"), [] { return std::make_unique<XlsSheetWriter>(); }},
        {QStringLiteral("t.xlsx"), [] { return std::make_unique<WorkbookWriter>(); }},
        {QStringLiteral("t.ods"), [] { return std::make_unique<OdsWriter>(); }},
        {QStringLiteral("t.xml"), [] { return std::make_unique<XmlSpreadsheetWriter>(); }},
        {QStringLiteral("t.dbf"), [] { return std::make_unique<DbfWriter>(1252); }},
    };
}

TEST_F(Writers, AbandonedWriterLeavesTheOldFileAndNoTemporaryFile)
{
    for (const auto& [name, make] : AllWriters()) {
        QFile old(File(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
        old.close();
        {
            auto writer = make();
            ASSERT_TRUE(writer->Open(File(name), 2));
            for (int r = 0; r < 1000; ++r)
                writer->WriteText(r, 0, QStringLiteral("row %1").arg(r));
        }  // destroyed without Finish, as after a cancel
        EXPECT_EQ(ReadAll(File(name)), "old content") << name.toStdString();
        EXPECT_EQ(FilesIn(m_dir.path()), QStringList{name}) << name.toStdString();
        // Clears the folder for the next writer, whose listing is expected to show its own file
        // alone.
        QFile::remove(File(name));
    }
}

TEST_F(Writers, UnwritableFolderFailsAndLeavesNothing)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("locked")));
    const QString folder = File("locked");
    QFile old(folder + QStringLiteral("/t.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    // Without the write permission the folder can still be entered and listed, but no file can be
    // created in it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const bool root = QFileInfo(folder).isWritable();  // root writes everywhere: a missing folder then
    // Permission bits do not stop root, so for root the target lies in a folder that does not
    // exist. Both ways, creating the file has to fail.
    const QString target = root ? File("missing/new") : folder + QStringLiteral("/new");
    for (const auto& [name, make] : AllWriters()) {
        const QString path = target + name.mid(1);
        auto writer = make();
        // A writer may report the failure at Open or not until Finish; either is accepted, as long
        // as an error text is set and no file appears.
        const bool opened = writer->Open(path, 1);
        if (opened) {
            writer->WriteText(0, 0, QStringLiteral("x"));
            EXPECT_FALSE(writer->Finish()) << name.toStdString();
        }
        EXPECT_FALSE(writer->ErrorString().isEmpty()) << name.toStdString();
        EXPECT_FALSE(QFile::exists(path)) << name.toStdString();
    }
    // The write permission has to come back before the test ends, or the temporary folder could
    // not delete the file inside.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/t.csv")), "old content");
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("t.csv")});
}

} // namespace

} // namespace export_writers_test
} // namespace tarvik::exporting
