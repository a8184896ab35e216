/*
 * Finds out whether a transaction with a lost COMMIT answer was kept, and words the result for the
 * operator. ResolveStamp builds the check on a document's header, ResolveSaying picks the message,
 * and Resolve does the asking: it ends the old transaction, gets a session, runs the check and
 * starts over while the connection fails and time is left.
 */
#include "datamodule/CommitOutcome.h"

#include "datamodule/DMErrors.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/Language.h"
#include "platform/mysql/CommitInDoubt.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

#include <chrono>
#include <thread>

namespace commit_outcome {

bool IsInDoubt(const std::exception& e) {
    const auto* dbError = dynamic_cast<const tarvik::mysql::EMyError*>(&e);
    return dbError && dbError->CommitInDoubt();
}

TOutcome Resolve(tarvik::mysql::TMyConnection& conn, const std::function<bool()>& made, QString& failure) {
    using clock = std::chrono::steady_clock;
    // The deadline is looked at only after a failed round, so the check is tried at least once and
    // a slow round may end later than this.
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
                // The sync wait belongs to the session that was just set up. On a replaced session
                // it would be lost, and the node could answer from a state older than the commit.
                tarvik::mysql::TMySessionHold hold(conn);
                there = made();
                if (cluster) conn.ExecSQL(QStringLiteral("set session wsrep_sync_wait=@@global.wsrep_sync_wait"));
            }
            WriteLog(there ? QStringLiteral("A commit whose answer was lost had been made")
                           : QStringLiteral("A commit whose answer was lost had not been made"));
            // What waited for the outcome (files of deleted rows) goes with it now.
            try {
                // This has its own try because the outcome is already known: an error here is
                // logged and neither changes the answer nor starts another round.
                tarvik::mysql::CommitOutcomeFound(conn, there);
            } catch (const std::exception& e) {
                WriteLog(QStringLiteral("After a commit whose answer was lost: ") + QString::fromUtf8(e.what()));
            }
            return there ? TOutcome::Made : TOutcome::NotMade;
        } catch (const std::exception& e) {
            // The text of a failed round stays in failure even when a later round succeeds, so it
            // has a meaning only together with Unknown.
            failure = ShowDbError(e);
            // Only a lost connection is worth another round. Any other error, such as a failing
            // read, ends the wait at once.
            if (!IsConnectionFailure(e) || clock::now() >= deadline) {
                WriteLog(QStringLiteral("A commit whose answer was lost could not be checked: ") + failure);
                return TOutcome::Unknown;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
}

bool ResolveSaying(tarvik::mysql::TMyConnection& conn, const std::function<bool()>& made, const TOutcomeKeys& keys,
                   const QString& voucherNO, QString& ErrorMessage) {
    QString failure;
    const TOutcome outcome = Resolve(conn, made, failure);
    const char* key = outcome == TOutcome::Made ? keys.Made : outcome == TOutcome::NotMade ? keys.NotMade : keys.Unknown;
    QVariantList args{voucherNO};
    if (outcome == TOutcome::Unknown)
        args << failure;
    ErrorMessage = FormatLangText(GetLangString(QString::fromLatin1(key)), args);
    return outcome == TOutcome::Made;
}

bool ResolveStamp(tarvik::mysql::TMyConnection& conn, const TPostingStamp& stamp, QString& ErrorMessage) {
    const auto made = [&] {
        tarvik::mysql::TMyQuery q(conn);
        // A null name compares as empty, and <=> gives 0 instead of NULL for a header without a
        // date, so an unposted document simply counts 0.
        q.Open(QStringLiteral("select count(*) from %1 where VoucherNO=\"%2\" and ifnull(KAName,'')=\"%3\" and "
                             "KeepingAccountDate<=>cast(\"%4\" as datetime)")
                   .arg(stamp.HeaderTable, EscapeSQLStr(stamp.VoucherNO), EscapeSQLStr(stamp.Name),
                        EscapeSQLStr(stamp.When)));
        const bool carries = q.Value(0, 0).AsInteger() == 1;
        // For an un-posting a count of 0 is taken as made. A header posted again at another time
        // also counts 0, since Name and When are those of the stamp taken off.
        return stamp.Puts ? carries : !carries;
    };
    const TOutcomeKeys keys = stamp.Puts ? TOutcomeKeys{"commitposted", "commitnotposted", "commitpostunknown"}
                                         : TOutcomeKeys{"commitunposted", "commitnotunposted", "commitunpostunknown"};
    return ResolveSaying(conn, made, keys, stamp.VoucherNO, ErrorMessage);
}

} // namespace commit_outcome
