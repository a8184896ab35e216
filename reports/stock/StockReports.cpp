// The install routine of the stock ledgers.

#include "reports/stock/StockReports.h"

#include "foundation/lists/TFrameDateTimeSearch.h"
#include "reports/ReportTargets.h"
#include "reports/stock/TFrmShowKCMX.h"
#include "reports/stock/TFrmShowSSKC.h"
#include "reports/stock/TFrmShowShpmx.h"
#include "reports/stock/TFrmShowShpmx_mult.h"

#include <QToolButton>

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
}

void OpenStockLimitLedger(int AState) {
    QPointer<TBaseDataViewForm> form;
    ShowDataViewForm<TFrmShowKCMX>(form, false);
    if (!form) return;
    form->FrameDateTimeSearch1->SetStatIndex(AState);
    form->DoSearch();
}
