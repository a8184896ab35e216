/*
 * Asks the update servers, in list order, for their version list and compares the published
 * version with the local one. CreateUpdateServerList has to run before the thread starts, because
 * Execute falls back to UpdateServerList when its parameters name no servers.
 * FetchPublishedVersion walks a server list in the same way but blocks its caller and returns the
 * version. In TUpdateThread one shared flag ends the server loop, a running transfer and the wait
 * for the notice.
 */
#include "datamodule/files/UpdateCheck.h"

#include "foundation/common/LocalSettings.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/http/HttpClient.h"
#include "platform/os/FileVersion.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QXmlStreamReader>

#include <array>
#include <memory>

QStringList UpdateServerList;

namespace {

using TVersion = std::array<quint32, 4>;

// Anything but four unsigned numbers gives all zeros, never a partly filled version: "1.2.3" and
// "1.2.x.4" both count as 0.0.0.0.
TVersion ParseVersion(const QString& text) {
    const QStringList parts = text.trimmed().split('.');
    TVersion v{};
    if (parts.size() != 4) return {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toUInt(&ok);
        if (!ok) return {};
    }
    return v;
}

// Reads the children of the current element up to the one named; false when it is missing.
bool EnterChild(QXmlStreamReader& xml, const QString& name) {
    // On success the reader stands on the child found, so a second call searches inside it.
    while (xml.readNextStartElement()) {
        if (xml.name() == name) return true;
        // Without the skip the next read would go down into this element's children and could
        // match a name at the wrong depth.
        xml.skipCurrentElement();
    }
    return false;
}

} // namespace

void CreateUpdateServerList(std::chrono::milliseconds Timeout, HostLookup Lookup) {
    // Clearing first keeps a second call from appending the same servers again.
    UpdateServerList.clear();
    for (const QString& host : {kOverseasUpdateHost, kDomesticUpdateHost})
        UpdateServerList << "http://" + GetHostIP(host, Timeout, Lookup);
}

int CompareVersions(const QString& A, const QString& B) {
    const TVersion a = ParseVersion(A), b = ParseVersion(B);
    return a < b ? -1 : (b < a ? 1 : 0);
}

QString PublishedVersion(const QByteArray& VersionXml) {
    QXmlStreamReader xml(VersionXml);
    // Enters the document element, whatever its name.
    if (!xml.readNextStartElement()) return {};
    if (!EnterChild(xml, QStringLiteral("tarvikqvt")) || !EnterChild(xml, QStringLiteral("version"))) return {};
    const QString version = xml.readElementText();
    // A list that breaks off inside the version element sets the error, so half a version is not
    // returned.
    return xml.hasError() ? QString() : version.trimmed();
}

std::optional<QString> FetchPublishedVersion(const QStringList& Servers, std::chrono::milliseconds ConnectTimeout,
                                             std::chrono::milliseconds TransferTimeout, const std::atomic<bool>* Cancel) {
    for (const QString& base : Servers) {
        if (Cancel && Cancel->load()) return std::nullopt;
        // An unresolved server: 0.0.0.0 would reach this very computer.
        if (base == "http://" + kUnresolvedIP) continue;
        HttpClient client;
        client.SetConnectTimeout(ConnectTimeout);
        client.SetTransferTimeout(TransferTimeout);
        client.SetCancelFlag(Cancel);
        QByteArray xml;
        // A delivered list ends the search even when it names no version; the caller then gets an
        // empty text, not nullopt.
        if (client.Get(VersionListUrl(base), xml)) return PublishedVersion(xml);
    }
    return std::nullopt;
}

TUpdateThread::TUpdateThread(TParams Params, QObject* Context, std::function<void()> ShowUpdateNotice)
    : params_(std::move(Params)), context_(Context), showUpdateNotice_(std::move(ShowUpdateNotice)) {}

TUpdateThread::~TUpdateThread() {
    // The flag goes up before the wait, so a transfer or a pending notice is cut short; the
    // members must outlive Execute, which uses them.
    RequestStop();
    wait();
}

void TUpdateThread::RequestStop() { cancel_->store(true); }

void TUpdateThread::Execute() {
    if (!bAutoRemindUpdate) return;
    const QStringList servers = params_.Servers.isEmpty() ? UpdateServerList : params_.Servers;
    const QString versionFile = params_.VersionFile.isEmpty() ? GetExePath() + "version.xml" : params_.VersionFile;
    for (const QString& base : servers) {
        if (cancel_->load()) return;
        // An unresolved server: 0.0.0.0 would reach this very computer.
        if (base == "http://" + kUnresolvedIP) continue;
        // Removed first, so that a list from an earlier run is not left behind as if this server
        // had sent it.
        QFile::remove(versionFile);
        HttpClient client;
        client.SetConnectTimeout(params_.ConnectTimeout);
        client.SetTransferTimeout(params_.TransferTimeout);
        client.SetCancelFlag(cancel_.get());
        if (!client.GetToFile(VersionListUrl(base), versionFile)) continue;

        QFile file(versionFile);
        const QByteArray xml = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const QString local = params_.LocalVersion.isEmpty()
                                  ? GetFileVersion(QCoreApplication::applicationFilePath())
                                  : params_.LocalVersion;
        if (CompareVersions(local, PublishedVersion(xml)) < 0) SynchronizeNotice();
        // Only the first server that delivers a list is asked.
        return;
    }
}

void TUpdateThread::SynchronizeNotice() {
    if (!context_ || !showUpdateNotice_) return;
    // The queued call holds its own shares of the semaphore and the flag and a copy of the
    // callback, because after a stop it may run when this object is gone.
    auto done = std::make_shared<QSemaphore>();
    auto show = showUpdateNotice_;
    auto cancel = cancel_;
    // The thread is waited for at shut-down, so the notice is not run after a stop request
    // and the wait below never holds the main thread's shut-down.
    QMetaObject::invokeMethod(
        context_.data(),
        [done, show, cancel] {
            if (!cancel->load()) show();
            done->release();
        },
        Qt::QueuedConnection);
    // Waiting in slices of 50 ms lets a stop request be seen soon, even when the main thread never
    // gets to the queued call.
    while (!cancel_->load() && !done->tryAcquire(1, 50)) {
    }
}
