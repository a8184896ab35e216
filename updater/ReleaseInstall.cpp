/*
 * Installs an archive by unpacking it into a staging folder inside the installation, then moving
 * the files into place one at a time. Each file about to be replaced is first moved to a backup
 * folder, and the list of completed steps lets a failure be undone from there. Both working
 * folders are cleared at the start and again on every return.
 */
#include "updater/ReleaseInstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarvik::updater {

namespace {

// Keeping both folders inside the installation normally puts them on its file system, which rename
// needs: it cannot move a file across file systems.
const QString kStaging = QStringLiteral(".update-staging");
const QString kBackup = QStringLiteral(".update-backup");

// rename(2): replaces an existing file at `to` in one step (QFile::rename refuses to).
bool Move(const QString& from, const QString& to, QString& error) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    error = QStringLiteral("%1: %2").arg(to, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// The staged files and links (not folders), relative to the staging folder.
QStringList StagedFiles(const QString& staging) {
    QStringList files;
    // System adds links whose target is missing, and Hidden adds dot files. Links to folders are
    // not descended into.
    QDirIterator it(staging, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(staging).relativeFilePath(it.next());
    files.sort();
    return files;
}

struct TMoved {
    QString Relative;
    // Decides the undo step: true restores the backup, false deletes the new file.
    bool HadOld = false;
};

} // namespace

bool InstallArchive(const QString& archiveFile, const QString& folder, ExistingFiles existing, QStringList& files,
                    QString& error, const UnpackProgress& progress) {
    files.clear();
    const QDir target(folder);
    const QString staging = target.filePath(kStaging);
    const QString backup = target.filePath(kBackup);
    QDir(staging).removeRecursively();
    QDir(backup).removeRecursively();
    // The destructor runs after the undo loop on a failed return, so the backups are still there
    // when they are needed.
    struct TCleanUp {
        QString a, b;
        ~TCleanUp() {
            QDir(a).removeRecursively();
            QDir(b).removeRecursively();
        }
    } cleanUp{staging, backup};

    if (!UnpackArchive(archiveFile, staging, ExistingFiles::Overwrite, progress, error)) return false;
    files = StagedFiles(staging);

    // The closing slash keeps a sibling out: "/opt/app2/" does not start with "/opt/app/", though
    // it does start with "/opt/app".
    const QString root = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QList<TMoved> moved;
    for (const QString& relative : std::as_const(files)) {
        const QString installed = target.filePath(relative);
        const QFileInfo old(installed);
        // exists() follows links and is false for a dangling one, so links are asked for
        // separately.
        const bool exists = old.exists() || old.isSymLink();
        // A kept file's new copy goes away with the staging folder, but its name stays in files.
        if (exists && existing == ExistingFiles::Keep) continue;
        TMoved step{relative, exists};
        bool ok = true;
        // A file never replaces a folder, and nothing is written through a link on the way
        // out of the installation folder.
        const QString parent = old.absolutePath();
        // The folder has to exist before the check below, since canonicalFilePath returns an empty
        // string for a missing path.
        QDir().mkpath(parent);
        if (old.isDir() && !old.isSymLink()) {
            ok = false;
            error = QStringLiteral("%1: is a folder").arg(installed);
        } else if (!(QFileInfo(parent).canonicalFilePath() + QLatin1Char('/')).startsWith(root)) {
            ok = false;
            error = QStringLiteral("%1: leaves the installation folder").arg(installed);
        }
        if (ok && exists) ok = Move(installed, QDir(backup).filePath(relative), error);
        // This file is not in moved yet, so its old version is put back here rather than by the
        // loop below. The separate string preserves the first error.
        if (ok && !Move(QDir(staging).filePath(relative), installed, error)) {
            ok = false;
            if (exists) {
                QString ignored;
                Move(QDir(backup).filePath(relative), installed, ignored);
            }
        }
        if (!ok) {
            // Back to the installation as it was.
            for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
                QString ignored;
                const QString path = target.filePath(it->Relative);
                // The rename puts the old file over the new one in one step.
                if (it->HadOld) Move(QDir(backup).filePath(it->Relative), path, ignored);
                else QFile::remove(path);
            }
            files.clear();
            return false;
        }
        // Recorded only once the new file is in place, so the undo loop meets completed steps
        // only.
        moved.append(step);
    }
    return true;
}

} // namespace tarvik::updater
