/*
 * Both checks judge a name by its text alone, without looking at the disk: it is split at either
 * separator, and a link's own path must pass before its target is followed as a count of folder
 * depth.
 */
#include "platform/archive/ArchivePaths.h"

#include <QRegularExpression>

namespace {

QStringList Components(const QString& path) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return path.split(separators);
}

bool IsAbsolute(const QString& path) {
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    return path.startsWith('/') || path.startsWith('\\') || driveLetter.match(path).hasMatch();
}

} // namespace

bool IsSafeEntryPath(const QString& entryPath) {
    if (entryPath.isEmpty() || IsAbsolute(entryPath)) return false;
    return !Components(entryPath).contains(QStringLiteral(".."));
}

bool IsSafeLinkTarget(const QString& entryPath, const QString& linkTarget) {
    if (linkTarget.isEmpty() || IsAbsolute(linkTarget) || !IsSafeEntryPath(entryPath)) return false;
    // Depth below the target folder of the folder that holds the link.
    int depth = 0;
    QStringList folders = Components(entryPath);
    folders.removeLast();
    for (const QString& part : folders)
        if (!part.isEmpty() && part != ".") ++depth;
    for (const QString& part : Components(linkTarget)) {
        if (part == "..") {
            // Tested at each step, not at the end: entry a/b with target ../../a goes from depth 1
            // to 0 to -1 and is refused, although it would end at 0.
            if (--depth < 0) return false;
        } else if (!part.isEmpty() && part != ".") {
            ++depth;
        }
    }
    return true;
}
