#pragma once

// Rules for the names inside an archive, so that unpacking stays inside the target folder.
// "/" and "\" both count as separators (archives made on Windows may use either).

#include <QString>

// A relative path without ".." components and without a drive letter.
bool IsSafeEntryPath(const QString& entryPath);

// A relative link target that, seen from the folder of the link entry, stays inside the
// target folder.
bool IsSafeLinkTarget(const QString& entryPath, const QString& linkTarget);
