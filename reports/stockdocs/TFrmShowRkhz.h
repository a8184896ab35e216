#pragma once
// The stock-in summary: quantity and amount per goods item, per warehouse and position unless
// "do not separate warehouses and positions" is ticked; a double-click opens the detail of
// the row's goods.

#include "reports/TDefinedReport.h"

class QCheckBox;

class TFrmShowRkhz : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowRkhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    QWidget* PanelNoGroupWhse;
    QCheckBox* chkNoGroupWhse;

    void chkNoGroupWhseClick();

    static const TReportDefinition& Definition();
};
