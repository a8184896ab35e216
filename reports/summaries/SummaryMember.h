#pragma once
// What one classified summary is, as data: its dialog's lists and defaults, the GROUP BY
// expression and the view columns of every group position, the sum and zero expression and
// the column of every sum position, the columns the presets govern, the view's date list,
// reversal header and rights, its statement and its masks. The dialog's OK
// procedure (TSummaryDialog) and the view (TSummaryView) run any member from its description.

#include "reports/ReportDefinition.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TBaseDataViewForm;
class TSummaryView;
namespace tarvik::data {
class TField;
}

// One group position: its GROUP BY expression, or for a date the three expressions of day,
// month and year grouping; and the view columns it shows.
struct TSummaryGroup {
    QStringList Expressions;  // each ends with ","
    QStringList Columns;
};

// One sum position: the expression when ticked, the one when not (both end with ","), and the
// view column it shows.
struct TSummarySum {
    QString Ticked;
    QString Zero;
    QString Column;
};

// What a statement builder is given each time the view builds its statement.
struct TSummaryQuery {
    QString Cond;    // date range, reversal condition and the rights on warehouses and departments
    QString SumStr;  // the sum expressions in the member's order
    int DateBy = 0;  // 0 day, 1 month, 2 year
    QString DateKey;  // the column of the date basis chosen, its key named as it
    // The date column rule: the column itself by day, else "left(F,7) F" or "year(F) F".
    QString Date(const QString& AField) const;
    // "from" the lines joined to their headers on AJoinOn through the date basis' key
    // (reports/DatedJoin.h); ALineDates the bases that are columns of the lines.
    QString From(const QString& ALines, const QString& AHeader, const QString& AJoinOn,
                 const QStringList& ALineDates = {}) const;
};

struct TSummaryMember {
    QString GroupKey;         // language comma list of the group captions, in position order
    QString SumKey;           // the same for the sums
    QList<int> DefaultSums;   // sum positions ticked when the dialog opens
    std::vector<TSummaryGroup> Groups;
    std::vector<TSummarySum> Sums;
    // The order of the sum positions in the sum string (empty: position order).
    QList<int> SumOrder;
    // Columns the presets show beyond those of the ticked positions, by the ticked sums.
    std::function<QStringList(const QList<int>& ATickedSums)> MorePresets;
    QString ViewSection;      // where the column presets are written

    // The view's columns (all governed by the presets), masks, totals, date list and
    // reversal header; its statement is Statement's, not the definition's. Its rights are the
    // definition's: RightsCondition on the lines' warehouses (empty: the lines are kept in no
    // warehouse), and DepartmentRights, the kind of the documents summed, whose departments are
    // tested on HeaderTable, the header as the statement names it.
    TReportDefinition Report;
    // The reversal condition, " and ..." (empty: both documents of a pair are counted).
    QString ReversalCond;
    std::function<QString(const TSummaryQuery&)> Statement;
    // A mask of the member's own beyond the definition's; true when it decided the text.
    std::function<bool(const QString& AField, const tarvik::data::TDataSet& ARow, QString& AText)> ExtraMask;
    // The totals row's rate, worked out from the totals of the profit and base columns.
    QString RateField, ProfitField, BaseField;
    // A number's text of the member's own, after the inherited formatting and masks.
    std::function<void(TSummaryView& AView, const tarvik::data::TField& AField, QString& AText)> FloatText;
    // A new view of the member's class (query not run).
    std::function<TBaseDataViewForm*(bool AOpenQueryWhenShowForm)> CreateView;
};

// Building blocks of member descriptions: a group position of one column (shown in
// AColumns, or in the column itself), a date column grouped by day, month or year, the goods
// code and the goods' own texts (seven positions), sum positions from expression and column
// pairs, the goods columns of a grid, and the reversal condition on a header table.
TSummaryGroup SummaryCol(const QString& AExpr, const QStringList& AColumns = {});
TSummaryGroup SummaryDateCol(const QString& AField);
void AddSummaryGoodsGroups(std::vector<TSummaryGroup>& AGroups);
std::vector<TSummarySum> SummarySums(const QList<QPair<QString, QString>>& AExprColumns);
extern const QStringList kSummaryGoodsColumns;
QString SummaryReversalCond(const QString& AHeader);

// The strings the OK procedure hands to the view, from the ticked positions (in list order).
QString SummarySumString(const TSummaryMember& AMember, const QList<int>& ATickedSums);
QString SummaryGroupString(const TSummaryMember& AMember, const QList<int>& ATickedGroups, int ADateBy);
// Every governed column at -1, then the columns of the ticked positions at 100, in the view's
// section of the layout file, which is saved.
void WriteSummaryPresets(const TSummaryMember& AMember, const QList<int>& ATickedGroups,
                         const QList<int>& ATickedSums);
