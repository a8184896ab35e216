#pragma once
// The guard every period operation (opening the books, stock-take, profit and loss,
// carry-over, undo) works under, so that two workstations never run period operations of one
// account set at once. It is held in two places:
//  - a named server lock that includes the database name, which the server frees at once when
//    the holder's connection ends;
//  - the account set's row of the period claims (periodclaim), taken by an update committed on
//    its own: only the update that changes the row wins. On a cluster the named lock is local to
//    one node, but the claim is certified cluster-wide: of two nodes' claims at once one is
//    refused (and, run again, finds the row taken). A claim lapses when its holder's node is
//    this one (the holder would hold the named lock here) or when it is older than the lease (a
//    holder on another node that died), and is given back at the end of the operation.
// Inside the operation's transaction the newest pdate row is then locked for update before any
// month-table row is touched, so postings (which take a shared lock on that row first) wait for
// the operation and the operation waits for postings under way. The state read under that lock
// is the one the operation re-checks.

#include "platform/mysql/MyConnection.h"

#include <optional>

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>

namespace posting {

using tarvik::mysql::TMyConnection;

// Seconds after which the claim of a holder on another node lapses: far above the longest
// period operation, so that only a dead holder's claim lapses.
constexpr int kPeriodClaimLease = 15 * 60;

// The SQL expression of this node's part of a claim's holder name ("host:port#", the
// connection's id follows): the claims of holders on this node begin with it.
QString NodePrefix();

// Makes the period claims table where it is missing (older account sets get it at connect, or
// at their first period operation).
void CreatePeriodClaimTable(TMyConnection& conn);

// Held from construction to destruction; Acquired() is false when another workstation kept
// the lock for longer than the wait (seconds). Taken outside any transaction.
class TPeriodLock {
public:
    explicit TPeriodLock(TMyConnection& conn, int waitSeconds = 30, int leaseSeconds = kPeriodClaimLease);
    ~TPeriodLock();
    TPeriodLock(const TPeriodLock&) = delete;
    TPeriodLock& operator=(const TPeriodLock&) = delete;
    bool Acquired() const { return acquired; }

private:
    bool Claim(int leaseSeconds);
    void Unclaim();

    TMyConnection& conn;
    bool locked = false;    // the named lock
    // The named lock lives in this session: a lost one is not replaced while it is held.
    std::optional<tarvik::mysql::TMySessionHold> hold;
    bool acquired = false;  // the named lock and the claim
    QString holder;         // "node#connection" of this claim
};

// Runs `work` while holding the period lock; false with PeriodBusyText() when it cannot be had,
// or with the database error's text when taking it failed. A run of `work` that the server ends
// with 1213 (FailPeriodOperation throws it on) is run again from its start, as postings are
// (ConflictRetry.h), on a cluster under the posting turn (PostingTurn.h); the last run's error
// is then the operator's message.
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

// The end of a period operation that a database error broke off, called in the handler of `e`:
// its transaction (if still open) is rolled back and `cleanup` (when given) runs; errors of
// both are not reported, the first error is the one that counts. A conflict (1213) is thrown
// on for RunUnderPeriodLock to run the operation again; any other error gives ErrorMessage its
// text. Always false.
bool FailPeriodOperation(TMyConnection& conn, const std::exception& e, QString& ErrorMessage,
                         const std::function<void()>& cleanup = {});

// The text of the refusal when the named lock could not be had.
QString PeriodBusyText();

// The moment in the fixed SQL format: "yyyy-mm-dd H:mm:ss".
QString FixedDateTime(const QDateTime& value);

}  // namespace posting
