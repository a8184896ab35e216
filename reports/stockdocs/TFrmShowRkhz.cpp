/*
 * Builds the stock-in summary window by passing its definition to TPlaceSummaryReport.
 */
#include "reports/stockdocs/TFrmShowRkhz.h"

TFrmShowRkhz::TFrmShowRkhz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TPlaceSummaryReport(Definition(), parent, AOpenQueryWhenShowForm) {}
