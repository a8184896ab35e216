// Posting of the two kinds that move no stock: quotations and purchase requisitions are only
// stamped with the poster's name and the business time (requisitions can be un-stamped).

#include "datamodule/CommitOutcome.h"
#include "datamodule/DM.h"
#include "datamodule/storage/StorageMessages.h"
#include "datamodule/storage/StorageTransaction.h"
#include "datamodule/storage/TDMStorage.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/VoucherType.h"
#include "platform/mysql/MyQuery.h"

#include <exception>

namespace {

// Right, existence, no open transaction; then, in one transaction that locks the header by
// reading its posting stamp, the document must not be posted (`puts`: the operator's stamp goes
// on) or must be posted (the stamp comes off). A lost COMMIT answer is resolved by a look at
// the stamp on the new session (CommitOutcome.h).
bool Stamp(TDMStorage& st, TVoucherType type, quint8 right, const QString& no, bool puts, QString& ErrorMessage) {
    TDM& dm = st.DM();
    if (right == 0) {
        ErrorMessage = MsgPlain("NoRightPlsContactAdmin");
        return false;
    }
    const std::optional<bool> exists = st.IsVoucherExist(type, no, ErrorMessage);
    if (!exists) return false;
    if (!*exists) {
        ErrorMessage = MsgQuoted(no, "VoucherNotExist");
        return false;
    }
    if (dm.Connection().InTransaction()) {
        ErrorMessage = MsgPlain("InTransaction");
        return false;
    }
    const QString table = GetVoucherHzTable(type);
    commit_outcome::TPostingStamp stamp{table, no, CurrentUser.UserName,
                                        DateTimeToStr(BusinessDateTime, FixedFormatSettings), puts};
    try {
        // Rolled back, when not committed, before a failure is looked at.
        TStorageTransaction transaction(dm.Connection(), true);
        transaction.Start();
        if (dm.IsVoucherKeepedAccount(type, no) == puts) {
            ErrorMessage = MsgQuoted(no, puts ? "VoucherKeepedAccount" : "VoucherNotKeepedAccount");
            return false;
        }
        if (puts) {
            dm.Connection().ExecSQL(
                QStringLiteral("update %1 set KAName=\"%2\",KeepingAccountDate=\"%3\" where VoucherNO=\"%4\"")
                    .arg(table, EscapeSQLStr(stamp.Name), stamp.When, EscapeSQLStr(no)));
        } else {
            // The stamp taken off, for a look after a lost COMMIT answer (the header is locked).
            tarvik::mysql::TMyQuery q(dm.Connection());
            q.Open(QStringLiteral("select ifnull(KAName,''),KeepingAccountDate from %1 where VoucherNO=\"%2\"")
                       .arg(table, EscapeSQLStr(no)));
            stamp.Name = q.Value(0, 0).AsString();
            stamp.When = q.Value(0, 1).AsString();
            dm.Connection().ExecSQL(
                QStringLiteral("update %1 set KAName=NULL,KeepingAccountDate=NULL where VoucherNO=\"%2\"")
                    .arg(table, EscapeSQLStr(no)));
        }
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        if (commit_outcome::IsInDoubt(e)) return commit_outcome::ResolveStamp(dm.Connection(), stamp, ErrorMessage);
        ErrorMessage = dm.ShowDbError(e);
        return false;
    }
}

} // namespace

bool TDMStorage::KeepingAccount_QUOTATION(const QString& AVoucherNO, QString& ErrorMessage) {
    return Stamp(*this, vtQUOTATION, CurrentUser.KeepingAccountsOfQuotation, AVoucherNO, true, ErrorMessage);
}

bool TDMStorage::KeepingAccount_CGSQD(const QString& AVoucherNO, QString& ErrorMessage) {
    return Stamp(*this, vtCGSQD, CurrentUser.KeepingAccountsOfPRBill, AVoucherNO, true, ErrorMessage);
}

bool TDMStorage::UnKeepingAccount_CGSQD(const QString& AVoucherNO, QString& ErrorMessage) {
    return Stamp(*this, vtCGSQD, CurrentUser.KeepingAccountsOfPRBill, AVoucherNO, false, ErrorMessage);
}
