#pragma once
// The month stock tables: one balance table per accounting month, named "yyyymm".

#include "platform/mysql/MyConnection.h"

#include <QDate>
#include <QString>

namespace posting {

using tarvik::mysql::TMyConnection;

// "yyyymm" of the date's month (May 2024: 202405).
QString MonthTableName(const QDate& date);
QString MonthTableName(int year, int month);
bool IsTableExist(TMyConnection& conn, const QString& tableName);
// Drops a table of that name and creates the empty month table. The goods-code, warehouse and
// position columns take the declared widths of wz, kfm and hw; the table takes the character
// set and collation of wz.PartNumber so that its foreign keys always match. Data-definition
// statements commit on their own.
void CreateMonthTable(TMyConnection& conn, const QString& tableName, int memoWidth);

}  // namespace posting
