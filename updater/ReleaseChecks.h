#pragma once
// The checks a release passes before the update program unpacks or starts anything of it.
//
// A version list is used only when its detached Ed25519 signature ("version.xml.sig", the 64
// signature bytes, made by the publisher over the list's exact bytes) verifies against the
// publisher's public key built into the program. The list names, for its archive, the
// whole-file SHA-256 ("SHA256", lower-case hex): an archive is used only when its digest equals
// that signed value. The published CRC value ("CRCValue") is still compared as servers have
// always published it: over the first (file size modulo 65,536) bytes only.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace tarvik::updater {

// Reflected CRC-32 (polynomial 0xEDB88320) over count bytes, continuing crc (start 0xFFFFFFFF,
// invert the end result). The count is a 16-bit number, as the published values count it.
void UpdateCRC32(const uchar* buffer, quint16 count, quint32& crc);

// The published form of an archive's CRC value: the CRC-32 of its first (size modulo 65,536)
// bytes as a signed 32-bit number; 0 for a file that cannot be read and for a size that is a
// multiple of 65,536.
qint32 GetFileCRC32(const QString& fileName);

// A published CRC value: the decimal text of a signed 32-bit number; any other text is 0.
qint32 CrcValueOf(const QString& text);

// The SHA-256 of the whole file in lower-case hex; empty when the file cannot be read.
QString FileSha256(const QString& fileName);

// The publisher's Ed25519 public key (32 bytes) this program was built with.
QByteArray ReleasePublicKey();

// Whether signature (64 bytes) is the key's Ed25519 signature over exactly these bytes.
bool VerifySignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);

// The "tarvikqvt" element under a version list's document element.
struct TVersionList {
    bool Read = false;  // the text is XML with that element
    QString Version;    // "version"
    qint32 CRCValue = 0;
    QString SHA256;     // lower-case hex; empty when missing or not 64 hex digits
};
TVersionList ParseVersionList(const QByteArray& xml);

} // namespace tarvik::updater
