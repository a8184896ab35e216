#pragma once

// Unpacking a release archive (zip, rar, 7z, tar with or without compression) into a folder.
//
// The whole archive is checked before anything is written: an entry with an absolute path or
// a ".." component, a link that points outside the target folder, or an entry that is neither
// a file, a folder nor a link refuses the archive, and the target stays untouched. Nothing is
// written through a link that already lies on the way in the target folder: unpacking stops at
// such an entry with an error (the entries before it stay unpacked).

#include <QString>
#include <QtGlobal>

#include <functional>

enum class ExistingFiles { Overwrite, Keep };

// Bytes of the archive file read so far and its size.
using UnpackProgress = std::function<void(qint64 done, qint64 total)>;

// Unpacks archiveFile into targetFolder (created when missing). With ExistingFiles::Keep a file
// that exists already is left as it is. False with errorMessage on any failure.
bool UnpackArchive(const QString& archiveFile, const QString& targetFolder, ExistingFiles existing,
                   const UnpackProgress& progress, QString& errorMessage);
