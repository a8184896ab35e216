#pragma once
// The stock-document reports' start-up hook (registers the main-window actions that open
// them) and the parts their windows share.

#include "reports/ReportParts.h"

void InstallStockDocReports();
// The stock-out reports' actions (called by InstallStockDocReports).
void InstallStockOutReports();
