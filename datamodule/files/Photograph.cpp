#include "datamodule/files/Photograph.h"

#include "datamodule/DM.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/FileServiceConfig.h"
#include "datamodule/files/GraphicExt.h"
#include "datamodule/files/HttpFileRoutines.h"
#include "datamodule/files/StoredFileMove.h"
#include "foundation/common/SqlText.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

bool Alive(const TPictureTarget* target) { return target && target->Control && target->Show; }

QString Condition(const QString& keyField, const QString& keyValue) {
    return QStringLiteral("%1=\"%2\"").arg(keyField, EscapeSQLStr(keyValue));
}

// The cached copy under the address's name, fetched from the service when missing.
QString FetchFromService(const QString& download, const QString& address) {
    const QString file = CacheFileName(address);
    if (file.isEmpty()) return {};
    if (!QFileInfo::exists(file)) HttpDownloadFile(download + address, file);
    return file;
}

// Every table with a photo names its columns alike.
TStoredFileTable PhotoColumns(const QString& table, const QString& keyField) {
    TStoredFileTable columns = GoodsPhotoTable;
    columns.Table = table;
    columns.KeyField = keyField;
    return columns;
}

} // namespace

QImage PictureFromBytes(const QByteArray& Data) {
    qsizetype start = 0;
    const QString ext = GetGraphicExt(Data, &start);
    if (ext.isEmpty()) return {};
    return QImage::fromData(Data.mid(start), ext.toLatin1().constData());
}

void LoadPhotograph(const QString& Table, const QString& KeyField, const QString& KeyValue, const QString& Md5,
                    const QString& Url, const TPictureTarget* Target, QString& FileName) {
    FileName.clear();
    try {
        QString md5 = Md5, url = Url;
        if (Alive(Target)) Target->Show(QImage(), QString());
        if (!Target && md5.isEmpty() && url.isEmpty() && DM) {
            const auto row = DM->DataFrom(QStringLiteral("select photograph_md5,photograph_url from %1 where %2")
                                              .arg(Table, Condition(KeyField, KeyValue)));
            if (row && !row->IsEmpty()) {
                md5 = row->Fields(0).AsString();
                url = row->Fields(1).AsString();
            }
        }
        if (md5.isEmpty() && url.isEmpty()) return;
        const QString download = DownloadUrl();

        QString file;
        bool inDatabase = false;
        if (!url.isEmpty()) {
            if (download.isEmpty()) return;
            file = FetchFromService(download, url);
        } else {
            file = CacheFileName(md5);
            if (file.isEmpty()) return;
            inDatabase = true;
            // A cached copy that is not what the row's digest names is no copy of this photo.
            if (QFileInfo::exists(file) && !FileHasMd5(file, md5)) QFile::remove(file);
            if (!QFileInfo::exists(file) && !download.isEmpty() && DM) {
                const QVariant moved = DM->GetFieldValue(Table, "photograph_url", Condition(KeyField, KeyValue));
                const QString address = moved.isValid() && !moved.isNull() ? moved.toString() : QString();
                if (!address.isEmpty()) {
                    const QString fetched = FetchFromService(download, address);
                    if (!fetched.isEmpty() && QFileInfo::exists(fetched)) {
                        file = fetched;
                        inDatabase = false;
                    }
                }
            }
            if (inDatabase && !QFileInfo::exists(file) && DM) {
                const auto row = DM->DataFrom(QStringLiteral("select photograph from %1 where %2")
                                                  .arg(Table, Condition(KeyField, KeyValue)));
                if (row && !row->IsEmpty() && !row->Fields(0).IsNull())
                    WriteWholeFile(file, row->Fields(0).AsBytes());
            }
        }
        if (file.isEmpty() || !QFileInfo::exists(file)) return;
        FileName = file;

        QByteArray bytes;
        if (!ReadWholeFile(file, bytes)) return;
        if (inDatabase && !UploadUrl().isEmpty()) {
            const QString ext = GetGraphicExt(bytes);
            const TMoveOutcome moved =
                MoveToFileService(PhotoColumns(Table, KeyField), KeyValue, bytes, md5, "1." + ext);
            if (moved.Result == TMoveResult::Failed) return;
            if (moved.Result != TMoveResult::NotConfigured) {
                const QString renamed = CacheFileName(moved.Address);
                if (!renamed.isEmpty() && (QFileInfo::exists(renamed) || QFile::rename(file, renamed))) {
                    if (renamed != file) QFile::remove(file);
                    FileName = renamed;
                }
            }
        }
        const QImage picture = PictureFromBytes(bytes);
        if (!picture.isNull() && Alive(Target)) Target->Show(picture, FileName);
    } catch (const std::exception&) {
        // A photo that cannot be found stays empty; the window goes on without it.
    }
}
