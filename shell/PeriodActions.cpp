/*
 * Ties the period commands of the main window to the posting dialogs and to the undo of a period.
 * InstallPeriodActions sets the undo object and registers six targets; four of them build a fresh
 * posting context when chosen, show their dialog modally and then refresh the period shown.
 * RemovePeriodActions takes the targets and the undo back.
 */
#include "shell/PeriodActions.h"

#include "datamodule/DM.h"
#include "documents/periods/PeriodWindows.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/WriteLog.h"
#include "platform/ui/MessageBox.h"
#include "posting/CurrentPostingContext.h"
#include "posting/PeriodCheck.h"
#include "posting/UndoPeriod.h"
#include "posting/forms/TFrmAdjustDateTime.h"
#include "posting/forms/TFrmGenPDB.h"
#include "posting/forms/TFrmJzxy.h"
#include "posting/forms/TFrmOpenAccount.h"
#include "posting/forms/TFrmPeriod.h"
#include "posting/forms/TFrmProfitAndLossKA.h"
#include "shell/ActionRegistry.h"
#include "shell/BusinessClock.h"
#include "shell/PeriodServices.h"
#include "shell/TFrmMain.h"

#include <QDialog>
#include <QProgressBar>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

// Without a bar the callback is empty. Otherwise it keeps the raw pointer, so the bar must outlive
// the undo that reports to it.
posting::TPeriodProgress ProgressOn(QProgressBar* bar) {
    if (!bar) return {};
    return [bar](int percent) { bar->setValue(percent); };
}

// The undo runs as the signed-in operator on the program's connection.
class TPostingPeriodUndo final : public TPeriodUndo {
public:
    bool UnCarryOver(int Y, int M, bool bToFirst, QString& ErrorMessage, QProgressBar* Progress) override {
        TPostingContext ctx = PostingContextFromCurrentSettings(DM->dmglobal);
        return posting::UnCarryOver(ctx, Y, M, bToFirst, ErrorMessage, ProgressOn(Progress));
    }
    bool UnOpenAccount(QString& ErrorMessage, QProgressBar* Progress) override {
        TPostingContext ctx = PostingContextFromCurrentSettings(DM->dmglobal);
        return posting::UnOpenAccount(ctx, ErrorMessage, ProgressOn(Progress));
    }
};

// One object for the whole run; its fixed address lets RemovePeriodActions recognise it.
TPostingPeriodUndo& Undo() {
    static TPostingPeriodUndo undo;
    return undo;
}

// A posting dialog shown modally on a context that lives as long as it; `fill` sets the
// callbacks the shell owns. The status bar shows the period again afterwards, since every
// one of these dialogs may have moved it.
template <class TForm>
void ShowPeriodDialog(const std::function<void(TForm&)>& fill = {}) {
    // Declared outside the lambda, so the context still exists while the form is shown and not
    // just while it is made.
    TPostingContext ctx = PostingContextFromCurrentSettings(DM->dmglobal);
    FrmMain->ShowModalForm([&](QWidget* parent) {
        auto* form = new TForm(ctx, parent);
        if (fill) fill(*form);
        return form;
    });
    FrmMain->RefreshPeriod();
}

// Stock-take generation opens only while the business month admits posting (a month already
// in stock-taking does not).
bool CanGenerateStockTake() {
    // Filled by the check with the reason for a refusal, or below with the database error; either
    // way the operator sees it before false is returned.
    QString message;
    try {
        if (posting::CanKeepingAccount(DM->dmglobal, BusinessDateTime, message, false)) return true;
    } catch (const std::exception& e) {
        message = DM->ShowDbError(e);
        WriteLog(message);
        MessageBox(nullptr, message, TMsgCaption::Error, TMsgIcon::Error);
        return false;
    }
    MessageBox(nullptr, message, TMsgCaption::Information, TMsgIcon::Information);
    return false;
}

// Must match the names registered in InstallPeriodActions, since removal goes by this list.
const char* const kPeriodActions[] = {"jxcxtkz", "genpdb", "yqjz", "jzxy", "AdjustDateTime", "PeriodInfo"};

} // namespace

void InstallPeriodActions() {
    SetPeriodUndo(&Undo());
    RegisterActionTarget("jxcxtkz", [] {
        ShowPeriodDialog<TFrmOpenAccount>([](TFrmOpenAccount& f) {
            f.SavePendingOpeningStock = SavePendingOpeningStock;
            // The text passed in is ignored: the main window refreshes its own display first, then
            // the opening stock is told that the books are open.
            f.ShowCurrentPeriod = [](const QString&) {
                FrmMain->RefreshPeriod();
                OpeningStockBooksOpened();
            };
        });
    });
    RegisterActionTarget("genpdb", [] {
        // The check runs before a context or form is made, so a refusal leaves nothing behind.
        if (CanGenerateStockTake()) ShowPeriodDialog<TFrmGenPDB>();
    });
    RegisterActionTarget("yqjz", [] {
        ShowPeriodDialog<TFrmProfitAndLossKA>([](TFrmProfitAndLossKA& f) {
            f.SavePendingStockTake = SavePendingStockTake;
        });
    });
    RegisterActionTarget("jzxy", [] { ShowPeriodDialog<TFrmJzxy>(); });
    RegisterActionTarget("AdjustDateTime", [] {
        const int result =
            FrmMain->ShowModalForm([](QWidget* parent) { return new TFrmAdjustDateTime(DateFollowsClock, parent); });
        // This dialog bypasses ShowPeriodDialog, as it needs no posting context, and refreshes
        // only when accepted.
        if (result == QDialog::Accepted) FrmMain->RefreshPeriod();
    });
    RegisterActionTarget("PeriodInfo", [] {
        FrmMain->ShowModalForm([](QWidget* parent) { return new TFrmPeriod(DM->dmglobal, parent); });
    });
}

void RemovePeriodActions() {
    for (const char* name : kPeriodActions) UnregisterActionTarget(QLatin1String(name));
    UnregisterActionTarget(QStringLiteral("uncarryover"));
    // An undo that someone else has set in the meantime stays in place.
    if (PeriodUndo() == &Undo()) SetPeriodUndo(nullptr);
}
