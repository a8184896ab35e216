#pragma once
// Small readers of the exported files for the tests: zip entries, BIFF records, dBASE tables.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace tarvik::exporting::test {

QByteArray ReadAll(const QString& path);

// The names of a zip package's entries in their order, and one entry's data (empty when
// missing); `stored` tells whether the entry was stored without compression.
QStringList ZipEntries(const QString& path);
QByteArray ZipEntry(const QString& path, const QString& name, bool* stored = nullptr);

struct BiffRecord {
    std::uint16_t id = 0;
    QByteArray body;
};
// A stream of a compound file (the "Workbook" of an .xls), read through its allocation
// tables; empty when the file is no compound file or has no such stream.
QByteArray CompoundStream(const QByteArray& file, const QString& name);
// Splits a BIFF stream into its records (the workbook stream of a compound file); a record
// cut short ends the list with id 0xFFFF.
std::vector<BiffRecord> BiffRecords(const QByteArray& data);
std::uint16_t Word(const QByteArray& bytes, int offset);
std::uint32_t DWord(const QByteArray& bytes, int offset);

// The cells of BIFF8 records by (row, column): LABEL texts, RK and NUMBER values.
constexpr std::uint16_t kBiffLabel = 0x0204, kBiffNumber = 0x0203, kBiffRK = 0x027E, kBiffBlank = 0x0201;
struct BiffCell {
    std::uint16_t id = 0;
    QString text;
    double number = 0;
};
std::map<std::pair<int, int>, BiffCell> BiffCells(const std::vector<BiffRecord>& records);

struct DbfTable {
    std::uint8_t version = 0;
    std::uint8_t languageDriver = 0;
    QList<QByteArray> fieldNames;
    QList<int> fieldLengths;
    QList<char> fieldTypes;
    std::vector<QList<QByteArray>> records;  // values with the padding blanks removed
    bool valid = false;
};
DbfTable ReadDbf(const QString& path);

// The files in a folder, hidden ones too (temporary files of an export would show here).
QStringList FilesIn(const QString& folder);

} // namespace tarvik::exporting::test
