/*
 * Turns a row's photo into a local file and, when a target is given, into a shown picture.
 * LoadPhotograph lets FindStoredFile choose between cache, service and database, then reads the
 * file found. Bytes that still belong to the database pass through MoveToFileService before they
 * are decoded and shown. The file name can therefore change on the way, from one made of the
 * digest to one made of the address.
 */
#include "datamodule/files/Photograph.h"

#include "datamodule/DM.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/FileServiceConfig.h"
#include "datamodule/files/GraphicExt.h"
#include "datamodule/files/StoredFile.h"

#include <exception>

namespace {

// The QPointer turns null when the control is destroyed, so this is asked again after every step
// that may run the message loop.
bool Alive(const TPictureTarget* target) { return target && target->Control && target->Show; }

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
    // Decoding starts behind the header that GetGraphicExt skipped, with the recognised type given
    // as the format.
    return QImage::fromData(Data.mid(start), ext.toLatin1().constData());
}

void LoadPhotograph(const QString& Table, const QString& KeyField, const QString& KeyValue, const QString& Md5,
                    const QString& Url, const TPictureTarget* Target, QString& FileName) {
    FileName.clear();
    try {
        const TStoredFileTable columns = PhotoColumns(Table, KeyField);
        QString md5 = Md5, url = Url;
        // Cleared first, so each early return below leaves an empty control and not the previous
        // row's photo.
        if (Alive(Target)) Target->Show(QImage(), QString());
        if (!Target && md5.isEmpty() && url.isEmpty() && DM) {
            const auto row = DM->DataFrom(QStringLiteral("select photograph_md5,photograph_url from %1 where %2")
                                              .arg(Table, KeyCondition(columns, KeyValue)));
            if (row && !row->IsEmpty()) {
                md5 = row->Fields(0).AsString();
                url = row->Fields(1).AsString();
            }
        }
        // FindStoredFile may change md5 and url through its references; the move needs the digest
        // as it was before.
        const QString oldMd5 = md5;
        const TFoundFile found = FindStoredFile(columns, KeyValue, md5, url);
        if (found.LocalFile.isEmpty()) return;
        FileName = found.LocalFile;

        QByteArray bytes;
        if (!ReadWholeFile(FileName, bytes)) return;
        // InDatabase is also set for a cached copy named by digest, so a move that failed earlier
        // is tried again without reading the row's bytes.
        if (found.InDatabase && !UploadUrl().isEmpty()) {
            const TMoveOutcome moved = MoveToFileService(columns, KeyValue, bytes, oldMd5, "1." + GetGraphicExt(bytes));
            // While the move fails the photo is not shown and the row keeps its bytes; the
            // next call tries again.
            if (moved.Result == TMoveResult::Failed) return;
            // After MovedElsewhere the file keeps its name, since the address in the row may stand
            // for other bytes.
            if (moved.Result == TMoveResult::Moved) FileName = RenameToAddress(FileName, moved.Address);
        }
        const QImage picture = PictureFromBytes(bytes);
        if (!picture.isNull() && Alive(Target)) Target->Show(picture, FileName);
    } catch (const std::exception&) {
        // A photo that cannot be found stays empty; the window goes on without it.
    }
}
