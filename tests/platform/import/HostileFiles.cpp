/*
 * Builds the list of bad import files, each with a file name, a function that writes it and the
 * error key expected for it. Most start from a good fixture, as bytes or on disk, and are then
 * cut, patched or given the extension of another format; the rest are random, hand-made or
 * oversized. HostileCases() writes no files itself: a test calls a case's write with a path in its
 * own directory. The extension in fileName matters, because many cases differ from a good file in
 * nothing else.
 */
#include "HostileFiles.h"

#include "ImportFixtures.h"

#include <QFile>
#include <QTemporaryDir>

namespace tarvik::test::importing {
namespace {

using namespace tarvik::importing;

// The parts sheet in a format, as bytes.
QByteArray PartsBytes(const QString& fileName, const std::function<void(const QString&)>& write)
{
    // The fixture writers work on paths, so the file makes a detour through a directory that is
    // removed on return; the bytes are read before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    write(path);
    return ReadFile(path);
}

QByteArray XlsxBytes() { return PartsBytes(u"p.xlsx"_qs, [](const QString& p) { WritePartsXlsxWriter(p, false); }); }
// An encrypted xlsx: a compound file holding the encryption's description and the package.
QByteArray EncryptedXlsxBytes()
{
    // The streams take 8 and 18 sectors here, well within the 128 sectors CompoundFile can
    // describe.
    return CompoundFile({{u"EncryptionInfo"_qs, QByteArray(200, '\x04')}, {u"EncryptedPackage"_qs, RandomBytes(9000, 4)}});
}
QByteArray CsvBytes() { return PartsBytes(u"p.csv"_qs, [](const QString& p) { WritePartsCsv(p, 65001, false); }); }

} // namespace

// The names become gtest parameter names, so they must be unique and made of letters, digits and
// underscores. The writers run long after this function has returned, so they capture loop
// variables by value, never by reference.
std::vector<HostileCase> HostileCases()
{
    std::vector<HostileCase> cases;
    // Binary formats cut at several lengths: the rest of the file is missing.
    for (const double part : {0.02, 0.3, 0.6, 0.97}) {
        cases.push_back({"XlsxCutAt" + std::to_string(int(part * 100)), u"cut.xlsx"_qs,
                         [part](const QString& p) {
                             const QByteArray b = XlsxBytes();
                             // The length is rounded down, so a cut below 1.0 drops at least one
                             // byte of a file that is not empty.
                             WriteFile(p, b.left(qsizetype(b.size() * part)));
                         },
                         u"ImpDamagedFile"_qs});
    }
    // These names count in thousandths, because 0.999 would turn into 99 in hundredths: 0.02 gives
    // XlsCutAt20 and 0.999 gives XlsCutAt999.
    for (const double part : {0.02, 0.1, 0.3, 0.6, 0.9, 0.97, 0.999}) {
        cases.push_back({"XlsCutAt" + std::to_string(int(part * 1000)), u"cut.xls"_qs,
                         [part](const QString& p) {
                             // Starts from a workbook kept with the tests, as no fixture here
                             // writes this format.
                             const QByteArray b = ReadFile(TestDataPath(u"parts.xls"_qs));
                             WriteFile(p, b.left(qsizetype(b.size() * part)));
                         },
                         u"ImpDamagedFile"_qs});
        cases.push_back({"Biff2CutAt" + std::to_string(int(part * 1000)), u"cut.et"_qs,
                         [part](const QString& p) {
                             const QByteArray b = PartsBiff2();
                             WriteFile(p, b.left(qsizetype(b.size() * part)));
                         },
                         u"ImpDamagedFile"_qs});
    }
    for (const double part : {0.01, 0.1, 0.3, 0.6, 0.8}) {
        cases.push_back({"DbfCutAt" + std::to_string(int(part * 1000)), u"cut.dbf"_qs,
                         [part](const QString& p) {
                             WritePartsVisualFoxPro(p, 'Y');
                             const QByteArray b = ReadFile(p);
                             // Overwrites the table alone; its .fpt memo file beside it stays
                             // whole, so the fault can only come from the .dbf.
                             WriteFile(p, b.left(qsizetype(b.size() * part)));
                         },
                         u"ImpDamagedFile"_qs});
        // The reverse of the case above: the table stays whole and its memo file is cut. That file
        // has 2560 bytes, a header block and four memos of 512 bytes each, so 0.8 keeps 2048 bytes
        // and loses exactly the last memo, while 0.01 leaves 25 bytes of the header.
        cases.push_back({"DbtCutAt" + std::to_string(int(part * 1000)), u"memo.dbf"_qs,
                         [part](const QString& p) {
                             WritePartsDbase3(p);
                             // Swaps the extension the way SiblingPath does in the fixtures:
                             // memo.dbf becomes memo.dbt.
                             const QString memo = p.left(p.size() - 3) + u"dbt"_qs;
                             const QByteArray b = ReadFile(memo);
                             WriteFile(memo, b.left(qsizetype(b.size() * part)));
                         },
                         u"ImpDamagedFile"_qs});
    }
    for (const double part : {0.01, 0.2, 0.45, 0.6, 0.75, 0.9, 0.999}) {
        cases.push_back({"MdbCutAt" + std::to_string(int(part * 1000)), u"cut.mdb"_qs,
                         [part](const QString& p) {
                             WritePartsMdb(p);
                             const QByteArray b = ReadFile(p);
                             WriteFile(p, b.left(qsizetype(b.size() * part)));
                         },
                         u"ImpDamagedFile"_qs});
    }
    // Pages cut whole: the data of the table is gone, its definition says it is there.
    for (const int pages : {3, 4, 5, 6}) {
        // The patches below treat page 5 as the table's definition and page 6 as its rows. Keeping
        // 6 pages leaves pages 0 to 5, so the definition survives without its rows; with 5 or
        // fewer it is gone as well.
        cases.push_back({"MdbOfPages" + std::to_string(pages), u"pages.mdb"_qs,
                         [pages](const QString& p) {
                             WritePartsMdb(p);
                             WriteFile(p, ReadFile(p).left(4096 * pages));
                         },
                         u"ImpDamagedFile"_qs});
    }
    // Definitions and rows pointing beyond what they have.
    const std::pair<const char*, std::function<void(QByteArray&)>> wild[] = {
        {"MdbUsageMapBeyondTheFile", [](QByteArray& b) { b.replace(5 * 4096 + 55, 4, QByteArray("\x00\xFF\xFF\x00", 4)); }},
        {"MdbColumnCountHuge", [](QByteArray& b) { b.replace(5 * 4096 + 45, 2, QByteArray("\xFF\x7F", 2)); }},
        {"MdbColumnNameLengthHuge", [](QByteArray& b) { b.replace(5 * 4096 + 63 + 6 * 25, 2, QByteArray("\xF0\xFF", 2)); }},
        {"MdbRowOffsetBeyondThePage", [](QByteArray& b) { b.replace(6 * 4096 + 14, 2, QByteArray("\xFF\xFF", 2)); }},
        {"MdbRowCountHuge", [](QByteArray& b) { b.replace(6 * 4096 + 12, 2, QByteArray("\xFF\x7F", 2)); }},
        {"MdbCatalogueRowOffsetBeyondThePage", [](QByteArray& b) { b.replace(3 * 4096 + 14, 2, QByteArray("\xF0\x7F", 2)); }},
        {"MdbCatalogueNotATableDefinition", [](QByteArray& b) { b[2 * 4096] = '\x01'; }},
    };
    // Each patch overwrites bytes in place and keeps the file's length, so nothing but the patched
    // value is wrong. The offsets hang on the page layout of the database WritePartsMdb writes,
    // such as 6 * 25 for its six columns: a change to that table or to the writer can move them
    // and leave a patch hitting something else.
    for (const auto& [name, damage] : wild)
        cases.push_back({name, u"wild.mdb"_qs,
                         [damage](const QString& p) {
                             // A fresh database is written for each patch, so the damage does not
                             // add up over the cases.
                             WritePartsMdb(p);
                             QByteArray b = ReadFile(p);
                             damage(b);
                             WriteFile(p, b);
                         },
                         u"ImpDamagedFile"_qs});
    cases.push_back({"XlsxUnderMdb", u"book.mdb"_qs, [](const QString& p) { WriteFile(p, XlsxBytes()); },
                     u"ImpDamagedFile"_qs});
    cases.push_back({"DbfWithoutItsMemoFile", u"nomemo.dbf"_qs,
                     [](const QString& p) {
                         WritePartsVisualFoxPro(p, 'I');
                         // Drops the three letters dbf and puts fpt in their place, so nomemo.dbf
                         // loses nomemo.fpt. The table still holds block numbers that point into
                         // it.
                         QFile::remove(p.left(p.size() - 3) + u"fpt"_qs);
                     },
                     u"ImpDamagedFile"_qs});
    cases.push_back({"FptBlockBeyondItsEnd", u"wild.dbf"_qs,
                     [](const QString& p) {
                         WritePartsVisualFoxPro(p, 'I');
                         // The first record's memo length becomes 2 GB.
                         const QString memo = p.left(p.size() - 3) + u"fpt"_qs;
                         QByteArray b = ReadFile(memo);
                         // The memo header takes 512 bytes, and an entry starts with a 4-byte type
                         // followed by a 4-byte length, high byte first. The length at byte 516
                         // thus becomes 0x7FFFFFF0, or 2,147,483,632.
                         b.replace(512 + 4, 4, QByteArray("\x7F\xFF\xFF\xF0", 4));
                         WriteFile(memo, b);
                     },
                     u"ImpDamagedFile"_qs});
    cases.push_back({"DbfFieldBeyondItsRecord", u"field.dbf"_qs,
                     [](const QString& p) {
                         WritePartsVisualFoxPro(p, 'I');
                         QByteArray b = ReadFile(p);
                         // The field descriptors start at byte 32 and hold the length in their
                         // byte 16. The header's record length stays 41, so a field of 255 bytes
                         // runs past the end of its record.
                         b[32 + 16] = '\xFF';  // the first field 255 bytes long
                         WriteFile(p, b);
                     },
                     u"ImpDamagedFile"_qs});
    cases.push_back({"DbfRecordCountBeyondItsEnd", u"count.dbf"_qs,
                     [](const QString& p) {
                         WritePartsDbase3(p);
                         QByteArray b = ReadFile(p);
                         // The record count sits low byte first at byte 4. It goes from 7, the six
                         // parts and a deleted record, to 2,147,483,647, so a reader that reserves
                         // memory by it or trusts it over the file's size is caught.
                         b.replace(4, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
                         WriteFile(p, b);
                     },
                     u"ImpDamagedFile"_qs});
    cases.push_back({"XlsxUnderDbf", u"book.dbf"_qs, [](const QString& p) { WriteFile(p, XlsxBytes()); },
                     u"ImpDamagedFile"_qs});
    // Fixed seeds give the same noise in each run, so a failure can be repeated; 4 and 7 are left
    // out because other cases here use them. Text formats are expected to fail on their encoding,
    // the binary ones on their structure.
    for (const auto& [ext, seed] : {std::pair{"xlsx", 1u}, {"csv", 2u}, {"txt", 3u}, {"xls", 5u}, {"et", 6u}, {"dbf", 8u}, {"mdb", 9u}})
        cases.push_back({std::string("RandomBytesAs") + ext, u"random."_qs + QLatin1String(ext),
                         [seed](const QString& p) { WriteFile(p, RandomBytes(50000, seed)); },
                         QLatin1String(ext).startsWith(QLatin1String("x")) || QLatin1String(ext) == QLatin1String("et") ||
                                 QLatin1String(ext) == QLatin1String("dbf") || QLatin1String(ext) == QLatin1String("mdb")
                             ? u"ImpDamagedFile"_qs
                             : u"ImpBadText"_qs});
    // Random sectors behind a compound file's signature, and a compound file whose
    // directory names sectors far beyond its end.
    cases.push_back({"RandomCompoundFileAsXls", u"random.xls"_qs,
                     [](const QString& p) {
                         // With the right signature the noise gets past a check of the first
                         // bytes, so the faults must be found in the sector tables.
                         WriteFile(p, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + RandomBytes(20000, 7));
                     },
                     u"ImpDamagedFile"_qs});
    cases.push_back({"CompoundFileWithWildSectors", u"wild.xls"_qs,
                     [](const QString& p) {
                         QByteArray b = ReadFile(TestDataPath(u"parts.xls"_qs));
                         // These are the 109 sector numbers of the FAT kept in the header, from
                         // byte 76 up to 512. Each becomes 0x7F000000, a sector far behind the
                         // end, which a reader must refuse before it seeks or reserves memory.
                         for (int i = 76; i < 76 + 4 * 109; i += 4)
                             b.replace(i, 4, QByteArray("\x00\x00\x00\x7F", 4));
                         WriteFile(p, b);
                     },
                     u"ImpDamagedFile"_qs});
    cases.push_back({"XlsxUnderXls", u"book.xls"_qs, [](const QString& p) { WriteFile(p, XlsxBytes()); },
                     u"ImpDamagedFile"_qs});
    cases.push_back({"XlsUnderXlsx", u"book.xlsx"_qs, [](const QString& p) { CopyPartsXls(p); }, u"ImpDamagedFile"_qs});
    cases.push_back({"EncryptedXls", u"locked.xls"_qs, [](const QString& p) { WriteFile(p, EncryptedPartsXls()); },
                     u"ImpEncryptedFile"_qs});
    // The same bytes as EncryptedXlsx below, under the other extension; the user should hear of
    // the encryption either way, not of damage.
    cases.push_back({"EncryptedXlsxUnderXls", u"locked.xls"_qs,
                     [](const QString& p) { WriteFile(p, EncryptedXlsxBytes()); },
                     u"ImpEncryptedFile"_qs});
    // PartsBiff2 writes this number into its code page record. The file is sound otherwise, so the
    // error must be about the code page and not about damage.
    cases.push_back({"Biff2CodePageWithoutConverter", u"cp.xls"_qs, [](const QString& p) { WriteFile(p, PartsBiff2(4660)); },
                     u"ImpBadCodePage"_qs});
    cases.push_back({"TextUnderXlsx", u"text.xlsx"_qs, [](const QString& p) { WriteFile(p, CsvBytes()); },
                     u"ImpDamagedFile"_qs});
    cases.push_back({"WorkbookUnderCsv", u"book.csv"_qs, [](const QString& p) { WriteFile(p, XlsxBytes()); },
                     u"ImpBadText"_qs});
    cases.push_back({"EncryptedXlsx", u"locked.xlsx"_qs,
                     [](const QString& p) { WriteFile(p, EncryptedXlsxBytes()); },
                     u"ImpEncryptedFile"_qs});
    // A compound file under .xlsx is not proof of encryption: without the EncryptedPackage stream
    // it counts as damaged.
    cases.push_back({"OtherCompoundFileAsXlsx", u"other.xlsx"_qs,
                     [](const QString& p) { WriteFile(p, CompoundFile({{u"Workbook"_qs, QByteArray(100, 'x')}})); },
                     u"ImpDamagedFile"_qs});
    // 300 MiB of blanks in the sheet, which deflate to a small file, so the limit has to be on the
    // expanded size.
    cases.push_back({"ZipBomb", u"bomb.xlsx"_qs, [](const QString& p) { WriteZipBomb(p, 300ll << 20); },
                     u"ImpTooLarge"_qs});
    cases.push_back({"SheetXmlDamaged", u"xml.xlsx"_qs,
                     [](const QString& p) {
                         QTemporaryDir dir;
                         const QString good = dir.filePath(u"g.xlsx"_qs);
                         WritePartsXlsxByHand(good);
                         // The same workbook with its sheet's XML broken off inside a cell.
                         WriteZip(p, {{u"xl/book.xml"_qs,
                                       "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                       "relationships\"><sheets><sheet name=\"S\" r:id=\"a\"/></sheets></workbook>"},
                                      {u"_rels/.rels"_qs,
                                       "<Relationships><Relationship Id=\"r\" Type=\"x/officeDocument\" "
                                       "Target=\"xl/book.xml\"/></Relationships>"},
                                      {u"xl/_rels/book.xml.rels"_qs,
                                       "<Relationships><Relationship Id=\"a\" Type=\"x/worksheet\" "
                                       "Target=\"s.xml\"/></Relationships>"},
                                      {u"xl/s.xml"_qs, "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>a"}});
                     },
                     u"ImpDamagedFile"_qs});
    // The package has no shared strings part at all, so index 99999999 must be checked against an
    // empty table.
    cases.push_back({"SharedStringIndexOutOfRange", u"sst.xlsx"_qs,
                     [](const QString& p) {
                         WriteZip(p, {{u"xl/workbook.xml"_qs,
                                       "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"S\" r:id=\"a\"/></sheets></workbook>"},
                                      {u"xl/_rels/workbook.xml.rels"_qs,
                                       "<Relationships><Relationship Id=\"a\" Type=\"x/worksheet\" "
                                       "Target=\"s.xml\"/></Relationships>"},
                                      {u"xl/s.xml"_qs, "<worksheet><sheetData><row r=\"1\"><c t=\"s\"><v>99999999</v>"
                                                       "</c></row></sheetData></worksheet>"}});
                     },
                     u"ImpDamagedFile"_qs});
    // One quoted field of 20,971,520 bytes, closed properly, so its length is the sole fault.
    cases.push_back({"CsvFieldOf20MB", u"long.csv"_qs,
                     [](const QString& p) { WriteFile(p, "a,b\n1,\"" + QByteArray(20 << 20, 'x') + "\"\n"); },
                     u"ImpLongField"_qs});
    cases.push_back({"CsvLineOf20MB", u"wide.csv"_qs,
                     [](const QString& p) {
                         QByteArray line;
                         // 21 * 1024 fields of 1023 letters and a comma make 22,020,096 bytes in
                         // one line. No single field is long, so the limit must hold for the line
                         // as well.
                         for (int i = 0; i < 21 * 1024; ++i)
                             line += QByteArray(1023, 'y') + ',';
                         WriteFile(p, "a\n" + line + "\n");
                     },
                     u"ImpLongField"_qs});
    // C3 opens a two-byte character, but 28 is a plain bracket and cannot continue it. The literal
    // is split after the byte order mark because a hex escape would swallow the letters a and b.
    cases.push_back({"InvalidUtf8AfterBom", u"bad.csv"_qs,
                     [](const QString& p) { WriteFile(p, "\xEF\xBB\xBF" "a,b\n1,2\n3,\xC3\x28\n"); }, u"ImpBadText"_qs});
    // E8 9E are the first two bytes of a three-byte character, so the fault shows only at the end
    // of the file, when the decoder is left with a rest.
    cases.push_back({"Utf8CutAfterBom", u"cut.csv"_qs,
                     [](const QString& p) { WriteFile(p, "\xEF\xBB\xBF" "a,b\n1,\xE8\x9E"); }, u"ImpBadText"_qs});
    // The length is given because the text holds a zero byte, at which a plain literal would end;
    // with it the array has 12 bytes.
    cases.push_back({"NulBytes", u"nul.csv"_qs, [](const QString& p) { WriteFile(p, QByteArray("a,b\n1,2\n3,\0\n", 12)); },
                     u"ImpBadText"_qs});
    cases.push_back({"Utf16WithoutBom", u"u16.txt"_qs,
                     [](const QString& p) {
                         // Eight characters become 16 bytes, one of each pair zero. With no byte
                         // order mark to announce UTF-16, those zeros make it bad text.
                         const QString text = u"a,b\n1,2\n"_qs;
                         WriteFile(p, QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
                     },
                     u"ImpBadText"_qs});
    // The mark and three whole characters take 8 bytes; the ninth is the first half of the line
    // break, whose second half is missing.
    cases.push_back({"Utf16OddLength", u"odd.txt"_qs,
                     [](const QString& p) { WriteFile(p, QByteArray("\xFF\xFE" "a\0,\0b\0\n", 9)); }, u"ImpBadText"_qs});
    // The quote opened in the second line swallows the rest of the file. The bytes are valid text,
    // so the key is the one for damage and not for bad text.
    cases.push_back({"QuoteNeverClosed", u"open.csv"_qs, [](const QString& p) { WriteFile(p, "a,b\n1,\"2\n3,4\n"); },
                     u"ImpDamagedFile"_qs});
    return cases;
}

} // namespace tarvik::test::importing
