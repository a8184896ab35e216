#pragma once
// The purchase reports' start-up hook: registers the main-window actions that open the
// purchase receipt and purchase order reports.

void InstallPurchaseReports();
// The purchase order reports' actions (called by InstallPurchaseReports).
void InstallPurchaseOrderReports();
