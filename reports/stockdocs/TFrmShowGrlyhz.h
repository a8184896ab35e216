#pragma once
// The stock-out summaries by the person who drew the goods and his department: the amount per
// drawer with the department tree in the left pane, the amount per goods category and
// department, and quantity and amount per department and goods item. The first and the last
// open the stock-out detail of their row.

#include "reports/TDeptTreeFLViewForm.h"
#include "reports/TDefinedReport.h"

class TFrmShowGrlyhz : public TDefinedReport<TDeptTreeFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowGrlyhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

class TFrmshowbmflhz : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmshowbmflhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

class TFrmShowBmwzhz : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowBmwzhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

// The department summaries' actions (called by InstallStockDocReports).
void InstallDrawerReports();
