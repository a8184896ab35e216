#include "posting/PostingTransaction.h"

#include "datamodule/DM.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyError.h"
#include "posting/InboundPosting.h"
#include "posting/PostingLookups.h"

#include <chrono>
#include <random>
#include <thread>

using tarvik::mysql::EMyError;
using tarvik::mysql::EMyException;

namespace posting {

namespace {

constexpr int kDeadlock = 1213;

bool IsDeadlock(const EMyException& e) {
    const auto* my = dynamic_cast<const EMyError*>(&e);
    return my && my->ErrorCode() == kDeadlock;
}

// A random pause that grows with the attempt, so that the postings the server stopped do not
// meet again at the same moment.
void BackOff(int attempt) {
    thread_local std::mt19937 random{std::random_device{}()};
    const int ceiling = 10 << std::min(attempt, 4);  // 10, 20, 40, 80, 160 ms
    std::this_thread::sleep_for(std::chrono::milliseconds(2 + std::uniform_int_distribution<int>(0, ceiling)(random)));
}

}  // namespace

QString PostingErrorText(const TPostingContext& ctx, const std::exception& e) {
    return ctx.DataModule ? ctx.DataModule->ShowDbError(e) : DbErrorText(e);
}

bool RunPostingTransaction(TPostingContext& ctx, bool bTransactionOutSide, QString& ErrorMessage,
                           const std::function<bool()>& run) {
    auto& conn = ctx.Conn;
    if (bTransactionOutSide) {
        try {
            return run();
        } catch (const EMyException& e) {
            // The server ended the caller's transaction (a deadlock): only the caller can run
            // its work again, so the error goes on to it.
            if (conn.Aborted()) throw;
            ErrorMessage = PostingErrorText(ctx, e);
            return false;
        }
    }
    if (conn.InTransaction()) {
        ErrorMessage = GetLangString(QStringLiteral("InTransaction"));
        return false;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            // For the next transaction only: every plain read sees what was committed before it
            // and locking reads lock only the rows they return. A server that logs statements
            // for replication refuses that level for InnoDB; there the posting keeps the
            // connection's REPEATABLE READ.
            if (Scalar(conn, QStringLiteral("select @@log_bin=1 and @@binlog_format='STATEMENT'")) != QStringLiteral("1"))
                conn.ExecSQL(QStringLiteral("set transaction isolation level read committed"));
            conn.StartTransaction();
            if (!run()) {
                conn.Rollback();
                return false;
            }
            conn.Commit();
            return true;
        } catch (const EMyException& e) {
            if (conn.InTransaction()) conn.Rollback();
            if (IsDeadlock(e) && attempt < kPostingAttempts) {
                ++ctx.DeadlockRetries;
                ErrorMessage.clear();
                BackOff(attempt);
                continue;
            }
            ErrorMessage = PostingErrorText(ctx, e);
            return false;
        }
    }
}

}  // namespace posting
