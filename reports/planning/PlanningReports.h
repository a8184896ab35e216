#pragma once
// The planning reports: purchase requisitions and production orders line by line and per
// goods item, job assignments line by line and per employee under the department tree, and
// out requests line by line and per goods item. None of these documents is reversed (an
// order or request is closed instead), and none is kept in a warehouse: no window has the
// reversal button or a warehouse-rights condition.

#include "reports/TDefinedReport.h"
#include "reports/TDeptTreeFLViewForm.h"

// The purchase requisition detail: every line with its applicant, his department, the line's
// supplier and the date by which the goods are needed; a double-click opens the requisition.
class TFrmShowPRMX : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowPRMX(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

// The purchase requisition summary: the requested quantity per goods item; a double-click
// opens the detail of the row's goods in the same range.
class TFrmShowPRHZ : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowPRHZ(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

// The production order detail: every line with its processing price and cost, the quantity
// produced and still to produce; its states tell lines with nothing, part and all produced and
// closed orders apart; a double-click opens the order.
class TFrmShowPRODMX : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowPRODMX(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

// The production order summary: ordered, produced and remaining quantities and the cost per
// goods item; a double-click opens the detail of the row's goods.
class TFrmShowPRODHz : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowPRODHz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

// The job assignment detail: every line with the employee's hours and wages, his department
// and the quantity stocked in; its states follow the assignment's totals; a double-click (or
// the popup item N1) opens the assignment. Wages are hidden under HideWage.
class TFrmShowScpgMX : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowScpgMX(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

// The job assignment summary by employee under the department tree: piecework wages, hours and
// wages per employee; an employee missing from the staff list is not counted. The department
// name is the data module's.
class TFrmShowScpgEEHz : public TDefinedReport<TDeptTreeFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowScpgEEHz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();

    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
};

// The out request detail: every line with the requesting department and customer, the issued
// and remaining quantities; its states tell open and fully issued lines, requests reserving
// stock and closed requests apart; a double-click opens the request.
class TFrmShowOutReqMX : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowOutReqMX(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

// The out request summary: requested, issued and remaining quantities per goods item, its
// customer filter in SQL; a double-click opens the detail of the row's goods, for the chosen
// customer.
class TFrmShowOutReqHZ : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowOutReqHZ(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    static const TReportDefinition& Definition();
};

// Registers the main-window actions that open the eight windows.
void InstallPlanningReports();
