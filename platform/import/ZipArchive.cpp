/*
 * Reads named zip entries through minizip in bounded pieces and turns each failure into an
 * ImportError carrying the file's display path. Open must succeed before OpenEntry, which selects
 * an entry and resets the byte counters that ReadEntry then checks after each piece. ReadWhole
 * runs that same pair in a loop with a tighter limit. The archive has one current entry, so
 * opening another ends the one before.
 */
#include "platform/import/ZipArchive.h"

#include <QDir>
#include <QFile>

#include <minizip/unzip.h>

#include <cstring>

namespace tarvik::importing {

namespace {
unzFile Zip(void* p) { return static_cast<unzFile>(p); }
constexpr char kCompoundSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
} // namespace

ZipArchive::~ZipArchive()
{
    // The entry goes first, while the zip handle it belongs to is still valid.
    CloseEntry();
    if (m_zip)
        unzClose(Zip(m_zip));
}

bool IsEncryptedPackage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024)
        return false;
    const QByteArray data = file.readAll();
    if (!data.startsWith(QByteArrayView(kCompoundSignature, 8)))
        return false;
    const char16_t name[] = u"EncryptedPackage";
    // Directory names in a compound file are UTF-16, so the raw bytes are searched; the 2 drops
    // the terminator, leaving 32 bytes for 16 letters.
    return data.contains(QByteArrayView(reinterpret_cast<const char*>(name), sizeof name - 2));
}

bool ZipArchive::Open(const QString& path, ImportError& error)
{
    m_display = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = {QStringLiteral("ImpCannotOpen"), m_display, file.errorString()};
        return false;
    }
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith(QByteArrayView(kCompoundSignature, 8))) {
        error = IsEncryptedPackage(path) ? ImportError{QStringLiteral("ImpEncryptedFile"), m_display, {}}
                                         : Damaged(QStringLiteral("OLE"));
        return false;
    }
    // The second signature is the end record, which comes first in a zip without entries.
    if (!head.startsWith("PK\x03\x04") && !head.startsWith("PK\x05\x06")) {
        error = Damaged(QStringLiteral("zip"));
        return false;
    }
    m_zip = unzOpen64(QFile::encodeName(path).constData());
    if (!m_zip) {
        error = Damaged(QStringLiteral("zip"));
        return false;
    }
    return true;
}

bool ZipArchive::Has(const QString& name)
{
    // The 2 makes minizip compare names without regard to case; OpenEntry looks up the same way.
    return m_zip && unzLocateFile(Zip(m_zip), name.toUtf8().constData(), 2) == UNZ_OK;
}

bool ZipArchive::OpenEntry(const QString& name, ImportError& error)
{
    CloseEntry();
    if (unzLocateFile(Zip(m_zip), name.toUtf8().constData(), 2) != UNZ_OK) {
        error = Damaged(name);
        return false;
    }
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(Zip(m_zip), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        error = Damaged(name);
        return false;
    }
    // Bit 0 of the flags marks an encrypted entry.
    if (info.flag & 1) {
        error = {QStringLiteral("ImpEncryptedFile"), m_display, {}};
        return false;
    }
    if (info.uncompressed_size > static_cast<ZPOS64_T>(kMaxZipEntry)) {
        error = {QStringLiteral("ImpTooLarge"), m_display, name};
        return false;
    }
    if (unzOpenCurrentFile(Zip(m_zip)) != UNZ_OK) {
        error = Damaged(name);
        return false;
    }
    m_entry = name;
    m_entryOpen = true;
    m_read = 0;
    m_compressed = static_cast<qint64>(info.compressed_size);
    return true;
}

bool ZipArchive::ReadEntry(QByteArray& piece, ImportError& error)
{
    piece.resize(1 << 16);
    const int n = unzReadCurrentFile(Zip(m_zip), piece.data(), static_cast<unsigned>(piece.size()));
    if (n < 0) {
        piece.clear();
        error = Damaged(m_entry);
        return false;
    }
    piece.resize(n);
    // Counts expanded bytes over the whole entry. With 1 MB compressed, 150 MB is refused (over
    // 100 MB and over 100 times), while with 2 MB compressed it passes.
    m_read += n;
    // The declared size may lie: what the entry really expands to decides.
    if (m_read > kMaxZipEntry || (m_read > kZipRatioFloor && m_read > kZipMaxRatio * std::max<qint64>(m_compressed, 1))) {
        piece.clear();
        error = {QStringLiteral("ImpTooLarge"), m_display, m_entry};
        return false;
    }
    if (n == 0) {
        // Cleared before closing, so a failed checksum does not make CloseEntry close the entry a
        // second time.
        m_entryOpen = false;
        if (unzCloseCurrentFile(Zip(m_zip)) != UNZ_OK) {
            error = Damaged(m_entry);
            return false;
        }
    }
    return true;
}

void ZipArchive::CloseEntry()
{
    if (m_entryOpen && m_zip)
        unzCloseCurrentFile(Zip(m_zip));
    m_entryOpen = false;
}

bool ZipArchive::ReadWhole(const QString& name, QByteArray& data, ImportError& error)
{
    data.clear();
    if (!OpenEntry(name, error))
        return false;
    QByteArray piece;
    do {
        if (!ReadEntry(piece, error))
            return false;
        // Tested before appending, so data never exceeds the limit; the entry is still unfinished
        // here and needs closing.
        if (data.size() + piece.size() > kMaxHeldEntry) {
            CloseEntry();
            error = {QStringLiteral("ImpTooLarge"), m_display, name};
            return false;
        }
        data += piece;
    } while (!piece.isEmpty());
    return true;
}

} // namespace tarvik::importing
