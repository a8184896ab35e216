#pragma once
// The program's pictures from the shipped icon set: one table maps each of the system's picture
// names ("Save", "kcmx", "genpdb" ...) to an icon of the Breeze theme, whose files are built
// into the program, so every desktop shows the same pictures. Names compare without regard to
// case, as the desktop compares program resources.

#include <QIcon>
#include <QString>

// The scalable icon of the name; a null icon when the table has no icon for it or the
// toolkit cannot read the icon files.
QIcon ThemeIcon(const QString& AName);
// The program's own icon (windows, the desktop's launcher).
QIcon ProgramIcon();
