#pragma once
// The purchase order summary: ordered, received and remaining quantities and the amounts per
// goods item, closed orders included; a double-click opens the order detail of the row's goods.

#include "reports/TDefinedReport.h"

class TFrmShowPurchaseorderHz : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowPurchaseorderHz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};
