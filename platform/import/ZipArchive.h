#pragma once
// Entries of a zip file read by name, with bounds: an entry that expands past 1 GiB, or past
// 100 MB at more than 100 times its compressed size, is refused as a zip bomb; an entry whose
// text is kept whole (a workbook's strings, styles, relations) may hold at most 256 MB.

#include "platform/import/ImportSource.h"

#include <QByteArray>
#include <QString>

namespace tarvik::importing {

constexpr qint64 kMaxZipEntry = qint64(1) << 30;
constexpr qint64 kZipRatioFloor = 100 * 1024 * 1024;
constexpr qint64 kZipMaxRatio = 100;
constexpr qint64 kMaxHeldEntry = 256 * 1024 * 1024;

class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens a zip file; a compound file (an encrypted workbook) or any other file is refused.
    bool Open(const QString& path, ImportError& error);
    const QString& Display() const { return m_display; }

    bool Has(const QString& name);
    // Opens an entry for reading in pieces (one entry at a time).
    bool OpenEntry(const QString& name, ImportError& error);
    // The next piece of the open entry; empty at its end (the checksum then checked).
    bool ReadEntry(QByteArray& piece, ImportError& error);
    void CloseEntry();
    // A whole entry of at most kMaxHeldEntry bytes.
    bool ReadWhole(const QString& name, QByteArray& data, ImportError& error);

    ImportError Damaged(const QString& detail) const { return {QStringLiteral("ImpDamagedFile"), m_display, detail}; }

private:
    void* m_zip = nullptr;
    QString m_display;
    QString m_entry;
    bool m_entryOpen = false;
    qint64 m_read = 0;
    qint64 m_compressed = 0;
};

// Whether the file at `path` is a compound file holding an encrypted package (an encrypted
// xlsx) or a workbook stream with a FILEPASS record cannot be told apart from outside, so the
// readers share this check of the compound file's directory for "EncryptedPackage".
bool IsEncryptedPackage(const QString& path);

} // namespace tarvik::importing
