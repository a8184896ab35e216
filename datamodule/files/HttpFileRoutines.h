#pragma once
// Transfers to and from the file service that keeps photos and attached files.
//
// Each call runs one transfer and returns when it has ended. On the main thread the window's
// message loop keeps running meanwhile, so the program stays responsive; a transfer started
// from an event handled during another one (a photo loaded on every row change) is refused at
// once — false, or EHttpError for the calls that raise — and the running one goes on.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <stdexcept>

// A failed transfer of the calls that let their failures reach the caller.
class EHttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deletes the file, fetches the address and saves it under the file name; true when the file
// exists afterwards. Never raises: every failure is false and leaves no file. cancel ends the
// transfer early when set (the update check's shut-down).
bool HttpDownloadFile(const QString& Url, const QString& FileName, const std::atomic<bool>* Cancel = nullptr);
// The body of a GET; false on any failure.
bool HttpGetBytes(const QString& Url, QByteArray& Body);
// Multipart POST of the file in the field "uploaded_file" under its own name; the reply text.
QString HttpUploadFile(const QString& Url, const QString& FileName);
// The same for bytes in memory, sent as "1." + their picture type ("1." when not a picture).
QString HttpUploadStream(const QString& Url, const QByteArray& Data);
// The same under a part file name of the caller's choice.
QString HttpUploadBytes(const QString& Url, const QByteArray& Data, const QString& PartFileName);
// GET as text; an empty address gives an empty text without a request.
QString HttpGetText(const QString& Url);

// The text value of the key in the service's JSON reply object; empty when the reply is no
// JSON object or the key is missing or holds no text.
QString GetJSONValue(const QString& Reply, const QString& Key);

// Asks the file service to delete a stored file: the upload address with its first "upload"
// replaced by "delete?fileUrl=" and the percent-encoded stored address. Nothing without an
// upload address or with an empty stored address; a failed request raises EHttpError.
void DeleteUploadedFile(const QString& StoredAddress);

// MD5 of the text's UTF-8 as 32 upper-case hexadecimal digits (a key of in-memory caches).
QString MD5Hex(const QString& S);
