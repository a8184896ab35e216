#pragma once
// The sales per salesman (with the department tree in the left pane) and the sales per month
// and per day: amounts, cost, profit and profit rate summed in SQL from the delivery lines.

#include "reports/TDeptTreeFLViewForm.h"
#include "reports/TDefinedReport.h"
#include "reports/sales/SalesTerminal.h"

// The employee sales performance: one row per salesman with his royalty; a double-click opens
// the delivery detail of the salesman and his present department.
class TFrmShowXsyj : public TDefinedReport<TDeptTreeFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowXsyj(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};

// The sales of a period (month or day) of the chosen date column; the totals row's rate is the
// total profit over the total amount.
class TSalePeriodReport : public TDefinedReport<TBaseDataViewForm> {
    Q_OBJECT
public:
    TSalePeriodReport(const TReportDefinition& ADefinition, bool APOSShown, QWidget* parent,
                      bool AOpenQueryWhenShowForm);

    TTerminalPanel Terminal;
    QWidget*& PanelPOS = Terminal.PanelPOS;
    QComboBox*& cboPOS = Terminal.cboPOS;

    void FormShow() override;
    void RefreshTotals() override;
    void cboPOSChange();
};

class TFrmShowMonthSaleroom : public TSalePeriodReport {
    Q_OBJECT
public:
    explicit TFrmShowMonthSaleroom(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};

class TFrmShowDailySale : public TSalePeriodReport {
    Q_OBJECT
public:
    explicit TFrmShowDailySale(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};
