#pragma once
// A summary per goods item that is split by warehouse and position unless "do not separate
// warehouses and positions" (不区分库房货位) is ticked: the box, its click (the warehouse
// frame shows exactly while the box is unticked; the summary is searched again) and the test
// the definitions ask.

#include "reports/TDefinedReport.h"

class QCheckBox;

class TPlaceSummaryReport : public TDefinedReport<TBaseDataFLViewForm> {
public:
    TPlaceSummaryReport(const TReportDefinition& ADefinition, QWidget* parent, bool AOpenQueryWhenShowForm);

    QWidget* PanelNoGroupWhse;
    QCheckBox* chkNoGroupWhse;

    void chkNoGroupWhseClick();

    // The summary of the engine merges every place of a goods item.
    static bool NoGroupWhse(TReportEngine& AEngine);
};
