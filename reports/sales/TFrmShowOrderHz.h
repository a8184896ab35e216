#pragma once
// The sales order summary: ordered, delivered and remaining quantities and the amounts per goods
// item, closed orders included; the customer frame limits the statement itself; a double-click
// opens the order detail of the row's goods for the same customer.

#include "reports/TDefinedReport.h"

class TFrmShowOrderHz : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowOrderHz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};
