#include "shell/UpdateProgram.h"

#include "datamodule/files/UpdateCheck.h"
#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/os/Processes.h"
#include "platform/os/FileVersion.h"
#include "platform/ui/MessageBox.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

TStartProgramHook& Hook() {
    static TStartProgramHook hook;
    return hook;
}

struct TReleaseLookup {
    bool Cancelled = false;
    std::optional<QString> Version;  // nothing: no server delivered a version list
};

// Asks the update servers on a thread of its own, while a modal note with a Cancel button keeps
// the program responsive and out of other commands.
TReleaseLookup LookForRelease(QWidget* AParent) {
    TReleaseLookup result;
    std::atomic<bool> cancel{false};
    const QStringList servers = UpdateServerList;
    std::unique_ptr<QThread> worker(QThread::create([&result, &cancel, servers] {
        result.Version = FetchPublishedVersion(servers, std::chrono::seconds(10), std::chrono::seconds(20), &cancel);
    }));
    QProgressDialog progress(GetLangString(QStringLiteral("updchecking")), GetLangString(QStringLiteral("updcancel")), 0, 0,
                             AParent);
    progress.setObjectName(QStringLiteral("UpdateLookup"));
    progress.setWindowTitle(GetLangString(QStringLiteral("MTInformation")));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&cancel] { cancel.store(true); });
    worker->start();
    progress.show();
    loop.exec();
    worker->wait();
    progress.hide();
    result.Cancelled = cancel.load();
    return result;
}

} // namespace

QString UpdateProgramFileName() { return GetExePath() + QStringLiteral("TarvikUp"); }

bool StartUpdateProgram() {
    const QString program = UpdateProgramFileName();
    if (Hook()) return Hook()(program);
    // Started as a process of its own, never handed to the desktop: a missing or unusable file
    // must be a failed start, not a viewer opened on it while this program ends.
    return StartDetached(program, {}, GetExePath());
}

bool StartUpdateProgramOrSay(QWidget* AParent) {
    if (StartUpdateProgram()) return true;
    MessageBox(AParent,
               FormatLangText(GetLangString(QStringLiteral("updstartfailed")), {UpdateProgramFileName()}),
               TMsgCaption::Error, TMsgIcon::Error);
    return false;
}

void SetStartUpdateProgramHook(TStartProgramHook hook) { Hook() = std::move(hook); }

void OfferUpdate(TFrmMain* AMain) {
    const TReleaseLookup lookup = LookForRelease(AMain);
    if (lookup.Cancelled) return;
    if (!lookup.Version || lookup.Version->isEmpty()) {
        MessageBox(AMain, GetLangString(QStringLiteral("updnorelease")), TMsgCaption::Information, TMsgIcon::Information);
        return;
    }
    const QString published = *lookup.Version;
    const QString local = GetFileVersion(QCoreApplication::applicationFilePath());
    if (CompareVersions(local, published) >= 0) {
        MessageBox(AMain, FormatLangText(GetLangString(QStringLiteral("updnotnewer")), {local, published}),
                   TMsgCaption::Information, TMsgIcon::Information);
        return;
    }
    const QString shown = local.isEmpty() ? QStringLiteral("-") : local;
    if (MessageBox(AMain, FormatLangText(GetLangString(QStringLiteral("updask")), {published, shown}),
                   TMsgCaption::Information, TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) != QMessageBox::Yes)
        return;
    InstallUpdate(AMain);
}

void InstallUpdate(TFrmMain* AMain) {
    // The update program replaces this program's files, so nothing of it may stay open; but
    // what the operator entered is his to save or drop, as at any close.
    if (!AMain->CloseMDIChildren()) {
        MessageBox(AMain, GetLangString(QStringLiteral("updnotclosed")), TMsgCaption::Information, TMsgIcon::Information);
        return;
    }
    if (StartUpdateProgramOrSay(AMain)) AMain->CloseWithoutAsking();
}
