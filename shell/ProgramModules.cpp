/*
 * Connects the modules at start-up by running their install functions and by filling the hooks
 * through which one module opens another's windows. TarvikQvtMain runs it for the data manager as
 * well as for the full program. In the full program it must come before RegisterShellActions,
 * which registers the period undo only if PeriodUndo() is already set.
 */
#include "shell/ProgramModules.h"

#include "documents/framework/ListPrinting.h"
#include "documents/framework/ReportEngineTexts.h"
#include "documents/framework/TFrmInvoiceType.h"
#include "documents/inventory/InventoryDocuments.h"
#include "documents/purchase/PurchaseDocuments.h"
#include "documents/sales/SalesDocuments.h"
#include "foundation/language/Language.h"
#include "masterdata/MasterDataModule.h"
#include "platform/ui/MessageBox.h"
#include "reports/exchange/ExportGridsToFile.h"
#include "reports/exchange/TFrmImportFromExcel.h"
#include "reports/planning/PlanningReports.h"
#include "reports/purchase/PurchaseReports.h"
#include "reports/sales/SalesDeliveryReports.h"
#include "reports/sales/SalesOrderReports.h"
#include "reports/stock/StockReports.h"
#include "reports/stockdocs/StockDocReports.h"
#include "reports/summaries/StockSummaries.h"
#include "shell/PeriodActions.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmNavigate.h"

void InitProgramModules() {
    tarvik::ui::SetCaptionLookup([](const QString& key) { return GetLangString(key); });
    InitReportEngineTexts();
    InstallListReporting();
    InstallPeriodActions();
    InstallMasterData();
    InstallGridExport();
    InstallImport();
    InstallInventoryDocuments();
    InstallPurchaseDocuments();
    InstallSalesDocuments();
    InstallInvoiceRegistration();
    InstallStockDocReports();
    InstallSummaryReports();
    InstallPurchaseReports();
    InstallSalesDeliveryReports();
    InstallSalesOrderReports();
    InstallStockReports();
    TFrmNavigate::OpenStockLimit() = OpenStockLimitLedger;
    TFrmNavigate::OpenExpiry() = OpenExpiryBatches;
    // FrmMain is read when a dialog is asked for, because the main window is created after this
    // hook is set. Without a main window no dialog is made and the result is 0, the value of
    // QDialog::Rejected.
    StockModalHost() = [](const std::function<QDialog*(QWidget*)>& ACreate) {
        return FrmMain ? FrmMain->ShowModalForm(ACreate) : 0;
    };
    InstallPlanningReports();
}
