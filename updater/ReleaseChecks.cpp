/*
 * Supplies the separate checks used to judge a downloaded release: a partial CRC-32, a whole-file
 * SHA-256, an Ed25519 signature check and a reader for the version list. ParseVersionList does not
 * look at signatures, so a caller has to pass the same raw bytes to VerifySignature first. Nothing
 * here compares a file's digest with the list; that is left to the caller.
 */
#include "updater/ReleaseChecks.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <array>
#include <sodium.h>

#ifndef TARVIK_RELEASE_PUBLIC_KEY
#error "TARVIK_RELEASE_PUBLIC_KEY must name the publisher's Ed25519 public key in hex"
#endif

namespace tarvik::updater {

namespace {

// Built on the first call and shared afterwards; initialisation of a local static is thread-safe
// in C++.
const std::array<quint32, 256>& CrcTable() {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            // Each round handles one bit, lowest first. For n = 128, seven shifts bring c to 1 and
            // the eighth yields 0xEDB88320, which becomes t[128].
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Reads "version", "CRCValue" and "SHA256" under the current element; false on bad XML.
bool ReadChildren(QXmlStreamReader& xml, TVersionList& list) {
    // Each branch must consume its child up to the end tag, or the loop would lose its place. When
    // an element is repeated, the last one wins.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("version")) {
            list.Version = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("CRCValue")) {
            list.CRCValue = CrcValueOf(xml.readElementText());
        } else if (xml.name() == QLatin1String("SHA256")) {
            static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
            const QString text = xml.readElementText().trimmed();
            // Upper-case digits or a wrong length leave the field empty.
            list.SHA256 = hex.match(text).hasMatch() ? text : QString();
        } else {
            xml.skipCurrentElement();
        }
    }
    return !xml.hasError();
}

} // namespace

// Neither the start value nor the final inversion is applied here, so data can be fed in several
// pieces through the same crc.
void UpdateCRC32(const uchar* buffer, quint16 count, quint32& crc) {
    const auto& table = CrcTable();
    for (quint16 i = 0; i < count; ++i) crc = table[(crc ^ buffer[i]) & 0xFF] ^ (crc >> 8);
}

qint32 GetFileCRC32(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    // A file of 70,000 bytes is checked over its first 4,464 only.
    const auto count = quint16(file.size() & 0xFFFF);
    if (count == 0) return 0;
    const QByteArray head = file.read(count);
    if (head.size() != count) return 0;
    quint32 crc = 0xFFFFFFFFu;
    UpdateCRC32(reinterpret_cast<const uchar*>(head.constData()), count, crc);
    // Results above 0x7FFFFFFF turn negative: 0xEDB88320 becomes -306674912.
    return qint32(~crc);
}

qint32 CrcValueOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? qint32(value) : 0;
}

QString FileSha256(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the device in pieces rather than loading the archive whole, and returns false if
    // reading fails.
    if (!hash.addData(&file)) return QString();
    return QString::fromLatin1(hash.result().toHex());
}

QByteArray ReleasePublicKey() { return QByteArray::fromHex(TARVIK_RELEASE_PUBLIC_KEY); }

bool VerifySignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey) {
    // Repeated calls are allowed: libsodium returns 1 when it is already initialised, and only a
    // negative value means failure.
    if (sodium_init() < 0) return false;
    // The verify function takes bare pointers for signature and key, so wrong lengths must be
    // refused before it reads them.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const uchar*>(signature.constData()),
                                       reinterpret_cast<const uchar*>(data.constData()), quint64(data.size()),
                                       reinterpret_cast<const uchar*>(publicKey.constData())) == 0;
}

TVersionList ParseVersionList(const QByteArray& xml) {
    TVersionList list;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement()) return list;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("tarvikqvt")) {
            list.Read = ReadChildren(reader, list);
            // A fresh list drops fields already filled before the XML error.
            if (!list.Read) return TVersionList();
            return list;
        }
        reader.skipCurrentElement();
    }
    return list;
}

} // namespace tarvik::updater
