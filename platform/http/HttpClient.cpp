/*
 * Runs blocking HTTP transfers on libcurl. Each request method of HttpClient puts an HttpTransfer
 * on its stack, claims the thread with Start, prepares the target or the form, and only then calls
 * Run. Run sets up a curl handle and lets Perform drive it, while curl calls Write and Progress
 * back on the same thread. Those callbacks leave the reason for a stop in flags, which Run turns
 * into an HttpError. Status, error and text are written straight into the client, where they stay
 * until its next request.
 */
#include "platform/http/HttpClient.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace http_client {

// The one transfer a thread may run at a time (see the header).
thread_local bool tTransferRunning = false;

// Clients may be constructed on several threads at once; call_once lets one of them initialise
// curl while the others wait for it to finish.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MimeCleanup {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Marks the thread as busy for the life of the guard. Only the guard that set the flag clears it,
// so a refused nested transfer does not release the thread while the outer one still runs.
class ThreadBusyGuard {
public:
    ThreadBusyGuard() : acquired_(!tTransferRunning) {
        if (acquired_) tTransferRunning = true;
    }
    ~ThreadBusyGuard() {
        if (acquired_) tTransferRunning = false;
    }
    // A copy would clear the flag a second time, possibly during a later transfer.
    ThreadBusyGuard(const ThreadBusyGuard&) = delete;
    ThreadBusyGuard& operator=(const ThreadBusyGuard&) = delete;
    bool Acquired() const { return acquired_; }

private:
    bool acquired_;
};

// Decides which pair of byte counts reaches the progress callback.
enum class Direction { Download, Upload };

// The longest wait between two looks at the cancel flag and the idle time while the sockets are
// quiet.
constexpr int kPollMilliseconds = 100;

} // namespace http_client

// One request on its own curl handle; keeps what the callbacks need while curl runs.
class HttpTransfer {
public:
    // Clears the results of the client's previous call, so a request that fails before an answer
    // arrives reports status 0.
    HttpTransfer(HttpClient& client, http_client::Direction direction) : client_(client), direction_(direction) {
        client_.status_ = 0;
        client_.error_ = HttpError::None;
        client_.errorText_.clear();
    }

    // False (Busy) when the thread already runs a transfer; the guard then stays unacquired.
    bool Start() {
        if (busy_.Acquired()) return true;
        return Fail(HttpError::Busy, QStringLiteral("another transfer is running on this thread"));
    }
    // Records the failure in the client and returns false, so that callers can return its result
    // directly.
    bool Fail(HttpError error, const QString& text);
    bool Run(const QString& url, QByteArray* memory, QIODevice* device, curl_mime* form);

private:
    static size_t Write(char* data, size_t size, size_t count, void* self);
    static int Progress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                        curl_off_t upNow);
    bool ShouldStop();
    CURLcode Perform(CURL* easy);

    // Held until the transfer object is destroyed, so the thread still counts as busy while
    // GetToFile commits its file.
    http_client::ThreadBusyGuard busy_;
    HttpClient& client_;
    http_client::Direction direction_;
    // Run's callers set either memory_ or device_, and Write looks at memory_ first.
    QByteArray* memory_ = nullptr;
    QIODevice* device_ = nullptr;
    // These three flags tell our own reasons for stopping apart, since curl's result code alone
    // does not say which one applied.
    bool writeFailed_ = false;
    bool cancelled_ = false;
    bool stalled_ = false;
    curl_off_t lastDown_ = 0;
    curl_off_t lastUp_ = 0;
    std::chrono::steady_clock::time_point lastActivity_;
};

// Called by curl for each piece of the body. Returning fewer bytes than were given makes curl end
// the transfer with CURLE_WRITE_ERROR; writeFailed_ then tells Run to report the device's error
// text.
size_t HttpTransfer::Write(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<HttpTransfer*>(self);
    const size_t bytes = size * count;
    if (t.memory_) {
        t.memory_->append(data, static_cast<qsizetype>(bytes));
        return bytes;
    }
    if (t.device_->write(data, static_cast<qint64>(bytes)) != static_cast<qint64>(bytes)) {
        t.writeFailed_ = true;
        return 0;
    }
    return bytes;
}

// Called by curl with running totals, not increments, so a change in either count means that bytes
// moved and restarts the idle time. A nonzero return makes curl abort the transfer.
int HttpTransfer::Progress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                           curl_off_t upNow) {
    auto& t = *static_cast<HttpTransfer*>(self);
    if (downNow != t.lastDown_ || upNow != t.lastUp_) {
        t.lastDown_ = downNow;
        t.lastUp_ = upNow;
        t.lastActivity_ = std::chrono::steady_clock::now();
    }
    // Looked at before the callback as well, so a transfer that is to end reports no further
    // progress.
    if (t.ShouldStop()) return 1;
    if (t.client_.progress_) {
        if (t.direction_ == http_client::Direction::Upload)
            t.client_.progress_(upNow, upTotal);
        else
            t.client_.progress_(downNow, downTotal);
    }
    // The callback may have let the operator press Cancel.
    return t.ShouldStop() ? 1 : 0;
}

// Both flags stay set once raised, so the reason survives until Run reads it even if the caller
// clears the cancel flag meanwhile. With the default of 30 s, 30.1 s without a byte counts as
// stalled; a time-out of 0 turns that test off.
bool HttpTransfer::ShouldStop() {
    if (client_.cancel_ && client_.cancel_->load()) cancelled_ = true;
    const auto idle = std::chrono::steady_clock::now() - lastActivity_;
    if (client_.transferTimeout_.count() > 0 && idle > client_.transferTimeout_) stalled_ = true;
    return cancelled_ || stalled_;
}

// Drives the one easy handle through a multi handle, because curl_easy_perform would not return
// between steps to let this loop check for a stop.
CURLcode HttpTransfer::Perform(CURL* easy) {
    std::unique_ptr<CURLM, http_client::MultiCleanup> multi(curl_multi_init());
    if (!multi) return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi.get(), easy);
    // Stays the result when the loop is left early. After a cancel or a stall Run finds the
    // matching flag; after a failure of the multi handle neither is set, and Run reports a network
    // error.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    // curl alone looks at the progress callback only about once a second while the server is
    // silent; this loop wakes often enough to see a cancel or a stall at once.
    while (running) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
        if (!running) {
            int queued = 0;
            // A running count of 0 says only that the transfer ended; whether it succeeded is in
            // its message.
            if (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued); msg && msg->msg == CURLMSG_DONE)
                result = msg->data.result;
            break;
        }
        if (ShouldStop()) break;
        // Returns as soon as a socket is ready, so the 100 ms delay only a quiet connection's
        // checks, not its data.
        curl_multi_poll(multi.get(), nullptr, 0, http_client::kPollMilliseconds, nullptr);
    }
    // The easy handle must leave the multi handle before either is freed; the multi handle goes at
    // the end of this method, the easy one in Run.
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

bool HttpTransfer::Fail(HttpError error, const QString& text) {
    client_.error_ = error;
    client_.errorText_ = text;
    return false;
}

// Performs one request and translates its outcome. A null form means GET, any other a multipart
// POST; the form remains the caller's and must live until this returns.
bool HttpTransfer::Run(const QString& url, QByteArray* memory, QIODevice* device, curl_mime* form) {
    memory_ = memory;
    device_ = device;
    std::unique_ptr<CURL, http_client::CurlCleanup> curl(curl_easy_init());
    if (!curl) return Fail(HttpError::Network, QStringLiteral("cannot create an HTTP client"));
    // curl keeps the address pointer only during the call.
    const QByteArray address = url.toUtf8();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // A header name without a value removes the header. Otherwise curl may announce a larger
    // upload with "Expect: 100-continue" and wait for the server's consent before sending the
    // body.
    std::unique_ptr<curl_slist, http_client::SlistCleanup> headers(curl_slist_append(nullptr, "Expect:"));

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    // Keeps curl from using signals for its time-outs, as they would affect the whole process and
    // not just this thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets have a list of their own, so both options are needed to hold a followed
    // redirect to the same two schemes.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, client_.followRedirects_ ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(client_.connectTimeout_.count()));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpTransfer::Write);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    // Despite its name this turns progress reports on; without it curl would not call Progress.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    if (form) curl_easy_setopt(h, CURLOPT_MIMEPOST, form);

    // The idle time must start here, as the member still holds the clock's zero point and the
    // first check could take the transfer for stalled.
    lastActivity_ = std::chrono::steady_clock::now();
    const CURLcode rc = Perform(h);
    // Read before the result is judged, so the status is kept even when the transfer breaks off
    // after the answer's headers.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &client_.status_);

    // Our own reasons come first, and a cancel wins over a stall when both flags are set.
    if (rc == CURLE_ABORTED_BY_CALLBACK && cancelled_)
        return Fail(HttpError::Cancelled, QStringLiteral("transfer cancelled"));
    if (rc == CURLE_ABORTED_BY_CALLBACK && stalled_)
        return Fail(HttpError::TimedOut, QStringLiteral("no data received in time"));
    // The only time limit given to curl is the one for connecting; the idle limit is kept by
    // ShouldStop and handled above.
    if (rc == CURLE_OPERATION_TIMEDOUT)
        return Fail(HttpError::TimedOut, QString::fromUtf8(errorBuffer));
    // Write sets writeFailed_ only when it uses device_, so the pointer is not null here.
    if (rc == CURLE_WRITE_ERROR && writeFailed_)
        return Fail(HttpError::File, device_->errorString());
    if (rc != CURLE_OK) {
        // curl does not fill the buffer for every error; the general text for the code stands in
        // then.
        const QString text = errorBuffer[0] ? QString::fromUtf8(errorBuffer)
                                            : QString::fromUtf8(curl_easy_strerror(rc));
        return Fail(HttpError::Network, text);
    }
    // curl counts an error page as a successful transfer, so the status is tested separately. With
    // redirects off, a 302 also ends here as a failure.
    if (client_.status_ < 200 || client_.status_ > 299)
        return Fail(HttpError::Status, QStringLiteral("HTTP status %1").arg(client_.status_));
    return true;
}

HttpClient::HttpClient() { http_client::InitCurlOnce(); }

// The connect time-out and the redirect choice are handed to curl when a request starts; the
// transfer time-out, the progress callback and the cancel flag are read from the client while it
// runs.
void HttpClient::SetConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
void HttpClient::SetTransferTimeout(std::chrono::milliseconds timeout) { transferTimeout_ = timeout; }
void HttpClient::SetFollowRedirects(bool follow) { followRedirects_ = follow; }
void HttpClient::SetProgress(Progress progress) { progress_ = std::move(progress); }
void HttpClient::SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

bool HttpClient::TransferRunning() { return http_client::tTransferRunning; }

bool HttpClient::Get(const QString& url, QByteArray& body) {
    HttpTransfer transfer(*this, http_client::Direction::Download);
    if (!transfer.Start()) return false;
    // Cleared only after Start, so a call refused as Busy leaves the caller's buffer alone.
    body.clear();
    return transfer.Run(url, &body, nullptr, nullptr);
}

bool HttpClient::GetToFile(const QString& url, const QString& fileName) {
    HttpTransfer transfer(*this, http_client::Direction::Download);
    if (!transfer.Start()) return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return transfer.Fail(HttpError::File, file.errorString());
    if (!transfer.Run(url, nullptr, &file, nullptr)) {
        // Also reached for a status outside 2xx, so the body of an error page is discarded and
        // does not replace the file.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return transfer.Fail(HttpError::File, file.errorString());
    return true;
}

namespace http_client {

// The form's one file part: named fieldName, sent as 8-bit with the content type curl picks.
curl_mimepart* AddFilePart(curl_mime* form, const QString& fieldName) {
    // The part belongs to the form and is freed with it.
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, fieldName.toUtf8().constData());
    curl_mime_encoder(part, "8bit");
    return part;
}

} // namespace http_client

bool HttpClient::PostFile(const QString& url, const QString& fieldName, const QString& fileName, QByteArray& reply) {
    HttpTransfer transfer(*this, http_client::Direction::Upload);
    if (!transfer.Start()) return false;
    reply.clear();
    const QFileInfo info(fileName);
    // Tested first so that a missing file or a folder is reported as a File error before any
    // connection is made.
    if (!info.isFile() || !info.isReadable())
        return transfer.Fail(HttpError::File, QStringLiteral("cannot read %1").arg(fileName));
    // Owned here so that it outlives the curl handle, which Run frees before it returns.
    std::unique_ptr<curl_mime, http_client::MimeCleanup> form(curl_mime_init(nullptr));
    curl_mimepart* part = http_client::AddFilePart(form.get(), fieldName);
    curl_mime_filedata(part, QFile::encodeName(info.absoluteFilePath()).constData());
    // curl_mime_filedata names the part in the local encoding; the form carries UTF-8.
    curl_mime_filename(part, info.fileName().toUtf8().constData());
    return transfer.Run(url, &reply, nullptr, form.get());
}

bool HttpClient::PostData(const QString& url, const QString& fieldName, const QString& partFileName,
                          const QByteArray& data, QByteArray& reply) {
    HttpTransfer transfer(*this, http_client::Direction::Upload);
    if (!transfer.Start()) return false;
    reply.clear();
    std::unique_ptr<curl_mime, http_client::MimeCleanup> form(curl_mime_init(nullptr));
    curl_mimepart* part = http_client::AddFilePart(form.get(), fieldName);
    // curl copies the bytes, and the explicit size lets them contain zeros.
    curl_mime_data(part, data.constData(), static_cast<size_t>(data.size()));
    curl_mime_filename(part, partFileName.toUtf8().constData());
    return transfer.Run(url, &reply, nullptr, form.get());
}
