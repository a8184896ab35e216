/*
 * Reads exported files back from their raw bytes so that tests can compare contents. Zip packages
 * go through minizip; an .xls goes from CompoundStream, which follows the sector tables to the
 * workbook stream, to BiffRecords, which cuts it into records, and on to BiffCells, which decodes
 * the values. Word and DWord fetch the little-endian numbers for these readers and for ReadDbf.
 * Most failures come back as empty results or a flag rather than as exceptions.
 */
#include "ExportTestSupport.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <minizip/unzip.h>

namespace tarvik::exporting::test {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList ZipEntries(const QString& path)
{
    QStringList names;
    unzFile zip = unzOpen(QFile::encodeName(path).constData());
    if (!zip)
        return names;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
            names << QString::fromUtf8(name);
    }
    unzClose(zip);
    return names;
}

QByteArray ZipEntry(const QString& path, const QString& name, bool* stored)
{
    QByteArray data;
    unzFile zip = unzOpen(QFile::encodeName(path).constData());
    if (!zip)
        return data;
    // The 1 asks minizip for a case-sensitive match of the entry name.
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        unz_file_info info;
        unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        // Method 0 means stored. The flag is written only once the entry is open, so for a missing
        // entry the caller's value stays as it was.
        if (stored)
            *stored = info.compression_method == 0;
        char buffer[65536];
        int n;
        // The call returns the number of bytes read, 0 at the end and a negative number on error;
        // either of the last two ends the loop.
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return data;
}

// Low byte first: 34 12 gives 0x1234. The casts keep bytes from 0x80 up from being sign-extended
// where char is signed. The caller must make sure that offset + 1 lies inside the array.
std::uint16_t Word(const QByteArray& bytes, int offset)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                      (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

std::uint32_t DWord(const QByteArray& bytes, int offset)
{
    // The high word is widened before the shift, so that values from 0x8000 up do not run into the
    // sign bit of an int.
    return Word(bytes, offset) | (static_cast<std::uint32_t>(Word(bytes, offset + 2)) << 16);
}

QByteArray CompoundStream(const QByteArray& file, const QString& name)
{
    // The 512 bytes cover the fixed header, including the 109 table entries read below: 76 + 4 *
    // 109 = 512.
    if (!file.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")) || file.size() < 512)
        return {};
    // The header holds sector sizes as powers of two: 9 gives 512 bytes and 6 gives 64.
    const int sector = 1 << Word(file, 30), mini = 1 << Word(file, 32);
    const std::uint32_t cutoff = DWord(file, 56);
    // The header takes the place of one sector, so sector 0 starts at offset 512 when sectors have
    // 512 bytes.
    const auto sectorData = [&](std::uint32_t s) { return file.mid(static_cast<int>((s + 1) * sector), sector); };
    // The FAT: its sectors listed in the header, then in the DIFAT chain.
    std::vector<std::uint32_t> fatSectors;
    for (int i = 0; i < 109; ++i)
        fatSectors.push_back(DWord(file, 76 + 4 * i));
    // The last four bytes of each DIFAT sector lead to the next one, so a 512-byte sector holds
    // 127 entries and a link. The count n also ends a chain that runs in a circle.
    for (std::uint32_t d = DWord(file, 68), n = DWord(file, 72); n > 0 && d < 0xFFFFFFFA; --n) {
        const QByteArray s = sectorData(d);
        for (int i = 0; i < sector / 4 - 1; ++i)
            fatSectors.push_back(DWord(s, 4 * i));
        d = DWord(s, sector - 4);
    }
    std::vector<std::uint32_t> fat;
    // Sectors are joined in list order, because fat[s] must be the successor of sector s. The
    // count in the header keeps unused list entries out.
    for (std::uint32_t i = 0; i < DWord(file, 44) && i < fatSectors.size(); ++i) {
        const QByteArray s = sectorData(fatSectors[i]);
        for (int k = 0; k < sector / 4; ++k)
            fat.push_back(DWord(s, 4 * k));
    }
    const auto chain = [&](std::uint32_t start) {
        QByteArray data;
        // End marks are larger than any index in the table and so stop the loop; guard stops a
        // circular chain. The result is whole sectors, which callers cut to the stream's size.
        for (std::uint32_t s = start, guard = 0; s < fat.size() && guard < fat.size(); s = fat[s], ++guard)
            data.append(sectorData(s));
        return data;
    };
    const QByteArray dir = chain(DWord(file, 48));
    if (dir.size() < 128)
        return {};
    // The first directory entry is the root, and its start sector leads to the mini stream that
    // holds the small streams.
    const QByteArray miniStream = chain(DWord(dir, 116));
    const QByteArray miniFatData = chain(DWord(file, 60));
    for (int at = 0; at + 128 <= dir.size(); at += 128) {
        const int nameBytes = Word(dir, at + 64);
        // Type 2 is a stream. The name length is in bytes and includes the closing zero:
        // "Workbook" has 18, and 18 / 2 - 1 gives 8 characters.
        if (dir[at + 66] != 2 || nameBytes < 2)
            continue;
        const QString entry = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + at), nameBytes / 2 - 1);
        if (entry != name)
            continue;
        const std::uint32_t start = DWord(dir, at + 116), size = DWord(dir, at + 120);
        // Streams from the cutoff up lie in ordinary sectors; smaller ones are gathered below from
        // pieces of the mini stream.
        if (size >= cutoff)
            return chain(start).left(static_cast<int>(size));
        QByteArray data;
        for (std::uint32_t s = start, guard = 0; s < 0xFFFFFFFA && guard < 1u << 20; ++guard) {
            data.append(miniStream.mid(static_cast<int>(s) * mini, mini));
            // A link beyond the end of the mini FAT is treated as an end mark.
            s = static_cast<int>(4 * s + 4) <= miniFatData.size() ? DWord(miniFatData, static_cast<int>(4 * s)) : 0xFFFFFFFE;
        }
        return data.left(static_cast<int>(size));
    }
    return {};
}

std::vector<BiffRecord> BiffRecords(const QByteArray& file)
{
    const QByteArray workbook = CompoundStream(file, QStringLiteral("Workbook"));
    // Without a Workbook stream the bytes themselves are taken as a bare BIFF stream.
    const QByteArray& data = workbook.isEmpty() ? file : workbook;
    std::vector<BiffRecord> records;
    int at = 0;
    while (at + 4 <= data.size()) {
        // Each record has a four-byte head, id and length, so a body of 8 bytes moves the position
        // on by 12.
        const int length = Word(data, at + 2);
        if (at + 4 + length > data.size()) {
            records.push_back({0xFFFF, {}});
            break;
        }
        records.push_back({Word(data, at), data.mid(at + 4, length)});
        at += 4 + length;
    }
    // One to three bytes left over are too few for a head and also count as a cut record; the
    // check on the last id avoids a second mark.
    if (at != data.size() && (records.empty() || records.back().id != 0xFFFF))
        records.push_back({0xFFFF, {}});
    return records;
}

std::map<std::pair<int, int>, BiffCell> BiffCells(const std::vector<BiffRecord>& records)
{
    std::map<std::pair<int, int>, BiffCell> cells;
    for (const auto& r : records) {
        if (r.id != kBiffLabel && r.id != kBiffNumber && r.id != kBiffRK && r.id != kBiffBlank)
            continue;
        BiffCell c;
        c.id = r.id;
        if (r.id == kBiffLabel) {
            // Row, column and format take six bytes, then come the character count, a flag byte
            // and the text. Flag bit 0 means two bytes per character, otherwise one.
            const int n = Word(r.body, 6);
            const QByteArray chars = r.body.mid(9);
            if (r.body[8] & 1)
                c.text = QString::fromUtf16(reinterpret_cast<const char16_t*>(chars.constData()), n);
            else
                c.text = QString::fromLatin1(chars.left(n));
        } else if (r.id == kBiffRK) {
            const std::uint32_t rk = DWord(r.body, 6);
            double v = 0;
            // Bit 1 marks a signed integer in the upper 30 bits, and bit 0 a value to be divided
            // by 100: 603 is 150 * 4 + 3 and gives 1.5.
            if (rk & 2) {
                v = static_cast<std::int32_t>(rk) >> 2;
            } else {
                // Otherwise the upper 30 bits are the top of a double whose other bits are zero:
                // 0x3FF00000 gives 1.0.
                const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
                std::memcpy(&v, &bits, 8);
            }
            c.number = (rk & 1) ? v / 100 : v;
        } else if (r.id == kBiffNumber) {
            std::memcpy(&c.number, r.body.constData() + 6, 8);
        }
        // A blank cell is entered too, told apart by its id; a later record for the same cell
        // replaces the earlier one.
        cells[{Word(r.body, 0), Word(r.body, 2)}] = c;
    }
    return cells;
}

// valid is set only after the lengths agree; a table returned earlier may already hold header
// fields.
DbfTable ReadDbf(const QString& path)
{
    DbfTable table;
    const QByteArray data = ReadAll(path);
    if (data.size() < 33)
        return table;
    table.version = static_cast<std::uint8_t>(data[0]);
    const unsigned count = Word(data, 4) | (static_cast<unsigned>(Word(data, 6)) << 16);
    const int headerLength = Word(data, 8);
    const int recordLength = Word(data, 10);
    table.languageDriver = static_cast<std::uint8_t>(data[29]);
    int at = 32;
    while (at < data.size() && data[at] != '\x0D') {
        const QByteArray descriptor = data.mid(at, 32);
        table.fieldNames << descriptor.left(11).left(descriptor.indexOf('\0'));
        table.fieldTypes << descriptor[11];
        table.fieldLengths << static_cast<unsigned char>(descriptor[16]);
        at += 32;
    }
    // The loop stops on the 0x0D that closes the field list, and the header length includes it:
    // four fields give 32 + 4 * 32 + 1 = 161.
    if (at + 1 != headerLength)
        return table;
    // Each record begins with a one-byte deletion flag, hence the 1 here and the + 1 in the record
    // offset below.
    int sum = 1;
    for (int length : table.fieldLengths)
        sum += length;
    // The file must end exactly one byte after the last record, and that byte must be the 0x1A end
    // mark.
    if (sum != recordLength || data.size() != headerLength + static_cast<qsizetype>(count) * recordLength + 1 ||
        data.back() != '\x1A')
        return table;
    for (unsigned r = 0; r < count; ++r) {
        int offset = headerLength + static_cast<int>(r) * recordLength + 1;
        QList<QByteArray> values;
        for (int length : table.fieldLengths) {
            QByteArray value = data.mid(offset, length);
            // Only trailing blanks go; those in front of a right-aligned number stay.
            while (value.endsWith(' '))
                value.chop(1);
            values << value;
            offset += length;
        }
        table.records.push_back(values);
    }
    table.valid = true;
    return table;
}

QStringList FilesIn(const QString& folder)
{
    // Sorted by name, so that a test can compare the result with a fixed list; folders are left
    // out.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace tarvik::exporting::test
