#pragma once
// Posting of stored documents (the data module's posting members): the dispatcher, the
// inbound stock members, orders and requests, and their un-posting. Each member answers
// true, or false with the reason in ErrorMessage. Every member captures the business date
// once, so its period check, month table, stamp and batch dates all name the same moment.

#include "foundation/common/VoucherType.h"
#include "posting/PostingContext.h"

#include <QString>

class TPosting {
public:
    explicit TPosting(TPostingContext& Context) : ctx(Context) {}

    // The post action of the document editors: reminder, then the member of the kind. A code
    // without a member (or whose member lives elsewhere) answers false without a message.
    bool KeepingAccount(TVoucherType AVoucherType, const QString& AVoucherNO, QString& ErrorMessage);
    bool UnKeepingAccount(TVoucherType AVoucherType, const QString& AVoucherNO, QString& ErrorMessage);

    // Stock-in: into the month table of the business date. bInStockTaking books a stock-take
    // surplus (profit-and-loss columns); bTransactionOutSide runs in the caller's transaction.
    bool KeepingAccount_RKD(const QString& AVoucherNO, QString& ErrorMessage,
                            bool bInStockTaking = false, bool bTransactionOutSide = false);
    // Purchase receipt: valued without tax, drawn from purchase orders.
    bool KeepingAccount_CGRKD(const QString& AVoucherNO, QString& ErrorMessage);

    // Stock-out: costed by each position's method, batches drawn, out-request remainders
    // reduced. bInStockTaking books a stock-take loss.
    bool KeepingAccount_CKD(const QString& AVoucherNO, QString& ErrorMessage,
                            bool bInStockTaking = false, bool bTransactionOutSide = false);
    // Sales delivery: cost price and amount per line, sales-order remainders, customer points.
    bool KeepingAccount_XSCKD(const QString& AVoucherNO, QString& ErrorMessage, bool bTransactionOutSide = false);

    // Transfer: from each line's source position to its target, where it becomes a cost layer.
    bool KeepingAccount_DHD(const QString& AVoucherNO, QString& ErrorMessage);

    // Orders and requests: confirm them so that other documents can be drawn from them.
    bool KeepingAccount_CGDHD(const QString& AVoucherNO, QString& ErrorMessage);
    bool KeepingAccount_XSDHD(const QString& AVoucherNO, QString& ErrorMessage);
    bool KeepingAccount_CKSQD(const QString& AVoucherNO, QString& ErrorMessage);
    bool KeepingAccount_SCDHD(const QString& AVoucherNO, QString& ErrorMessage);
    bool KeepingAccount_SCPGD(const QString& AVoucherNO, QString& ErrorMessage);
    bool KeepingAccount_QUOTATION(const QString& AVoucherNO, QString& ErrorMessage);
    bool KeepingAccount_CGSQD(const QString& AVoucherNO, QString& ErrorMessage);

    bool UnKeepingAccount_CGDHD(const QString& AVoucherNO, QString& ErrorMessage);
    bool UnKeepingAccount_XSDHD(const QString& AVoucherNO, QString& ErrorMessage);
    bool UnKeepingAccount_QUOTATION(const QString& AVoucherNO, QString& ErrorMessage);
    bool UnKeepingAccount_CKSQD(const QString& AVoucherNO, QString& ErrorMessage);
    bool UnKeepingAccount_CGSQD(const QString& AVoucherNO, QString& ErrorMessage);
    bool UnKeepingAccount_SCDHD(const QString& AVoucherNO, QString& ErrorMessage);
    bool UnKeepingAccount_SCPGD(const QString& AVoucherNO, QString& ErrorMessage);
    // Posted stock documents are corrected by reversing documents, never un-posted: these
    // refuse with "CannotUnKeepingAccount".
    bool UnKeepingAccount_CGRKD(const QString& AVoucherNO, QString& ErrorMessage);
    bool UnKeepingAccount_RKD(const QString& AVoucherNO, QString& ErrorMessage);
    bool UnKeepingAccount_CKD(const QString& AVoucherNO, QString& ErrorMessage,
                              bool bInStockTaking = false, bool bTransactionOutSide = false);
    bool UnKeepingAccount_XSCKD(const QString& AVoucherNO, QString& ErrorMessage);
    bool UnKeepingAccount_DHD(const QString& AVoucherNO, QString& ErrorMessage);

private:
    TPostingContext& ctx;
};
