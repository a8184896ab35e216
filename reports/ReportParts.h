#pragma once
// Pieces that many report definitions and windows share: the goods' columns and spare texts,
// the summaries' "do not separate warehouses and positions" box, and the hand-on of a summary
// row's place to the detail it opens.

#include "reports/ReportDefinition.h"

#include <QString>

#include <vector>

class QCheckBox;
class QWidget;
class TBaseDataViewForm;
class TReportEngine;

// The goods' spare texts as details and summaries select them ("wz.Reserved0 item_Reserved0,...").
QString GoodsReservedColumns();

// A summary's grouped lines (AInner, one row per goods item and place) with the goods'
// descriptive and size columns and the goods' default supplier; AGoodsColumns adds more goods
// columns after the category.
QString SummaryWithGoods(const QString& AInner, const QString& AGoodsColumns = QString());
// Their grid columns 物品_附加1 to 物品_附加10.
void AddGoodsReservedColumns(std::vector<TReportColumn>& AColumns);
// The line's own spare texts Reserved0 to Reserved4, 附加1 to 附加5.
void AddLineReservedColumns(std::vector<TReportColumn>& AColumns);
// The goods columns from the part number: code, name (ANameField), specification, models,
// sizes, weights, origin and unit.
void AddGoodsColumns(std::vector<TReportColumn>& AColumns, const QString& APartTitle, const QString& ANameField);
// The size and weight totals of the rows' quantities.
void AddSizeTotalColumns(std::vector<TReportColumn>& AColumns);
// The summed size and weight columns.
QStringList SizeTotalFields();

// A detail's double-click opens the row's document of the kind in view mode.
void DrillToDocument(TReportDefinition& D, TVoucherType AType);

// The rows of a kind whose lines are kept in no warehouse (orders, requisitions, production):
// the documents the operator may read by their departments, as the kind's lists show them. The
// rights slot ASlot takes the kind's department condition on its header, named AHeader in the
// statement (its alias there).
void KeepReadableDepartments(TReportDefinition& D, TVoucherType AType, const QString& AHeader, int ASlot);

// The summaries' "do not separate warehouses and positions" box in its own panel of the
// filter line, unticked; APanel receives the panel.
QCheckBox* AddNoGroupWhseBox(TBaseDataViewForm& AForm, QWidget*& APanel);

// A summary's drill-down hands the row's warehouse and position to the detail, unless the row
// merges every place (AMerged): its place is then one line's only and would show part of it.
void HandOnPlace(TReportEngine& ASummary, TReportEngine& ADetail, bool AMerged);
