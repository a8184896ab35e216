#include "shell/ProgramModules.h"

#include "documents/framework/ListPrinting.h"
#include "documents/framework/ReportEngineTexts.h"
#include "documents/framework/TFrmInvoiceType.h"
#include "documents/inventory/InventoryDocuments.h"
#include "foundation/language/Language.h"
#include "masterdata/MasterDataModule.h"
#include "platform/ui/MessageBox.h"
#include "reports/exchange/ExportGridsToFile.h"
#include "reports/exchange/TFrmImportFromExcel.h"
#include "reports/planning/PlanningReports.h"
#include "reports/purchase/PurchaseReports.h"
#include "reports/stock/StockReports.h"
#include "reports/stockdocs/StockDocReports.h"
#include "reports/summaries/StockSummaries.h"
#include "shell/PeriodActions.h"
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
    InstallInvoiceRegistration();
    InstallStockDocReports();
    InstallSummaryReports();
    InstallPurchaseReports();
    InstallStockReports();
    TFrmNavigate::OpenStockLimit() = OpenStockLimitLedger;
    InstallPlanningReports();
}
