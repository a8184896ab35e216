#pragma once
// The accounting periods opened so far (table pdate): the newest period names the month
// stock table that holds the current balances.

#include "datamodule/DM.h"

#include <QDateTime>

// The last moment of the newest period (its last day, 23:59:59.999); before the books are
// opened 9999-12-31 23:59:59.999. Database errors propagate.
QDateTime GetMaxDate(tarvik::mysql::TMyConnection& Connection);
QDateTime GetMaxDate(TDM& dm);
// The first day of the oldest period at 00:00:01; before the books are opened
// 1900-01-01 01:01:01.001. Database errors propagate.
QDateTime GetMinDate(TDM& dm);
// The month stock table of the newest period ("yyyymm"); before the books are opened the
// name of December 9999, which never exists.
QString LatestStockTableName(tarvik::mysql::TMyConnection& Connection);
