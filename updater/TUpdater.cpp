/*
 * Runs an update from the choice of server to the start of the release's own programs.
 * ChangeServer fills order_ and then has CheckVersions read the signed version lists into program_
 * and report_; Update relies on that state and stops at once when the program list was not
 * verified. Transfers pass from FetchFrom to DownloadFile, which leaves its reason for a failure
 * in failure_. Archives are compared with the digests of the lists before InstallArchive unpacks
 * them. The view is called throughout, and its ProcessMessages is where a cancel can come in and
 * set AbortTransfer.
 */
#include "updater/TUpdater.h"

#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/http/HttpClient.h"
#include "platform/os/FileVersion.h"
#include "platform/os/Processes.h"
#include "updater/ReleaseChecks.h"
#include "updater/ReleaseInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace tarvik::updater {

namespace {

const QString kProgramArchive = QStringLiteral("tarvikqvt.rar");
const QString kReportArchive = QStringLiteral("r_tarvikqvt.rar");
const QString kInnerReportArchive = QStringLiteral("report.rar");
// This name and the two below are looked up in the list of relative paths InstallArchive returns,
// so only a file at the top level of the archive matches.
const QString kUpdateScript = QStringLiteral("update.sql");
const QString kReleaseScript = QStringLiteral("update.sh");
const QString kReleaseProgram = QStringLiteral("up");

// A text of the language file with each "%s" replaced by the next argument.
QString LangText(const QString& key, const QStringList& args = {}) {
    QString text = GetLangString(key);
    for (const QString& arg : args) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        // Surplus arguments are dropped, and a "%s" without an argument stays in the text.
        if (at < 0) break;
        text.replace(at, 2, arg);
    }
    return text;
}

QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sizes are 64-bit but the progress bar takes int: a total of 3221225472 bytes is shown as
// 2147483647, and a negative count as 0.
int Clamped(qint64 value) { return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max())); }

// A ping time as the operator reads it: so many milliseconds, or no answer.
QString PingText(int ms) {
    // 999 is also what both ping fields start with, so a server never measured and one that took
    // 999 ms or longer read alike.
    return ms >= 999 ? LangText(QStringLiteral("UpdNoConnection")) : LangText(QStringLiteral("UpdPingMs"), {QString::number(ms)});
}

} // namespace

bool DomesticIsFaster(int domesticMs, int overseasMs) { return domesticMs <= overseasMs; }

QString StatementCaption(const QString& statement) {
    // Trimming comes first, so a statement that begins with a blank line still gets a caption: "\n
    // UPDATE a\nSET b=1" becomes "UPDATE a".
    QString line = statement.trimmed();
    const qsizetype end = line.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (end >= 0) line.truncate(end);
    return line.left(100);
}

TUpdater::TUpdater(TUpdaterParams params, TUpdateView& view) : params_(std::move(params)), view_(view) {
    if (params_.Folder.isEmpty()) params_.Folder = GetExePath();
    // Paths are built below by plain concatenation with Folder, so it has to end in a slash.
    if (!params_.Folder.endsWith(QLatin1Char('/'))) params_.Folder += QLatin1Char('/');
    if (params_.PublicKey.isEmpty()) params_.PublicKey = ReleasePublicKey();
    if (params_.ProcessName.isEmpty()) params_.ProcessName = params_.MainProgram;
    // The servers are reached by address, looked up once when the program starts.
    const auto server = [this](const TServerHost& host) {
        TServer s;
        s.HostName = host.HostName;
        s.Port = host.Port;
        s.Address = GetHostIP(host.HostName, params_.ResolveTimeout, params_.Lookup);
        // The base holds the looked-up address, which is why HostName is kept separately for the
        // texts shown. Port 80 is left out; port 8080 would add ":8080".
        s.Base = QStringLiteral("http://") + s.Address;
        if (host.Port != 80) s.Base += QLatin1Char(':') + QString::number(host.Port);
        return s;
    };
    // order_, current_ and answered_ point at these two members, so they must stay where they are
    // for the life of the object, which cannot be copied.
    domestic_ = server(params_.Domestic);
    overseas_ = server(params_.Overseas);
}

// Measures each resolved server through a pointer to its public ping field. A server whose name
// did not resolve is skipped and keeps its former value, 999 at the start.
void TUpdater::Ping() {
    for (auto [server, ping] : {std::pair{&domestic_, &DomesticPing}, std::pair{&overseas_, &OverseasPing}}) {
        if (server->Address == kUnresolvedIP) continue;
        const int ms = TcpRoundTripMs(server->Address, server->Port, params_.PingTimeout);
        // No answer leaves the last time.
        if (ms >= 0) *ping = ms;
        view_.ProcessMessages();
    }
}

// Sets order_ and servers_ together, because the first drives the transfers here and the second is
// handed to the database upgrade. The choice is remembered since Update treats the automatic one
// differently.
void TUpdater::ChangeServer(TServerChoice choice) {
    choice_ = choice;
    switch (choice) {
    case TServerChoice::Domestic:
        order_ = {&domestic_};
        break;
    case TServerChoice::Overseas:
        order_ = {&overseas_};
        break;
    case TServerChoice::Automatic:
        Ping();
        // The interface language, not the ping, decides who is asked first for the version lists,
        // and the other server is the fallback. The ping times count only later, when Update picks
        // one server for the archives.
        if (GetLanguageName() == QLatin1String("CHINESE_SIMPLIFIED"))
            order_ = {&domestic_, &overseas_};
        else
            order_ = {&overseas_, &domestic_};
        break;
    }
    servers_.clear();
    for (const TServer* server : std::as_const(order_)) servers_ << server->Base;
    // Comes last because the lists are read from the servers in order_.
    CheckVersions();
}

QString TUpdater::ServerCaption(const TServer& server) const {
    return LangText(&server == &domestic_ ? QStringLiteral("UpdDomesticServer") : QStringLiteral("UpdOverseasServer"),
                    {server.HostName});
}

bool TUpdater::FetchFrom(const TServer& server, const QString& serverFolder, const QString& file,
                         const QString& localFile, bool followRedirects, QString& answer) {
    // A name that did not resolve is not asked: 0.0.0.0 would reach this very computer.
    if (!server.Resolved()) {
        // Removing the file keeps a leftover of an earlier run from being taken for a fetched one,
        // as callers test whether the file exists.
        QFile::remove(localFile);
        view_.ShowState(LangText(QStringLiteral("UnresolvedServer"), {server.HostName}));
        view_.ShowActivity(QString());
        answer = LangText(QStringLiteral("UpdServerAnswer"),
                          {ServerCaption(server), LangText(QStringLiteral("UpdNotResolved"))});
        return false;
    }
    // Set only during the transfer, so DownloadFile can show the host name where the URL holds
    // just the numeric address. It is cleared again, so a direct call of DownloadFile falls back
    // to the host in its URL.
    current_ = &server;
    const bool ok = DownloadFile(UpdateFileUrl(server.Base, serverFolder, file), localFile, followRedirects);
    current_ = nullptr;
    if (!ok) answer = LangText(QStringLiteral("UpdServerAnswer"), {ServerCaption(server), failure_});
    return ok;
}

QString TUpdater::HistoryAddress() const {
    if (!answered_) return QString();
    return UpdateFileUrl(answered_->Base, QString(), QStringLiteral("upd_his_tarvikqvt.html"));
}

bool TUpdater::DownloadFile(const QString& url, const QString& localFile, bool followRedirects) {
    // The old copy goes before anything can fail. Update and InstallReports ignore the result of
    // the fetch and look for the file instead, so a file found afterwards must come from this
    // transfer.
    QFile::remove(localFile);
    const QString host = current_ ? current_->HostName : QUrl(url).host();
    view_.ShowState(LangText(QStringLiteral("GetingFile")));
    view_.ShowActivity(LangText(QStringLiteral("UpdFetchFrom"), {QUrl(url).fileName(), host}));
    // A server whose name did not resolve: 0.0.0.0 would reach this very computer.
    if (QUrl(url).host() == kUnresolvedIP) {
        failure_ = LangText(QStringLiteral("UpdNotResolved"));
        view_.ShowState(LangText(QStringLiteral("UnresolvedServer"), {host}));
        return false;
    }

    view_.ProcessMessages();
    AbortTransfer = false;
    STime.start();
    view_.SetProgressMaximum(0);
    view_.SetProgress(0);
    view_.ShowSpeed(QStringLiteral("0.00 KB/s"));

    HttpClient http;
    http.SetConnectTimeout(params_.ConnectTimeout);
    http.SetTransferTimeout(params_.TransferTimeout);
    http.SetFollowRedirects(followRedirects);
    http.SetCancelFlag(&AbortTransfer);
    // The maximum is set before the position and stays 0 while no total is known. The speed is the
    // average since the start: 512000 bytes after 2000 ms give 500 KB / 2 s = "250.00 KB/s", and
    // the test for elapsed time avoids a division by zero in the first millisecond.
    // ProcessMessages lets the operator's cancel reach the flag given to the client above.
    http.SetProgress([this](qint64 done, qint64 total) {
        if (total > 0) view_.SetProgressMaximum(Clamped(total));
        const double elapsed = double(STime.elapsed()) / 1000.0;
        const double speed = elapsed > 0 ? double(done) / 1024.0 / elapsed : 0.0;
        view_.ShowSpeed(QString::number(speed, 'f', 2) + QStringLiteral(" KB/s"));
        view_.ProcessMessages();
        view_.SetProgress(Clamped(done));
    });
    // The report list is stored in a subfolder that may not exist yet.
    QDir().mkpath(QFileInfo(localFile).absolutePath());
    const bool ok = http.GetToFile(url, localFile);
    view_.ShowSpeed(QStringLiteral("0.00 KB/s"));
    view_.SetProgress(0);
    if (ok) {
        view_.ShowState(LangText(QStringLiteral("cswc")));
        view_.ShowActivity(LangText(QStringLiteral("Finished")));
        return QFileInfo::exists(localFile);
    }
    // A partly written file must not remain, since its mere existence would count as a delivered
    // one.
    QFile::remove(localFile);
    // What the server answered, in the interface language (the library's own text is English).
    switch (http.Error()) {
    case HttpError::Cancelled:
        failure_ = LangText(QStringLiteral("cszz"));
        break;
    case HttpError::Status:
        failure_ = LangText(QStringLiteral("UpdHttpStatus"), {QString::number(http.StatusCode())});
        break;
    case HttpError::File:
        failure_ = LangText(QStringLiteral("UpdNotSaved"));
        break;
    default:
        // A transfer that broke off with the flag set is shown as cancelled, even when the client
        // gives another error.
        failure_ = AbortTransfer ? LangText(QStringLiteral("cszz")) : LangText(QStringLiteral("UpdNoConnection"));
        break;
    }
    view_.ShowState(failure_);
    return false;
}

// Asks the servers in turn until one delivers a list that is signed and readable, and returns that
// one. Failure starts as "NoUpdateFile" and is replaced only by a refusal, so when the first
// server's signature is wrong and the second does not answer, the message is still about the
// signature.
TListState TUpdater::ReadList(const QString& serverFolder, const QString& localFile, QStringList* answers,
                              const TServer** from) {
    const QString name = serverFolder + QLatin1Char('/') + kVersionListFile;
    TListState state;
    state.Failure = LangText(QStringLiteral("NoUpdateFile"), {name, ServerNames()});
    const QString signatureFile = localFile + kSignatureSuffix;
    for (const TServer* server : std::as_const(order_)) {
        QString answer;
        const auto refused = [&](const char* key) {
            state.Failure = LangText(QLatin1String(key), {name});
            view_.ShowState(state.Failure);
            if (answers) *answers << LangText(QStringLiteral("UpdServerAnswer"), {ServerCaption(*server), state.Failure});
        };
        // No signature of an earlier run or server may lie beside a newly fetched list.
        QFile::remove(signatureFile);
        // The list and its signature are fetched without following redirects. The archives may be
        // redirected, because their content is compared with the digest in the signed list.
        if (!FetchFrom(*server, serverFolder, kVersionListFile, localFile, false, answer)) {
            if (answers) *answers << answer;
            continue;
        }
        if (!FetchFrom(*server, serverFolder, kVersionListFile + kSignatureSuffix, signatureFile, false, answer)) {
            refused("SignatureMissing");
            continue;
        }
        // The signature is checked over the same bytes that are parsed below; reading the file a
        // second time for the parser would break that link.
        const QByteArray xml = ReadAll(localFile);
        if (!VerifySignature(xml, ReadAll(signatureFile), params_.PublicKey)) {
            refused("SignatureInvalid");
            continue;
        }
        const TVersionList list = ParseVersionList(xml);
        if (!list.Read) {
            refused("VersionListUnreadable");
            continue;
        }
        state.Verified = true;
        state.Failure.clear();
        state.Version = list.Version;
        state.CRCValue = list.CRCValue;
        state.SHA256 = list.SHA256;
        if (answers)
            *answers << LangText(QStringLiteral("UpdServerAnswer"),
                                 {ServerCaption(*server), LangText(QStringLiteral("UpdOffers"), {list.Version})});
        // Points at a member of this object; HistoryAddress builds its link from it.
        if (from) *from = server;
        return state;
    }
    return state;
}

void TUpdater::CheckVersions() {
    // What an earlier look found is cleared first, so the window does not show an old release
    // while the servers are being asked. The checksum fields keep their old values when a list
    // fails, but they are used only after the Verified test of their list.
    ServerVer.clear();
    FileVer = GetFileVersion(params_.Folder + params_.MainProgram);
    view_.ShowVersions(FileVer, ServerVer);

    answered_ = nullptr;
    reportText_.clear();
    view_.ShowReport(reportText_);

    // The operator reads which server was asked, what each answered and whether the update can start.
    QStringList lines{LangText(QStringLiteral("UpdAsked"))};
    program_ = ReadList(kProgramUpdateFolder, params_.Folder + kVersionListFile, &lines, &answered_);
    if (program_.Verified) {
        ServerVer = program_.Version;
        UpdFileCRCValue = program_.CRCValue;
        view_.ShowVersions(FileVer, ServerVer);
    }
    // Both lists have the same file name, so this one goes into its own subfolder and does not
    // overwrite the program's. Its failure adds a line to the report but does not hold back the
    // program update, which depends on program_ alone.
    report_ = ReadList(kReportUpdateFolder, params_.Folder + kReportUpdateFolder + QLatin1Char('/') + kVersionListFile);
    if (report_.Verified) UpdReportCRCValue = report_.CRCValue;
    if (program_.Verified) {
        if (!report_.Verified) lines << report_.Failure;
        lines << LangText(QStringLiteral("UpdReady"), {ServerVer});
        view_.ShowState(LangText(QStringLiteral("UpdReadyState"), {ServerVer}));
    } else {
        lines << LangText(QStringLiteral("UpdNoRelease"));
        view_.ShowState(LangText(QStringLiteral("UpdNoReleaseState")));
    }
    view_.ShowActivity(QString());
    reportText_ = lines.join(QLatin1Char('\n'));
    view_.ShowReport(reportText_);
}

// Each attempt writes to the same file in the installation folder, and a failed one removes it, so
// at most one server's copy remains. The answers are not passed on; callers word their own
// message.
bool TUpdater::FetchFromServers(const QString& serverFolder, const QString& file, bool followRedirects) {
    QString answer;
    for (const TServer* server : std::as_const(order_))
        if (FetchFrom(*server, serverFolder, file, params_.Folder + file, followRedirects, answer)) return true;
    return false;
}

bool TUpdater::DigestMatches(const TListState& list, const QString& file, QString& message) const {
    // A list without a digest refuses the file instead of letting it pass unchecked.
    if (list.SHA256.isEmpty()) {
        message = LangText(QStringLiteral("DigestMissing"), {QFileInfo(file).fileName()});
        return false;
    }
    if (FileSha256(file) != list.SHA256) {
        message = LangText(QStringLiteral("DigestError"), {QFileInfo(file).fileName()});
        return false;
    }
    return true;
}

QString TUpdater::ServerNames() const {
    // By server, not by address: two servers whose names did not resolve share 0.0.0.0.
    QStringList names;
    for (const TServer* server : std::as_const(order_)) names << server->HostName;
    return names.join(QStringLiteral(", "));
}

// Fetches and unpacks the report package. It returns nothing: problems are shown to the operator,
// and Update carries on with the program archive.
void TUpdater::InstallReports() {
    if (!report_.Verified) {
        view_.Notify(TNoticeKind::Error, report_.Failure);
        return;
    }
    const QString package = params_.Folder + kReportArchive;
    QString message;
    // A package kept from an earlier run is used again when it is the published one.
    const bool kept = QFileInfo::exists(package) && GetFileCRC32(package) == UpdReportCRCValue &&
                      DigestMatches(report_, package, message);
    if (!kept) FetchFromServers(kReportUpdateFolder, kReportArchive, true);
    if (!QFileInfo::exists(package)) return;
    // Needed for a package just fetched; a kept one has already passed the same test.
    if (!DigestMatches(report_, package, message)) {
        view_.Notify(TNoticeKind::Error, message);
        return;
    }
    QStringList files;
    QString error;
    bool ok = InstallArchive(package, params_.Folder, ExistingFiles::Overwrite, files, error);
    // The templates inside are unpacked without replacing the ones the operator has.
    QStringList templates;
    // The first call has put the inner archive into the installation folder, so it can be opened
    // from there. It is unpacked only when this package contained it, not when an older copy lies
    // around.
    if (ok && files.contains(kInnerReportArchive))
        ok = InstallArchive(params_.Folder + kInnerReportArchive, params_.Folder, ExistingFiles::Keep, templates,
                            error);
    if (!ok) view_.Notify(TNoticeKind::Error, LangText(QStringLiteral("UnpackError"), {kReportArchive, error}));
}

void TUpdater::UpgradeAccountSets() {
    TUpgradeCallbacks callbacks;
    callbacks.SetMaximum = [this](int maximum) {
        view_.SetProgressMaximum(maximum);
        view_.SetProgress(0);
    };
    callbacks.Progress = [this](int position, const QString& status, const QString& statement) {
        view_.SetProgress(position);
        view_.ShowState(status);
        view_.ShowActivity(StatementCaption(statement));
        view_.ProcessMessages();
    };
    callbacks.Cancelled = [this] {
        // Messages are handled before the flag is read, so a click on Cancel made during the last
        // statement is seen at this check.
        view_.ProcessMessages();
        return AbortTransfer.load();
    };
    TUpgradeOptions options;
    options.LockWaitSeconds = params_.LockWaitSeconds;
    options.Servers = servers_;
    setResults_ = UpgradeDatabases(params_.Folder + QStringLiteral("stock.ini"), params_.Folder + kUpdateScript,
                                   callbacks, options);
}

void TUpdater::StartReleasePrograms(const QStringList& files) {
    // Neither is awaited.
    if (files.contains(kReleaseScript))
        StartDetached(QStringLiteral("/bin/sh"), {params_.Folder + kReleaseScript}, params_.Folder);
    if (files.contains(kReleaseProgram)) {
        QFile program(params_.Folder + kReleaseProgram);
        // Unpacking may not have set the execute bit, without which the program could not be
        // started directly. The script needs none, as /bin/sh reads it as a file.
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
        StartDetached(program.fileName(), {}, params_.Folder);
    }
}

TUpdateOutcome TUpdater::Update() {
    // A release without update.sql runs no upgrade; the empty list then leads to Succeeded instead
    // of repeating the results of an earlier run.
    setResults_.clear();
    // Nothing of a release is used without its signed list, and without one there is nothing to
    // fetch: the main program is not asked to close for nothing.
    if (!program_.Verified) {
        view_.Notify(TNoticeKind::Error, program_.Failure);
        return TUpdateOutcome::Stopped;
    }

    if (choice_ == TServerChoice::Automatic) {
        view_.ShowState(LangText(QStringLiteral("UpdServerAnswer"), {overseas_.HostName, PingText(OverseasPing)}));
        view_.ShowSpeed(LangText(QStringLiteral("UpdServerAnswer"), {domestic_.HostName, PingText(DomesticPing)}));
        // A server whose name did not resolve cannot be the faster one.
        const TServer* faster = DomesticIsFaster(DomesticPing, OverseasPing) ? &domestic_ : &overseas_;
        const TServer* other = faster == &domestic_ ? &overseas_ : &domestic_;
        if (!faster->Resolved() && other->Resolved()) faster = other;
        order_ = {faster};
        servers_ = {faster->Base};
    }

    // Asks again as long as the process is found, so its files are not replaced while it runs. A
    // view that does not override AskRetry answers false, which ends the update here.
    while (IsProcessRunning(params_.ProcessName))
        if (!view_.AskRetry(LangText(QStringLiteral("CloseProgram")))) return TUpdateOutcome::Stopped;
    const QString archive = params_.Folder + kProgramArchive;
    FetchFromServers(kProgramUpdateFolder, kProgramArchive, true);

    InstallReports();

    // This stands in for the result of the fetch above, because a failed transfer leaves no file.
    if (!QFileInfo::exists(archive)) {
        view_.Notify(TNoticeKind::Error, LangText(QStringLiteral("NoUpdateFile"), {kProgramArchive, ServerNames()}));
        return TUpdateOutcome::Stopped;
    }
    QString message;
    if (!DigestMatches(program_, archive, message)) {
        view_.Notify(TNoticeKind::Error, message);
        return TUpdateOutcome::Stopped;
    }
    // The checksum comes from the same signed list as the digest, and both have to match before
    // anything is unpacked.
    if (GetFileCRC32(archive) != UpdFileCRCValue) {
        view_.Notify(TNoticeKind::Error, QStringLiteral("CRC Error."));
        return TUpdateOutcome::Stopped;
    }

    QStringList files;
    QString error;
    view_.ShowState(LangText(QStringLiteral("Unpacking"), {kProgramArchive}));
    view_.ProcessMessages();
    if (!InstallArchive(archive, params_.Folder, ExistingFiles::Overwrite, files, error)) {
        view_.Notify(TNoticeKind::Error, LangText(QStringLiteral("UnpackError"), {kProgramArchive, error}));
        return TUpdateOutcome::Stopped;
    }

    // Only the contents of the archive just installed count, so an update.sql left by an earlier
    // release is not run again.
    if (files.contains(kUpdateScript)) {
        UpgradeAccountSets();
        for (const TSetResult& set : std::as_const(setResults_))
            if (set.Outcome == TUpgradeOutcome::Cancelled) return TUpdateOutcome::Cancelled;
    }

    StartReleasePrograms(files);

    QStringList lines;
    bool all = true;
    // Each set gets a line, but the lines are shown only when some set fell short. With one set
    // upgraded and another failing 3 of 120 statements, both lines appear in the error and the
    // outcome is NotAllSets.
    for (const TSetResult& set : std::as_const(setResults_)) {
        switch (set.Outcome) {
        case TUpgradeOutcome::Upgraded:
            lines << LangText(QStringLiteral("UpdSetUpgraded"), {set.Section, set.DatabaseName});
            break;
        case TUpgradeOutcome::Skipped:
            all = false;
            lines << LangText(QStringLiteral("UpdSetSkipped"), {set.Section, set.DatabaseName, set.Reason});
            break;
        case TUpgradeOutcome::Incomplete:
            all = false;
            lines << LangText(QStringLiteral("UpdSetIncomplete"),
                              {set.Section, set.DatabaseName, QString::number(set.Failures.size()),
                               QString::number(set.StatementCount)});
            break;
        // Not reached with a cancelled set, since the loop above has already returned for it.
        case TUpgradeOutcome::Cancelled:
            break;
        }
    }
    if (!all) {
        view_.Notify(TNoticeKind::Error, LangText(QStringLiteral("UpdNotAllSets")) + QLatin1Char('\n') +
                                             lines.join(QLatin1Char('\n')));
        return TUpdateOutcome::NotAllSets;
    }
    view_.Notify(TNoticeKind::Information, LangText(QStringLiteral("UpdSucc")));
    return TUpdateOutcome::Succeeded;
}

} // namespace tarvik::updater
