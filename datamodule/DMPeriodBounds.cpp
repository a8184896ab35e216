/*
 * Turns the rows of pdate into date bounds and a table name. One helper returns the first row in
 * the order it is given, so the newest and the oldest period come from the same statement sorted
 * in opposite directions. The stock table name is the newest bound formatted as year and month, so
 * it follows that bound's fallback too.
 */
#include "datamodule/DMPeriodBounds.h"

using tarvik::mysql::TMyQuery;

namespace {

// The year and month of the first row of a statement over pdate; false without rows.
bool FirstPeriod(tarvik::mysql::TMyConnection& connection, const QString& order, int& year, int& month) {
    TMyQuery query(connection);
    query.Open("select system_year,system_month from pdate order by " + order + " limit 0,1");
    if (query.RecordCount() == 0) return false;
    year = static_cast<int>(query.Value(0, 0).AsInteger());
    month = static_cast<int>(query.Value(0, 1).AsInteger());
    return true;
}

} // namespace

QDateTime GetMaxDate(tarvik::mysql::TMyConnection& Connection) {
    int year = 0, month = 0;
    if (!FirstPeriod(Connection, "system_year desc,system_month desc", year, month))
        return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999));
    // The last day depends on the month and on leap years: February 2024 ends on the 29th,
    // February 2023 on the 28th.
    const QDate first(year, month, 1);
    return QDateTime(QDate(year, month, first.daysInMonth()), QTime(23, 59, 59, 999));
}

QDateTime GetMaxDate(TDM& dm) { return GetMaxDate(dm.dmglobal); }

QDateTime GetMinDate(TDM& dm) {
    int year = 0, month = 0;
    if (!FirstPeriod(dm.dmglobal, "system_year,system_month", year, month))
        return QDateTime(QDate(1900, 1, 1), QTime(1, 1, 1, 1));
    return QDateTime(QDate(year, month, 1), QTime(0, 0, 1));
}

QString LatestStockTableName(tarvik::mysql::TMyConnection& Connection) {
    return GetMaxDate(Connection).toString("yyyyMM");
}
