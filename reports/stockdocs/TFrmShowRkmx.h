#pragma once
// The stock-in detail: every line of the stock-ins in the range with its document's header,
// the stocker's department, goods and supplier; reversal pairs coloured or hidden; a
// double-click opens the stock-in.

#include "reports/TDefinedReport.h"

class TFrmShowRkmx : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowRkmx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};
