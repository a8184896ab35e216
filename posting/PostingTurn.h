#pragma once
// The posting turn: on a cluster, a posting or period operation that keeps being refused at
// commit gets to run alone.
//
// Each node of a cluster locks rows only for its own transactions. Of two workstations on two
// nodes that change the same rows (a goods item's row of the month table, its layers, its
// batches) the one whose changes reach the cluster second is ended with 1213, and under a steady
// stream of postings from other nodes the same one can be ended run after run. So a transaction
// whose run was ended kTurnAfterRuns times claims the account set's turn (the one row of
// postingturn) with an update committed on its own, as the period claim is: on a cluster the
// certification of that update lets one claimer win. Every posting and period operation of the
// account set that does not hold the turn waits before its next run, outside any transaction,
// until the turn is given back; runs already under way finish, and the holder's next runs meet
// nobody.
//
// The turn decides only who runs first, never what is right: a run made without it is still a
// whole transaction that the server certifies. Hence:
//  - on one server (TMyConnection::ClusterNode false) nothing of this is done, and not one
//    statement is added to a posting: a deadlock there is run again as before;
//  - a claim lapses at once when its holder's node is this one and the holder's connection no
//    longer holds the turn's named lock (it ended), and elsewhere after kPostingTurnLease
//    seconds; a waiter never waits longer than that;
//  - a period operation claims the turn only while it holds the period claim (TPeriodLock) and
//    postings never take the period claim, so the two are always taken in that order, and
//    nobody waits for the turn inside a transaction, with row locks held.

#include "datamodule/ConflictRetry.h"
#include "platform/mysql/MyConnection.h"

#include <optional>

#include <QString>

namespace posting {

using tarvik::mysql::TMyConnection;

// Runs that were ended with 1213 before a transaction claims the turn.
constexpr int kTurnAfterRuns = 3;

// Seconds after which the turn of a holder on another node lapses: far above the longest run of
// a posting, so that only a dead holder's turn lapses.
constexpr int kPostingTurnLease = 30;

// Makes the posting turn table where it is missing (older account sets get it at connect, or
// at their first posting on a cluster).
void CreatePostingTurnTable(TMyConnection& conn);

// The turn of one posting or period operation, handed to conflict_retry::RetryConflicts. A turn
// it claimed is given back when it is destroyed, after the transaction's end.
class TPostingTurn : public conflict_retry::TRunTurn {
public:
    // `taken` (when given) counts the turns claimed.
    explicit TPostingTurn(TMyConnection& conn, int* taken = nullptr, int leaseSeconds = kPostingTurnLease);
    ~TPostingTurn() override;
    TPostingTurn(const TPostingTurn&) = delete;
    TPostingTurn& operator=(const TPostingTurn&) = delete;

    void BeforeRun(int attempt) override;
    bool Claimed() const { return claimed; }

private:
    bool Claim();
    void WaitWhileHeld();
    void GiveBack();

    TMyConnection& conn;
    int* taken;
    int lease;
    bool locked = false;   // the turn's named lock on this node
    // The named lock lives in this session: a lost one is not replaced while it is held.
    std::optional<tarvik::mysql::TMySessionHold> hold;
    bool claimed = false;  // the named lock and the row
};

}  // namespace posting
