// Posting and un-posting of orders and requests: no stock moves; posting makes the whole
// ordered quantity outstanding and stamps the header, un-posting takes the stamp off while
// nothing has been drawn from the document. No period check: they may be posted whatever
// the state of the books.

#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "posting/InboundPosting.h"
#include "posting/Posting.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"
#include "posting/PostingTransaction.h"

#include <functional>

using tarvik::mysql::TMyConnection;
using tarvik::mysql::TMyQuery;
using namespace posting;

namespace {

// What a member's statements need: the escaped number, operator and business date.
struct TOrderStamp {
    // Already SQL text, quotes included, so it goes straight into a statement; the posted-flag
    // check and the messages take the plain voucherNO instead.
    QString No;       // escaped, quoted
    QString KAName;   // escaped, quoted
    QString KADate;   // quoted, fixed format
};

// The member's own statements; false with ErrorMessage on a refusal.
using TOrderStatements =
    std::function<bool(TPostingContext&, const TOrderStamp&, const QString& voucherNO, QString& ErrorMessage)>;

// The frame shared by every order and request: right, existence, own transaction, the header
// locked by the posted-flag read, the statements, commit.
// A posting (`posts`) whose COMMIT answer was lost looks for its stamp; an un-posting, whose
// body notes the stamp it takes off in `taken`, looks whether that stamp is gone.
bool RunOrderFrame(TPostingContext& ctx, TVoucherType type, quint8 RecUSER::*right,
                   const QString& voucherNO, QString& ErrorMessage, bool posts,
                   const std::function<bool(const TOrderStamp&, TPostedStamp& taken, QString&)>& body) {
    // The right arrives as a pointer to a member of RecUSER, so one frame serves every document
    // kind. A refusal here returns before a transaction is started.
    if (!CheckRightAndExistence(ctx, ctx.User.*right, type, voucherNO, ErrorMessage)) return false;
    // The clock is read once: the text written into the header and the text looked for after a
    // lost COMMIT answer must be equal, and two reads could differ by a second.
    const QString when = DateTimeToStr(BusinessDateTime, FixedFormatSettings);
    const TOrderStamp stamp{SqlStr(voucherNO), SqlStr(ctx.User.UserName), SqlStr(when)};
    // A posting knows its stamp beforehand. An un-posting starts with empty texts, and the body
    // fills in the name and time it finds on the header.
    TPostedStamp outcome{type, voucherNO, posts ? when : QString(), posts, QString()};
    // The body holds `outcome` by reference and the same object is handed over by pointer, so what
    // an un-posting notes inside the transaction is there when the outcome has to be looked up.
    return RunPostingTransaction(ctx, false, ErrorMessage, [&] { return body(stamp, outcome, ErrorMessage); },
                                 &outcome);
}

// Wraps a member's statements in the shared frame and runs them only when the document does not
// carry a stamp yet. The statements must write the stamp themselves, because nothing after them
// does.
bool PostOrder(TPostingContext& ctx, TVoucherType type, quint8 RecUSER::*right,
               const QString& voucherNO, QString& ErrorMessage, const TOrderStatements& statements) {
    return RunOrderFrame(ctx, type, right, voucherNO, ErrorMessage, true,
                         [&](const TOrderStamp& st, TPostedStamp&, QString& err) {
                             // Tested inside the transaction, under the header lock. A second
                             // posting would set the drawn quantity back to 0 and the remainder to
                             // the full quantity, losing what later documents have already taken.
                             if (IsVoucherKeepedAccount(ctx.Conn, type, voucherNO)) {
                                 err = VoucherMsg(voucherNO, QStringLiteral("VoucherKeepedAccount"));
                                 return false;
                             }
                             // The result of the statements is the result of the body: false with
                             // `err` filled refuses the posting.
                             return statements(ctx, st, voucherNO, err);
                         });
}

// A missing result counts as "0", and a text that is no number also converts to 0, so the caller
// gets a usable total for a document without lines.
double SumOf(TMyConnection& conn, const QString& sql) {
    return Scalar(conn, sql).value_or(QStringLiteral("0")).toDouble();
}

// Un-posting: the document must be posted and nothing may have been drawn from it.
bool UnPostOrder(TPostingContext& ctx, TVoucherType type, quint8 RecUSER::*right,
                 const QString& voucherNO, QString& ErrorMessage, const QString& dependantsSql,
                 const QString& dependantsKey) {
    // Un-posting goes through the same frame with `posts` false, so it asks for the same right,
    // locks the same header and differs in the body alone.
    return RunOrderFrame(ctx, type, right, voucherNO, ErrorMessage, false,
                         [&](const TOrderStamp& st, TPostedStamp& taken, QString& err) {
        TMyConnection& conn = ctx.Conn;
        // Must come before the stamp is read: a document without a stamp has nothing to take off,
        // and the outcome look would have nothing to compare.
        if (!IsVoucherKeepedAccount(conn, type, voucherNO)) {
            err = VoucherMsg(voucherNO, QStringLiteral("VoucherNotKeepedAccount"));
            return false;
        }
        {
            // The stamp taken off, for a look after a lost COMMIT answer (the header is locked).
            TMyQuery q(conn);
            // Read before the update below clears both columns. The posted check has just found
            // this header, so row 0 is there to be read.
            q.Open(QStringLiteral("select ifnull(KAName,''),KeepingAccountDate from %1 where VoucherNO=%2")
                       .arg(GetVoucherHzTable(type), st.No));
            taken.Name = q.Value(0, 0).AsString();
            taken.When = q.Value(0, 1).AsString();
        }
        // An empty statement means that this kind of document has no dependants to look for, and
        // the stamp then comes off without a further check.
        if (!dependantsSql.isEmpty()) {
            // Locked, so that no receipt drawn from the order commits while it is un-posted.
            TMyQuery q(conn);
            // The number is filled in first and the lock clause is appended afterwards, so callers
            // pass a plain select with a single %1 and voucher numbers in its first column.
            q.Open(dependantsSql.arg(st.No) + QStringLiteral(" lock in share mode"));
            if (q.RecordCount() > 0) {
                // The message is the translated text, a carriage return and then each dependent
                // number followed by a comma, for example "A1,A2,".
                err = GetLangString(dependantsKey) + QStringLiteral("\r");
                for (int r = 0; r < q.RecordCount(); ++r) err += q.Value(r, 0).AsString() + u',';
                return false;
            }
        }
        // Only the stamp goes. The drawn and remaining quantities stay as they are, since the next
        // posting of such a document sets them afresh. This runs last, after every reason for
        // refusal has been tested.
        conn.ExecSQL(QStringLiteral("update %1 set KAName=NULL,KeepingAccountDate=NULL where VoucherNO=%2")
                         .arg(GetVoucherHzTable(type), st.No));
        return true;
    });
}

}  // namespace

// Posts a document of the purchaseorder tables. Unlike the other members it can refuse inside its
// statements, when the amount exceeds the user's limit.
bool TPosting::KeepingAccount_CGDHD(const QString& AVoucherNO, QString& ErrorMessage) {
    return PostOrder(ctx, vtCGDHD, &RecUSER::KeepingAccountsOfPOBill, AVoucherNO, ErrorMessage,
                     [](TPostingContext& c, const TOrderStamp& st, const QString& no, QString& err) {
                         TMyQuery q(c.Conn);
                         // Quantity and amount come from one read: the quantity becomes the
                         // header's outstanding total, the amount is held against the limit.
                         q.Open(QStringLiteral("select sum(Quantity) TotalQty,sum(ActualAmount) TotalAmount from purchaseorder where voucherno=%1").arg(st.No));
                         const double totalQty = q.RecordCount() ? q.Value(0, 0).AsFloat() : 0;
                         const double totalAmount = q.RecordCount() ? q.Value(0, 1).AsFloat() : 0;
                         const int ap = c.Settings.FormatAmountFloat;
                         // A limit of 0 or less means no limit. An amount equal to the limit
                         // passes: with a limit of 5000, a total of 5000 is posted and 5000.01 is
                         // refused. The test stands before both updates, so a refusal has written
                         // nothing here.
                         if (c.User.poLimit > 0 && totalAmount > c.User.poLimit) {
                             err = FormatLang(QStringLiteral("outofpolimit"),
                                              {no, ap, totalAmount, c.User.UserName, ap, c.User.poLimit});
                             return false;
                         }
                         // All values go in through one arg call, so a "%1" inside a user name is
                         // not taken for a placeholder. The total is the sum of the line
                         // quantities, which is also what the lines hold as remaining after the
                         // next statement.
                         c.Conn.ExecSQL(QStringLiteral("update purchaseorderhz set TotalRemainingQty=%1,TotalInQty=0,KAName=%2,KeepingAccountDate=%3 where VoucherNO=%4")
                                            .arg(SqlFloat(totalQty, c.Settings.FormatQtyFloat), st.KAName, st.KADate, st.No));
                         c.Conn.ExecSQL(QStringLiteral("update purchaseorder set InQuantity=0,RemainingQuantity=Quantity where VoucherNO=%1").arg(st.No));
                         return true;
                     });
}

// Posts a document of the `order` tables. The table name needs its back quotes because ORDER is a
// reserved word in SQL.
bool TPosting::KeepingAccount_XSDHD(const QString& AVoucherNO, QString& ErrorMessage) {
    return PostOrder(ctx, vtXSDHD, &RecUSER::KeepingAccountsOfSOBill, AVoucherNO, ErrorMessage,
                     [](TPostingContext& c, const TOrderStamp& st, const QString&, QString&) {
                         // Summed from Quantity, not from RemainingQuantity, so it does not matter
                         // that the lines are reset only afterwards.
                         const double total = SumOf(c.Conn, QStringLiteral("select sum(Quantity) from `order` where voucherno=%1").arg(st.No));
                         c.Conn.ExecSQL(QStringLiteral("update orderhz set TotalRemainingQty=%1,TotalOutQty=0,KAName=%2,KeepingAccountDate=%3 where VoucherNO=%4")
                                            .arg(SqlFloat(total, c.Settings.FormatQtyFloat), st.KAName, st.KADate, st.No));
                         c.Conn.ExecSQL(QStringLiteral("update `order` set OutQuantity=0,RemainingQuantity=Quantity where VoucherNO=%1").arg(st.No));
                         return true;
                     });
}

// Posts a document of the outreq tables. The header totals are computed by the database from the
// lines, which ties the two statements to their order.
bool TPosting::KeepingAccount_CKSQD(const QString& AVoucherNO, QString& ErrorMessage) {
    return PostOrder(ctx, vtCKSQD, &RecUSER::KeepingAccountsOfOutReqBill, AVoucherNO, ErrorMessage,
                     [](TPostingContext& c, const TOrderStamp& st, const QString&, QString&) {
                         // Must run before the header update: the subselects there add up the
                         // columns set here. The other way round, the header would total whatever
                         // the lines held before.
                         c.Conn.ExecSQL(QStringLiteral("update outreq set OutQuantity=0,RemainingQuantity=Quantity where voucherno=%1").arg(st.No));
                         c.Conn.ExecSQL(QStringLiteral("update outreqhz set TotalRemainingQty=(select sum(RemainingQuantity) from outreq where voucherno=%1),TotalOutQty=(select sum(OutQuantity) from outreq where voucherno=%1),KAName=%2,KeepingAccountDate=%3 where VoucherNO=%1")
                                            .arg(st.No, st.KAName, st.KADate));
                         return true;
                     });
}

// Posts a document of the productionorder tables, with the lines reset first and the header
// totalled from them.
bool TPosting::KeepingAccount_SCDHD(const QString& AVoucherNO, QString& ErrorMessage) {
    return PostOrder(ctx, vtSCDHD, &RecUSER::KeepingAccountsOfPRODBill, AVoucherNO, ErrorMessage,
                     [](TPostingContext& c, const TOrderStamp& st, const QString&, QString&) {
                         c.Conn.ExecSQL(QStringLiteral("update productionorder set InQuantity=0,RemainingQuantity=Quantity where voucherno=%1").arg(st.No));
                         // %1 stands in the statement three times and is replaced everywhere by
                         // the same number. The received total can be written as a plain 0, since
                         // the lines have just been set to 0.
                         c.Conn.ExecSQL(QStringLiteral("update productionorderhz set TotalRemainingQty=(select sum(RemainingQuantity) from productionorder where voucherno=%1),TotalInQty=0,KAName=%2,KeepingAccountDate=%3 where VoucherNO=%1")
                                            .arg(st.No, st.KAName, st.KADate));
                         return true;
                     });
}

// Posts a document of the scpgd tables. What is tracked here is the quantity and amount received
// so far; no remaining quantity is set.
bool TPosting::KeepingAccount_SCPGD(const QString& AVoucherNO, QString& ErrorMessage) {
    return PostOrder(ctx, vtSCPGD, &RecUSER::KeepingAccountsOfJobAssignBill, AVoucherNO, ErrorMessage,
                     [](TPostingContext& c, const TOrderStamp& st, const QString&, QString&) {
                         // Both counters start from 0 at posting, so figures left from an earlier
                         // posting that was taken back do not carry over.
                         c.Conn.ExecSQL(QStringLiteral("update scpgd set InQuantity=0,InAmount=0 where voucherno=%1").arg(st.No));
                         c.Conn.ExecSQL(QStringLiteral("update scpgdhz set TotalInQty=0,TotalInAmount=0,KAName=%1,KeepingAccountDate=%2 where VoucherNO=%3")
                                            .arg(st.KAName, st.KADate, st.No));
                         return true;
                     });
}

// Posts a document of the quotationhz table by the stamp alone: no quantities are set on lines or
// header.
bool TPosting::KeepingAccount_QUOTATION(const QString& AVoucherNO, QString& ErrorMessage) {
    return PostOrder(ctx, vtQUOTATION, &RecUSER::KeepingAccountsOfQuotation, AVoucherNO, ErrorMessage,
                     [](TPostingContext& c, const TOrderStamp& st, const QString&, QString&) {
                         c.Conn.ExecSQL(QStringLiteral("update quotationhz set KAName=%1,KeepingAccountDate=%2 where VoucherNO=%3")
                                            .arg(st.KAName, st.KADate, st.No));
                         return true;
                     });
}

// Posts a document of the prhz table; here too the stamp is the whole of the posting.
bool TPosting::KeepingAccount_CGSQD(const QString& AVoucherNO, QString& ErrorMessage) {
    return PostOrder(ctx, vtCGSQD, &RecUSER::KeepingAccountsOfPRBill, AVoucherNO, ErrorMessage,
                     [](TPostingContext& c, const TOrderStamp& st, const QString&, QString&) {
                         c.Conn.ExecSQL(QStringLiteral("update prhz set KAName=%1,KeepingAccountDate=%2 where VoucherNO=%3")
                                            .arg(st.KAName, st.KADate, st.No));
                         return true;
                     });
}

// Refused while a pur_in line names this order, whether or not that document is itself posted: the
// statement asks for the reference alone.
bool TPosting::UnKeepingAccount_CGDHD(const QString& AVoucherNO, QString& ErrorMessage) {
    return UnPostOrder(ctx, vtCGDHD, &RecUSER::KeepingAccountsOfPOBill, AVoucherNO, ErrorMessage,
                       QStringLiteral("select distinct voucherno from pur_in where PO_VoucherNo=%1"), QStringLiteral("RelaPO"));
}

// Refused while an xsd line names this order in SO_VoucherNo.
bool TPosting::UnKeepingAccount_XSDHD(const QString& AVoucherNO, QString& ErrorMessage) {
    return UnPostOrder(ctx, vtXSDHD, &RecUSER::KeepingAccountsOfSOBill, AVoucherNO, ErrorMessage,
                       QStringLiteral("select distinct voucherno from xsd where SO_VoucherNo=%1"), QStringLiteral("RelaSO"));
}

// No dependants statement is given, so being posted is the one condition the body sets.
bool TPosting::UnKeepingAccount_QUOTATION(const QString& AVoucherNO, QString& ErrorMessage) {
    return UnPostOrder(ctx, vtQUOTATION, &RecUSER::KeepingAccountsOfQuotation, AVoucherNO, ErrorMessage, QString(), QString());
}

// Refused while a ckd line names this request in OR_VoucherNo.
bool TPosting::UnKeepingAccount_CKSQD(const QString& AVoucherNO, QString& ErrorMessage) {
    return UnPostOrder(ctx, vtCKSQD, &RecUSER::KeepingAccountsOfOutReqBill, AVoucherNO, ErrorMessage,
                       QStringLiteral("select distinct voucherno from ckd where OR_VoucherNo=%1"), QStringLiteral("RelaOR"));
}

// Like the quotation, taken back without a look for dependants.
bool TPosting::UnKeepingAccount_CGSQD(const QString& AVoucherNO, QString& ErrorMessage) {
    return UnPostOrder(ctx, vtCGSQD, &RecUSER::KeepingAccountsOfPRBill, AVoucherNO, ErrorMessage, QString(), QString());
}

// Dependants are found in rkd through MO_VoucherNo. The same table also serves the SCPGD
// documents, through another column.
bool TPosting::UnKeepingAccount_SCDHD(const QString& AVoucherNO, QString& ErrorMessage) {
    return UnPostOrder(ctx, vtSCDHD, &RecUSER::KeepingAccountsOfPRODBill, AVoucherNO, ErrorMessage,
                       QStringLiteral("select distinct voucherno from rkd where MO_VoucherNo=%1"), QStringLiteral("RelaMO"));
}

// Reads rkd through JA_VoucherNo; using the MO_VoucherNo column here would miss the dependants of
// this document.
bool TPosting::UnKeepingAccount_SCPGD(const QString& AVoucherNO, QString& ErrorMessage) {
    return UnPostOrder(ctx, vtSCPGD, &RecUSER::KeepingAccountsOfJobAssignBill, AVoucherNO, ErrorMessage,
                       QStringLiteral("select distinct voucherno from rkd where JA_VoucherNo=%1"), QStringLiteral("RelaJA"));
}
