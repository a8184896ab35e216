#pragma once
// Transactions the server ends with error 1213 are run again from their start. On one server
// that error is a deadlock; on a cluster it is also a transaction whose changes met those of a
// transaction another node committed first (its certification failed, or the other node's
// changes, applied here, pushed it out). Either way nothing of it is kept, and running it again
// on what is committed now is the right answer. Postings, period operations and document saves
// do so inside the one operator action, up to kConflictAttempts runs with a growing random
// pause between them (a few to a few hundred milliseconds), so that transactions that met do not
// meet again at the same moment; only then does the operator see the translated error.

#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyError.h"

#include <chrono>
#include <exception>

namespace conflict_retry {

// How often a transaction is run at most while the server keeps ending it with 1213.
constexpr int kConflictAttempts = 10;

// The server ended the transaction with 1213 (deadlock or certification failure).
bool IsConflict(const std::exception& e);

// The pause before run `attempt + 1`: random, below a ceiling that doubles from 10 ms and is at
// least `attempt` times as long as the run that failed took (`runMs`), so that the run made
// again rarely overlaps the same competitors; never above 500 ms.
void BackOff(int attempt, qint64 runMs = 0);

// What a transaction does before each of its runs, outside any transaction: on a cluster it
// waits while another workstation holds the turn to run alone, and claims that turn itself
// after runs that failed (posting/PostingTurn.h).
class TRunTurn {
public:
    virtual ~TRunTurn() = default;
    // `attempt` is the number of the run about to start (1 for the first).
    virtual void BeforeRun(int attempt) = 0;
};

// Runs `run` (the whole transaction, from its start) until it returns or throws anything but a
// conflict; a conflict of the last allowed run is thrown on to the caller, who translates it.
// Before the next run a transaction still open on `conn` is rolled back. `retries` (when given)
// counts the runs made again; `turn` (when given) is asked before every run.
template <class Run>
auto RetryConflicts(tarvik::mysql::TMyConnection& conn, Run&& run, int* retries = nullptr, TRunTurn* turn = nullptr)
    -> decltype(run()) {
    for (int attempt = 1;; ++attempt) {
        if (turn) turn->BeforeRun(attempt);
        const auto started = std::chrono::steady_clock::now();
        try {
            return run();
        } catch (const tarvik::mysql::EMyException& e) {
            if (!IsConflict(e) || attempt >= kConflictAttempts) throw;
            if (conn.InTransaction()) conn.Rollback();
        }
        if (retries) ++*retries;
        BackOff(attempt, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    }
}

}  // namespace conflict_retry
