#pragma once
// The purchase receipt detail: every receipt line with its source order line, batch, prices,
// tax, discount, foreign currency, place, purchasing department, agent and supplier; reversal
// pairs coloured or hidden; a double-click opens the receipt.

#include "reports/TDefinedReport.h"

class TFrmShowPur_inMx : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowPur_inMx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};
