/*
 * Joins base address, folder and file name with slashes.
 */
#include "foundation/common/UpdateServers.h"

QString UpdateFileUrl(const QString& BaseAddress, const QString& Folder, const QString& File) {
    QString url = BaseAddress;
    // One trailing slash is dropped, so "host/" and "host" give the same result.
    if (url.endsWith(QLatin1Char('/'))) url.chop(1);
    if (!Folder.isEmpty()) url += QLatin1Char('/') + Folder;
    return url + QLatin1Char('/') + File;
}

QString VersionListUrl(const QString& BaseAddress) {
    return UpdateFileUrl(BaseAddress, kProgramUpdateFolder, kVersionListFile);
}
