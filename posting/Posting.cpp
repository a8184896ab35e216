/*
 * Routes a stored document to the posting or un-posting of its kind. The dispatcher may first ask
 * the operator about a document dated after the business date, then a switch on the voucher type
 * picks the member. The stock-in, purchase receipt, stock-out and delivery members only choose a
 * member description and flags and hand over to PostInbound or PostOutbound, which share the
 * context's connection. Un-posting goes through a second switch, where the stock kinds end in one
 * common refusal.
 */
#include "posting/Posting.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyError.h"
#include "posting/InboundPosting.h"
#include "posting/OutboundPosting.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"
#include "posting/PostingTransaction.h"

#include <QLocale>

using namespace posting;

bool TPosting::KeepingAccount_RKD(const QString& AVoucherNO, QString& ErrorMessage,
                                  bool bInStockTaking, bool bTransactionOutSide) {
    return PostInbound(ctx, StockInMember(), AVoucherNO, ErrorMessage, bInStockTaking, bTransactionOutSide);
}

bool TPosting::KeepingAccount_CKD(const QString& AVoucherNO, QString& ErrorMessage,
                                  bool bInStockTaking, bool bTransactionOutSide) {
    return PostOutbound(ctx, StockOutMember(), AVoucherNO, ErrorMessage, bInStockTaking, bTransactionOutSide);
}

// There is no stock-take flag here: the fixed false books a delivery as an ordinary issue, while
// the caller may still have it run inside its own transaction.
bool TPosting::KeepingAccount_XSCKD(const QString& AVoucherNO, QString& ErrorMessage, bool bTransactionOutSide) {
    return PostOutbound(ctx, SalesDeliveryMember(), AVoucherNO, ErrorMessage, false, bTransactionOutSide);
}

// Both flags are fixed to false, so a receipt cannot join a transaction the caller has open,
// unlike KeepingAccount_RKD.
bool TPosting::KeepingAccount_CGRKD(const QString& AVoucherNO, QString& ErrorMessage) {
    return PostInbound(ctx, PurchaseReceiptMember(), AVoucherNO, ErrorMessage, false, false);
}

bool TPosting::KeepingAccount(TVoucherType AVoucherType, const QString& AVoucherNO, QString& ErrorMessage) {
    // Without a Ui there is nobody to ask, so the posting goes on without the reminder; the
    // setting is tested first, which spares the date query when reminders are off.
    if (ctx.Settings.bReminderKATime && ctx.Ui) {
        QDateTime voucherDate;
        bool later = false;
        try {
            later = IsKATimeBeforeVoucherTime(ctx.Conn, AVoucherType, AVoucherNO, BusinessDateTime, voucherDate);
        } catch (const tarvik::mysql::EMyException& e) {
            // Only the reminder's date query is covered by this handler. No posting has begun yet,
            // so there is nothing to roll back.
            ErrorMessage = PostingErrorText(ctx, e);
            return false;
        }
        // A refusal leaves ErrorMessage as the caller passed it. A caller that reuses the string
        // has to empty it beforehand, or an earlier text would look like the reason.
        if (later && !ctx.Ui->ConfirmPostingAfterBusinessDate(
                         GetLangString(QStringLiteral("MTInformation")),
                         FormatLang(QStringLiteral("KATimeBeforeVoucherTime"), {AVoucherNO})))
            return false;
    }
    // The explicit false arguments post an ordinary document outside any stock-take and without a
    // caller's transaction. A new voucher type needs a case here and in UnKeepingAccount,
    // otherwise it falls to the default and is refused without a text.
    switch (AVoucherType) {
    case vtCGDHD: return KeepingAccount_CGDHD(AVoucherNO, ErrorMessage);
    case vtCGRKD: return KeepingAccount_CGRKD(AVoucherNO, ErrorMessage);
    case vtRKD: return KeepingAccount_RKD(AVoucherNO, ErrorMessage, false, false);
    case vtCKD: return KeepingAccount_CKD(AVoucherNO, ErrorMessage, false, false);
    case vtXSCKD: return KeepingAccount_XSCKD(AVoucherNO, ErrorMessage, false);
    case vtDHD: return KeepingAccount_DHD(AVoucherNO, ErrorMessage);
    case vtXSDHD: return KeepingAccount_XSDHD(AVoucherNO, ErrorMessage);
    case vtQUOTATION: return KeepingAccount_QUOTATION(AVoucherNO, ErrorMessage);
    case vtCKSQD: return KeepingAccount_CKSQD(AVoucherNO, ErrorMessage);
    case vtCGSQD: return KeepingAccount_CGSQD(AVoucherNO, ErrorMessage);
    case vtSCDHD: return KeepingAccount_SCDHD(AVoucherNO, ErrorMessage);
    case vtSCPGD: return KeepingAccount_SCPGD(AVoucherNO, ErrorMessage);
    default: return false;
    }
}

bool TPosting::UnKeepingAccount(TVoucherType AVoucherType, const QString& AVoucherNO, QString& ErrorMessage) {
    switch (AVoucherType) {
    case vtCGDHD: return UnKeepingAccount_CGDHD(AVoucherNO, ErrorMessage);
    case vtXSDHD: return UnKeepingAccount_XSDHD(AVoucherNO, ErrorMessage);
    case vtQUOTATION: return UnKeepingAccount_QUOTATION(AVoucherNO, ErrorMessage);
    case vtCKSQD: return UnKeepingAccount_CKSQD(AVoucherNO, ErrorMessage);
    case vtCGSQD: return UnKeepingAccount_CGSQD(AVoucherNO, ErrorMessage);
    case vtSCDHD: return UnKeepingAccount_SCDHD(AVoucherNO, ErrorMessage);
    case vtSCPGD: return UnKeepingAccount_SCPGD(AVoucherNO, ErrorMessage);
    // The five stock kinds keep their cases although their members only refuse: through the
    // default the operator would get a bare false with no explanation.
    case vtCGRKD: return UnKeepingAccount_CGRKD(AVoucherNO, ErrorMessage);
    case vtRKD: return UnKeepingAccount_RKD(AVoucherNO, ErrorMessage);
    case vtCKD: return UnKeepingAccount_CKD(AVoucherNO, ErrorMessage);
    case vtXSCKD: return UnKeepingAccount_XSCKD(AVoucherNO, ErrorMessage);
    case vtDHD: return UnKeepingAccount_DHD(AVoucherNO, ErrorMessage);
    default: return false;
    }
}

namespace {
// Stock documents are corrected by a reversing document; un-posting one would leave the month
// table, cost layers and batches out of step with the documents.
bool RefuseStockUnPosting(const QString& voucherNO, QString& ErrorMessage) {
    // Nothing is read from the database, so the answer is the same whether the document is posted,
    // unposted or missing.
    ErrorMessage = VoucherMsg(voucherNO, QStringLiteral("CannotUnKeepingAccount"));
    return false;
}
}  // namespace

bool TPosting::UnKeepingAccount_CGRKD(const QString& AVoucherNO, QString& ErrorMessage) {
    return RefuseStockUnPosting(AVoucherNO, ErrorMessage);
}
bool TPosting::UnKeepingAccount_RKD(const QString& AVoucherNO, QString& ErrorMessage) {
    return RefuseStockUnPosting(AVoucherNO, ErrorMessage);
}
// The two flags are left unnamed because the refusal holds for stock-take issues and inside a
// caller's transaction as well.
bool TPosting::UnKeepingAccount_CKD(const QString& AVoucherNO, QString& ErrorMessage, bool, bool) {
    return RefuseStockUnPosting(AVoucherNO, ErrorMessage);
}
bool TPosting::UnKeepingAccount_XSCKD(const QString& AVoucherNO, QString& ErrorMessage) {
    return RefuseStockUnPosting(AVoucherNO, ErrorMessage);
}
bool TPosting::UnKeepingAccount_DHD(const QString& AVoucherNO, QString& ErrorMessage) {
    return RefuseStockUnPosting(AVoucherNO, ErrorMessage);
}
