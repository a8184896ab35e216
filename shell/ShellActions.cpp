// The shell's own action targets.

#include "datamodule/DM.h"
#include "documents/periods/PeriodWindows.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/LangFormat.h"
#include "masterdata/MasterDataModule.h"
#include "reports/ReportTargets.h"
#include "shell/ActionRegistry.h"
#include "shell/ConnectionRecovery.h"
#include "shell/DocumentActions.h"
#include "shell/HelpRouter.h"
#include "shell/OperatorActions.h"
#include "shell/PartnerActions.h"
#include "shell/PeriodServices.h"
#include "shell/ProgramStart.h"
#include "shell/StartUp.h"
#include "shell/SupportAddresses.h"
#include "shell/TFrmAbout.h"
#include "shell/TFrmLogin.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmUncarryOver.h"
#include "shell/TfrmExp.h"
#include "shell/TfrmMsgPlatform.h"
#include "shell/TFrmNavigate.h"
#include "shell/UpdateProgram.h"
#include "platform/os/DesktopOpen.h"
#include "platform/ui/MessageBox.h"
#include "foundation/language/Language.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

// The standard edit actions act on the focused edit control.
template <class Fn>
void OnFocusedEdit(Fn fn) {
    QWidget* w = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
    if (auto* e = qobject_cast<QLineEdit*>(w)) fn(e);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) fn(p);
    else if (auto* t = qobject_cast<QTextEdit*>(w)) fn(t);
}

// Where no browser or mail program takes the address, the operator gets it to copy.
void ShowUnopened(const QString& AAddress) {
    tarvik::ui::MessageBox(FrmMain, FormatLangText(GetLangString(QStringLiteral("CannotOpenAddress")), {AAddress}),
                           tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Warning);
}

void OpenOrShow(const QString& AAddress) {
    if (!ShellOpen(AAddress)) ShowUnopened(AAddress);
}

void Open(TSupportKind AKind) { OpenOrShow(SupportAddress(AKind)); }

} // namespace

void RegisterShellActions() {
    RegisterActionTarget("exp", [] {
        if (!frmExp) return;
        frmExp->show();
        frmExp->raise();
        frmExp->activateWindow();
    });
    RegisterActionTarget("About", [] { FrmMain->ShowModalForm([](QWidget* p) { return new TFrmAbout(p); }); });
    RegisterActionTarget("LocalHelp", [] {
        QWidget* active = QApplication::activeModalWidget();
        if (!ShowHelp(active ? active : FrmMain))
            ShowUnopened(QUrl::fromLocalFile(HelpFileName()).toString());
    });
    RegisterActionTarget("exitsystem", [] { FrmMain->close(); });
    // The update program replaces this program's files: the program ends without the exit
    // question once the update program has started, but only for a release that can be had and
    // that the operator agreed to install.
    RegisterActionTarget("update", [] { OfferUpdate(FrmMain); });
    // The data manager runs as a process of its own: the program again with "-dm".
    RegisterActionTarget("datamanager", [] {
        const QString program = QApplication::applicationFilePath();
        if (!StartProgram(program, {QStringLiteral("-dm")}))
            MessageBox(FrmMain, FormatLangText(GetLangString(QStringLiteral("dmstartfailed")), {program}), TMsgCaption::Error,
                       TMsgIcon::Error);
    });
    RegisterActionTarget("Logout", [] {
        DM->LogOut();
        try {
            ReopenIfLost(DM->dmglobal);
        } catch (const std::exception& e) {
            // The sign-in dialog tries again when the operator confirms it.
            MessageBox(nullptr, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
        }
        TFrmLogin login(FrmMain);
        if (login.exec() != QDialog::Accepted) FrmMain->CloseWithoutAsking();
    });
    if (PeriodUndo())
        RegisterActionTarget("uncarryover",
                             [] { FrmMain->ShowModalForm([](QWidget* p) { return new TFrmUncarryOver(p); }); });
    RegisterActionTarget("qqsuport", [] { Open(TSupportKind::Chat); });
    RegisterActionTarget("skypesupport", [] { Open(TSupportKind::Skype); });
    RegisterActionTarget("homepage", [] { Open(TSupportKind::HomePage); });
    RegisterActionTarget("email", [] { Open(TSupportKind::Mail); });
    RegisterActionTarget("EditUndo1", [] { OnFocusedEdit([](auto* e) { e->undo(); }); });
    RegisterActionTarget("EditCut1", [] { OnFocusedEdit([](auto* e) { e->cut(); }); });
    RegisterActionTarget("EditCopy1", [] { OnFocusedEdit([](auto* e) { e->copy(); }); });
    RegisterActionTarget("EditPaste1", [] { OnFocusedEdit([](auto* e) { e->paste(); }); });
    RegisterActionTarget("EditSelectAll1", [] { OnFocusedEdit([](auto* e) { e->selectAll(); }); });
    // The status bar's message button and the new-message notice. Reading or deleting in the
    // platform moves the button's count at once; the notice is done with once it opens.
    RegisterActionTarget("msgplatform", [] {
        FrmMain->HideMessageNotice();
        FrmMain->ShowMDIChild(&TfrmMsgPlatform::staticMetaObject, [](QWidget* p) {
            auto* platform = new TfrmMsgPlatform(p);
            QObject::connect(platform, &TfrmMsgPlatform::UnreadChanged, FrmMain, &TFrmMain::RefreshMessagePlatform);
            return platform;
        });
    });
    RegisterNavigationActions();
    RegisterOperatorActions();
    RegisterPartnerActions();
    RegisterDocumentActions();
    // The master-data lists open once each: a second choice brings the open list forward.
    for (const TMasterDataTarget& t : MasterDataTargets())
        RegisterActionTarget(t.Name, [t] { FrmMain->ShowMDIChild(t.Class, t.Create); });
    // The opening stock opens once, like the master-data lists.
    RegisterActionTarget("first", [] { FrmMain->ShowMDIChild(OpeningStockClass(), CreateOpeningStock); });
    // The stock-take entry counts the business month (the action's period check admitted it).
    RegisterActionTarget("pdblr", [] {
        FrmMain->ShowMDIChild(StockTakeEntryClass(), [](QWidget* p) { return CreateStockTakeEntry(p, BusinessDateTime); });
    });
    // Report windows open anew at every choice.
    for (const TReportTarget& t : ReportTargets()) {
        if (t.Dialog) RegisterActionTarget(t.Name, [create = t.Dialog] { FrmMain->ShowModalForm(create); });
        else RegisterActionTarget(t.Name, t.Open);
    }
}
