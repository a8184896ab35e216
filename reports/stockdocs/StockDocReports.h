#pragma once
// The stock-document reports' start-up hook (registers the main-window actions that open
// them) and the parts their windows share.

#include <QString>

class QCheckBox;
class QWidget;
class TBaseDataViewForm;
class TReportEngine;

void InstallStockDocReports();
// The stock-out reports' actions (called by InstallStockDocReports).
void InstallStockOutReports();

// The summaries' "do not separate warehouses and positions" box in its own panel of the
// filter line, unticked; APanel receives the panel.
QCheckBox* AddNoGroupWhseBox(TBaseDataViewForm& AForm, QWidget*& APanel);

// A summary's drill-down hands the row's warehouse and position to the detail, unless the row
// merges every place (AMerged): its place is then one line's only and would show part of it.
void HandOnPlace(TReportEngine& ASummary, TReportEngine& ADetail, bool AMerged);

// A summary's grouped lines (AInner, one row per goods item and place) with the goods'
// descriptive and size columns and the goods' default supplier; AGoodsColumns adds more goods
// columns after the category.
QString SummaryWithGoods(const QString& AInner, const QString& AGoodsColumns = QString());
