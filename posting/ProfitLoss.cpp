/*
 * Turns the count differences of a month table into at most two documents, a stock-in for
 * surpluses and a stock-out for shortages, and posts them. PostProfitAndLoss clears the numbers,
 * refuses to run inside an open transaction and hands over to PostUnderLock, which does the work
 * in one transaction. There TProfitLossRun::Make writes a header and its lines for one
 * TDocumentKind, TPosting posts the results, and the pdate row is marked last. Both documents are
 * written before either is posted, and a failure on the way rolls everything back and empties the
 * two numbers.
 */
#include "posting/ProfitLoss.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "posting/InboundPosting.h"
#include "posting/MonthTable.h"
#include "posting/PeriodCheck.h"
#include "posting/PeriodLock.h"
#include "posting/Posting.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"

#include <QStringList>
#include <algorithm>

using tarvik::mysql::EMyException;
using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

// Raised by a refused posting inside the transaction; carries its message.
struct TRefused {
    QString Message;
};

// Takes the highest serial among the day's 12-character numbers and adds one: after 202403150007
// comes 202403150008, and a day without numbers starts at 0001. The length test keeps numbers of
// another shape out of the maximum.
QString DefaultNumber(TMyConnection& conn, int voucherType, const QDateTime& B) {
    const QString table = voucherType == vtRKD ? QStringLiteral("rkdhz") : QStringLiteral("ckdhz");
    const QString head = B.date().toString(QStringLiteral("yyyyMMdd"));
    const qulonglong serial = Scalar(conn, QStringLiteral("select max(cast(substr(VoucherNO,9,4) as unsigned)) from %1 where VoucherNO like \"%2%\" and length(trim(VoucherNO))=12")
                                               .arg(table, head)).value_or(QStringLiteral("0")).toULongLong();
    return head + QStringLiteral("%1").arg(serial + 1, 4, 10, QLatin1Char('0'));
}

// What differs between the two documents, so that Make can serve both. Select must yield part,
// quantity, price, amount, warehouse and position in that order, because Make reads the columns by
// index.
struct TDocumentKind {
    int Type;
    const char* Select;  // the rows of the difference, over the month table
    const char* Header;
    const char* MemoKey;
    // The column list must match the tuples of Make, where the price stands before the quantity
    // and, for WithLot, a lot follows the line number.
    const char* LinesHead;
    bool WithLot;
};

// Also takes rows whose quantities agree but whose amounts differ; they become lines of quantity 0
// and price 0 that carry only the amount. Book 10 for 50 and counted 12 for 60 gives 2 at 5,
// amount 10.
const TDocumentKind kSurplus{
    vtRKD,
    "select PartNumber,ifnull(ActualQuantity,0)-ifnull(BillQuantity,0) Quantity,if((ifnull(ActualQuantity,0)-ifnull(BillQuantity,0))<>0,(ifnull(ActualAmount,0)-ifnull(BillAmount,0))/(ifnull(ActualQuantity,0)-ifnull(BillQuantity,0)),0) UnitPrice,ifnull(ActualAmount,0)-ifnull(BillAmount,0) Amount,WarehouseCode,PositionCode from `%1` where ifnull(ActualQuantity,0)>ifnull(BillQuantity,0) or (ifnull(ActualQuantity,0)=ifnull(BillQuantity,0) and ifnull(ActualAmount,0)<>ifnull(BillAmount,0))",
    "insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,Operator,Memo) values (%1,\"%2\",\"%2\",%3,%4)",
    "autogenstockin",
    "insert into rkd (VoucherNO,NO,lotNO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode) values ",
    true};
// Subtracts the other way round, so quantities are positive: book 10 for 50 and counted 7 for 35
// gives 3 at 5, amount 15. Amount-only differences belong to the surplus, so no row lands in both
// documents.
const TDocumentKind kShortage{
    vtCKD,
    "select PartNumber,ifnull(BillQuantity,0)-ifnull(ActualQuantity,0) Quantity,if((ifnull(BillQuantity,0)-ifnull(ActualQuantity,0))<>0,(ifnull(BillAmount,0)-ifnull(ActualAmount,0))/(ifnull(BillQuantity,0)-ifnull(ActualQuantity,0)),0) UnitPrice,ifnull(BillAmount,0)-ifnull(ActualAmount,0) Amount,WarehouseCode,PositionCode from `%1` where ifnull(BillQuantity,0)>ifnull(ActualQuantity,0)",
    "insert into ckdhz (VoucherNO,WarehouseOutDate,OperatDate,Operator,Memo) values (%1,\"%2\",\"%2\",%3,%4)",
    "autogenstockout",
    "insert into ckd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode) values ",
    false};

class TProfitLossRun {
public:
    // Context and steps are kept by reference and must outlive the run; the business moment is
    // copied.
    TProfitLossRun(TPostingContext& c, const TProfitLossSteps& s, const QDateTime& b) : ctx(c), steps(s), B(b) {}

    // Makes the document of the kind when the month table has differences of it; its number,
    // or empty.
    QString Make(const TDocumentKind& kind, const QString& T) {
        auto& conn = ctx.Conn;
        TMyQuery q(conn);
        q.Open(QString::fromLatin1(kind.Select).arg(T));
        // Leaves before a number is drawn or a header written, so a kind without differences makes
        // no empty document.
        if (q.RecordCount() == 0) return {};
        const QString no = steps.NewVoucherNO ? steps.NewVoucherNO(kind.Type) : DefaultNumber(conn, kind.Type, B);
        conn.ExecSQL(QString::fromLatin1(kind.Header)
                         .arg(SqlStr(no), FixedDateTime(B), SqlStr(ctx.User.UserName), SqlStr(GetLangString(QString::fromLatin1(kind.MemoKey)))));
        const auto& s = ctx.Settings;
        // Runs on across the statements, so line numbers stay continuous: the second statement
        // starts at NO 501.
        int r = 0;
        for (const int size : ProfitLossStatementSizes(q.RecordCount())) {
            QStringList tuples;
            for (const int end = r + size; r < end; ++r) {
                QString t = QStringLiteral("(%1,%2,").arg(SqlStr(no), QString::number(r + 1));
                // The document's own number serves as the lot of every surplus line.
                if (kind.WithLot) t += SqlStr(no) + u',';
                t += QStringLiteral("%1,%2,%3,%4,%5,%6)")
                         .arg(SqlStr(q.Value(r, 0).AsString()), SqlFloat(q.Value(r, 2).AsFloat(), s.FormatPriceFloat),
                              SqlFloat(q.Value(r, 1).AsFloat(), s.FormatQtyFloat), SqlFloat(q.Value(r, 3).AsFloat(), s.FormatAmountFloat),
                              SqlStr(q.Value(r, 4).AsString()), SqlStr(q.Value(r, 5).AsString()));
                tuples << t;
            }
            conn.ExecSQL(QString::fromLatin1(kind.LinesHead) + tuples.join(QStringLiteral(",\r")));
        }
        return no;
    }

    void Step(int item, const QString& detail, int progress) {
        if (steps.Finished) steps.Finished(item, detail, progress);
    }

    TPostingContext& ctx;
    const TProfitLossSteps& steps;
    const QDateTime B;
};

// Without a document the detail is just the label and its colon.
QString NumberDetail(const QString& no) { return GetLangString(QStringLiteral("VoucherNO")) + u':' + no; }

bool PostUnderLock(TPostingContext& ctx, const QDateTime& B, QString& ErrorMessage, QString& Profit, QString& Loss,
                   const TProfitLossSteps& steps) {
    auto& conn = ctx.Conn;
    const QString T = MonthTableName(B.date());
    TProfitLossRun run(ctx, steps, B);
    try {
        // Checked before the transaction starts, so this refusal has nothing to roll back.
        if (!IsTableExist(conn, T)) {
            ErrorMessage = GetLangString(QStringLiteral("StockTableNotExist"));
            return false;
        }
        conn.StartTransaction();
        const TCurrentPeriod p = LockCurrentPeriod(conn);
        // The period must be that of the business month, in stock-taking and not yet posted; the
        // last condition keeps the same differences from being booked twice.
        if (!p.Exists || p.Year != B.date().year() || p.Month != B.date().month() || !p.StockTaking || p.StockTakePosted) {
            conn.Rollback();
            ErrorMessage = GetLangString(QStringLiteral("NotInStockTake"));
            return false;
        }
        // At first-in-first-out positions a count of exactly the book quantity books no
        // amount-only difference.
        conn.ExecSQL(QStringLiteral("update `%1` jxc,hw set jxc.ActualAmount=jxc.BillAmount where jxc.WarehouseCode=hw.WarehouseCode and jxc.PositionCode=hw.PositionCode and hw.PriceMode=0 and ifnull(jxc.ActualQuantity,0)=ifnull(jxc.BillQuantity,0)").arg(T));
        // Has to follow the update above, because the surplus query would otherwise pick up the
        // amount-only differences it removes.
        Profit = run.Make(kSurplus, T);
        run.Step(1, NumberDetail(Profit), 20);
        Loss = run.Make(kShortage, T);
        run.Step(2, NumberDetail(Loss), 40);
        TPosting posting(ctx);
        // A refusal is thrown rather than returned so that it reaches the rollback below, which
        // also removes the documents just made.
        if (!Loss.isEmpty() && !posting.KeepingAccount_CKD(Loss, ErrorMessage, true, true)) throw TRefused{ErrorMessage};
        run.Step(3, QString(), 60);
        if (!Profit.isEmpty() && !posting.KeepingAccount_RKD(Profit, ErrorMessage, true, true)) throw TRefused{ErrorMessage};
        run.Step(4, QString(), 80);
        // Runs even when neither document was needed: the period then passes to posted with both
        // numbers empty.
        conn.ExecSQL(QStringLiteral("update pdate set KeepingAccountDate=\"%1\",VoucherNO_Profit=%2,VoucherNO_Loss=%3 where System_Year=%4 and System_Month=%5")
                         .arg(FixedDateTime(B), SqlStr(Profit), SqlStr(Loss), QString::number(B.date().year()),
                              QString::number(B.date().month())));
        conn.Commit();
        // Reported only after the commit; steps 1 to 4 are reported while their work can still be
        // rolled back.
        run.Step(5, QString(), 100);
        return true;
    } catch (const TRefused& r) {
        ErrorMessage = r.Message;
        try {
            conn.Rollback();
        } catch (const EMyException&) {
            // The refusal is the message the operator must see.
        }
    } catch (const EMyException& e) {
        FailPeriodOperation(conn, e, ErrorMessage, [&] {
            Profit.clear();
            Loss.clear();
        });
    }
    // Both failure paths end here: the documents went with the rollback, so their numbers must not
    // reach the caller.
    Profit.clear();
    Loss.clear();
    return false;
}

}  // namespace

// 501 rows give 500 and 1, exactly 500 give a single statement, and zero or fewer give none.
std::vector<int> ProfitLossStatementSizes(int rows) {
    constexpr int kPerStatement = 500;
    std::vector<int> sizes;
    for (; rows > 0; rows -= kPerStatement) sizes.push_back(std::min(rows, kPerStatement));
    return sizes;
}

bool PostProfitAndLoss(TPostingContext& ctx, QString& ErrorMessage, QString& Profit, QString& Loss,
                       const TProfitLossSteps& steps) {
    auto& conn = ctx.Conn;
    // Read once, so the month table, the document numbers and the dates written all rest on the
    // same moment.
    const QDateTime B = BusinessDateTime;
    Profit.clear();
    Loss.clear();
    if (conn.InTransaction()) {
        ErrorMessage = GetLangString(QStringLiteral("InTransaction"));
        return false;
    }
    return RunUnderPeriodLock(conn, ErrorMessage, [&] { return PostUnderLock(ctx, B, ErrorMessage, Profit, Loss, steps); });
}

}  // namespace posting
