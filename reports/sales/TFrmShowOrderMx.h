#pragma once
// The sales order detail: every sales order line with prices, tax, discount, foreign currency,
// delivered and remaining quantities, customer, salesman and his present department, and the
// goods' default supplier. Its state menu tells open, completed, closed and stock-reserving
// orders apart by the order's header; "特价促销" keeps the promotion lines; a double-click opens
// the order.

#include "reports/TDefinedReport.h"

class QCheckBox;

class TFrmShowOrderMx : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowOrderMx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();

    QWidget* PanelCheckBox;
    QCheckBox* chkPromotion;
    void chkPromotionClick() { DoFilter(); }
};
