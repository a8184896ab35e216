#pragma once
// The customer points statement: customer by customer in the order of posting, every posted
// sales delivery the operator may read that moved the customer's points, with the points
// earned, the points used and the balance posting stored after it. Posted deliveries by posting date only; no totals, no
// reversal switch, no sorting (a sort would break the posting order). A double-click opens the
// delivery.

#include "reports/TDefinedReport.h"

class TFrameCustomerFilter;

class TFrmShowPointStatement : public TDefinedReport<TBaseDataViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowPointStatement(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();

    TFrameCustomerFilter* FrameCustomerFilter1;
    QAction* N1;

    void FormShow() override;
};
