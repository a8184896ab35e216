/*
 * Works out picture sizes and hands files to the desktop. The opening routines pass through
 * ShellOpen, except that ShellOpenParams starts an executable lying in the program folder itself.
 */
#include "datamodule/files/ShellRoutines.h"

#include "foundation/language/ProgramFolder.h"
#include "platform/os/Processes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QHash>
#include <QMimeDatabase>

QSize FitImageToParent(const QSize& PictureSize, const QSize& ParentSize) {
    // Both picture sides are divisors below, so neither may be zero.
    if (PictureSize.height() <= 0 || PictureSize.width() <= 0 || ParentSize.height() <= 0) return {};
    // 64-bit values keep the products from overflowing int.
    const qint64 pw = PictureSize.width(), ph = PictureSize.height();
    const qint64 cw = ParentSize.width(), chh = ParentSize.height();
    // Parent wider in proportion: cw / chh > pw / ph, compared without division.
    if (cw * ph > pw * chh) return QSize(int(pw * chh / ph), int(chh));
    // A 400x300 picture in a 200x300 parent: 200*300 is not above 400*300, so the width stays 200
    // and the height is 300*200/400 = 150.
    return QSize(int(cw), int(ph * cw / pw));
}

bool ShowImageFullScreen(const QString& FileName) {
    if (!QFileInfo(FileName).isFile()) return false;
    return ShellOpen(FileName);
}

bool OpenStoredFile(const QString& FileName, const ConfirmLaunch& Confirm) {
    if (!QFileInfo(FileName).isFile()) return false;
    return ShellOpen(FileName, Confirm);
}

QIcon FileTypeIcon(const QString& FileName) {
    static QHash<QString, QIcon> byExtension;  // main thread only
    const QString ext = QFileInfo(FileName).suffix().toLower();
    const auto found = byExtension.constFind(ext);
    if (found != byExtension.constEnd()) return *found;
    // MatchExtension goes by the name alone, so no file "x." has to exist.
    const QMimeType type = QMimeDatabase().mimeTypeForFile("x." + ext, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    // A null icon is stored too, so an unknown type is not looked up again.
    byExtension.insert(ext, icon);
    return icon;
}

bool ShellOpenParams(const QString& FileName, const QString& Parameters) {
    const QFileInfo file(FileName);
    // The file must lie directly in the program folder; one in a subfolder goes to ShellOpen.
    const bool ownProgram = file.isFile() && file.isExecutable() &&
                            QDir(file.absolutePath()) == QDir(GetExePath());
    if (ownProgram)
        return StartDetached(file.absoluteFilePath(), QProcess::splitCommand(Parameters), file.absolutePath());
    return ShellOpen(FileName);
}
