#pragma once
// The sales delivery reports: the detail of every delivery line with its cost, profit, rate,
// royalty and the batches it drew; the summary per goods (and place); the summary per customer
// and goods. Their windows and the install routine of the sales delivery and performance
// reports.

#include "reports/TPlaceSummaryReport.h"
#include "reports/sales/SalesTerminal.h"

class QCheckBox;
class QToolButton;
class TBatchPane;
class TFrameCodeFilter;

// Registers the main-window actions xsckmx, xsckhz, xskfwzhz, ygxsyj, monthsaleroom and dailysale.
void InstallSalesDeliveryReports();

// The sales delivery detail: one row per delivery line; reversal pairs coloured or hidden at
// once; every frame filters the fetched rows; below the lines the batches the current line drew.
class TFrmShowSaleMx : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowSaleMx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    ~TFrmShowSaleMx() override;

    TFrameCodeFilter* FrameXsfsFilter1;
    TTerminalPanel Terminal;
    QWidget*& PanelPOS = Terminal.PanelPOS;
    QComboBox*& cboPOS = Terminal.cboPOS;
    QToolButton* sbtnClear;
    QCheckBox* chkPromotion;
    TBatchPane* Batches;

    void FormShow() override;
    bool IsWayFilterActive() override;
    void WayFilterRecord(TDataSet& D, bool& Accept) override;
    // The promotion mark: the lines priced by a special-price promotion.
    bool IsExtra2FilterActive() override;
    void Extra2FilterRecord(TDataSet& D, bool& Accept) override;
    void cboPOSChange();
    void sbtnClearClick();
    void chkPromotionClick();
    void PanelTopResize();

    static const TReportDefinition& Definition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The sales delivery summary: quantities, amounts, cost and profit per goods and place, or per
// goods alone; department, employee, customer and terminal are conditions of its statement.
class TFrmShowSaleHz : public TPlaceSummaryReport {
    Q_OBJECT
public:
    explicit TFrmShowSaleHz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    TTerminalPanel Terminal;
    QWidget*& PanelPOS = Terminal.PanelPOS;
    QComboBox*& cboPOS = Terminal.cboPOS;

    void FormShow() override;
    void cboPOSChange();

    static const TReportDefinition& Definition();
};

// The sales per customer and goods: the same sums per customer and goods item.
class TFrmShowxskhwzhz : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowxskhwzhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
};
