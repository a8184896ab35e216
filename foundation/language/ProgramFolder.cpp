/*
 * Resolves the program folder from an override, else the application's folder, else the working
 * directory; the result ends in '/', so names are appended directly.
 */
#include "foundation/language/ProgramFolder.h"

#include "foundation/language/Language.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString& OverriddenExePath() {
    static QString path;
    return path;
}

QString WithSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

} // namespace

QString GetExePath() {
    if (!OverriddenExePath().isEmpty()) return OverriddenExePath();
    if (QCoreApplication::instance()) return WithSlash(QCoreApplication::applicationDirPath());
    return WithSlash(QDir::currentPath());
}

QString GetCachePath() {
    const QString path = GetExePath() + QStringLiteral("cache/");
    QDir().mkpath(path);
    return path;
}

void SetExePath(const QString& path) {
    // Empty skips WithSlash, which would make it "/" and leave an override active.
    OverriddenExePath() = path.isEmpty() ? QString() : WithSlash(QDir::cleanPath(path));
    InvalidateLanguageStrings();
}
