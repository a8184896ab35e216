/*
 * Decides whether a target is handed to the desktop, and as what. The scheme separates addresses,
 * which must be on a short list, from local files, which are first checked for being executable
 * and may need the caller's consent.
 */
#include "platform/os/DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace {

// Extensions the desktop (or Wine, or an interpreter) would run or install.
const QSet<QString>& ExecutableExtensions() {
    static const QSet<QString> extensions{
        "exe", "com", "bat", "cmd", "msi", "scr", "pif", "cpl", "hta", "vbs", "vbe", "js", "jse", "wsf", "wsh",
        "ps1", "lnk", "reg", "sh", "bash", "csh", "ksh", "zsh", "fish", "command", "py", "pyw", "pl", "rb",
        "php", "jar", "run", "bin", "appimage", "desktop", "deb", "rpm", "flatpakref"};
    return extensions;
}

bool HasExecutableExtension(const QString& fileName) {
    return ExecutableExtensions().contains(QFileInfo(fileName).suffix().toLower());
}

bool IsWebOrMailScheme(const QString& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
}

} // namespace

bool IsExecutableTarget(const QString& fileName) {
    // The name alone is enough, so a file that is missing or has no execute bit still counts when
    // its extension is listed.
    if (HasExecutableExtension(fileName)) return true;
    const QFileInfo info(fileName);
    if (info.isSymLink() && HasExecutableExtension(info.symLinkTarget())) return true;
    constexpr auto anyExecute = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    // The isFile test keeps folders out, whose execute bits only mean that they may be entered.
    return info.isFile() && (info.permissions() & anyExecute);
}

bool ShellOpen(const QString& target, const ConfirmLaunch& confirm) {
    const QUrl url(target);
    const QString scheme = url.scheme().toLower();
    // A one-letter scheme is a drive letter of a Windows-style path, not an address.
    if (scheme.size() > 1 && scheme != "file") {
        if (!IsWebOrMailScheme(scheme)) return false;
        return QDesktopServices::openUrl(url);
    }
    const QString fileName = scheme == "file" ? url.toLocalFile() : target;
    // An empty confirm counts as a refusal, and confirm is not asked about files that are not
    // executable.
    if (IsExecutableTarget(fileName) && !(confirm && confirm(fileName))) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}
