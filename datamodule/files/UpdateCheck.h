#pragma once
// The check, once after sign-in and in the background, whether a newer release of the program
// has been published on the update servers.

#include "foundation/common/UpdateServers.h"
#include "platform/os/HostAddress.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Base addresses of the update servers ("http://" + address), overseas first, then domestic;
// a server whose name does not resolve in time is "http://0.0.0.0". Filled once at start-up
// and not changed afterwards.
extern QStringList UpdateServerList;
// Fills UpdateServerList; each name is given at most Timeout to resolve, so a slow resolver
// does not hold the start-up. Lookup replaces the system resolver (tests).
void CreateUpdateServerList(std::chrono::milliseconds Timeout = std::chrono::seconds(2), HostLookup Lookup = {});

// Compares two versions of four dotted numbers part by part: negative, 0 or positive. A text
// that is not such a version counts as 0.0.0.0.
int CompareVersions(const QString& A, const QString& B);

// The version published in a version list: the text of "version" under "tarvikqvt" under the
// document element; empty when the list is no XML or the element is missing.
QString PublishedVersion(const QByteArray& VersionXml);

// The version the update servers publish now, for the operator who asks to update: the
// "version" of the list of the first server in Servers that delivers one (empty when that list
// names none); nothing when no server delivers a list or Cancel is seen set. Blocks the calling
// thread; unresolved servers are passed over.
std::optional<QString> FetchPublishedVersion(const QStringList& Servers, std::chrono::milliseconds ConnectTimeout,
                                             std::chrono::milliseconds TransferTimeout, const std::atomic<bool>* Cancel);


// The background check. Started after sign-in; at shut-down the program calls RequestStop
// (or destroys it), which ends a running transfer within a fraction of a second.
class TUpdateThread : public QThread {
public:
    struct TParams {
        QStringList Servers;        // UpdateServerList by default
        QString LocalVersion;       // the program file's version when empty
        QString VersionFile;        // GetExePath() + "version.xml" when empty
        std::chrono::milliseconds ConnectTimeout{std::chrono::seconds(10)};
        std::chrono::milliseconds TransferTimeout{std::chrono::seconds(30)};
    };

    // ShowUpdateNotice runs on Context's thread (the main window's), as a queued call the
    // check waits for; it is not run once Context is gone or a stop was requested.
    TUpdateThread(TParams Params, QObject* Context, std::function<void()> ShowUpdateNotice);
    ~TUpdateThread() override;

    void RequestStop();
    bool StopRequested() const { return cancel_->load(); }

protected:
    void run() override { Execute(); }

private:
    void Execute();
    // Runs the notice on the main thread and waits until it has run or a stop is requested.
    void SynchronizeNotice();

    TParams params_;
    QPointer<QObject> context_;
    std::function<void()> showUpdateNotice_;
    // Shared with a queued notice that may outlive the thread object.
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
};
