/*
 * Turns the positions ticked in a summary dialog into SQL fragments and grid column widths,
 * working from a member's description. The builder functions fill that description's groups and
 * sums; SummarySumString and SummaryGroupString later pick expressions from it by position, and
 * WriteSummaryPresets sets the matching column widths. Expressions carry a trailing comma so that
 * they can simply be appended.
 */
#include "reports/summaries/SummaryMember.h"

#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "reports/DatedJoin.h"

// Each form leaves the result field named AField, so the view's columns need not change with the
// grouping.
QString TSummaryQuery::Date(const QString& AField) const {
    if (DateBy == 1) return QStringLiteral("left(%1,7) %1").arg(AField);
    if (DateBy == 2) return QStringLiteral("year(%1) %1").arg(AField);
    return AField;
}

QString TSummaryQuery::From(const QString& ALines, const QString& AHeader, const QString& AJoinOn,
                           const QStringList& ALineDates) const {
    return DatedJoin(DateKey, ALines, AHeader, AJoinOn, ALineDates);
}

const QStringList kSummaryGoodsColumns = {"PartNumber",   "GoodsName",    "Specification", "description1",
                                          "description2", "description3", "ProducingArea", "Unit"};

TSummaryGroup SummaryCol(const QString& AExpr, const QStringList& AColumns) {
    return {{AExpr + QLatin1Char(',')}, AColumns.isEmpty() ? QStringList{AExpr} : AColumns};
}

// The expressions stand in DateBy order (0 day, 1 month, 2 year), and having exactly three is how
// SummaryGroupString recognises a date position.
TSummaryGroup SummaryDateCol(const QString& AField) {
    return {{QStringLiteral("date(%1),").arg(AField), QStringLiteral("left(%1,7),").arg(AField),
             QStringLiteral("year(%1),").arg(AField)},
            {AField}};
}

void AddSummaryGoodsGroups(std::vector<TSummaryGroup>& AGroups) {
    AGroups.push_back(SummaryCol(QStringLiteral("PartNumber"), kSummaryGoodsColumns));
    for (const char* c : {"GoodsName", "Specification", "description1", "description2", "description3", "ProducingArea"})
        AGroups.push_back(SummaryCol(QLatin1String(c)));
}

std::vector<TSummarySum> SummarySums(const QList<QPair<QString, QString>>& AExprColumns) {
    std::vector<TSummarySum> sums;
    for (const auto& [expr, column] : AExprColumns)
        sums.push_back({QStringLiteral("sum(%1) as %1,").arg(expr), QStringLiteral("0 as %1,").arg(expr), column});
    return sums;
}

// If voucher 8 reverses voucher 7, it carries 7 in offsetedvoucherno: the first test drops 8, the
// subquery drops 7. The subquery's <>"" also filters out NULLs, with which NOT IN would never be
// true.
QString SummaryReversalCond(const QString& AHeader) {
    return QStringLiteral(" and (offsetedvoucherno is null or offsetedvoucherno=\"\") and %1.voucherno not in "
                          "(select offsetedvoucherno from %1 where offsetedvoucherno<>\"\")")
        .arg(AHeader);
}

QString SummarySumString(const TSummaryMember& AMember, const QList<int>& ATickedSums) {
    QList<int> order = AMember.SumOrder;
    if (order.isEmpty())
        for (int i = 0; i < static_cast<int>(AMember.Sums.size()); ++i) order << i;
    QString s;
    // An unticked position still yields its column, as zero, so the select list keeps its shape.
    // With sums a and b, order 1,0 and only 0 ticked, the result is "0 as b,sum(a) as a,".
    for (const int i : order) {
        const TSummarySum& sum = AMember.Sums[static_cast<std::size_t>(i)];
        s += ATickedSums.contains(i) ? sum.Ticked : sum.Zero;
    }
    return s;
}

// Needs at least one ticked position, since the final chop expects a trailing comma. A date F and
// PartNumber with ADateBy 1 give "group by left(F,7),PartNumber".
QString SummaryGroupString(const TSummaryMember& AMember, const QList<int>& ATickedGroups, int ADateBy) {
    QString s = QStringLiteral("group by ");
    for (const int i : ATickedGroups) {
        const QStringList& e = AMember.Groups[static_cast<std::size_t>(i)].Expressions;
        s += e.size() == 3 ? e[qBound(0, ADateBy, 2)] : e.value(0);
    }
    s.chop(1);
    return s;
}

void WriteSummaryPresets(const TSummaryMember& AMember, const QList<int>& ATickedGroups,
                         const QList<int>& ATickedSums) {
    TMemIniFile ini(GetExePath() + QStringLiteral("ColWidth.ini"));
    const auto width = [&](const QString& AColumn, int AWidth) {
        ini.WriteInteger(AMember.ViewSection, QStringLiteral("DBGrid1.%1.Width").arg(AColumn), AWidth);
    };
    // The reset must come first: a column shared by ticked and unticked positions then ends at
    // 100.
    for (const TReportColumn& c : AMember.Report.Columns) width(c.Field, -1);
    for (const int i : ATickedSums) width(AMember.Sums[static_cast<std::size_t>(i)].Column, 100);
    for (const int i : ATickedGroups)
        for (const QString& c : AMember.Groups[static_cast<std::size_t>(i)].Columns) width(c, 100);
    if (AMember.MorePresets)
        for (const QString& c : AMember.MorePresets(ATickedSums)) width(c, 100);
    ini.UpdateFile();
}
