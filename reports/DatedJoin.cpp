/*
 * Builds the from clause of a report so that the server reads through the key of the chosen date
 * basis. ChosenKey turns the date frame's state into a key name, and an empty name means that no
 * index is forced.
 */
#include "reports/DatedJoin.h"

#include "foundation/lists/TBaseDataViewForm.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "reports/ReportEngine.h"

namespace dated_join {

// No key without a range: every row is read then, and the optimizer chooses the order.
QString ChosenKey(TReportEngine& E, const QStringList& ADateFields) {
    const TFrameDateTimeSearch* dates = E.Form().FrameDateTimeSearch1;
    if (dates->DateRangeIndex() == drAll) return {};
    // An index outside the list gives an empty string, which leads to the same unforced clause as
    // no range.
    return ADateFields.value(dates->DateByIndex());
}

} // namespace dated_join

QString DatedJoin(const QString& ADateKey, const QString& ALines, const QString& AHeader, const QString& AJoinOn,
                  const QStringList& ALineDates) {
    if (ADateKey.isEmpty()) return QStringLiteral("from %1 inner join %2 on %3").arg(ALines, AHeader, AJoinOn);
    // The forced key must belong to the table it follows, and straight_join makes the server read
    // that table first. Letter case is ignored when looking for the key among the line dates.
    if (ALineDates.contains(ADateKey, Qt::CaseInsensitive))
        return QStringLiteral("from %1 force index (%2) straight_join %3 on %4").arg(ALines, ADateKey, AHeader, AJoinOn);
    return QStringLiteral("from %1 force index (%2) straight_join %3 on %4").arg(AHeader, ADateKey, ALines, AJoinOn);
}

QString DatedJoin(TReportEngine& E, const QStringList& ADateFields, const QString& ALines, const QString& AHeader,
                  const QString& AJoinOn, const QStringList& ALineDates) {
    return DatedJoin(dated_join::ChosenKey(E, ADateFields), ALines, AHeader, AJoinOn, ALineDates);
}

QString DatedTable(TReportEngine& E, const QStringList& ADateFields, const QString& ATable) {
    const QString key = dated_join::ChosenKey(E, ADateFields);
    return key.isEmpty() ? QStringLiteral("from %1").arg(ATable)
                         : QStringLiteral("from %1 force index (%2)").arg(ATable, key);
}
