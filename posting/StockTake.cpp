/*
 * Prepares a month table for counting. GenStockTakeTable checks the arguments and takes the period
 * lock; GenerateUnderLock then works in one transaction: it admits the period, looks for unposted
 * documents, settles the monthly averages, recomputes the closing balances and stamps pdate. The
 * order matters, as the closing amounts are built from the settled costs. A refusal or database
 * error ends the operation without a commit.
 */
#include "posting/StockTake.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyError.h"
#include "posting/InboundPosting.h"
#include "posting/MonthTable.h"
#include "posting/PeriodCheck.h"
#include "posting/PeriodLock.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"

using tarvik::mysql::EMyException;

namespace posting {

namespace {

struct TUnpostedCheck {
    // Must return a single count, with %1 standing for the stock-take moment.
    const char* Sql;
    const char* KindKey;
};

// Documents dated before the moment that must be posted before the month can be counted.
constexpr TUnpostedCheck kUnpostedChecks[] = {
    {"select count(*) from pur_inhz where WarehouseInDate<\"%1\" and KeepingAccountDate is null", "pur_in"},
    {"select count(*) from rkdhz where WarehouseInDate<\"%1\"  and KeepingAccountDate is null", "rkd"},
    {"select count(*) from ckdhz where WarehouseOutDate<\"%1\"  and KeepingAccountDate is null", "ckd"},
    {"select count(*) from xsdhz where SaleDate<\"%1\" and KeepingAccountDate is null", "xsd"},
    {"select count(*) from dhdhz where TransferDate<\"%1\" and KeepingAccountDate is null", "dhd"},
};

// Stops at the first kind that has unposted documents, so the message names one kind and its count
// even if others wait too. The comparison is strict: a document dated exactly at the moment does
// not block.
bool NothingUnposted(TMyConnection& conn, const QString& D, QString& ErrorMessage) {
    for (const auto& check : kUnpostedChecks) {
        const qint64 n = Scalar(conn, QString::fromLatin1(check.Sql).arg(D)).value_or(QStringLiteral("0")).toLongLong();
        if (n < 1) continue;
        const QString cr(QChar(13));
        ErrorMessage = FormatLang(QStringLiteral("HaveVoucherNotKA"),
                                  {n, GetLangString(QString::fromLatin1(check.KindKey)), cr, cr, cr, cr, cr, cr, cr});
        return false;
    }
    return true;
}

// The monthly weighted average of positions that use it: the unit cost of the month is
// (opening + received amount) / (opening + received quantity); the month's issues and sales
// there are valued at it.
void SettleMonthlyAverage(TMyConnection& conn, const QString& T, int Y, int M) {
    // Without such positions the whole settlement is skipped, including the header totals.
    if (Scalar(conn, QStringLiteral("select count(*) from hw where PriceMode=2")).value_or(QStringLiteral("0")).toLongLong() == 0)
        return;
    // MySQL evaluates the assignments of a single-table update from left to right, so the amounts
    // after UnitPrice already use the new price; moving it down would value them at the old one.
    // Opening 10 for 100 and received 30 for 340 gives 440/40 = 11, and 8 issued are valued at 88.
    // A total quantity of zero gives price 0.
    conn.ExecSQL(QStringLiteral(
        "update `%1` set UnitPrice=if((ifnull(FirstQuantity,0)+ifnull(InStockingQuantity,0))=0,0,"
        "(ifnull(FirstAmount,0)+ifnull(InStockingAmount,0))/(ifnull(FirstQuantity,0)+ifnull(InStockingQuantity,0))),"
        "OutStockingAmount=ifnull(UnitPrice,0)*ifnull(OutStockingQuantity,0),"
        "SaleAmount=ifnull(UnitPrice,0)*ifnull(SaleQuantity,0),"
        "FinalAmount=ifnull(FirstAmount,0)+ifnull(InStockingAmount,0)-ifnull(UnitPrice,0)*ifnull(SaleQuantity,0)"
        "-ifnull(UnitPrice,0)*ifnull(OutStockingQuantity,0)-ifnull(TransferAmount,0) "
        "where (WarehouseCode,PositionCode) in (select WarehouseCode,PositionCode from hw where PriceMode=2)").arg(T));
    // Chooses documents by the month they were posted in, not by their own date. The amount is
    // computed from the month table's price rather than from ckd.UnitPrice, because a multi-table
    // update guarantees no order of assignments.
    conn.ExecSQL(
        QStringLiteral(
            "update ckd,`%1` jxc set "
            "ckd.UnitPrice=ifnull(jxc.UnitPrice,0),ckd.Amount=ifnull(jxc.UnitPrice,0)*ckd.Quantity "
            "where ckd.PartNumber=jxc.PartNumber and ckd.WarehouseCode=jxc.WarehouseCode and "
            "ckd.PositionCode=jxc.PositionCode "
            "and ckd.voucherno in (select voucherno from ckdhz where year(KeepingAccountDate)=%2 and "
            "month(KeepingAccountDate)=%3) "
            "and (ckd.WarehouseCode,ckd.PositionCode) in (select WarehouseCode,PositionCode from hw where PriceMode=2)")
            .arg(T, QString::number(Y), QString::number(M)));
    // Sales lines receive the average in their cost columns only.
    conn.ExecSQL(
        QStringLiteral(
            "update xsd,`%1` jxc set "
            "xsd.CostPrice=ifnull(jxc.UnitPrice,0),xsd.CostAmount=ifnull(jxc.UnitPrice,0)*xsd.Quantity "
            "where xsd.PartNumber=jxc.PartNumber and xsd.WarehouseCode=jxc.WarehouseCode and "
            "xsd.PositionCode=jxc.PositionCode "
            "and xsd.voucherno in (select voucherno from xsdhz where year(KeepingAccountDate)=%2 and "
            "month(KeepingAccountDate)=%3) "
            "and(xsd.WarehouseCode,xsd.PositionCode) in (select WarehouseCode,PositionCode from hw where PriceMode=2)")
            .arg(T, QString::number(Y), QString::number(M)));
    // Must follow the re-costing of the lines, whose sums it copies to the headers. It covers
    // every issue document posted in the month, whatever the price mode of its positions.
    conn.ExecSQL(QStringLiteral("update ckdhz,(select VoucherNO,sum(Quantity) AS TotalQuantity,sum(Amount) AS "
                                "TotalAmount from ckd where voucherno in "
                                "(select voucherno from ckdhz where year(KeepingAccountDate)=%1 and "
                                "month(KeepingAccountDate)=%2) group by VoucherNO) as vckdhz "
                                "set ckdhz.totalquantity=vckdhz.totalquantity,ckdhz.totalamount=vckdhz.totalamount "
                                "where ckdhz.voucherno=vckdhz.voucherno")
                     .arg(QString::number(Y), QString::number(M)));
    conn.ExecSQL(
        QStringLiteral("update xsdhz,(select VoucherNO,sum(Quantity) AS TotalQuantity,sum(CostAmount) AS "
                       "TotalCostAmount from xsd where voucherno in "
                       "(select voucherno from xsdhz where year(KeepingAccountDate)=%1 and "
                       "month(KeepingAccountDate)=%2) group by VoucherNO) as vxsdhz "
                       "set xsdhz.totalquantity=vxsdhz.totalquantity,xsdhz.TotalCostAmount=vxsdhz.TotalCostAmount "
                       "where xsdhz.voucherno=vxsdhz.voucherno")
            .arg(QString::number(Y), QString::number(M)));
}

bool GenerateUnderLock(TMyConnection& conn, const QDateTime& B, const QDateTime& spdate, bool bSkipStockTake,
                       QString& ErrorMessage) {
    // Month and table come from the stock-take moment, while the admission below uses the business
    // date; GenStockTakeTable has made sure that both lie in the same month.
    const int Y = spdate.date().year(), M = spdate.date().month();
    const QString T = MonthTableName(spdate.date());
    const QString D = FixedDateTime(spdate);
    try {
        conn.StartTransaction();
        LockCurrentPeriod(conn);
        // Ends the transaction for a refusal; the message must have been set before.
        const auto refuse = [&] {
            conn.Rollback();
            return false;
        };
        // Comes after the period is locked, so the state it judges is read inside this
        // transaction.
        if (!CanKeepingAccount(conn, B, ErrorMessage, false)) return refuse();
        if (!IsTableExist(conn, T)) {
            ErrorMessage = GetLangString(QStringLiteral("StockTableNotExist"));
            return refuse();
        }
        if (!bSkipStockTake && !NothingUnposted(conn, D, ErrorMessage)) return refuse();
        SettleMonthlyAverage(conn, T, Y, M);
        // Again relies on left-to-right assignment: the book and counted columns copy the closing
        // values just computed. Opening 10, received 5, issued 3, transferred 1 and sold 2 closes
        // at 9. With counted equal to book, a row shows no difference until a count is entered.
        conn.ExecSQL(QStringLiteral(
            "update `%1` set FinalQuantity=ifnull(FirstQuantity,0)+ifnull(InStockingQuantity,0)-ifnull(OutStockingQuantity,0)"
            "-ifnull(TranferQuantity,0)-ifnull(SaleQuantity,0),FinalAmount=ifnull(FirstAmount,0)+ifnull(InStockingAmount,0)"
            "-ifnull(OutStockingAmount,0)-ifnull(TransferAmount,0)-ifnull(SaleAmount,0),ProfitAndLossQuantity=0,"
            "ProfitAndLossAmount=0,BillQuantity=FinalQuantity,BillAmount=FinalAmount,ActualQuantity=FinalQuantity,"
            "ActualAmount=FinalAmount").arg(T));
        // Clears the document numbers along with setting the date, so none from an earlier profit
        // and loss posting remain.
        conn.ExecSQL(QStringLiteral("update pdate set StocktakingDate=\"%1\",VoucherNO_Profit=\"\",VoucherNO_Loss=\"\"  where System_Year=%2 and system_month=%3")
                         .arg(D, QString::number(Y), QString::number(M)));
        // Filling this date is what makes the period count as posted, so no profit and loss
        // posting follows.
        if (bSkipStockTake)
            conn.ExecSQL(QStringLiteral("update pdate set KeepingAccountDate=\"%1\"  where System_Year=%2 and system_month=%3")
                             .arg(D, QString::number(Y), QString::number(M)));
        conn.Commit();
        return true;
    } catch (const EMyException& e) {
        return FailPeriodOperation(conn, e, ErrorMessage);
    }
}

}  // namespace

bool GenStockTakeTable(TPostingContext& ctx, const QDateTime& spdate, bool bSkipStockTake, QString& ErrorMessage) {
    auto& conn = ctx.Conn;
    const QDateTime B = BusinessDateTime;
    // The work below starts and rolls back a transaction of its own, which must not get mixed up
    // with one the caller has open.
    if (conn.InTransaction()) {
        ErrorMessage = GetLangString(QStringLiteral("InTransaction"));
        return false;
    }
    // The operation writes the month table and pdate row of the moment's month while the
    // admission looks at the business date: a moment in another month is refused.
    if (spdate.date().year() != B.date().year() || spdate.date().month() != B.date().month()) {
        // With a business date of 31 March, a moment on 1 April ends here, before the lock is
        // taken.
        ErrorMessage = GetLangString(QStringLiteral("StockTakeDateNotInPeriod"));
        return false;
    }
    return RunUnderPeriodLock(conn, ErrorMessage,
                              [&] { return GenerateUnderLock(conn, B, spdate, bSkipStockTake, ErrorMessage); });
}

}  // namespace posting
