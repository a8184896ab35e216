/*
 * Writes one small table of parts in the formats the import reads, so that tests can compare what
 * comes back with ExpectedPartRows(). PartRecords() is the single source: the writers for CSV,
 * xlsx, BIFF2, dBASE, Visual FoxPro and Jet take their values from it, directly or through
 * ExpectedPartRows(), in the column order of PartFields(). Changing a record therefore changes the
 * files built here and the expectation together, but not parts.xls, which is kept on disk.
 * WriteZip, CompoundFile and RandomBytes supply containers and noise for the damaged files.
 */
#include "ImportFixtures.h"

#include "platform/export/DelimitedTextWriter.h"
#include "platform/import/CellText.h"

#include <QFile>

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <xlsxwriter.h>

namespace tarvik::test::importing {

// The order is a contract: the writers below address the columns by the numbers 0 to 5.
QStringList PartFields()
{
    return {QStringLiteral("PartNumber"), QStringLiteral("Name"), QStringLiteral("UnitPrice"),
            QStringLiteral("Qty"),        QStringLiteral("Made"), QStringLiteral("Active")};
}

// The records cover the awkward values: missing cells, a price given as text, quotes and a comma
// inside names, Chinese text, a leap day and a quantity too big for 16 bits. The third record is
// empty, to show what a reader does with a blank row in the middle. Some writers lean on these
// very values, so check them when adding a record.
const std::vector<PartRecord>& PartRecords()
{
    static const std::vector<PartRecord> records = {
        {u"A-001"_qs, u"螺丝钉"_qs, 12.5, {}, 100, QDate(2024, 3, 15), true},
        {u"A-002"_qs, {}, {}, u"1,234.5"_qs, 3, QDate(2023, 12, 1), false},
        {},
        {u"B-003"_qs, u"Widget \"big\""_qs, 0.25, {}, 1000000, QDate(2025, 1, 31), true},
        {u"C-004"_qs, u"齿轮 gear"_qs, 7, {}, 0, {}, false},
        {u"C-005"_qs, u"Bolt, M8"_qs, 1234567.89, {}, 42, QDate(2020, 2, 29), true},
    };
    return records;
}

// The cells as text, the form in which an import delivers them; a missing value is nullopt and not
// an empty string. Dates are in ISO form and truth values are 1 or 0. The empty record gives a row
// of six nullopts.
QList<SourceRow> ExpectedPartRows()
{
    QList<SourceRow> rows;
    for (const PartRecord& r : PartRecords()) {
        SourceRow row;
        row.append(r.partNumber);
        row.append(r.name);
        // A record has its price as a number or as text. The text goes through untouched, so
        // 1,234.5 keeps its comma.
        if (r.unitPrice)
            row.append(tarvik::importing::NumberText(*r.unitPrice));
        else
            row.append(r.unitPriceText);
        row.append(r.qty ? std::optional<QString>(QString::number(*r.qty)) : std::nullopt);
        row.append(r.made ? std::optional<QString>(r.made->toString(u"yyyy-MM-dd"_qs)) : std::nullopt);
        row.append(r.active ? std::optional<QString>(*r.active ? u"1"_qs : u"0"_qs) : std::nullopt);
        rows.append(row);
    }
    return rows;
}

// A failed ASSERT leaves this function only; the caller carries on. A test that needs the file has
// to look at HasFatalFailure() after writing.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // EXPECT, because ASSERT cannot be used in a function that returns a value. If the file does
    // not open, the result is empty and the test is marked as failed.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WritePartsCsv(const QString& path, int codePage, bool byteOrderMark)
{
    tarvik::exporting::DelimitedTextOptions options;
    options.codePage = codePage;
    options.byteOrderMark = byteOrderMark;
    tarvik::exporting::DelimitedTextWriter writer(options);
    ASSERT_TRUE(writer.Open(path, 6));
    const QStringList fields = PartFields();
    for (int c = 0; c < fields.size(); ++c)
        writer.WriteText(0, c, fields[c]);
    // Row 0 holds the field names, so record r lands in row r + 1. Missing cells are not written
    // at all and are left to the writer to fill.
    const QList<SourceRow> rows = ExpectedPartRows();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c])
                writer.WriteText(r + 1, c, *rows[r][c]);
    ASSERT_TRUE(writer.Finish()) << writer.ErrorString().toStdString();
}

// Rows are written from top to bottom, which constant memory mode requires: there the library
// flushes a row once a later one is started and cannot go back to it.
void WritePartsXlsxWriter(const QString& path, bool constantMemory)
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    ASSERT_NE(book, nullptr);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    lxw_format* date = workbook_add_format(book);
    // An xlsx date is a plain number, and the number format alone marks it as a date.
    format_set_num_format(date, "yyyy-mm-dd");
    const QStringList fields = PartFields();
    for (int c = 0; c < fields.size(); ++c)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), fields[c].toUtf8().constData(), nullptr);
    lxw_row_t row = 1;
    for (const PartRecord& r : PartRecords()) {
        if (r.partNumber)
            worksheet_write_string(sheet, row, 0, r.partNumber->toUtf8().constData(), nullptr);
        if (r.name)
            worksheet_write_string(sheet, row, 1, r.name->toUtf8().constData(), nullptr);
        if (r.unitPrice)
            worksheet_write_number(sheet, row, 2, *r.unitPrice, nullptr);
        if (r.unitPriceText)
            worksheet_write_string(sheet, row, 2, r.unitPriceText->toUtf8().constData(), nullptr);
        if (r.qty)
            worksheet_write_number(sheet, row, 3, *r.qty, nullptr);
        if (r.made) {
            lxw_datetime at{r.made->year(), r.made->month(), r.made->day(), 0, 0, 0};
            worksheet_write_datetime(sheet, row, 4, &at, date);
        }
        if (r.active)
            worksheet_write_boolean(sheet, row, 5, *r.active ? 1 : 0, nullptr);
        // Counts the empty record as well, so the sheet has a gap in that place and the records
        // after it keep their row numbers.
        ++row;
    }
    // The file is written only here, and the book is freed with it.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// Writes the entries in the order given, each from one block of memory. The package is not
// checked, so callers may leave out parts or hand in broken XML.
void WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, data.constData(), static_cast<unsigned>(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Writes a valid workbook whose one sheet is opened and then filled with blanks. The blanks go in
// by blocks of 1 MiB, so the test itself needs little memory; expanded is rounded up to whole
// blocks, and 300 MiB takes 300 writes.
void WriteZipBomb(const QString& path, qint64 expanded)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    const auto add = [&](const char* name, const QByteArray& data) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1), ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, data.constData(), static_cast<unsigned>(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    };
    add("xl/workbook.xml",
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    add("xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>");
    // The sheet is not written with add, which wants an entry's data in one piece.
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(zip, "xl/worksheets/sheet1.xml", &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, 9, 1),
              ZIP_OK);
    const QByteArray head = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    ASSERT_EQ(zipWriteInFileInZip(zip, head.constData(), static_cast<unsigned>(head.size())), ZIP_OK);
    const QByteArray spaces(1 << 20, ' ');
    for (qint64 done = 0; done < expanded; done += spaces.size())
        ASSERT_EQ(zipWriteInFileInZip(zip, spaces.constData(), static_cast<unsigned>(spaces.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

namespace {
QByteArray Escape(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}
} // namespace

// Writes the same table using forms that the library above does not produce side by side: rich
// shared strings, a formula's string result, inline strings, cells without references, an error
// cell, dates counted from 1904, a hidden sheet and part names off the usual path. The records
// with a part number must also have Qty and Active, as both are read without a check.
void WritePartsXlsxByHand(const QString& path)
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QList<QByteArray> strings;
    QByteArray sst = "<sst " + ns + ">";
    // Appends a string to the shared table and returns its zero-based index. Repeated strings get
    // entries of their own, so index and order of calls stay in step.
    auto shared = [&](const QString& text, bool rich) {
        // Splitting into a first character and a rest needs at least two characters. A reader must
        // join both runs and leave out the phonetic one: luo must not appear in the name.
        if (rich && text.size() >= 2) {
            // Runs with fonts, and a phonetic run that is not part of the text.
            sst += "<si><r><rPr><b/></rPr><t>" + Escape(text.left(1)) + "</t></r><r><t xml:space=\"preserve\">" +
                   Escape(text.mid(1)) + "</t></r><rPh sb=\"0\" eb=\"1\"><t>luo</t></rPh></si>";
        } else {
            sst += "<si><t xml:space=\"preserve\">" + Escape(text) + "</t></si>";
        }
        strings.append(text.toUtf8());
        return QByteArray::number(strings.size() - 1);
    };
    // Counts days with 1904-01-01 as 0, matching date1904 in the workbook: 2024-03-15 becomes
    // 43904, against 45366 in the 1900 system.
    auto serial1904 = [](QDate d) { return QByteArray::number(QDate(1904, 1, 1).daysTo(d)); };
    QByteArray data;
    const QStringList fields = PartFields();
    data += "<row r=\"1\">";
    // These cells have no reference; their place in the row gives the column.
    for (int c = 0; c < fields.size(); ++c)
        data += "<c t=\"s\"><v>" + shared(fields[c], false) + "</v></c>";
    data += "</row>";
    int rowNumber = 2;
    for (const PartRecord& r : PartRecords()) {
        // The number moves on for the skipped record too: row 4 is missing and B-003 carries
        // r="5". A reader has to restore the blank row from that jump.
        const QByteArray n = QByteArray::number(rowNumber++);
        if (!r.partNumber)
            continue;  // the empty row is simply not there
        data += "<row r=\"" + n + "\">";
        // The part number as a formula's string result.
        data += "<c r=\"A" + n + "\" t=\"str\"><f>\"" + Escape(*r.partNumber) + "\"</f><v>" + Escape(*r.partNumber) +
                "</v></c>";
        if (r.name)
            data += "<c r=\"B" + n + "\" t=\"s\"><v>" + shared(*r.name, true) + "</v></c>";
        // 17 significant digits are enough to bring back the same double.
        if (r.unitPrice)
            data += "<c r=\"C" + n + "\"><v>" + QByteArray::number(*r.unitPrice, 'g', 17) + "</v></c>";
        if (r.unitPriceText)
            data += "<c r=\"C" + n + "\" t=\"inlineStr\"><is><t>" + Escape(*r.unitPriceText) + "</t></is></c>";
        // Qty without a reference: the cell after the last one.
        data += "<c s=\"0\"><v>" + QByteArray::number(*r.qty) + "</v></c>";
        // The missing date is written as an error cell, while ExpectedPartRows() has nullopt
        // there, so an error must read as an empty cell. Both forms lack a reference and follow
        // Qty into column E.
        if (r.made)
            data += "<c s=\"1\"><v>" + serial1904(*r.made) + "</v></c>";
        else
            data += "<c t=\"e\"><v>#N/A</v></c>";
        data += "<c r=\"F" + n + "\" t=\"b\"><v>" + (*r.active ? "1" : "0") + "</v></c>";
        data += "</row>";
    }
    sst += "</sst>";
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ns + "><sheetData>" + data +
                             "</sheetData></worksheet>";
    const QByteArray hidden = "<worksheet " + ns + "><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>x</t></is></c>"
                                                   "</row></sheetData></worksheet>";
    // A cell's s counts within cellXfs: 0 is a plain number, for Qty, and 1 is the custom date
    // format, for Made. The format under cellStyleXfs is a date as well, so a reader that looks in
    // the wrong list would take Qty for a date. The quoted Chinese characters and the locale tag
    // test that the format is still recognised.
    const QByteArray styles = "<styleSheet " + ns +
                              "><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"[$-804]yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
                              "</numFmts><cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
                              "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>";
    const QByteArray workbook = "<workbook " + ns + " xmlns:r=\"" + rel +
                                "\"><workbookPr date1904=\"1\"/><sheets>"
                                "<sheet name=\"Parts\" sheetId=\"1\" r:id=\"rId7\"/>"
                                "<sheet name=\"Secret\" sheetId=\"2\" state=\"hidden\" r:id=\"rId8\"/>"
                                "</sheets></workbook>";
    // The targets come in three forms: from the package's root, relative to xl/, and with a step
    // up. The three must resolve to the entry names written at the end.
    const QByteArray workbookRels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId7\" Type=\"" + rel + "/worksheet\" Target=\"/xl/sheets/parts.xml\"/>"
        "<Relationship Id=\"rId8\" Type=\"" + rel + "/worksheet\" Target=\"sheets/secret.xml\"/>"
        "<Relationship Id=\"rId9\" Type=\"" + rel + "/sharedStrings\" Target=\"strings.xml\"/>"
        "<Relationship Id=\"rId10\" Type=\"" + rel + "/styles\" Target=\"../xl/styles.xml\"/></Relationships>";
    // The workbook is called book.xml, so it can be found through this relationship but not by its
    // usual name.
    const QByteArray rootRels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/book.xml\"/></Relationships>";
    WriteZip(path, {{u"[Content_Types].xml"_qs, "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
                    {u"_rels/.rels"_qs, rootRels},
                    {u"xl/book.xml"_qs, workbook},
                    {u"xl/_rels/book.xml.rels"_qs, workbookRels},
                    {u"xl/sheets/parts.xml"_qs, sheet},
                    {u"xl/sheets/secret.xml"_qs, hidden},
                    {u"xl/styles.xml"_qs, styles},
                    {u"xl/strings.xml"_qs, sst}});
}

} // namespace tarvik::test::importing

namespace tarvik::test::importing {

namespace {
// Overwrites two bytes in place, low byte first; b must already reach to at + 1.
void Put16(QByteArray& b, int at, quint16 v)
{
    b[at] = static_cast<char>(v & 0xff);
    b[at + 1] = static_cast<char>(v >> 8);
}
void Put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
} // namespace

// Builds a version 3 compound file in memory from named streams. The sectors are laid out without
// gaps: the FAT in sector 0, then the directory, then the streams in the order given. With streams
// of 200 and 9000 bytes the directory is sector 1, the streams start at 2 and 10, and the file
// ends after sector 27.
QByteArray CompoundFile(const QList<QPair<QString, QByteArray>>& streams)
{
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
    QList<QByteArray> padded;
    for (const auto& s : streams) {
        QByteArray data = s.second;
        // Streams below 4096 bytes would belong in the mini stream, which this file does not have,
        // so they are filled up to that size.
        if (data.size() < 4096)
            data.append(QByteArray(4096 - data.size(), '\0'));
        // Streams occupy whole sectors: 9000 bytes grow by 216 to 9216, which is 18 sectors.
        if (data.size() % 512)
            data.append(QByteArray(512 - data.size() % 512, '\0'));
        padded.append(data);
    }
    const int entries = 1 + static_cast<int>(streams.size());
    // A sector holds four directory entries of 128 bytes, rounded up: the root and two streams
    // need one sector, the root and four streams need two.
    const int dirSectors = (entries + 3) / 4;
    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    Put16(header, 24, 0x3E);
    Put16(header, 26, 3);
    Put16(header, 28, 0xFFFE);
    // The byte order mark, followed by the sector sizes as powers of two: 9 for 512 bytes and 6
    // for mini sectors of 64.
    Put16(header, 30, 9);
    Put16(header, 32, 6);
    Put32(header, 44, 1);      // FAT sectors
    Put32(header, 48, 1);      // first directory sector
    Put32(header, 56, 4096);   // mini stream cut-off
    Put32(header, 60, kEnd);   // no mini FAT
    Put32(header, 68, kEnd);   // no DIFAT sectors
    Put32(header, 76, 0);      // the FAT is sector 0
    for (int i = 1; i < 109; ++i)
        Put32(header, 76 + 4 * i, kFree);
    // One sector of 128 entries, which start out as free because 0xFFFFFFFF is the mark for that.
    QByteArray fat(512, '\xFF');
    Put32(fat, 0, kFatSector);
    quint32 next = 1;
    // Each entry names the sector that follows in its chain, and the last one holds the end mark.
    // next runs on into the streams, so their chains start right behind the directory.
    for (int i = 0; i < dirSectors; ++i, ++next)
        Put32(fat, static_cast<int>(4 * next), i + 1 < dirSectors ? next + 1 : kEnd);
    QList<quint32> starts;
    for (const QByteArray& data : std::as_const(padded)) {
        starts.append(next);
        const int sectors = static_cast<int>(data.size() / 512);
        for (int i = 0; i < sectors; ++i, ++next)
            Put32(fat, static_cast<int>(4 * next), i + 1 < sectors ? next + 1 : kEnd);
    }
    EXPECT_LE(next, 128u) << "the test's compound files fit one FAT sector";
    QByteArray dir(512 * dirSectors, '\0');
    // Fills one directory entry in place; index counts in units of 128 bytes and must lie within
    // the sectors reserved above.
    auto entry = [&](int index, const QString& name, int type, quint32 child, quint32 right, quint32 start, quint32 size) {
        const int at = index * 128;
        for (int i = 0; i < name.size(); ++i)
            Put16(dir, at + 2 * i, name[i].unicode());
        // The length is in bytes and includes the closing zero character, so Workbook counts 18.
        Put16(dir, at + 64, static_cast<quint16>(2 * (name.size() + 1)));
        dir[at + 66] = static_cast<char>(type);
        dir[at + 67] = 1;  // black
        // No entry has a left neighbour. The root's child is entry 1, and each stream points to
        // the next one as its right neighbour, so the tree is a simple chain.
        Put32(dir, at + 68, kFree);
        Put32(dir, at + 72, right);
        Put32(dir, at + 76, child);
        Put32(dir, at + 116, start);
        Put32(dir, at + 120, size);
    };
    entry(0, u"Root Entry"_qs, 5, streams.isEmpty() ? kFree : 1, kFree, kEnd, 0);
    // The size given is the real one for long streams but 4096 for padded ones: with a smaller
    // number a reader would look for the data in the mini stream.
    for (int i = 0; i < streams.size(); ++i)
        entry(i + 1, streams[i].first, 2, kFree, i + 1 < streams.size() ? quint32(i + 2) : kFree, starts[i],
              static_cast<quint32>(std::max<qsizetype>(streams[i].second.size(), 4096)));
    // This order must match the sector numbers handed out above.
    QByteArray file = header + fat + dir;
    for (const QByteArray& data : std::as_const(padded))
        file += data;
    return file;
}

// An xorshift generator, so the same seed gives the same bytes on each run and platform. The + 1
// keeps seed 0 from starting at zero, a state that xorshift cannot leave.
QByteArray RandomBytes(int size, unsigned seed)
{
    QByteArray bytes(size, '\0');
    quint32 x = seed * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<char>(x & 0xff);
    }
    return bytes;
}

} // namespace tarvik::test::importing

#include "platform/export/CodePage.h"

namespace tarvik::test::importing {

// Needs TARVIK_SOURCE_DIR in the environment. When it is not set, the path starts at /tests and
// ReadFile reports that it cannot open the file.
QString TestDataPath(const QString& name)
{
    return qEnvironmentVariable("TARVIK_SOURCE_DIR") + u"/tests/platform/import/"_qs + name;
}

void CopyPartsXls(const QString& path)
{
    const QByteArray bytes = ReadFile(TestDataPath(u"parts.xls"_qs));
    // ReadFile goes on with empty bytes when the file is missing, so this stops an empty workbook
    // from being written and tested.
    ASSERT_GT(bytes.size(), 1024);
    WriteFile(path, bytes);
}

QByteArray EncryptedPartsXls()
{
    QByteArray bytes = ReadFile(TestDataPath(u"parts.xls"_qs));
    // The workbook globals start with BOF (0x0809, 16 bytes in BIFF8); the next record's
    // identifier becomes FILEPASS, its length stays.
    const qsizetype bof = bytes.indexOf(QByteArray("\x09\x08\x10\x00\x00\x06\x05\x00", 8));
    EXPECT_GE(bof, 0);
    if (bof >= 0) {
        // A record has a head of 4 bytes, and BOF a body of 16, so the next record starts at bof +
        // 20. Its two identifier bytes become 0x002F, low byte first.
        bytes[bof + 20] = '\x2F';
        bytes[bof + 21] = '\x00';
    }
    return bytes;
}

// Builds a BIFF2 sheet, which is a bare run of records with no container around it. With codePage
// 0 the texts are encoded as 936 while the code page record still says 0; other values go to both.
QByteArray PartsBiff2(int codePage)
{
    tarvik::exporting::CodePageEncoder encoder(codePage == 0 ? 936 : codePage);
    QByteArray out;
    // A record is its identifier, the length of its body and the body, with both numbers in 16
    // bits, low byte first.
    auto record = [&](quint16 id, const QByteArray& body) {
        out.append(static_cast<char>(id & 0xff)).append(static_cast<char>(id >> 8));
        out.append(static_cast<char>(body.size() & 0xff)).append(static_cast<char>(body.size() >> 8));
        out.append(body);
    };
    auto u16 = [](int v) { return QByteArray(1, static_cast<char>(v & 0xff)) + QByteArray(1, static_cast<char>(v >> 8)); };
    // The common start of a cell record: row, column and three attribute bytes, here zero.
    auto cell = [&](int row, int column) { return u16(row) + u16(column) + QByteArray(3, '\0'); };
    auto text = [&](int row, int column, const QString& value) {
        // The length goes into a single byte ahead of the text, hence the 255.
        const QByteArray bytes = encoder.Encode(value, 255);
        record(0x0004, cell(row, column) + QByteArray(1, static_cast<char>(bytes.size())) + bytes);
    };
    auto number = [&](int row, int column, double value) {
        QByteArray bits(8, '\0');
        std::memcpy(bits.data(), &value, 8);
        record(0x0003, cell(row, column) + bits);
    };
    record(0x0009, u16(2) + u16(0x10));
    record(0x0042, u16(codePage));
    // The used range, with ends that lie one past the last: rows 0 to 7 for the field names and
    // six records, columns 0 to 6.
    record(0x0000, u16(0) + u16(7) + u16(0) + u16(6));
    const QStringList fields = PartFields();
    for (int c = 0; c < fields.size(); ++c)
        text(0, c, fields[c]);
    int row = 1;
    for (const PartRecord& r : PartRecords()) {
        if (r.partNumber)
            text(row, 0, *r.partNumber);
        if (r.name)
            text(row, 1, *r.name);
        if (r.unitPrice)
            number(row, 2, *r.unitPrice);
        if (r.unitPriceText)
            text(row, 2, *r.unitPriceText);
        // The integer record holds 16 bits without a sign. 100 fits, but 1000000 does not and is
        // written as a floating-point number instead.
        if (r.qty && *r.qty <= 65535)
            record(0x0002, cell(row, 3) + u16(*r.qty));
        else if (r.qty)
            number(row, 3, *r.qty);
        if (r.made)
            text(row, 4, r.made->toString(u"yyyy-MM-dd"_qs));
        // The second byte tells a truth value from an error code; zero means a truth value.
        if (r.active)
            record(0x0005, cell(row, 5) + QByteArray(1, *r.active ? '\1' : '\0') + QByteArray(1, '\0'));
        // The empty record writes no cells but still takes up its row.
        ++row;
    }
    record(0x000A, {});
    return out;
}

} // namespace tarvik::test::importing

namespace tarvik::test::importing {

namespace {
QByteArray Le16(int v) { return QByteArray(1, static_cast<char>(v & 0xff)) + QByteArray(1, static_cast<char>((v >> 8) & 0xff)); }
QByteArray Le32(quint32 v) { return Le16(static_cast<int>(v & 0xffff)) + Le16(static_cast<int>(v >> 16)); }
QByteArray Be32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (8 * (3 - i))) & 0xff);
    return b;
}
// Brings a value to its fixed field width. Too long a value loses its end, whichever side is
// filled; right puts the blanks in front, as number fields have them.
QByteArray Padded(const QByteArray& bytes, int length, bool right = false)
{
    const QByteArray fill(std::max<qsizetype>(0, length - bytes.size()), ' ');
    return right ? fill + bytes.left(length) : bytes.left(length) + fill;
}

// One field descriptor; length counts bytes in the record. For Visual FoxPro, flags are bits: 2
// allows null, and 5 marks a hidden system column with binary content.
struct DbfColumn {
    const char* name;
    char type;
    int length;
    int decimals;
    quint8 flags;
};

// Builds the header and field descriptors shared by both dBASE flavours. The lengths in it must
// match the records the callers put together by hand, since a reader finds rows and fields by
// these numbers alone.
QByteArray DbfHeader(quint8 version, quint8 language, const QList<DbfColumn>& columns, int records, bool visualFox)
{
    // Starts at 1 for the deletion mark in front of each record. The dBASE table comes to 50
    // bytes, the Visual FoxPro one to 41 with a 4-byte Qty and 45 with an 8-byte one.
    int recordLength = 1;
    for (const DbfColumn& c : columns)
        recordLength += c.length;
    // 32 bytes of head, 32 per column and the end mark: 225 for six columns. Visual FoxPro adds an
    // area of 263 bytes, which makes 520 for its seven columns.
    const int headerLength = 32 + 32 * static_cast<int>(columns.size()) + 1 + (visualFox ? 263 : 0);
    QByteArray h(32, '\0');
    h[0] = static_cast<char>(version);
    h[1] = 124, h[2] = 3, h[3] = 15;
    h.replace(4, 4, Le32(records));
    h.replace(8, 2, Le16(headerLength));
    h.replace(10, 2, Le16(recordLength));
    h[29] = static_cast<char>(language);
    // The first field lies behind the deletion mark, so PartNumber is at 1 and Name at 11.
    int offset = 1;
    for (const DbfColumn& c : columns) {
        QByteArray d(32, '\0');
        d.replace(0, static_cast<int>(qstrlen(c.name)), c.name);
        d[11] = c.type;
        d.replace(12, 4, Le32(offset));
        d[16] = static_cast<char>(c.length);
        d[17] = static_cast<char>(c.decimals);
        d[18] = static_cast<char>(c.flags);
        h += d;
        offset += c.length;
    }
    h += '\x0D';
    if (visualFox)
        h += QByteArray(263, '\0');
    return h;
}

QString SiblingPath(const QString& path, const char* suffix)
{
    return path.left(path.lastIndexOf(u'.')) + QLatin1String(suffix);
}
} // namespace

// Writes a dBASE III table with its .dbt memo file beside it. The price is a character field
// because one of the prices is text. Missing values are written as blanks, as the format has no
// null.
void WritePartsDbase3(const QString& path)
{
    tarvik::exporting::CodePageEncoder gbk(936);
    const QList<DbfColumn> columns = {{"PartNumber", 'C', 10, 0, 0}, {"Name", 'M', 10, 0, 0}, {"UnitPrice", 'C', 12, 0, 0},
                                      {"Qty", 'N', 8, 0, 0},         {"Made", 'D', 8, 0, 0},  {"Active", 'L', 1, 0, 0}};
    QByteArray memo(512, '\0');
    // Stands first and is marked deleted, so a reader that ignores the mark returns a part called
    // GONE and one row too many. It counts in the header all the same, hence the + 1 below.
    QByteArray records = "*" + Padded("GONE", 10) + Padded("", 10) + Padded("", 12) + Padded("1", 8, true) +
                         Padded("", 8) + "T";  // a deleted record
    const QList<SourceRow> expected = ExpectedPartRows();
    for (const SourceRow& row : expected) {
        QByteArray r = " ";
        r += Padded(row[0] ? gbk.Encode(*row[0]) : QByteArray(), 10);
        QByteArray block;
        if (row[1]) {
            // Taken before the text is added, so it is the block where the text will start. Block
            // 0 is the memo header, and the four names get the blocks 1 to 4.
            block = QByteArray::number(memo.size() / 512);
            QByteArray text = gbk.Encode(*row[1]) + "\x1A\x1A";
            // The outer remainder keeps a text that ends exactly on a block from gaining an empty
            // block.
            text += QByteArray((512 - text.size() % 512) % 512, '\0');
            memo += text;
        }
        r += Padded(block, 10, true);
        r += Padded(row[2] ? row[2]->toLatin1() : QByteArray(), 12);
        r += Padded(row[3] ? row[3]->toLatin1() : QByteArray(), 8, true);
        r += Padded(row[4] ? QString(*row[4]).remove(u'-').toLatin1() : QByteArray(), 8);
        r += row[5] ? (*row[5] == u"1"_qs ? "T" : "F") : " ";
        records += r;
    }
    // The next free block, 5 here, known only once the memos are in.
    memo.replace(0, 4, Le32(static_cast<quint32>(memo.size() / 512)));
    WriteFile(path, DbfHeader(0x83, 0x4D, columns, static_cast<int>(expected.size()) + 1, false) + records + "\x1A");
    WriteFile(SiblingPath(path, ".dbt"), memo);
}

void WritePartsVisualFoxPro(const QString& path, char qtyType)
{
    tarvik::exporting::CodePageEncoder gbk(936);
    const int qtyLength = qtyType == 'I' ? 4 : 8;
    const QList<DbfColumn> columns = {{"PartNumber", 'C', 10, 0, 2}, {"Name", 'M', 4, 0, 2},
                                      {"UnitPrice", 'C', 12, 0, 2},  {"Qty", qtyType, qtyLength, qtyType == 'Y' ? 4 : 0, 2},
                                      {"Made", 'T', 8, 0, 2},        {"Active", 'L', 1, 0, 2},
                                      {"_NullFlags", '0', 1, 0, 5}};
    constexpr int kBlock = 64;
    QByteArray memo(512, '\0');
    // The block size, 64, stored high byte first like the other numbers in a memo file; the table
    // itself has the low byte first.
    memo.replace(6, 2, QByteArray("\x00\x40", 2));
    const QList<SourceRow> expected = ExpectedPartRows();
    QByteArray records = "*" + Padded("GONE", 10) + QByteArray(4, '\0') + Padded("", 12) + QByteArray(qtyLength, '\0') +
                         QByteArray(8, '\0') + "T" + QByteArray(1, '\0');
    for (const SourceRow& row : expected) {
        QByteArray r = " ";
        quint8 nulls = 0;
        // Bit i stands for column i, which works because the first six columns all allow null.
        // A-002 has no name and gives 0x02, C-004 has no date and gives 0x10, and the empty record
        // gives 0x3F.
        for (int i = 0; i < 6; ++i)
            if (!row[i])
                nulls |= static_cast<quint8>(1u << i);
        r += Padded(row[0] ? gbk.Encode(*row[0]) : QByteArray(), 10);
        // Block 0 lies in the memo header, so it serves as the sign for no memo.
        quint32 block = 0;
        if (row[1]) {
            block = static_cast<quint32>(memo.size() / kBlock);
            const QByteArray text = gbk.Encode(*row[1]);
            // An entry is its type, 1 for text, the length and the text, filled up to a whole
            // block. The header's 512 bytes are 8 blocks, so the first name is at block 8 and the
            // next at 9.
            QByteArray entry = Be32(1) + Be32(static_cast<quint32>(text.size())) + text;
            entry += QByteArray((kBlock - entry.size() % kBlock) % kBlock, '\0');
            memo += entry;
        }
        r += Le32(block);
        r += Padded(row[2] ? row[2]->toLatin1() : QByteArray(), 12);
        // A missing quantity is stored as 0, and its null bit is what tells it from C-004, whose
        // quantity really is 0.
        const qint64 qty = row[3] ? row[3]->toLongLong() : 0;
        if (qtyType == 'I') {
            r += Le32(static_cast<quint32>(qty));
        } else if (qtyType == 'B') {
            QByteArray bits(8, '\0');
            const double value = static_cast<double>(qty);
            std::memcpy(bits.data(), &value, 8);
            r += bits;
        } else {
            // Currency is a 64-bit integer in ten-thousandths. 1000000 becomes 10,000,000,000,
            // which needs both halves: 0x540BE400 in the low one and 2 in the high one.
            const qint64 units = qty * 10000;
            r += Le32(static_cast<quint32>(units & 0xffffffff)) + Le32(static_cast<quint32>(quint64(units) >> 32));
        }
        if (row[4]) {
            const QDate date = QDate::fromString(*row[4], u"yyyy-MM-dd"_qs);
            // A date with time is the Julian day followed by the milliseconds of the day:
            // 2024-03-15 is 2460385 and 0.
            r += Le32(static_cast<quint32>(date.toJulianDay())) + Le32(0);
        } else {
            r += QByteArray(8, '\0');
        }
        r += row[5] ? (*row[5] == u"1"_qs ? "T" : "F") : " ";
        r += QByteArray(1, static_cast<char>(nulls));
        records += r;
    }
    // The next free block: 512 bytes of header and four entries of 64 bytes make 768, so 12.
    memo.replace(0, 4, Be32(static_cast<quint32>(memo.size() / kBlock)));
    WriteFile(path, DbfHeader(0x30, 0x7A, columns, static_cast<int>(expected.size()) + 1, true) + records + "\x1A");
    WriteFile(SiblingPath(path, ".fpt"), memo);
}

} // namespace tarvik::test::importing

#include "MdbWriter.h"

namespace tarvik::test::importing {

// Writes the parts as the one table of a Jet 4 database, with missing values as an empty MdbValue.
// HostileCases patches the result at fixed offsets, so check those after changing the columns,
// their order or the rows.
void WritePartsMdb(const QString& path)
{
    MdbTableData table;
    table.name = u"parts"_qs;
    using T = MdbColumn::Type;
    table.columns = {{u"PartNumber"_qs, T::Text}, {u"Name"_qs, T::Memo},    {u"UnitPrice"_qs, T::Text},
                     {u"Qty"_qs, T::LongInt},     {u"Made"_qs, T::DateTime}, {u"Active"_qs, T::Byte}};
    for (const PartRecord& r : PartRecords()) {
        QList<MdbValue> row;
        row.append(r.partNumber ? MdbValue(*r.partNumber) : MdbValue());
        row.append(r.name ? MdbValue(*r.name) : MdbValue());
        // The column is text because one price is text, so the numbers go through NumberText, as
        // they do in ExpectedPartRows().
        if (r.unitPrice)
            row.append(MdbValue(tarvik::importing::NumberText(*r.unitPrice)));
        else
            row.append(r.unitPriceText ? MdbValue(*r.unitPriceText) : MdbValue());
        row.append(r.qty ? MdbValue(double(*r.qty)) : MdbValue());
        // Jet counts days from 1899-12-30, which makes 2024-03-15 day 45366.
        row.append(r.made ? MdbValue(double(QDate(1899, 12, 30).daysTo(*r.made))) : MdbValue());
        row.append(r.active ? MdbValue(*r.active ? 1.0 : 0.0) : MdbValue());
        table.rows.append(row);
    }
    WriteFile(path, WriteJet4Database({table}));
}

} // namespace tarvik::test::importing
