/*
 * Reduces stored addresses to names in the cache folder and reads, writes, measures and digests
 * files. Only CacheFileName adds the folder; the file functions take the path as given and report
 * failure by their result.
 */
#include "datamodule/files/CacheFiles.h"

#include "foundation/language/ProgramFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

QString SafeCacheName(const QString& StoredName) {
    // lastIndexOf answers -1 when nothing is found, so a name without separators is kept whole.
    // "a/b\c.png" gives "c.png"; a trailing separator leaves an empty name, which is refused.
    const qsizetype cut = std::max(StoredName.lastIndexOf('/'), StoredName.lastIndexOf('\\'));
    const QString name = StoredName.mid(cut + 1);
    if (name.isEmpty() || name == "." || name == "..") return {};
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return {};
    return name;
}

QString CacheFileName(const QString& StoredName) {
    const QString name = SafeCacheName(StoredName);
    // Without this test an unusable name would answer the folder itself.
    return name.isEmpty() ? QString() : GetCachePath() + name;
}

QString Md5OfBytes(const QByteArray& Data) {
    return QString::fromLatin1(QCryptographicHash::hash(Data, QCryptographicHash::Md5).toHex());
}

bool FileHasMd5(const QString& FileName, const QString& Digest) {
    QFile file(FileName);
    if (Digest.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Reads the file in blocks, so a large one is not held in memory whole.
    if (!hash.addData(&file)) return false;
    return QString::fromLatin1(hash.result().toHex()).compare(Digest, Qt::CaseInsensitive) == 0;
}

bool ReadWholeFile(const QString& FileName, QByteArray& Data) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    Data = file.readAll();
    // readAll returns what it got even after an error, so on false Data may hold part of the file.
    return file.error() == QFile::NoError;
}

bool WriteWholeFile(const QString& FileName, const QByteArray& Data) {
    // Writes to a temporary file that commit puts in place of the target; after a short write or a
    // failed commit the old file remains.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return file.write(Data) == Data.size() && file.commit();
}

qint64 GetFileSize64(const QString& FileName) {
    const QFileInfo info(FileName);
    return info.isFile() ? info.size() : 0;
}
