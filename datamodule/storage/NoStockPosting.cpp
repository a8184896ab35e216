// Posting of the two kinds that move no stock: quotations and purchase requisitions are only
// stamped with the poster's name and the business time (requisitions can be un-stamped).

#include "datamodule/DM.h"
#include "datamodule/storage/StorageMessages.h"
#include "datamodule/storage/StorageTransaction.h"
#include "datamodule/storage/TDMStorage.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/SqlText.h"

#include <exception>

namespace {

// Right, existence, no open transaction; then, in one transaction that locks the header by
// reading its posting stamp, the stamp must be `posted` before `update` runs.
bool Stamp(TDMStorage& st, TVoucherType type, quint8 right, const QString& no, bool wantPosted,
           const char* wrongStateKey, const QString& update, QString& ErrorMessage) {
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
    TStorageTransaction transaction(dm.Connection(), true);
    try {
        transaction.Start();
        if (dm.IsVoucherKeepedAccount(type, no) != wantPosted) {
            ErrorMessage = MsgQuoted(no, wrongStateKey);
            return false;
        }
        dm.Connection().ExecSQL(update);
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        ErrorMessage = dm.ShowDbError(e);
        return false;
    }
}

QString StampSql(const QString& table, const QString& no) {
    return QStringLiteral("update %1 set KAName=\"%2\",KeepingAccountDate=\"%3\" where VoucherNO=\"%4\"")
        .arg(table, EscapeSQLStr(CurrentUser.UserName), DateTimeToStr(BusinessDateTime, FixedFormatSettings),
             EscapeSQLStr(no));
}

} // namespace

bool TDMStorage::KeepingAccount_QUOTATION(const QString& AVoucherNO, QString& ErrorMessage) {
    return Stamp(*this, vtQUOTATION, CurrentUser.KeepingAccountsOfQuotation, AVoucherNO, false,
                 "VoucherKeepedAccount", StampSql(QStringLiteral("quotationhz"), AVoucherNO), ErrorMessage);
}

bool TDMStorage::KeepingAccount_CGSQD(const QString& AVoucherNO, QString& ErrorMessage) {
    return Stamp(*this, vtCGSQD, CurrentUser.KeepingAccountsOfPRBill, AVoucherNO, false, "VoucherKeepedAccount",
                 StampSql(QStringLiteral("prhz"), AVoucherNO), ErrorMessage);
}

bool TDMStorage::UnKeepingAccount_CGSQD(const QString& AVoucherNO, QString& ErrorMessage) {
    return Stamp(*this, vtCGSQD, CurrentUser.KeepingAccountsOfPRBill, AVoucherNO, true, "VoucherNotKeepedAccount",
                 QStringLiteral("update prhz set KAName=NULL,KeepingAccountDate=NULL where VoucherNO=\"%1\"")
                     .arg(EscapeSQLStr(AVoucherNO)),
                 ErrorMessage);
}
