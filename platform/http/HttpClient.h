#pragma once

// Blocking HTTP transfers on libcurl: GET into memory or into a file, multipart POST of a file.
//
// Every call runs one transfer on the calling thread and returns when it has ended. The progress
// callback runs on that thread during the transfer, so a window can keep its message loop going
// from there. One transfer at a time per thread: a transfer started on a thread while another
// runs there (for example from an event handled inside a progress callback) is refused at once
// with false and HttpError::Busy, and the running one goes on unharmed. Transfers on different
// threads are independent.
//
// A transfer ends early when the cancel flag is seen set (within about a second, also while the
// server stays silent), when the connection is not made within the connect time-out, or when
// no byte moves for the transfer time-out. Only http and https addresses are fetched.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>

enum class HttpError { None, Busy, Cancelled, TimedOut, Network, Status, File };

class HttpClient {
public:
    // Bytes done and the expected total (0 while unknown): downloaded bytes for GET,
    // uploaded bytes for POST.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void SetConnectTimeout(std::chrono::milliseconds timeout);
    // Longest time without a byte sent or received; 0 waits for ever.
    void SetTransferTimeout(std::chrono::milliseconds timeout);
    void SetFollowRedirects(bool follow);
    void SetProgress(Progress progress);
    // Checked throughout each transfer; the caller owns the flag and clears it.
    void SetCancelFlag(const std::atomic<bool>* cancel);

    // True for a 2xx answer. On an HTTP error status the body holds what the server sent.
    bool Get(const QString& url, QByteArray& body);
    // Writes the body to fileName only when the whole transfer succeeded; on failure an
    // existing file is left as it was and no partial file remains.
    bool GetToFile(const QString& url, const QString& fileName);
    // Multipart form with one file part named fieldName holding the file under its own name.
    bool PostFile(const QString& url, const QString& fieldName, const QString& fileName, QByteArray& reply);
    // The same for bytes in memory, sent under partFileName.
    bool PostData(const QString& url, const QString& fieldName, const QString& partFileName,
                  const QByteArray& data, QByteArray& reply);

    // Of the last call: the HTTP status (0 when none arrived), the failure and its text.
    long StatusCode() const { return status_; }
    HttpError Error() const { return error_; }
    const QString& ErrorText() const { return errorText_; }

    // Whether a transfer is running on the calling thread.
    static bool TransferRunning();

private:
    friend class HttpTransfer;
    std::chrono::milliseconds connectTimeout_{std::chrono::seconds(10)};
    std::chrono::milliseconds transferTimeout_{std::chrono::seconds(30)};
    bool followRedirects_ = false;
    Progress progress_;
    const std::atomic<bool>* cancel_ = nullptr;

    long status_ = 0;
    HttpError error_ = HttpError::None;
    QString errorText_;
};
