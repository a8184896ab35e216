/*
 * Answers HTTP requests on a worker thread, so that a transfer blocking the test's thread still
 * has a peer. The constructor starts the thread and waits for its port; run() then accepts
 * connections and gathers bytes per connection until ParseRequest finds a whole request, which
 * Answer records and serves by its path. The recorded requests are written by the worker and read
 * by the test, so mutex_ guards them. ParseMultipart works on a recorded request alone and needs
 * no running server.
 */
#include "TestHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// extraHeaders must bring its own closing \r\n, because the blank line that ends the head follows
// it directly.
QByteArray Response(int status, const QByteArray& reason, const QByteArray& body,
                    const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

// Parses a complete request from the front of buffer; false while more bytes are needed.
bool ParseRequest(const QByteArray& buffer, ReceivedRequest& request) {
    // Parsing starts over from the front of the buffer at each call. When the result is false,
    // request may already hold the method and headers, so the caller passes a fresh one each time.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A request without Content-Length counts as having no body and is complete at its blank line.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headEnd + 4 + length) return false;
    request.body = buffer.mid(headEnd + 4, length);
    return true;
}

void StartTrickle(QTcpSocket* socket) {
    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 10000000\r\nConnection: close\r\n\r\n");
    // The socket owns the timer, so a client that hangs up early ends the trickle too.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, sent] {
        // 400 ticks of 100 bytes make 40,000 of the 10,000,000 bytes announced, so the body ends
        // short even for a patient client.
        if (++*sent > 400) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(QByteArray(100, 'x'));
    });
    timer->start(50);
}

void Answer(TestHttpServer& server, QTcpSocket* socket, const ReceivedRequest& request) {
    // Recorded before a reply is written, so a test that has its response also finds the request
    // in Requests().
    server.Record(request);
    const QByteArray path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size()
                                                                                : request.target.indexOf('?'));
    // The socket stays open without an answer; it is up to the client to give up.
    if (path == "/silent") return;
    if (path == "/trickle") return StartTrickle(socket);
    QByteArray reply;
    if (request.method == "POST" && path == "/upload") {
        const auto parts = ParseMultipart(request);
        const QByteArray name = parts.empty() ? QByteArray() : parts.front().fileName;
        reply = Response(200, "OK", "{\"cFileUrl\":\"/files/" + name + "\"}");
    } else if (path == "/text") {
        reply = Response(200, "OK", "hello from the test server");
    } else if (path == "/big") {
        const qsizetype query = request.target.indexOf("?n=");
        const qsizetype n = query < 0 ? 300000 : request.target.mid(query + 3).toLongLong();
        QByteArray body(n, '\0');
        for (qsizetype i = 0; i < n; ++i) body[i] = static_cast<char>('a' + i % 26);
        reply = Response(200, "OK", body);
    } else if (path == "/redirect") {
        reply = Response(302, "Found", {}, "Location: /text\r\n");
    } else if (path.startsWith("/echo")) {
        reply = Response(200, "OK", request.target);
    } else {
        reply = Response(404, "Not Found", "not here");
    }
    socket->write(reply);
    // Qt closes the connection only after the pending bytes are written, so the reply is not cut.
    socket->disconnectFromHost();
}

} // namespace

std::vector<MultipartPart> ParseMultipart(const ReceivedRequest& request) {
    std::vector<MultipartPart> parts;
    const QByteArray type = request.headers.value("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0) return parts;
    const QByteArray delimiter = "--" + type.mid(at + 9);
    const QByteArray& body = request.body;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        const qsizetype start = pos + delimiter.size();
        if (body.mid(start, 2) == "--") break;
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0) break;
        // Skips the line break after the delimiter; the one before the next delimiter belongs to
        // the delimiter, not to the data.
        const QByteArray chunk = body.mid(start + 2, next - start - 2);
        const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
        MultipartPart part;
        part.headers = chunk.left(headEnd);
        part.data = chunk.mid(headEnd + 4);
        const auto field = [&](const QByteArray& key) {
            const qsizetype k = part.headers.indexOf(key + "=\"");
            if (k < 0) return QByteArray();
            const qsizetype s = k + key.size() + 2;
            return part.headers.mid(s, part.headers.indexOf('"', s) - s);
        };
        part.name = field("name");
        part.fileName = field("filename");
        parts.push_back(part);
        // Steps over the line break only, so pos stands on the next delimiter again, as the loop
        // expects.
        pos = next + 2;
    }
    return parts;
}

TestHttpServer::TestHttpServer() {
    // The future is taken before the thread starts; get() then blocks until run() has set the
    // port, so Url() works as soon as the constructor returns.
    auto port = portPromise_.get_future();
    start();
    port_ = port.get();
}

TestHttpServer::~TestHttpServer() {
    // Ends exec() and waits for run() to return, since the thread uses this object's members and a
    // QThread must not be destroyed while running.
    quit();
    wait();
}

QString TestHttpServer::Url(const QString& pathAndQuery) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(pathAndQuery);
}

std::vector<ReceivedRequest> TestHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TestHttpServer::Record(ReceivedRequest request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
}

void TestHttpServer::run() {
    // Created here and not as a member, so that it and its sockets belong to this thread and its
    // event loop.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            // One answer per connection: bytes arriving after a complete request are gathered but
            // not parsed.
            auto answered = std::make_shared<bool>(false);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, answered] {
                buffer->append(socket->readAll());
                ReceivedRequest request;
                if (*answered || !ParseRequest(*buffer, request)) return;
                *answered = true;
                Answer(*this, socket, request);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // Set only now that the server listens and its handler is connected.
    portPromise_.set_value(server.serverPort());
    exec();
}
