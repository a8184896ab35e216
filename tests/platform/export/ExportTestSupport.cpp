#include "ExportTestSupport.h"

#include <QDir>
#include <QFile>
#include <minizip/unzip.h>

namespace tarvik::exporting::test {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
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
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        unz_file_info info;
        unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        if (stored)
            *stored = info.compression_method == 0;
        char buffer[65536];
        int n;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return data;
}

std::uint16_t Word(const QByteArray& bytes, int offset)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                      (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

std::vector<BiffRecord> BiffRecords(const QByteArray& data)
{
    std::vector<BiffRecord> records;
    int at = 0;
    while (at + 4 <= data.size()) {
        const int length = Word(data, at + 2);
        if (at + 4 + length > data.size()) {
            records.push_back({0xFFFF, {}});
            break;
        }
        records.push_back({Word(data, at), data.mid(at + 4, length)});
        at += 4 + length;
    }
    if (at != data.size() && (records.empty() || records.back().id != 0xFFFF))
        records.push_back({0xFFFF, {}});
    return records;
}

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
    if (at + 1 != headerLength)
        return table;
    int sum = 1;
    for (int length : table.fieldLengths)
        sum += length;
    if (sum != recordLength || data.size() != headerLength + static_cast<qsizetype>(count) * recordLength + 1 ||
        data.back() != '\x1A')
        return table;
    for (unsigned r = 0; r < count; ++r) {
        int offset = headerLength + static_cast<int>(r) * recordLength + 1;
        QList<QByteArray> values;
        for (int length : table.fieldLengths) {
            QByteArray value = data.mid(offset, length);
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
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace tarvik::exporting::test
