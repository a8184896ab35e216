#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the transfer tests, running its own event loop on
// its own thread (the transfers under test block the test's thread). Routes:
//   GET  /text                 200, a short text
//   GET  /big?n=N              200, N bytes (default 300000) with a length
//   GET  /missing              404
//   GET  /redirect             302 to /text
//   GET  /echo...              200, the request target as received
//   GET  /silent               accepts and reads the request, never answers
//   GET  /trickle              announces 10 MB, sends 100 bytes every 50 ms (at most 20 s)
//   POST /upload               200, {"cFileUrl":"/files/<part file name>"}
// Every request is recorded.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QThread>

#include <future>
#include <mutex>
#include <vector>

struct ReceivedRequest {
    QByteArray method;
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct MultipartPart {
    QByteArray name;
    QByteArray fileName;
    QByteArray headers;
    QByteArray data;
};

// The parts of a multipart/form-data request.
std::vector<MultipartPart> ParseMultipart(const ReceivedRequest& request);

class TestHttpServer : public QThread {
public:
    TestHttpServer();
    ~TestHttpServer() override;

    QString Url(const QString& pathAndQuery) const;
    std::vector<ReceivedRequest> Requests() const;
    void Record(ReceivedRequest request);

protected:
    void run() override;

private:
    std::promise<quint16> portPromise_;
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
};
