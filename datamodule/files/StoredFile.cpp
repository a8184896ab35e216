#include "datamodule/files/StoredFile.h"

#include "datamodule/DM.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/FileServiceConfig.h"
#include "datamodule/files/HttpFileRoutines.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

// The cached copy under the address's name, fetched from the service when missing. An address
// without a usable name is fetched anew each time under the caller's fallback name, which does
// not tell one address from another.
QString FetchFromService(const QString& download, const QString& address, const QString& fallback) {
    QString file = CacheFileName(address);
    const bool named = !file.isEmpty();
    if (!named) file = CacheFileName(fallback);
    if (file.isEmpty()) return {};
    if (!named || !QFileInfo::exists(file)) HttpDownloadFile(download + address, file);
    return QFileInfo::exists(file) ? file : QString();
}

} // namespace

TFoundFile FindStoredFile(const TStoredFileTable& Table, const QString& KeyValue, QString& Md5, QString& Url,
                          const QString& Suffix, const QString& Fallback) {
    TFoundFile found;
    try {
        const QString download = DownloadUrl();
        if (!Url.isEmpty()) {
            if (!download.isEmpty()) found.LocalFile = FetchFromService(download, Url, Fallback);
            return found;
        }
        if (Md5.isEmpty()) return found;
        QString file = CacheFileName(Md5 + Suffix);
        if (file.isEmpty()) file = CacheFileName(Fallback);
        if (file.isEmpty()) return found;
        // A cached copy that is not what the row's digest names is no copy of this file.
        if (QFileInfo::exists(file) && !FileHasMd5(file, Md5)) QFile::remove(file);
        if (QFileInfo::exists(file)) return {file, true};
        if (!DM) return found;
        if (!download.isEmpty()) {
            const QVariant moved = DM->GetFieldValue(Table.Table, Table.Url, KeyCondition(Table, KeyValue));
            const QString address = moved.isValid() && !moved.isNull() ? moved.toString() : QString();
            if (!address.isEmpty()) {
                Url = address;
                Md5.clear();
                found.LocalFile = FetchFromService(download, address, Fallback);
                return found;
            }
        }
        const auto row = DM->DataFrom(
            QStringLiteral("select %1 from %2 where %3").arg(Table.Body, Table.Table, KeyCondition(Table, KeyValue)));
        if (!row || row->IsEmpty() || row->Fields(0).IsNull()) return found;
        if (WriteWholeFile(file, row->Fields(0).AsBytes())) found = {file, true};
    } catch (const std::exception&) {
        // A file that cannot be found is reported missing by the caller.
    }
    return found;
}

QString RenameToAddress(const QString& LocalFile, const QString& Address) {
    const QString renamed = CacheFileName(Address);
    if (renamed.isEmpty() || renamed == LocalFile) return LocalFile;
    if (QFileInfo::exists(renamed)) {
        QFile::remove(LocalFile);
        return renamed;
    }
    return QFile::rename(LocalFile, renamed) ? renamed : LocalFile;
}

QString LoadStoredFile(const TStoredFileTable& Table, const QString& KeyValue, QString& Md5, QString& Url,
                       const QString& AttachmentName) {
    const QString suffix = QFileInfo(SafeCacheName(AttachmentName)).suffix();
    const QString dotSuffix = suffix.isEmpty() ? QString() : "." + suffix;
    const TFoundFile found = FindStoredFile(Table, KeyValue, Md5, Url, dotSuffix, KeyValue + dotSuffix);
    if (found.LocalFile.isEmpty() || !found.InDatabase || UploadUrl().isEmpty()) return found.LocalFile;
    QByteArray bytes;
    if (!ReadWholeFile(found.LocalFile, bytes)) return found.LocalFile;
    const TMoveOutcome moved =
        MoveToFileService(Table, KeyValue, bytes, Md5, QFileInfo(found.LocalFile).fileName());
    if (moved.Result != TMoveResult::Moved && moved.Result != TMoveResult::MovedElsewhere) return found.LocalFile;
    Md5.clear();
    Url = moved.Address;
    // A row moved by another workstation may name other bytes: the copy keeps its own name.
    return moved.Result == TMoveResult::Moved ? RenameToAddress(found.LocalFile, moved.Address) : found.LocalFile;
}
