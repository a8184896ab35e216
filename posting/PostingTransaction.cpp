#include "posting/PostingTransaction.h"

#include "datamodule/CommitOutcome.h"
#include "datamodule/ConflictRetry.h"
#include "datamodule/DM.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyError.h"
#include "posting/InboundPosting.h"
#include "posting/MonthTable.h"
#include "posting/PeriodCheck.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"
#include "posting/PostingTurn.h"


using tarvik::mysql::EMyError;
using tarvik::mysql::EMyException;

namespace posting {

QString PostingErrorText(const TPostingContext& ctx, const std::exception& e) {
    return ctx.DataModule ? ctx.DataModule->ShowDbError(e) : DbErrorText(e);
}

bool StartStockPosting(TPostingContext& ctx, TVoucherType type, const QString& voucherNO, const QDateTime& businessDate,
                       bool bInStockTaking, TStockPostingStart& start, QString& ErrorMessage) {
    auto& conn = ctx.Conn;
    if (!CanKeepingAccount(conn, businessDate, ErrorMessage, bInStockTaking)) return false;
    start.MonthTable = MonthTableName(businessDate.date());
    if (!IsTableExist(conn, start.MonthTable)) {
        ErrorMessage = GetLangString(QStringLiteral("StockTableNotExist"));
        return false;
    }
    start.Writable = GetWriteableWarehouseList(conn, ctx.User.ID);
    const TPostingHeader header = LockPostingHeader(conn, type, voucherNO);
    if (header.Posted) {
        ErrorMessage = VoucherMsg(voucherNO, QStringLiteral("VoucherKeepedAccount"));
        return false;
    }
    start.OffsetedVoucherNO = header.OffsetedVoucherNO;
    start.DocDate = header.DocDate;
    if (!start.OffsetedVoucherNO.isEmpty() && !IsVoucherKeepedAccount(conn, type, start.OffsetedVoucherNO)) {
        ErrorMessage = FormatLang(QStringLiteral("beoffsetvnotka"), {start.OffsetedVoucherNO});
        return false;
    }
    return true;
}

namespace {

// After a lost COMMIT answer: whether the document's header carries this posting's stamp, or
// no longer carries the one this un-posting took off.
bool ResolvePosting(TPostingContext& ctx, const TPostedStamp& stamp, QString& ErrorMessage) {
    return commit_outcome::ResolveStamp(ctx.Conn,
                                        {GetVoucherHzTable(stamp.Type), stamp.VoucherNO,
                                         stamp.Puts ? ctx.User.UserName : stamp.Name, stamp.When, stamp.Puts},
                                        ErrorMessage);
}

}  // namespace

bool RunPostingTransaction(TPostingContext& ctx, bool bTransactionOutSide, QString& ErrorMessage,
                           const std::function<bool()>& run, const TPostedStamp* stamp) {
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
    // Given back after the transaction's end, also when it failed.
    TPostingTurn turn(conn, &ctx.TurnsTaken);
    try {
        return conflict_retry::RetryConflicts(
            conn,
            [&] {
                ErrorMessage.clear();
                // For the next transaction only: every plain read sees what was committed
                // before it and locking reads lock only the rows they return. A server that logs
                // statements for replication refuses that level for InnoDB; there the posting
                // keeps the connection's REPEATABLE READ.
                if (!conn.LogsStatements())
                    conn.ExecSQL(QStringLiteral("set transaction isolation level read committed"));
                conn.StartTransaction();
                if (!run()) {
                    conn.Rollback();
                    return false;
                }
                conn.Commit();
                return true;
            },
            &ctx.DeadlockRetries, &turn);
    } catch (const EMyException& e) {
        if (stamp && commit_outcome::IsInDoubt(e)) return ResolvePosting(ctx, *stamp, ErrorMessage);
        if (conn.InTransaction()) conn.Rollback();
        ErrorMessage = PostingErrorText(ctx, e);
        return false;
    }
}

}  // namespace posting
