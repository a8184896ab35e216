/*
 * Moves file bytes from a database row to the file service in an order that keeps one good copy at
 * every step. MoveToFileService checks the bytes against the row's digest, UploadVerified sends
 * them and reads them back, and only then does an update clear the row. The row is read once more
 * afterwards, because its stored address decides the result. Failures along the way become a
 * reason text in the outcome and are not raised.
 */
#include "datamodule/files/StoredFileMove.h"

#include "datamodule/DM.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/FileServiceConfig.h"
#include "datamodule/files/HttpFileRoutines.h"
#include "foundation/common/SqlText.h"

#include <exception>

// The values follow the member order of TStoredFileTable: table, key, bytes, digest, address,
// size. Swapping two still compiles but makes the update write to the wrong columns.
const TStoredFileTable GoodsPhotoTable{"wz", "partnumber", "photograph", "photograph_md5", "photograph_url",
                                       "photograph_size"};
const TStoredFileTable PersonPhotoTable{"person", "WorkingNO", "photograph", "photograph_md5", "photograph_url",
                                        "photograph_size"};
const TStoredFileTable GoodsAttachmentTable{"attachments", "ID", "FileBody", "FileMd5", "FileURL", "FileSize"};
const TStoredFileTable CustomerAttachmentTable{"attachments_customer", "ID", "FileBody", "FileMd5", "FileURL",
                                               "FileSize"};
const TStoredFileTable SupplierAttachmentTable{"attachments_supplier", "ID", "FileBody", "FileMd5", "FileURL",
                                               "FileSize"};
const TStoredFileTable PersonAttachmentTable{"attachments_person", "ID", "FileBody", "FileMd5", "FileURL",
                                             "FileSize"};
const TStoredFileTable VoucherAttachmentTable{"attachments_voucher", "ID", "FileBody", "FileMd5", "FileURL",
                                              "FileSize"};

// Only the value is escaped; the field name goes in as it is and must come from the program's own
// tables. GoodsAttachmentTable with the key 17 gives ID="17". Both texts are put in by one arg
// call, so a "%1" inside the key value is not replaced again.
QString KeyCondition(const TStoredFileTable& Table, const QString& KeyValue) {
    return QStringLiteral("%1=\"%2\"").arg(Table.KeyField, EscapeSQLStr(KeyValue));
}

namespace {

TMoveOutcome Failure(const QString& why) { return {TMoveResult::Failed, {}, why}; }

// The service must give back exactly what was sent before the database copy may go.
bool ServiceHolds(const QString& Url, const QByteArray& Bytes, const QString& Md5, QString& Error) {
    QByteArray back;
    if (!HttpGetBytes(Url, back)) {
        Error = "the uploaded file cannot be fetched back";
        return false;
    }
    // Sizes are compared first, which spares the digest when they differ. Case is ignored because
    // the two digests may be written in different letter case.
    if (back.size() != Bytes.size() || Md5OfBytes(back).compare(Md5, Qt::CaseInsensitive) != 0) {
        Error = "the service holds other bytes than were uploaded";
        return false;
    }
    return true;
}

} // namespace

QString UploadVerified(const QByteArray& Bytes, const QString& PartFileName, QString& Error) {
    const QString upload = UploadUrl();
    const QString download = DownloadUrl();
    if (upload.isEmpty() || download.isEmpty()) {
        Error = "no file service";
        return {};
    }
    try {
        // A reply that is no JSON object gives an empty address here, while a failed request
        // raises and ends in the handler below.
        const QString address = GetJSONValue(HttpUploadBytes(upload, Bytes, PartFileName), "cFileUrl");
        if (address.isEmpty()) {
            Error = "the service named no address";
            return {};
        }
        // The address is handed out only after this check; an empty result stops MoveToFileService
        // before it touches the row.
        if (!ServiceHolds(download + address, Bytes, Md5OfBytes(Bytes), Error)) return {};
        return address;
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        return {};
    }
}

TMoveOutcome MoveToFileService(const TStoredFileTable& Table, const QString& KeyValue, const QByteArray& Bytes,
                               const QString& StoredMd5, const QString& PartFileName) {
    const QString upload = UploadUrl();
    const QString download = DownloadUrl();
    // The default outcome is NotConfigured, which LoadPhotograph does not treat as a failure: the
    // photo is still shown from its local file.
    if (upload.isEmpty() || download.isEmpty() || !DM) return {};
    // The update below clears the row by this digest, so bytes that do not match it must not take
    // the row's place. An empty digest could not single out the row's content either.
    if (StoredMd5.isEmpty() || Md5OfBytes(Bytes).compare(StoredMd5, Qt::CaseInsensitive) != 0)
        return Failure("the bytes do not have the stored digest");
    try {
        QString error;
        const QString address = UploadVerified(Bytes, PartFileName, error);
        if (address.isEmpty()) return Failure(error);

        // For key 17 and 2048 bytes in GoodsAttachmentTable the statement sets FileBody and
        // FileMd5 to null, FileURL to the address and FileSize to 2048, where ID="17" and FileMd5
        // is still the old digest. Without a size column the last assignment falls away.
        const QString sizeSet =
            Table.Size.isEmpty() ? QString() : QStringLiteral(",%1=%2").arg(Table.Size, QString::number(Bytes.size()));
        // Only the row that still holds these bytes is cleared; a row another workstation
        // moved meanwhile (or whose file was replaced) is left alone.
        const QString sql = QStringLiteral("update %1 set %2=null,%3=null,%4=\"%5\"%6 where %7 and %3=\"%8\"")
                                .arg(Table.Table, Table.Body, Table.Md5, Table.Url, EscapeSQLStr(address), sizeSet,
                                     KeyCondition(Table, KeyValue), EscapeSQLStr(StoredMd5));
        // Success here does not mean that a row was changed, as the condition may have matched
        // none. That is why the address is read back.
        if (!DM->ExecSQL(sql, error, false)) return Failure(error);

        // A read that fails says nothing about the row: the uploaded copy may be the one it names
        // now, so it stays on the service.
        const std::optional<QVariant> now = DM->CheckedFieldValue(Table.Table, Table.Url, KeyCondition(Table, KeyValue), error);
        if (!now) return Failure(error);
        const QString stored = !now->isNull() ? now->toString() : QString();
        // The row naming this very address proves that the update took effect.
        if (stored == address) return {TMoveResult::Moved, address, {}};
        // Our copy on the service is not needed: the row names another one or none.
        try {
            // A failed deletion is ignored, since the row's state has already settled the outcome.
            DeleteUploadedFile(address);
        } catch (const std::exception&) {
        }
        // No address means that the row is gone or holds a file without one, so there is nothing
        // to point the caller to.
        if (stored.isEmpty()) return Failure("the row changed while its file was moved");
        return {TMoveResult::MovedElsewhere, stored, {}};
    } catch (const std::exception& e) {
        return Failure(QString::fromUtf8(e.what()));
    }
}
