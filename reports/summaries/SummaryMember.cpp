#include "reports/summaries/SummaryMember.h"

#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"

QString TSummaryQuery::Date(const QString& AField) const {
    if (DateBy == 1) return QStringLiteral("left(%1,7) %1").arg(AField);
    if (DateBy == 2) return QStringLiteral("year(%1) %1").arg(AField);
    return AField;
}

QString SummarySumString(const TSummaryMember& AMember, const QList<int>& ATickedSums) {
    QString s;
    for (int i = 0; i < static_cast<int>(AMember.Sums.size()); ++i)
        s += ATickedSums.contains(i) ? AMember.Sums[i].Ticked : AMember.Sums[i].Zero;
    return s;
}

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
    for (const TReportColumn& c : AMember.Report.Columns) width(c.Field, -1);
    for (const int i : ATickedSums) width(AMember.Sums[static_cast<std::size_t>(i)].Column, 100);
    for (const int i : ATickedGroups)
        for (const QString& c : AMember.Groups[static_cast<std::size_t>(i)].Columns) width(c, 100);
    ini.UpdateFile();
}
