#pragma once
// Moving a file held in the database (its bytes beside their MD5 digest) to the file service,
// for photos of goods and staff and for the attachment rows of goods, partners, staff and
// documents alike. The database copy is cleared only after the service has proved to hold the
// very same bytes, and only while the row still holds the digest it had, so a failed or
// lying upload loses nothing and two workstations never both move one row.

#include <QByteArray>
#include <QString>

// The columns of a table that keeps files: the key of a row, the bytes, their digest (the
// database's md5(), lower case), the stored address on the service and the size (may be empty
// where the table has none).
struct TStoredFileTable {
    QString Table;
    QString KeyField;
    QString Body;
    QString Md5;
    QString Url;
    QString Size;
};

// The condition that picks the row: KeyField="escaped key value".
QString KeyCondition(const TStoredFileTable& Table, const QString& KeyValue);

// The tables of the system that keep files.
extern const TStoredFileTable GoodsPhotoTable;       // wz by partnumber
extern const TStoredFileTable PersonPhotoTable;      // person by WorkingNO
extern const TStoredFileTable GoodsAttachmentTable;  // attachments by ID
extern const TStoredFileTable CustomerAttachmentTable;
extern const TStoredFileTable SupplierAttachmentTable;
extern const TStoredFileTable PersonAttachmentTable;
extern const TStoredFileTable VoucherAttachmentTable;

enum class TMoveResult {
    NotConfigured,   // no upload or no download address: the file stays in the database
    Moved,           // the row now names this upload's address
    MovedElsewhere,  // another workstation moved the row first: its address is given
    Failed           // nothing changed in the database
};

struct TMoveOutcome {
    TMoveResult Result = TMoveResult::NotConfigured;
    QString Address;  // the row's stored address after a move
    QString Error;    // why it failed
};

// Uploads the bytes under PartFileName and fetches them back from the download address: the
// address the service named when it holds exactly these bytes; empty with the reason in Error
// otherwise (also without an upload or download address). Never raises.
QString UploadVerified(const QByteArray& Bytes, const QString& PartFileName, QString& Error);

// Uploads Bytes (whose digest the row holds as StoredMd5) under PartFileName, fetches them
// back from the download address, and when size and digest agree clears the row's bytes and
// digest and stores the address (and size). Never raises.
TMoveOutcome MoveToFileService(const TStoredFileTable& Table, const QString& KeyValue, const QByteArray& Bytes,
                               const QString& StoredMd5, const QString& PartFileName);
