#pragma once
// The update procedure of the update program: choosing an update server, reading the published
// versions, fetching a release, checking it, installing it into the installation folder,
// upgrading the database of every account set and starting what the release brings along.
// The window (TFrmUpdate) shows what happens through TUpdateView; nothing here knows widgets.
//
// Nothing fetched is unpacked or started unless it passed the checks of ReleaseChecks.h: the
// version lists are signed by the publisher and name each archive's SHA-256. Only what came
// out of this run's checked program archive is run (update.sql, update.sh, up).

#include "foundation/common/UpdateServers.h"
#include "platform/os/HostAddress.h"
#include "updater/DatabaseUpgrade.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>

namespace tarvik::updater {

// The server choice of the window: automatic, the domestic or the overseas server.
enum class TServerChoice { Automatic = 0, Domestic = 1, Overseas = 2 };

// An update server: its host name and the port its pages are served on.
struct TServerHost {
    QString HostName;
    quint16 Port = 80;
};

enum class TNoticeKind { Information, Error };

// What the window shows and asks while the procedure runs; every call comes on its thread.
class TUpdateView {
public:
    virtual ~TUpdateView() = default;
    virtual void ShowState(const QString&) {}     // first status bar, first panel
    virtual void ShowSpeed(const QString&) {}     // first status bar, second panel
    virtual void ShowActivity(const QString&) {}  // second status bar: address or statement
    virtual void ShowVersions(const QString& /*installed*/, const QString& /*published*/) {}
    // What the last look for a release found: each server asked and its answer, and whether a
    // release can be installed; in the interface language, one line each.
    virtual void ShowReport(const QString&) {}
    virtual void SetProgressMaximum(int) {}
    virtual void SetProgress(int) {}
    // Lets the window paint and hear Cancel.
    virtual void ProcessMessages() {}
    // The main program still runs: true to look again (Retry), false to give up (Cancel).
    virtual bool AskRetry(const QString&) { return false; }
    virtual void Notify(TNoticeKind, const QString&) {}
};

struct TUpdaterParams {
    QString Folder;  // the installation folder; the program folder when empty
    TServerHost Domestic{kDomesticUpdateHost};
    TServerHost Overseas{kOverseasUpdateHost};
    HostLookup Lookup;     // the system resolver when empty
    QByteArray PublicKey;  // the publisher's key this program was built with when empty
    QString MainProgram = QStringLiteral("TarvikQvt");  // its file in the installation folder
    QString ProcessName;  // the process waited for; MainProgram when empty
    std::chrono::milliseconds ResolveTimeout{std::chrono::seconds(3)};
    std::chrono::milliseconds PingTimeout{std::chrono::seconds(2)};
    std::chrono::milliseconds ConnectTimeout{std::chrono::seconds(10)};
    std::chrono::milliseconds TransferTimeout{std::chrono::seconds(30)};
    int LockWaitSeconds = 60;  // of the account sets' upgrade
};

// A version list as far as the procedure trusts it.
struct TListState {
    bool Verified = false;
    QString Failure;  // the message why no list is used
    QString Version;
    qint32 CRCValue = 0;
    QString SHA256;
};

enum class TUpdateOutcome {
    Succeeded,   // installed, every account set upgraded, "UpdSucc" shown
    NotAllSets,  // installed, but some account set was not (fully) upgraded: shown per set
    Cancelled,   // the operator cancelled the database upgrade
    Stopped,     // ended before or while installing, with its message; installation as it was
};

// Whether the domestic server is taken: its ping time is not above the overseas one (a tie, and
// two silent servers at 999, go domestic).
bool DomesticIsFaster(int domesticMs, int overseasMs);

// The first line of a statement, cut to 100 characters, as the status bar shows it.
QString StatementCaption(const QString& statement);

class TUpdater {
public:
    TUpdater(TUpdaterParams params, TUpdateView& view);
    TUpdater(const TUpdater&) = delete;
    TUpdater& operator=(const TUpdater&) = delete;

    // Rebuilds the server list from the choice (pinging both for the automatic one), then
    // reads the versions.
    void ChangeServer(TServerChoice choice);
    // The installed version and the published one with the checked values of both lists.
    void CheckVersions();
    // Fetches an address into a file of the installation folder; true when the whole file came.
    bool DownloadFile(const QString& url, const QString& localFile, bool followRedirects);
    // The update procedure.
    TUpdateOutcome Update();

    // Set by Cancel, File > Exit and closing the window; cleared when a transfer begins.
    std::atomic<bool> AbortTransfer{false};

    QString FileVer;
    QString ServerVer;
    qint32 UpdFileCRCValue = 0;
    qint32 UpdReportCRCValue = 0;
    int DomesticPing = 999;
    int OverseasPing = 999;

    // Base addresses of the servers the procedure asks, in order.
    const QStringList& ServerList() const { return servers_; }
    const TListState& ProgramList() const { return program_; }
    const TListState& ReportList() const { return report_; }
    // Whether a checked release is published: only then may the update start.
    bool ReleaseAvailable() const { return program_.Verified; }
    // The change-log page of the server that delivered the checked list; empty without one.
    QString HistoryAddress() const;
    // The report of the last look, as ShowReport received it.
    const QString& Report() const { return reportText_; }
    // Of the last upgrade: one result per account set.
    const QList<TSetResult>& SetResults() const { return setResults_; }
    const QString& Folder() const { return params_.Folder; }

private:
    struct TServer {
        QString HostName;
        QString Address;  // IPv4, "0.0.0.0" when the name did not resolve
        quint16 Port = 80;
        QString Base;
        bool Resolved() const { return Address != kUnresolvedIP; }
    };

    void Ping();
    // The server's name as the operator reads it: domestic or overseas and its host name.
    QString ServerCaption(const TServer& server) const;
    // Asks one server for a file; false with the server's answer in the interface language.
    bool FetchFrom(const TServer& server, const QString& serverFolder, const QString& file, const QString& localFile,
                   bool followRedirects, QString& answer);
    // answers: one line per server asked; from: the server that delivered the checked list.
    TListState ReadList(const QString& serverFolder, const QString& localFile, QStringList* answers = nullptr,
                        const TServer** from = nullptr);
    // Tries the servers in order; true when one delivered the file.
    bool FetchFromServers(const QString& serverFolder, const QString& file, bool followRedirects);
    // Whether the file's SHA-256 is the list's; false with the message naming it.
    bool DigestMatches(const TListState& list, const QString& file, QString& message) const;
    void InstallReports();
    void UpgradeAccountSets();
    void StartReleasePrograms(const QStringList& files);
    QString ServerNames() const;

    TUpdaterParams params_;
    TUpdateView& view_;
    TServer domestic_;
    TServer overseas_;
    TServerChoice choice_ = TServerChoice::Automatic;
    QStringList servers_;
    QList<const TServer*> order_;     // the servers of servers_
    const TServer* current_ = nullptr;  // the server being asked
    const TServer* answered_ = nullptr; // the one that delivered the checked program list
    QString reportText_;
    QString failure_;  // what the last failed transfer's server answered
    TListState program_;
    TListState report_;
    QList<TSetResult> setResults_;
    QElapsedTimer STime;
};

} // namespace tarvik::updater
