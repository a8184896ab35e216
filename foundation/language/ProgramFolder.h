#pragma once
// The program folder: the base of every file the program keeps next to itself
// (stock.ini, ColWidth.ini, Lang/, cache/, log/, ...).

#include <QString>

// The program folder with a trailing '/'; by default the folder of the executable.
QString GetExePath();

// GetExePath() + "cache/"; the folder is created when missing (a failure is ignored,
// the caller then fails on its own file).
QString GetCachePath();

// Points the program folder elsewhere (tests use a temporary copy of the shipped files).
// An empty path returns to the executable's folder. The language tables are reloaded on
// their next use.
void SetExePath(const QString& path);
