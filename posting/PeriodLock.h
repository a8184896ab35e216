#pragma once
// The guard every period operation (opening the books, stock-take, profit and loss,
// carry-over, undo) works under. A named server lock that includes the database name keeps two
// workstations from running period operations of one account set at once; inside the
// operation's transaction the newest pdate row is then locked for update before any month-table
// row is touched, so postings (which take a shared lock on that row first) wait for the
// operation and the operation waits for postings under way. The state read under that lock is
// the one the operation re-checks.

#include "platform/mysql/MyConnection.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>

namespace posting {

using tarvik::mysql::TMyConnection;

// Held from construction to destruction; Acquired() is false when another workstation kept
// the lock for longer than the wait (seconds).
class TPeriodLock {
public:
    explicit TPeriodLock(TMyConnection& conn, int waitSeconds = 30);
    ~TPeriodLock();
    TPeriodLock(const TPeriodLock&) = delete;
    TPeriodLock& operator=(const TPeriodLock&) = delete;
    bool Acquired() const { return acquired; }

private:
    TMyConnection& conn;
    bool acquired = false;
};

// Runs `work` while holding the period lock; false with PeriodBusyText() when it cannot be had,
// or with the database error's text when taking it failed.
bool RunUnderPeriodLock(TMyConnection& conn, QString& ErrorMessage, const std::function<bool()>& work);

// The newest pdate row, the current period.
struct TCurrentPeriod {
    bool Exists = false;
    int Year = 0, Month = 0;
    bool StockTaking = false;    // StocktakingDate set
    bool StockTakePosted = false; // KeepingAccountDate set
    bool CarriedOver = false;     // CarryoverDate set
    QString VoucherNO_Profit, VoucherNO_Loss;
    int Index() const { return Year * 12 + Month; }
};

// Reads the current period; inside a transaction its row is locked for update (on an empty
// pdate the lock keeps others from inserting the first row).
TCurrentPeriod LockCurrentPeriod(TMyConnection& conn);

// The end of a period operation that a database error broke off: its transaction (if still
// open) is rolled back and ErrorMessage takes the error's text; always false.
bool FailPeriodOperation(TMyConnection& conn, const std::exception& e, QString& ErrorMessage);

// The text of the refusal when the named lock could not be had.
QString PeriodBusyText();

// The moment in the fixed SQL format: "yyyy-mm-dd H:mm:ss".
QString FixedDateTime(const QDateTime& value);

}  // namespace posting
