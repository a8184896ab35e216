#pragma once
// Small desktop routines around stored files and pictures.

#include "platform/os/DesktopOpen.h"

#include <QIcon>
#include <QRect>
#include <QSize>
#include <QString>

// The size of a picture control showing a picture of PictureSize inside a parent of
// ParentSize: the parent's height when the parent is wider in proportion than the picture,
// else its width, the other side in proportion (truncated). An empty size for a picture
// without height.
QSize FitImageToParent(const QSize& PictureSize, const QSize& ParentSize);

// Shows a picture file with the desktop's picture viewer; false when the file is missing or
// the desktop could not open it. Files that would run are never launched from here.
bool ShowImageFullScreen(const QString& FileName);

// Opens a file that came from the database or the file service with the desktop's default
// application. A file the desktop would run is opened only when Confirm is given and agrees.
bool OpenStoredFile(const QString& FileName, const ConfirmLaunch& Confirm = {});

// The desktop's icon of a file's type, by its extension (compared without regard to case),
// looked up once per extension; a null icon when the desktop has none.
QIcon FileTypeIcon(const QString& FileName);

// Opens a file with parameters (none when empty). The program's own programs (the update
// program in the program folder) are started directly with the parameters; any other file is
// opened by the desktop as ShellOpen does, without parameters, refusing files that would run.
// The result of the start is ignored by the callers, as the desktop's would be.
bool ShellOpenParams(const QString& FileName, const QString& Parameters);
