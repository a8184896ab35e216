#pragma once
// The purchase receipt summary: quantities and amounts per goods item, per warehouse and
// position unless "do not separate warehouses and positions" is ticked; a double-click opens
// the detail of the row's goods.

#include "reports/TPlaceSummaryReport.h"

class TFrmShowPur_inHz : public TPlaceSummaryReport {
    Q_OBJECT
public:
    explicit TFrmShowPur_inHz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};
