#include "datamodule/CommitOutcome.h"

#include "datamodule/DMErrors.h"
#include "foundation/common/WriteLog.h"
#include "platform/mysql/MyError.h"

#include <chrono>
#include <thread>

namespace commit_outcome {

bool IsInDoubt(const std::exception& e) {
    const auto* dbError = dynamic_cast<const tarvik::mysql::EMyError*>(&e);
    return dbError && dbError->CommitInDoubt();
}

TOutcome Resolve(tarvik::mysql::TMyConnection& conn, const std::function<bool()>& made, QString& failure) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(kWaitMs);
    failure.clear();
    for (;;) {
        try {
            if (conn.InTransaction()) conn.Rollback();  // the session went with it; opens the new one
            // The first statement opens the new session when the rollback could not; the
            // reads then run on that one session (a lost one is reported, not replaced).
            const bool cluster = conn.ClusterNode();
            conn.ExecSQL(cluster ? QStringLiteral("set session wsrep_sync_wait=1") : QStringLiteral("do 0"));
            bool there = false;
            {
                tarvik::mysql::TMySessionHold hold(conn);
                there = made();
                if (cluster) conn.ExecSQL(QStringLiteral("set session wsrep_sync_wait=@@global.wsrep_sync_wait"));
            }
            WriteLog(there ? QStringLiteral("A commit whose answer was lost had been made")
                           : QStringLiteral("A commit whose answer was lost had not been made"));
            return there ? TOutcome::Made : TOutcome::NotMade;
        } catch (const std::exception& e) {
            failure = ShowDbError(e);
            if (!IsConnectionFailure(e) || clock::now() >= deadline) {
                WriteLog(QStringLiteral("A commit whose answer was lost could not be checked: ") + failure);
                return TOutcome::Unknown;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
}

} // namespace commit_outcome
