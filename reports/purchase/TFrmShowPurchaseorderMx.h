#pragma once
// The purchase order detail: every order line with prices, tax, discount, foreign currency,
// received and remaining quantities, delivery terms, supplier, department and agent; its state
// menu tells open, completed and closed orders apart; a double-click opens the order.

#include "reports/TDefinedReport.h"

class TFrmShowPurchaseorderMx : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowPurchaseorderMx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};
