/*
 * Skips an optional 8-byte header, then tries the picture signatures in turn, the first match
 * winning. Each test checks the size first, which keeps its reads inside the data.
 */
#include "datamodule/files/GraphicExt.h"

#include <QtEndian>

namespace {

// Neither reader checks bounds, so the caller must have tested the size.
quint16 U16(const QByteArray& d, qsizetype at) { return qFromLittleEndian<quint16>(d.constData() + at); }
quint32 U32(const QByteArray& d, qsizetype at) { return qFromLittleEndian<quint32>(d.constData() + at); }

// The header is taken as one only when count, type and length all match.
qsizetype HeaderLength(const QByteArray& d) {
    constexpr qsizetype kHeader = 8;
    if (d.size() < kHeader) return 0;
    // A value of 108 bytes beginning 01 00 00 01 64 00 00 00 has a header: count 1, type 0100h,
    // length 100 = 108 - 8.
    const bool header = U16(d, 0) == 1 && U16(d, 2) == 0x0100 && U32(d, 4) == quint32(d.size() - kHeader);
    return header ? kHeader : 0;
}

} // namespace

QString GetGraphicExt(const QByteArray& Data, qsizetype* PictureStart) {
    const qsizetype start = HeaderLength(Data);
    if (PictureStart) *PictureStart = start;
    const QByteArray d = Data.mid(start);
    const qsizetype n = d.size();
    if (n >= 14 && d.startsWith("BM")) return QStringLiteral("bmp");
    if (n >= 8 && d.startsWith("\x89PNG\r\n\x1a\n")) return QStringLiteral("png");
    if (n >= 2 && d.startsWith("\xff\xd8")) return QStringLiteral("jpg");
    if (n >= 22 && U32(d, 0) == 0x9AC6CDD7u) return QStringLiteral("wmf");
    if (n >= 100 && U32(d, 40) == 0x464D4520u) return QStringLiteral("emf");
    // The loosest test must stay last: an emf begins 01 00 00 00, so its bytes 2 and 3 would pass
    // here as well.
    if (n >= 6 && U16(d, 2) <= 1) return QStringLiteral("ico");
    return {};
}
