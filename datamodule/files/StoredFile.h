#pragma once
// Finding a stored file (a photo or an attachment) of a row in the local cache, on the file
// service or in the database, one routine for every table that keeps files.

#include "datamodule/files/StoredFileMove.h"

#include <QString>

struct TFoundFile {
    QString LocalFile;        // in the cache folder; empty when the file was not found
    bool InDatabase = false;  // taken from the row's bytes (or their cached copy by digest)
};

// Looks for the file of the row Table.KeyField = KeyValue whose digest and address the caller
// holds. With an address: its cached copy, fetched from the download address when missing
// (nothing without a download address). With only a digest: the cached copy named by the
// digest (and Suffix, such as ".pdf") when it has that digest; else the row's address when the
// row was moved to the service meanwhile (Url is then updated and Md5 emptied); else the row's
// bytes, written to the cache. The names of cached copies come from the address and the
// digest reduced to a safe base name; where they give none, Fallback names the copy (and an
// address is then fetched anew each time). Never raises.
TFoundFile FindStoredFile(const TStoredFileTable& Table, const QString& KeyValue, QString& Md5, QString& Url,
                          const QString& Suffix = QString(), const QString& Fallback = QString());

// The cached copy of an attachment row, found as FindStoredFile does and, when it came from
// the database and a file service is configured, moved to the service (Md5 and Url then name
// the moved file). A row whose address or digest gives no usable file name is cached under
// its ID (KeyValue) and the extension of AttachmentName. The local file name is empty when
// there is no file. Never raises.
QString LoadStoredFile(const TStoredFileTable& Table, const QString& KeyValue, QString& Md5, QString& Url,
                       const QString& AttachmentName);

// After a move: the cached copy takes the name of the new address; the new local file name
// (the old one when the rename failed).
QString RenameToAddress(const QString& LocalFile, const QString& Address);
