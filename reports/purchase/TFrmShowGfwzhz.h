#pragma once
// The purchase receipts per supplier and goods: quantities and amounts summed per supplier
// (the receipt's while itemssuppliers is 1, else the goods' default one) and goods item; a
// double-click opens the detail of the row's goods from the row's supplier.

#include "reports/TDefinedReport.h"

class TFrmShowGfwzhz : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowGfwzhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};
