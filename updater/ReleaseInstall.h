#pragma once
// Installing a checked release archive into the installation folder.

#include "platform/archive/UnpackArchive.h"

#include <QString>
#include <QStringList>

namespace tarvik::updater {

// Unpacks the archive into a staging folder inside `folder` and, only when all of it unpacked,
// moves its files into `folder` (replacing installed files by renaming, or with
// ExistingFiles::Keep leaving files that exist). When a file cannot be moved, the files moved
// so far are put back, so the installation is either the old one or the new one. No entry
// leaves the folder (UnpackArchive refuses such archives). `files` gets the relative paths
// of the archive's files ("/" separated). False with `error` on any failure.
bool InstallArchive(const QString& archiveFile, const QString& folder, ExistingFiles existing, QStringList& files,
                    QString& error, const UnpackProgress& progress = {});

} // namespace tarvik::updater
