#pragma once
// Screenshots for developers: renders a window offscreen to a PNG, to look at what an operator
// sees. Tests of windows call SaveWindowShot with a name; it writes only when the environment
// variable TARVIK_WINDOW_SHOTS names a folder (scripts/shots sets it), so normal runs write
// nothing.

#include <QDir>
#include <QPixmap>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

namespace tarvik::test {

// The folder screenshots go to; empty when none were asked for.
inline QString WindowShotFolder() { return qEnvironmentVariable("TARVIK_WINDOW_SHOTS"); }

// Renders the window (with what it shows now) to <folder>/<name>.png; false when no folder
// was asked for or the file could not be written.
inline bool SaveWindowShot(QWidget* AWindow, const QString& AName, const QString& AFolder = WindowShotFolder()) {
    if (AFolder.isEmpty() || !AWindow) return false;
    QDir().mkpath(AFolder);
    QString name = AName;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return AWindow->grab().save(QDir(AFolder).filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace tarvik::test
