/*
 * Answers the tests' HTTP requests from files held in memory. The constructor starts the thread
 * and waits until run() has a port. From then on each connection gathers bytes until ParseRequest
 * finds a whole request, Answer records it and chooses the reply, and a timer sends that reply and
 * closes the connection. The test's thread changes the behaviour and reads the results while
 * requests are served, so both sides take mutex_ for the state they share.
 */
#include "FileServiceServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

QByteArray Response(int status, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// One file part of a multipart/form-data body: its field name, file name and bytes.
struct TPart {
    QByteArray Name, FileName, Data;
};

// Takes everything after "boundary=" as the boundary, so it must be unquoted and the last
// parameter of the content type. If a piece is missing, the part comes back empty.
TPart FirstPart(const QByteArray& contentType, const QByteArray& body) {
    TPart part;
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0) return part;
    const QByteArray delimiter = "--" + contentType.mid(at + 9);
    const qsizetype start = body.indexOf(delimiter);
    if (start < 0) return part;
    // Skips the line break that ends the delimiter line.
    const qsizetype headStart = start + delimiter.size() + 2;
    const qsizetype headEnd = body.indexOf("\r\n\r\n", headStart);
    // The line break before the next delimiter belongs to the delimiter; searching for both
    // together keeps it out of the file's bytes.
    const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd);
    if (headEnd < 0 || next < 0) return part;
    const QByteArray head = body.mid(headStart, headEnd - headStart);
    const auto field = [&](const QByteArray& key) {
        const qsizetype k = head.indexOf(key + "=\"");
        if (k < 0) return QByteArray();
        const qsizetype s = k + key.size() + 2;
        return head.mid(s, head.indexOf('"', s) - s);
    };
    // The leading blank keeps this from matching the end of filename=".
    part.Name = field(" name");
    part.FileName = field("filename");
    part.Data = body.mid(headEnd + 4, next - headEnd - 4);
    return part;
}

// Returns false until the headers and the whole body have arrived. The outputs may be partly
// filled by then, so each attempt needs fresh ones.
bool ParseRequest(const QByteArray& buffer, QByteArray& method, QByteArray& target,
                  QMap<QByteArray, QByteArray>& headers, QByteArray& body) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    method = first.value(0);
    target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = headers.value("content-length", "0").toLongLong();
    // With the blank line at 100 and a length of 50, 154 bytes must be there. Without the header
    // the length is 0.
    if (buffer.size() < headEnd + 4 + length) return false;
    body = buffer.mid(headEnd + 4, length);
    return true;
}

} // namespace

FileServiceServer::FileServiceServer() {
    auto port = portPromise_.get_future();
    start();
    // Blocks until the server listens, so Base() is usable at once. port_ does not change
    // afterwards and is read without the lock.
    port_ = port.get();
}

FileServiceServer::~FileServiceServer() {
    quit();
    // The thread uses the members, so it must have ended before they are destroyed.
    wait();
}

QString FileServiceServer::Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void FileServiceServer::SetUploadMode(TUploadMode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

void FileServiceServer::SetVersionXml(const QByteArray& xml) {
    std::lock_guard lock(mutex_);
    versionXml_ = xml;
}

void FileServiceServer::SetUploadAddress(const QString& address) {
    std::lock_guard lock(mutex_);
    uploadAddress_ = address;
}

void FileServiceServer::SetFileDelayMs(int ms) {
    std::lock_guard lock(mutex_);
    fileDelayMs_ = ms;
}

void FileServiceServer::SetDeleteFails(const QString& address) {
    std::lock_guard lock(mutex_);
    failingDelete_ = address;
}

// path is the decoded form, blanks included, because Answer looks files up by the decoded path.
void FileServiceServer::PutFile(const QString& path, const QByteArray& data) {
    std::lock_guard lock(mutex_);
    files_.insert(path, data);
}

bool FileServiceServer::HasFile(const QString& path) const {
    std::lock_guard lock(mutex_);
    return files_.contains(path);
}

// A missing file gives empty bytes just like an empty one; HasFile tells them apart.
QByteArray FileServiceServer::File(const QString& path) const {
    std::lock_guard lock(mutex_);
    return files_.value(path);
}

std::vector<TReceived> FileServiceServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Each request is recorded before its reply is chosen, so refused ones count too. The target is
// kept as received, still percent-encoded, for tests that check the encoding.
QByteArray FileServiceServer::Answer(const QByteArray& method, const QByteArray& target,
                                     const QMap<QByteArray, QByteArray>& headers, const QByteArray& body,
                                     int& delayMs) {
    std::lock_guard lock(mutex_);
    TReceived received{method, target, {}, {}};
    const QUrl url(QString::fromUtf8(target));
    const QString path = url.path();
    if (method == "POST" && path.endsWith("upload.php")) {
        const TPart part = FirstPart(headers.value("content-type"), body);
        received.PartName = part.Name;
        received.PartFileName = part.FileName;
        requests_.push_back(received);
        if (mode_ == TUploadMode::Fails) return Response(500, "disk full");
        // The key's name appears only as a value here, so a caller that reads the JSON finds no
        // address.
        if (mode_ == TUploadMode::NoAddress) return Response(200, "{\"error\": \"cFileUrl\"}");
        // The counter moves only when an address is made up here: the first upload of 1.png
        // becomes /files/1_1.png.
        const QString address = !uploadAddress_.isEmpty()
                                    ? uploadAddress_
                                    : QStringLiteral("/files/%1_%2").arg(++uploads_).arg(QString::fromUtf8(part.FileName));
        if (mode_ == TUploadMode::Honest) files_.insert(address, part.Data);
        // Half of the bytes are kept under an address that looks good. Forgets reaches the same
        // reply with nothing stored.
        if (mode_ == TUploadMode::Lies) files_.insert(address, part.Data.left(part.Data.size() / 2));
        // A reply as any JSON writer gives it: a blank after the colon and "/" escaped.
        QByteArray escaped = address.toUtf8();
        escaped.replace("/", "\\/");
        return Response(200, "{\"code\": 0, \"cFileUrl\": \"" + escaped + "\"}");
    }
    requests_.push_back(received);
    if (path.startsWith("/files/")) {
        delayMs = fileDelayMs_;
        return files_.contains(path) ? Response(200, files_.value(path)) : Response(404, "not found");
    }
    if (path == "/delete") {
        // Cut from the raw target, so an encoded & stays inside the address:
        // %2Ffiles%2Fa%20b%26c.png.php becomes /files/a b&c.png once the ending is chopped.
        QString stored = QUrl::fromPercentEncoding(target.mid(target.indexOf("fileUrl=") + 8));
        if (stored.endsWith(".php")) stored.chop(4);
        if (!failingDelete_.isEmpty() && stored == failingDelete_) return Response(500, "cannot delete");
        files_.remove(stored);
        return Response(200, "{\"deleted\": true}");
    }
    if (path == "/update_demo_utf8/version.xml" && !versionXml_.isEmpty()) return Response(200, versionXml_);
    return Response(404, "not found");
}

void FileServiceServer::run() {
    // Created inside run() so that the server and its sockets belong to this thread and its event
    // loop.
    QTcpServer server;
    // Port 0 lets the system choose a free one.
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            // A request may arrive in several pieces; the handler shares this buffer between its
            // calls.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                QByteArray method, target, body;
                QMap<QByteArray, QByteArray> headers;
                if (buffer->isEmpty() || !ParseRequest(*buffer, method, target, headers, body)) return;
                buffer->clear();
                int delayMs = 0;
                const QByteArray reply = Answer(method, target, headers, body, delayMs);
                // With the socket as context, the reply is dropped if the client has gone and the
                // socket was deleted during the delay.
                QTimer::singleShot(delayMs, socket, [socket, reply] {
                    socket->write(reply);
                    socket->disconnectFromHost();
                });
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    portPromise_.set_value(server.serverPort());
    exec();
}
