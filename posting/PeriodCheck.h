#pragma once
// The period state as posting sees it: the newest row of pdate is the current period.

#include "platform/mysql/MyConnection.h"

#include <QDateTime>
#include <QString>

namespace posting {

using tarvik::mysql::TMyConnection;

// The current period admits posting at the business date; otherwise false with the reason.
// Inside a transaction the newest pdate row is then locked in share mode by its key (not the
// gap after it), so the period cannot be frozen for stock-taking or carried over (those lock the
// row for update first) until the posting ends; a period operation under way makes the posting
// wait for it, after which the posting reads the newest period again and judges by that.
// `bInStockTaking`: the stock-take's own result posting, admitted in a period in stock-taking.
bool CanKeepingAccount(TMyConnection& conn, const QDateTime& businessDate, QString& ErrorMessage,
                       bool bInStockTaking);
// Period Y/M is in stock-taking; false on any error.
bool IsInStockTaking(TMyConnection& conn, int Y, int M);
// The current period is the business month and in stock-taking; false on any error.
bool IsInStockTaking(TMyConnection& conn, const QDateTime& businessDate);
// "year/month" of the current period; "N/A" when the books are not open.
QString GetCurrentQJ(TMyConnection& conn);

}  // namespace posting
