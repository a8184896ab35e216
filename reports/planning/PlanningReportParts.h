#pragma once
// What the planning reports share: slots without reversal pairs or warehouse rights, the
// line-date bases read through their own key, the state menus of the details, the masks of
// wages and of encrypted goods, the line's spare columns and the summaries' drill-down.

#include "reports/ReportDefinition.h"

#include <QString>
#include <QStringList>

#include <vector>

class TBaseDataViewForm;

// Dates in the order of the date-basis menu; no reversal button, no reversal slot. The kind's
// documents are kept in no warehouse: the rights slot ARightsSlot keeps those of the departments
// the operator may read, on the kind's header named AHeader in the statement.
void SetPlanningSlots(TReportDefinition& D, const QStringList& ADateFields, int ADateSlot, TVoucherType AType,
                      const QString& AHeader, int ARightsSlot);

// The FROM part over a line table and its header, read through the key of the chosen date
// basis: a line date (ALineDates) leads with the lines, a header date with the headers, the
// other side following by its primary key. Left alone, the optimizer reads every header of
// the range's months and their lines, or scans the line table.
QString LinesThenHeaders(TReportEngine& E, const QString& ALines, const QString& AHeader, const QString& AJoinOn,
                         const QStringList& ALineDates = {});

// Slot 1 of a detail: the condition of the window's own state (3 to 6), empty for all, posted
// and unposted (the date slot tests the posting then).
void SetStateSlot(TReportDefinition& D, const QStringList& AStates);

// Encrypted goods' texts read "***" under HideEncryptGoods (ANameField: GoodsName or Name).
void MaskGoods(TReportDefinition& D, const QString& ANameField);
// Money columns read "*****" under HidePrice.
void MaskMoney(TReportDefinition& D, const QStringList& AFields);
// Every column whose name holds "Wage" (with case) reads "*****" under HideWage.
void MaskWages(TReportDefinition& D);

// The line's spare texts Reserved0 to Reserved<ACount-1>, titled 附加1 onwards.
void AddLineSpareColumns(std::vector<TReportColumn>& AColumns, int ACount);

// A summary's double-click opens the detail of the row's goods item (slot 20 on AKeyColumn)
// in the summary's state and range.
template <class TDetail>
void DrillToGoodsDetail(TReportDefinition& D, quint8 RecUSER::*ARight, const QString& AKeyColumn,
                        const QString& ACaptionKey) {
    D.Drill.Kind = TDrillKind::Detail;
    D.Drill.KeyField = QStringLiteral("PartNumber");
    D.Drill.Right = ARight;
    D.Drill.KeyColumn = AKeyColumn;
    D.Drill.CreateDetail = [] { return new TDetail(nullptr, false); };
    D.DrillCaption = ACaptionKey;
}
