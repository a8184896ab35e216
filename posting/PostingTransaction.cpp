#include "posting/PostingTransaction.h"

#include "foundation/language/Language.h"
#include "platform/mysql/MyError.h"
#include "posting/InboundPosting.h"

using tarvik::mysql::EMyError;
using tarvik::mysql::EMyException;

namespace posting {

namespace {
constexpr int kDeadlock = 1213;
}

bool RunPostingTransaction(TPostingContext& ctx, bool bTransactionOutSide, QString& ErrorMessage,
                           const std::function<bool()>& run) {
    auto& conn = ctx.Conn;
    if (bTransactionOutSide) {
        try {
            return run();
        } catch (const EMyException& e) {
            ErrorMessage = DbErrorText(e);
            return false;
        }
    }
    if (conn.InTransaction()) {
        ErrorMessage = GetLangString(QStringLiteral("InTransaction"));
        return false;
    }
    for (int attempt = 0;; ++attempt) {
        try {
            conn.StartTransaction();
            if (!run()) {
                conn.Rollback();
                return false;
            }
            conn.Commit();
            return true;
        } catch (const EMyException& e) {
            if (conn.InTransaction()) conn.Rollback();
            const auto* my = dynamic_cast<const EMyError*>(&e);
            if (my && my->ErrorCode() == kDeadlock && attempt == 0) continue;
            ErrorMessage = DbErrorText(e);
            return false;
        }
    }
}

}  // namespace posting
