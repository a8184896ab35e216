#pragma once
// Files of the local cache folder. Their names come from stored addresses and digests, that
// is from the database and the network, so they are reduced to a plain base name before use.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The part of a stored address (or a digest) after its last "/" or "\", when that is a
// usable file name: not empty, not "." or "..", no control characters. Empty otherwise.
QString SafeCacheName(const QString& StoredName);
// GetCachePath() + SafeCacheName(StoredName); empty when the name is not usable.
QString CacheFileName(const QString& StoredName);

// MD5 of the bytes as 32 lower-case hexadecimal digits, as the database's md5() gives it.
QString Md5OfBytes(const QByteArray& Data);
// The file's bytes have the digest (compared without regard to case); false when unreadable.
bool FileHasMd5(const QString& FileName, const QString& Digest);

// The whole file; false when it cannot be read.
bool ReadWholeFile(const QString& FileName, QByteArray& Data);
// Writes the whole file (replacing it) without execute permissions; false on failure.
bool WriteWholeFile(const QString& FileName, const QByteArray& Data);

// Size of the file in bytes; 0 when it is not found.
qint64 GetFileSize64(const QString& FileName);
