#pragma once
// The stock-in summary: quantity and amount per goods item, per warehouse and position unless
// "do not separate warehouses and positions" is ticked; a double-click opens the detail of
// the row's goods.

#include "reports/TPlaceSummaryReport.h"

class TFrmShowRkhz : public TPlaceSummaryReport {
    Q_OBJECT
public:
    explicit TFrmShowRkhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};
