#pragma once
// The stock ledgers' start-up hook (registers the main-window actions that open them and the
// navigation page's stock-limit openers) and the parts their windows share.

#include <QDate>
#include <QString>
#include <QStringList>

class TBaseDataViewForm;

void InstallStockReports();
// The navigation page's stock-limit cells: the monthly stock ledger of the latest month,
// state 2 (below the lower limit) or 3 (above the upper limit), searched.
void OpenStockLimitLedger(int AState);

namespace stockledger {

// Shortage rows of the month table whose profit and loss still reads positive are turned
// negative. The keys of those rows are read first without locks; only they are updated, by
// key, in one transaction of the data module (its message box on error); none found, nothing
// is written. False when the update failed.
bool NormaliseShortageSigns(const QString& AMonthTable);

// The month tables "yyyymm" from the month of AFrom to the month of ATo, in order.
QStringList MonthTables(const QDate& AFrom, const QDate& ATo);

}  // namespace stockledger
