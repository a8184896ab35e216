#pragma once
// The quotation detail: every quotation line with prices, tax, discount, foreign currency and
// customer; "特价促销" keeps the promotion lines; a double-click opens the quotation.

#include "reports/TDefinedReport.h"

class QCheckBox;

class TFrmShowQuotationMx : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowQuotationMx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();

    QWidget* Panel1;
    QCheckBox* chkPromotion;
    void chkPromotionClick() { DoFilter(); }
};
