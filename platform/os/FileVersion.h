#pragma once

#include <QString>

// The version a program file of this system carries, as "%d.%d.%d.%d"; empty when the file
// has none (or is missing). Every program that links this routine carries the version of
// its build, so the update program can read the main program's version from its file.
QString GetFileVersion(const QString& fileName);
