#pragma once
// The stock ledgers' start-up hook (registers the main-window actions that open them and the
// navigation page's stock-limit openers) and the parts their windows share.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

struct TReportDefinition;

class QDateTime;
class QDialog;
class QWidget;
class TBaseDataViewForm;

namespace tarvik::data {
class TDataSet;
}

void InstallStockReports();
// The navigation page's stock-limit cells: the monthly stock ledger of the latest month,
// state 2 (below the lower limit) or 3 (above the upper limit), searched.
void OpenStockLimitLedger(int AState);
// The navigation page's expiry cells: the batch report on the batches about to expire within
// the expiry-notice window (false) or already expired (true), searched.
void OpenExpiryBatches(bool AExpired);
// Shows a dialog modally and frees it (the main window installs its own); its modal result.
using TStockModalHost = std::function<int(const std::function<QDialog*(QWidget*)>& ACreate)>;
TStockModalHost& StockModalHost();

namespace stockledger {

// Shortage rows of the month table whose profit and loss still reads positive are turned
// negative. The keys of those rows are read first without locks; only they are updated, by
// key, in one transaction of the data module (its message box on error); none found, nothing
// is written. False when the update failed.
bool NormaliseShortageSigns(const QString& AMonthTable);

// The month tables "yyyymm" from the month of AFrom to the month of ATo, in order.
QStringList MonthTables(const QDate& AFrom, const QDate& ATo);

// The monthly ledger's columns: the goods, then per group (opening, in, out, sale, transfer,
// stock-take profit and loss, closing) its quantity, description, amount, sizes and weights,
// then the limits, places, supplier and turnover; with their count, sums, money masks, goods
// texts and the supplier's owner. Without AProfitAndLoss the stock-take group is left out.
void AddLedgerColumns(TReportDefinition& D, bool AProfitAndLoss);

// The drill-down of a ledger row (the current record of ARows, laid out by view AView) into the
// one-item ledger over [AFrom, ATo], searched. A row of views 0 and 1 sums several places: the
// item ledger is handed only the place the row stands for (no warehouse in view 0, no position
// in views 0 and 1). AStateFixed leaves the state box disabled. Needs the detail right; a
// totals row or an empty part opens nothing.
void OpenItemLedger(const tarvik::data::TDataSet& ARows, int AView, const QDateTime& AFrom,
                    const QDateTime& ATo, bool AStateFixed);

}  // namespace stockledger
