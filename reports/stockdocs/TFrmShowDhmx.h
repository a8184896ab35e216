#pragma once
// The transfer reports: the detail of every transfer line with its source and target place
// (listed while either side is readable; a double-click opens the transfer), and the summaries
// per goods item of what came into a target place and what left a source place.

#include "reports/TDefinedReport.h"

class TFrmShowDhmx : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowDhmx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

class TFrmShowDrhz : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowDrhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

class TFrmShowdchz : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowdchz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

// The transfer reports' actions (called by InstallStockDocReports).
void InstallTransferReports();
