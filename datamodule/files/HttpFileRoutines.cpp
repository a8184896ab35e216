/*
 * Wraps downloads, uploads and text requests, each with an HttpClient of its own, and adds JSON
 * and MD5 helpers. HttpDownloadFile and HttpGetBytes answer false on failure, while the uploads
 * and HttpGetText throw EHttpError. On the main thread events are processed during a transfer, so
 * callers can be re-entered.
 */
#include "datamodule/files/HttpFileRoutines.h"

#include "datamodule/files/FileServiceConfig.h"
#include "datamodule/files/GraphicExt.h"
#include "platform/http/HttpClient.h"
#include "platform/http/PercentEncode.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

// Both ways of uploading send the file under this form field name, which the service must expect.
const QString kUploadField = QStringLiteral("uploaded_file");

bool OnMainThread() {
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// A client for one call; on the main thread it keeps the message loop running while it waits.
void Prepare(HttpClient& client) {
    // User input is handled too: a window may close or another command start before the call
    // returns. Other threads set no callback and simply wait.
    if (OnMainThread()) client.SetProgress([](qint64, qint64) { QCoreApplication::processEvents(); });
}

[[noreturn]] void Raise(const HttpClient& client, const QString& url) {
    // The text is UTF-8, and what() has to be decoded as such.
    throw EHttpError(QStringLiteral("%1: %2").arg(url, client.ErrorText()).toStdString());
}

} // namespace

bool HttpDownloadFile(const QString& Url, const QString& FileName, const std::atomic<bool>* Cancel) {
    // The old file must go first, because success is judged below by the file's existence and a
    // leftover would pass for the download.
    if (QFileInfo::exists(FileName) && !QFile::remove(FileName)) return false;
    HttpClient client;
    Prepare(client);
    client.SetCancelFlag(Cancel);
    client.GetToFile(Url, FileName);
    return QFileInfo::exists(FileName);
}

bool HttpGetBytes(const QString& Url, QByteArray& Body) {
    HttpClient client;
    Prepare(client);
    return client.Get(Url, Body);
}

QString HttpUploadFile(const QString& Url, const QString& FileName) {
    HttpClient client;
    Prepare(client);
    QByteArray reply;
    if (!client.PostFile(Url, kUploadField, FileName, reply)) Raise(client, Url);
    return QString::fromUtf8(reply);
}

QString HttpUploadBytes(const QString& Url, const QByteArray& Data, const QString& PartFileName) {
    HttpClient client;
    Prepare(client);
    QByteArray reply;
    if (!client.PostData(Url, kUploadField, PartFileName, Data, reply)) Raise(client, Url);
    return QString::fromUtf8(reply);
}

QString HttpUploadStream(const QString& Url, const QByteArray& Data) {
    // The name's extension comes from the content, so png data is sent as "1.png".
    return HttpUploadBytes(Url, Data, "1." + GetGraphicExt(Data));
}

QString HttpGetText(const QString& Url) {
    // An empty address means no request and no exception.
    if (Url.isEmpty()) return {};
    QByteArray body;
    HttpClient client;
    Prepare(client);
    if (!client.Get(Url, body)) Raise(client, Url);
    return QString::fromUtf8(body);
}

QString GetJSONValue(const QString& Reply, const QString& Key) {
    const QJsonDocument document = QJsonDocument::fromJson(Reply.toUtf8());
    if (!document.isObject()) return {};
    // A missing key answers empty, and so does a value that is not a string: the number 5 is not
    // converted.
    return document.object().value(Key).toString();
}

void DeleteUploadedFile(const QString& StoredAddress) {
    const QString upload = UploadUrl();
    if (upload.isEmpty() || StoredAddress.isEmpty()) return;
    QString url = upload;
    const qsizetype at = url.indexOf(QStringLiteral("upload"));
    // Replaces the first "upload", 6 characters long, and keeps what follows: "/files/upload"
    // becomes "/files/delete?fileUrl=" and the encoded address.
    if (at >= 0) url.replace(at, 6, "delete?fileUrl=" + PercentEncode(StoredAddress));
    // The reply is dropped, but a failed request throws to the caller.
    HttpGetText(url);
}

QString MD5Hex(const QString& S) {
    // Upper-case digits, unlike Md5OfBytes, so the two results must be compared without regard to
    // case.
    return QString::fromLatin1(QCryptographicHash::hash(S.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}
