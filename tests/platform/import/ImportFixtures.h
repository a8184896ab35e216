#pragma once
// The six-row parts sheet every reader is tested with, and the files that hold it in each
// format: written by the program's own export writers, by the libraries' writers or byte by
// byte here, never taken from elsewhere.

#include "platform/import/ImportSource.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvik::test::importing {

using tarvik::importing::SourceRow;

// PartNumber (text), Name (text), UnitPrice (number, once the text "1,234.5"), Qty (whole
// number), Made (date), Active (Boolean); the third record empty, the fifth without a name.
struct PartRecord {
    std::optional<QString> partNumber;
    std::optional<QString> name;
    std::optional<double> unitPrice;
    std::optional<QString> unitPriceText;  // a price stored as text
    std::optional<int> qty;
    std::optional<QDate> made;
    std::optional<bool> active;
};

QStringList PartFields();
const std::vector<PartRecord>& PartRecords();
// The records as every reader must give them (canonical texts, nulls).
QList<SourceRow> ExpectedPartRows();

// Writers of the sheet; each returns the file it wrote.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// Delimited text by the export's writer: 65001 (UTF-8), 1200 (UTF-16LE), 936 (GBK).
void WritePartsCsv(const QString& path, int codePage, bool byteOrderMark);
// libxlsxwriter, with shared strings or in constant-memory mode (inline strings).
void WritePartsXlsxWriter(const QString& path, bool constantMemory);
// Zipped here: rich-text runs, a formula string, Booleans, an error cell, the 1904 date
// system, sparse cells without references, no dimension, the strings after the sheet, a
// hidden sheet.
void WritePartsXlsxByHand(const QString& path);
// A zip of named entries (stored order kept).
void WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries);
// A zip whose single entry expands from little to `expanded` bytes of zeros.
void WriteZipBomb(const QString& path, qint64 expanded);

} // namespace tarvik::test::importing

namespace tarvik::test::importing {
// A compound file (version 3, 512-byte sectors) holding the given streams; each stream is
// padded to 4096 bytes so that all of them lie in regular sectors.
QByteArray CompoundFile(const QList<QPair<QString, QByteArray>>& streams);
// Random bytes of a fixed seed.
QByteArray RandomBytes(int size, unsigned seed);
} // namespace tarvik::test::importing

namespace tarvik::test::importing {
// A file kept beside the tests (tests/platform/import/<name>).
QString TestDataPath(const QString& name);
// parts.xls, written once by make_parts_xls.py with python3-xlwt (BIFF8 in a compound file).
void CopyPartsXls(const QString& path);
// The same workbook with a FILEPASS record in place of the first record after its BOF.
QByteArray EncryptedPartsXls();
// A bare BIFF2 worksheet stream written record by record: CODEPAGE (`codePage`, labels in it),
// INTEGER, NUMBER, LABEL (dates as labels: BIFF2 has no date cell), BOOLERR.
QByteArray PartsBiff2(int codePage = 936);
} // namespace tarvik::test::importing

namespace tarvik::test::importing {
// dBase III with its ".dbt" memo (code page 936), and Visual FoxPro with its ".fpt" memo, null
// flags, Qty as `qtyType` ('I' integer, 'B' double or 'Y' currency) and Made as 'T' date-time;
// both hold a deleted record before the first.
void WritePartsDbase3(const QString& path);
void WritePartsVisualFoxPro(const QString& path, char qtyType);
} // namespace tarvik::test::importing

namespace tarvik::test::importing {
// The parts sheet as the table "parts" of an Access (Jet 4) database; Active is a byte column
// (an Access Boolean cannot be null).
void WritePartsMdb(const QString& path);
} // namespace tarvik::test::importing
