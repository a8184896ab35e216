// The install routine of the stock ledgers.

#include "reports/stock/StockReports.h"

#include "foundation/lists/TFrameDateTimeSearch.h"
#include "reports/ReportTargets.h"
#include "reports/stock/TFrmKlfx.h"
#include "reports/stock/TFrmShowKCMX.h"
#include "reports/stock/TFrmShowKcpcslmx.h"
#include "reports/stock/TFrmShowSSKC.h"
#include "reports/stock/TFrmShowShpmx.h"
#include "reports/stock/TFrmShowShpmx_mult.h"

#include <QCheckBox>
#include <QToolButton>

#include <memory>

namespace {

// The one-item ledger as the main window opens it: posted lines by posting date, both fixed,
// and an empty goods edit (no rows until the operator chooses goods).
void OpenShpmx() {
    QPointer<TBaseDataViewForm> form;
    ShowDataViewForm<TFrmShowShpmx>(form, false);
    if (!form) return;
    TFrameDateTimeSearch* d = form->FrameDateTimeSearch1;
    d->SetStatIndex(1);
    d->btnStatFilter->setEnabled(false);
    d->SetDateByIndex(1);
    d->btnDateByFilter->setEnabled(false);
    form->DoSearch();
}

}  // namespace

void InstallStockReports() {
    RegisterReportTarget(QStringLiteral("shpmx"), OpenShpmx);
    RegisterReportWindow<TFrmShowShpmx_mult>(QStringLiteral("shpmx_mult"));
    RegisterReportWindow<TFrmShowKCMX>(QStringLiteral("kcmx"));
    RegisterReportWindow<TFrmShowKCFL>(QStringLiteral("kcfl"));
    RegisterReportWindow<TFrmShowyqmx>(QStringLiteral("yqmx"));
    RegisterReportWindow<TFrmShowSSKC>(QStringLiteral("sskc"));
    RegisterReportWindow<TFrmShowdiyKCMX>(QStringLiteral("diykcmx"));
    RegisterReportWindow<TFrmShowKcpcslmx>(QStringLiteral("kcslmx"));
    RegisterReportTarget(QStringLiteral("klfx"), [] {
        const auto create = [](QWidget* AParent) -> QDialog* { return new TFrmKlfx(AParent); };
        if (StockModalHost()) {
            StockModalHost()(create);
            return;
        }
        std::unique_ptr<QDialog> dialog(create(nullptr));
        dialog->exec();
    });
}

TStockModalHost& StockModalHost() {
    static TStockModalHost host;
    return host;
}

void OpenExpiryBatches(bool AExpired) {
    QPointer<TBaseDataViewForm> opened;
    ShowDataViewForm<TFrmShowKcpcslmx>(opened, false);
    auto* form = qobject_cast<TFrmShowKcpcslmx*>(opened.data());
    if (!form) return;
    // Hidden zero batches through the key on the quantity, as the window's own box writes them.
    if (form->CheckBox1->isChecked()) form->Conditions[11] = TFrmShowKcpcslmx::NonZeroCondition();
    if (AExpired) {
        form->chkOverShelflife->setChecked(true);
        form->chkOverShelflifeClick();
    } else {
        form->chkAboutToShelflife->setChecked(true);
        form->chkAboutToShelflifeClick();
    }
}

void OpenStockLimitLedger(int AState) {
    QPointer<TBaseDataViewForm> form;
    ShowDataViewForm<TFrmShowKCMX>(form, false);
    if (!form) return;
    form->FrameDateTimeSearch1->SetStatIndex(AState);
    form->DoSearch();
}
