#include "platform/os/FileVersion.h"

#include <QFile>
#include <QRegularExpression>

#include <cstring>

namespace {

// The version mark of this build as it stands in the program file: a key, the four numbers
// and the terminating zero. Searching with the array's own key bytes means the program holds
// the key exactly once.
[[gnu::used]] constexpr char kVersionMark[] = "\x01TarvikFileVersion=" TARVIK_FILE_VERSION;
constexpr qsizetype kKeyLength = sizeof("\x01TarvikFileVersion=") - 1;
constexpr qsizetype kMaxVersionLength = 24;
constexpr qint64 kChunk = 1 << 20;

// The version after the key at position at, when a well-formed one stands there.
QString VersionAt(const QByteArray& data, qsizetype at) {
    const qsizetype start = at + kKeyLength;
    const qsizetype end = data.indexOf('\0', start);
    if (end < 0 || end - start > kMaxVersionLength) return {};
    static const QRegularExpression form(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)$"));
    const auto match = form.match(QString::fromLatin1(data.mid(start, end - start)));
    if (!match.hasMatch()) return {};
    return QStringLiteral("%1.%2.%3.%4")
        .arg(QString::number(match.captured(1).toUInt()), QString::number(match.captured(2).toUInt()),
             QString::number(match.captured(3).toUInt()), QString::number(match.captured(4).toUInt()));
}

} // namespace

QString GetFileVersion(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray key = QByteArray::fromRawData(kVersionMark, kKeyLength);
    // Chunks overlap by a key and a version, so a mark across a chunk border is found whole.
    const qsizetype overlap = kKeyLength + kMaxVersionLength + 1;
    QByteArray window;
    while (!file.atEnd()) {
        window += file.read(kChunk);
        for (qsizetype at = window.indexOf(key); at >= 0; at = window.indexOf(key, at + 1)) {
            const QString version = VersionAt(window, at);
            if (!version.isEmpty()) return version;
        }
        if (window.size() > overlap) window = window.right(overlap);
    }
    return {};
}
