#pragma once

// A small file service on 127.0.0.1 for the tests, with its own event loop on its own thread
// (the code under test blocks the test's thread while it transfers). It speaks the service's
// protocol:
//   POST .../upload.php   multipart, file part "uploaded_file"; stores it and answers
//                         {"cFileUrl": "/files/<n>_<part file name>"}
//   GET  /files/<name>    the stored bytes, 404 when missing
//   GET  /delete?fileUrl=<address>.php   removes the stored file
//   GET  /update_demo_utf8/version.xml   the version list set by the test (404 when none)
// Every request is recorded.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QThread>

#include <future>
#include <mutex>
#include <vector>

struct TReceived {
    QByteArray Method;
    QByteArray Target;
    QByteArray PartName;      // of an upload: the form field
    QByteArray PartFileName;  // of an upload: the file name
};

class FileServiceServer : public QThread {
public:
    // How the service treats an upload.
    enum class TUploadMode { Honest, Fails, Lies, Forgets, NoAddress };

    FileServiceServer();
    ~FileServiceServer() override;

    QString Base() const;  // http://127.0.0.1:<port>
    QString UploadUrl() const { return Base() + "/upload.php"; }

    void SetUploadMode(TUploadMode mode);
    void SetVersionXml(const QByteArray& xml);
    // Answers every following upload with this address (and keeps the file under it) until
    // it is set empty again.
    void SetUploadAddress(const QString& address);
    void SetFileDelayMs(int ms);  // answers GET /files/... that much later
    // A delete of this stored address answers 500 and keeps the file.
    void SetDeleteFails(const QString& address);
    void PutFile(const QString& path, const QByteArray& data);
    bool HasFile(const QString& path) const;
    QByteArray File(const QString& path) const;
    std::vector<TReceived> Requests() const;

    // Called on the server thread.
    QByteArray Answer(const QByteArray& method, const QByteArray& target, const QMap<QByteArray, QByteArray>& headers,
                      const QByteArray& body, int& delayMs);

protected:
    void run() override;

private:
    std::promise<quint16> portPromise_;
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    std::vector<TReceived> requests_;
    QMap<QString, QByteArray> files_;
    TUploadMode mode_ = TUploadMode::Honest;
    QByteArray versionXml_;
    int fileDelayMs_ = 0;
    int uploads_ = 0;
    QString uploadAddress_;
    QString failingDelete_;
};
