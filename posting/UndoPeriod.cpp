#include "posting/UndoPeriod.h"

#include "foundation/language/Language.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "posting/InboundPosting.h"
#include "posting/MonthTable.h"
#include "posting/PeriodLock.h"
#include "posting/PostedLines.h"
#include "posting/PostingLookups.h"
#include "posting/UndoReversal.h"

#include <QStringList>

using tarvik::mysql::EMyException;
using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

// "posted in an undone month" for a header alias or table, with %F standing for the first
// undone month index.
QString PostedFrom(const QString& table, int F) {
    return QStringLiteral("year(%1.KeepingAccountDate)*12+month(%1.KeepingAccountDate)>=%2")
        .arg(table, QString::number(F));
}

// Headers whose posting stamp an undo clears, in this order.
const QStringList& StampedHeaders() {
    static const QStringList h = {"rkdhz", "ckdhz", "dhdhz", "outreqhz", "productionorderhz", "scpgdhz", "prhz",
                                  "purchaseorderhz", "pur_inhz", "quotationhz", "orderhz", "xsdhz"};
    return h;
}

struct TLayerTable {
    const char* Table;
    const char* Key;  // how a drawing line names a layer row of it
};
constexpr TLayerTable kLayers[] = {{"qckc", "a.id=d.F_NO"},
                                   {"rkd", "a.voucherno=d.F_VoucherNO and a.no=d.F_NO"},
                                   {"dhd", "a.voucherno=d.F_VoucherNO and a.no=d.F_NO"},
                                   {"pur_in", "a.voucherno=d.F_VoucherNO and a.no=d.F_NO"}};
constexpr const char* kDrawing[][2] = {{"ckd", "ckdhz"}, {"dhd", "dhdhz"}, {"xsd", "xsdhz"}};
constexpr const char* kBatchDrawing[][2] = {{"ckdhz", "Out"}, {"dhdhz", "Move"}, {"xsdhz", "Sale"}};

class TUndo {
public:
    TUndo(TMyConnection& c, const TPeriodProgress& p) : conn(c), progress(p) {}

    void Exec(const QString& sql) {
        conn.ExecSQL(sql);
        if (progress) progress(++steps);
    }

    // Batch withdrawals of outgoing documents selected by `which` ("voucherno in (...)") given
    // back and forgotten. A batch drawn by several of them gets back the sum of their draws.
    void GiveBackBatches(const std::function<QString(const char* header)>& which) {
        QStringList any;
        for (const auto& d : kBatchDrawing)
            any << QStringLiteral("(VoucherName=\"%1\" and outvoucherno in (%2))").arg(QString::fromLatin1(d[1]), which(d[0]));
        Exec(QStringLiteral("update kcmx k,(select id,sum(Quantity) as Quantity from batchtrace where %1 group by id) t "
                            "set k.Quantity=k.Quantity+t.Quantity where k.id=t.id").arg(any.join(QStringLiteral(" or "))));
        Exec(QStringLiteral("delete from batchtrace where %1").arg(any.join(QStringLiteral(" or "))));
    }

    // What reversals selected by `which` gave back of the batches they reversed: forgotten once
    // the reversal is unposted (a kept reversed document has drawn them again by then).
    void ForgetBatchReturns(const std::function<QString(const char* header)>& which) {
        QStringList any;
        for (const auto& d : kBatchDrawing)
            any << QStringLiteral("(VoucherName=\"%1\" and ReturnVoucherNO in (%2))").arg(QString::fromLatin1(d[1]), which(d[0]));
        Exec(QStringLiteral("delete from batchreturn where %1").arg(any.join(QStringLiteral(" or "))));
    }

    // Layer draws of the drawing lines of documents selected by `which` (a condition on the
    // header alias c) given back to every layer table.
    void GiveBackLayers(const std::function<QString(const char* header)>& which) {
        for (const auto& layer : kLayers)
            for (const auto& d : kDrawing) {
                const QString groupBy = QString::fromLatin1(layer.Table) == QStringLiteral("qckc")
                                            ? QStringLiteral("b.F_NO") : QStringLiteral("b.F_VoucherNO,b.F_NO");
                Exec(QStringLiteral("update %1 a,(select b.F_VoucherNO,b.F_NO,sum(b.quantity) as quantity from %2 b,%3 c "
                                    "where b.F_VoucherType=\"%1\" and b.voucherno=c.voucherno and %4 group by %5) d "
                                    "set a.QuantityOut=a.QuantityOut-d.quantity where %6")
                         .arg(QString::fromLatin1(layer.Table), QString::fromLatin1(d[0]), QString::fromLatin1(d[1]),
                              which(d[1]), groupBy, QString::fromLatin1(layer.Key)));
            }
    }

    // Customer points earned or paid by the deliveries selected (condition on xsdhz) taken back.
    void TakeBackPoints(const QString& which) {
        Exec(QStringLiteral("update customer cu,(select CustomerNo,sum(IncPoints) as p from xsdhz where %1 and "
                            "ifnull(CustomerNo,\"\")<>\"\" group by CustomerNo) x set cu.PointsOnHand=cu.PointsOnHand-x.p "
                            "where cu.CustomerNO=x.CustomerNo").arg(which));
    }

    // Receipts of the stock-ins selected (condition on rkdhz alias b) taken off the job
    // assignments, and their header totals renewed.
    void TakeBackJobAssignmentReceipts(const QString& which) {
        Exec(QStringLiteral("update scpgd pg,(select a.JA_VoucherNo,a.JA_No,sum(a.Quantity) as Quantity from rkd a,rkdhz b "
                            "where a.voucherno=b.voucherno and ifnull(a.JA_VoucherNo,\"\")<>\"\" and %1 group by a.JA_VoucherNo,a.ja_no) pi "
                            "set pg.InQuantity=pg.InQuantity-pi.Quantity,pg.InAmount=pg.unitprice*pg.InQuantity "
                            "where pg.voucherno=pi.ja_voucherno and pg.no=pi.ja_no").arg(which));
        Exec(QStringLiteral("update scpgdhz h,(select voucherno,sum(InQuantity) as InQuantity,sum(InAmount) as InAmount from scpgd group by voucherno) o "
                            "set h.TotalInQty=o.InQuantity,h.TotalInAmount=o.InAmount where h.voucherno=o.voucherno and h.voucherno in "
                            "(select a.ja_voucherno from rkd a,rkdhz b where a.voucherno=b.voucherno and ifnull(a.ja_voucherno,\"\")<>\"\" and %1)").arg(which));
    }

    // The month tables pdate lists beyond month index q (all with q < 0).
    QStringList MonthTables(int q) {
        TMyQuery r(conn);
        r.Open(QStringLiteral("select concat(system_year,if(system_month<10,\"0\",\"\"),system_month) from pdate%1")
                   .arg(q < 0 ? QString() : QStringLiteral(" where system_year*12+system_month>%1").arg(q)));
        QStringList names;
        for (int i = 0; i < r.RecordCount(); ++i) names << r.Value(i, 0).AsString();
        return names;
    }

    void DropTables(const QStringList& names) {
        for (const QString& t : names) Exec(QStringLiteral("drop table IF EXISTS `%1`").arg(t));
    }

    TMyConnection& conn;

private:
    const TPeriodProgress& progress;
    int steps = 0;
};

// An issue that left open only lines of goods of kind code 1 closed its request as fully
// issued: those lines were marked issued although nothing was issued on them. When such an issue
// is undone, the kind-1 lines of its requests get back what the issues that stay posted (before
// month index F) left them, unless those issues had closed the request already themselves
// (every other line issued, and one of them drew on the request).
void ReopenClosedRequestLines(TUndo& u, int F) {
    const QString undone = PostedFrom(QStringLiteral("b"), F);
    const QString kept = QStringLiteral("b.KeepingAccountDate is not null and not (%1)").arg(undone);
    u.Exec(QStringLiteral(
               "update outreq o join wz on o.PartNumber=wz.PartNumber "
               "join (select distinct a.OR_VoucherNo from ckd a,ckdhz b where a.voucherno=b.voucherno and ifnull(a.OR_VoucherNo,\"\")<>\"\" and %1) u on o.VoucherNO=u.OR_VoucherNo "
               "join (select r.VoucherNO,sum(if(w.step<>1 and r.RemainingQuantity>0,1,0)) as Open from outreq r join wz w on r.PartNumber=w.PartNumber group by r.VoucherNO) r on o.VoucherNO=r.VoucherNO "
               "left join (select a.OR_VoucherNo,count(*) as Issues from ckd a,ckdhz b where a.voucherno=b.voucherno and ifnull(a.OR_VoucherNo,\"\")<>\"\" and %2 group by a.OR_VoucherNo) i on o.VoucherNO=i.OR_VoucherNo "
               "left join (select a.OR_VoucherNo,a.OR_No,sum(a.Quantity) as Quantity from ckd a,ckdhz b where a.voucherno=b.voucherno and ifnull(a.OR_VoucherNo,\"\")<>\"\" and %2 group by a.OR_VoucherNo,a.OR_No) k on o.VoucherNO=k.OR_VoucherNo and o.NO=k.OR_No "
               "set o.OutQuantity=ifnull(k.Quantity,0),o.RemainingQuantity=o.Quantity-ifnull(k.Quantity,0) "
               "where wz.step=1 and (r.Open>0 or i.Issues is null)")
               .arg(undone, kept));
}

// The order remainders of documents posted from month index F, and the totals of every
// header they touch.
void RestoreOrders(TUndo& u, int F) {
    const QString b = PostedFrom(QStringLiteral("b"), F);
    u.Exec(QStringLiteral("update productionorder po,(select a.MO_VoucherNo,a.MO_No,sum(a.Quantity) as Quantity from rkd a,rkdhz b where a.voucherno=b.voucherno and ifnull(a.MO_VoucherNo,\"\")<>\"\" and %1 group by a.MO_VoucherNo,a.mo_no) pi set po.InQuantity=po.InQuantity-pi.Quantity,po.RemainingQuantity=po.RemainingQuantity+pi.Quantity where po.voucherno=pi.mo_voucherno and po.no=pi.mo_no").arg(b));
    u.Exec(QStringLiteral("update productionorderhz h,(select voucherno,sum(InQuantity) as InQuantity,sum(RemainingQuantity) as RemainingQuantity from productionorder group by voucherno) o set h.TotalInQty=o.InQuantity,h.TotalRemainingQty=o.RemainingQuantity where h.voucherno=o.voucherno and h.voucherno in (select a.mo_voucherno from rkd a,rkdhz b where a.voucherno=b.voucherno and ifnull(a.mo_voucherno,\"\")<>\"\" and %1)").arg(b));
    u.TakeBackJobAssignmentReceipts(b);
    u.Exec(QStringLiteral("update outreq o,(select a.OR_VoucherNo,a.OR_No,sum(a.Quantity) as Quantity from ckd a,ckdhz b where a.voucherno=b.voucherno and ifnull(a.OR_VoucherNo,\"\")<>\"\" and %1 group by a.or_voucherno,a.or_no) s set o.OutQuantity=o.OutQuantity-s.Quantity,o.RemainingQuantity=o.RemainingQuantity+s.Quantity where o.voucherno=s.OR_VoucherNo and o.no=s.or_no").arg(b));
    ReopenClosedRequestLines(u, F);
    u.Exec(QStringLiteral("update outreqhz h,(select voucherno,sum(OutQuantity) as OutQuantity,sum(RemainingQuantity) as RemainingQuantity from outreq group by voucherno) o set h.TotalOutQty=o.OutQuantity,h.TotalRemainingQty=o.RemainingQuantity where h.voucherno=o.voucherno and h.voucherno in (select a.or_voucherno from ckd a,ckdhz b where a.voucherno=b.voucherno and ifnull(a.or_voucherno,\"\")<>\"\" and %1)").arg(b));
    u.Exec(QStringLiteral("update `order` o,(select a.SO_VoucherNo,a.SO_No,sum(a.Quantity) as Quantity from xsd a,xsdhz b where a.voucherno=b.voucherno and ifnull(a.SO_VoucherNo,\"\")<>\"\" and %1 group by a.so_voucherno,a.so_no) s set o.OutQuantity=o.OutQuantity-s.Quantity,o.RemainingQuantity=o.RemainingQuantity+s.Quantity where o.voucherno=s.SO_VoucherNo and o.no=s.so_no").arg(b));
    u.Exec(QStringLiteral("update orderhz h,(select voucherno,sum(OutQuantity) as OutQuantity,sum(RemainingQuantity) as RemainingQuantity from `order` group by voucherno) o set h.TotalOutQty=o.OutQuantity,h.TotalRemainingQty=o.RemainingQuantity where h.voucherno=o.voucherno and h.voucherno in (select so_voucherno from xsd a,xsdhz b where a.voucherno=b.voucherno and ifnull(a.so_voucherno,\"\")<>\"\" and %1)").arg(b));
    u.Exec(QStringLiteral("update purchaseorder po,(select a.PO_VoucherNo,a.PO_No,sum(a.Quantity) as Quantity from pur_in a,pur_inhz b where a.voucherno=b.voucherno and ifnull(a.PO_VoucherNo,\"\")<>\"\" and %1 group by a.PO_VoucherNo,a.po_no) pi set po.InQuantity=po.InQuantity-pi.Quantity,po.RemainingQuantity=po.RemainingQuantity+pi.Quantity where po.voucherno=pi.po_voucherno and po.no=pi.po_no").arg(b));
    u.Exec(QStringLiteral("update purchaseorderhz h,(select voucherno,sum(InQuantity) as InQuantity,sum(RemainingQuantity) as RemainingQuantity from purchaseorder group by voucherno) o set h.TotalInQty=o.InQuantity,h.TotalRemainingQty=o.RemainingQuantity where h.voucherno=o.voucherno and h.voucherno in (select po_voucherno from pur_in a,pur_inhz b where a.voucherno=b.voucherno and ifnull(a.po_voucherno,\"\")<>\"\" and %1)").arg(b));
}

// The month's table back to its opening balance. The unit cost goes back to the one the month
// opened with too: a moving-average issue posted after the undo is costed at it, and the cost
// the month's own receipts left there would cost it wrongly. Rows the month's postings created
// did not exist at its beginning (carry-over brings only non-zero balances) and go.
void RestoreOpeningBalance(TUndo& u, int Y, int M) {
    const QString T = MonthTableName(Y, M);
    u.Exec(QStringLiteral("update `%1` set InStockingQuantity=0,InStockingAmount=0,OutStockingQuantity=0,OutStockingAmount=0,SaleQuantity=0,SaleAmount=0,TranferQuantity=0,TransferAmount=0,FinalQuantity=FirstQuantity,FinalAmount=FirstAmount,ProfitAndLossQuantity=0,ProfitAndLossAmount=0,BillQuantity=0,BillAmount=0,ActualQuantity=0,ActualAmount=0").arg(T));
    const QDate before = QDate(Y, M, 1).addMonths(-1);
    const bool carried =
        Scalar(u.conn, QStringLiteral("select count(*) from pdate where system_year=%1 and system_month=%2")
                           .arg(QString::number(before.year()), QString::number(before.month())))
            .value_or(QStringLiteral("0"))
            .toLongLong() > 0;
    if (carried) {
        u.Exec(QStringLiteral("update `%1` t,`%2` p set t.UnitPrice=p.UnitPrice where t.PartNumber=p.PartNumber and t.WarehouseCode=p.WarehouseCode and t.PositionCode=p.PositionCode")
                   .arg(T, MonthTableName(before.year(), before.month())));
        u.Exec(QStringLiteral("delete from `%1` where ifnull(FirstQuantity,0)=0 and ifnull(FirstAmount,0)=0").arg(T));
    } else {
        // The opening month: the unit cost of the opening stock.
        u.Exec(QStringLiteral("update `%1` set UnitPrice=if(ifnull(FirstQuantity,0)=0,0,FirstAmount/FirstQuantity)").arg(T));
    }
}

// The stock-take result documents of the periods from month index q on.
void DeleteStockTakeDocuments(TUndo& u, int q) {
    for (const auto& [hz, line, col] : {std::tuple{"rkdhz", "rkd", "VoucherNO_Profit"}, std::tuple{"ckdhz", "ckd", "VoucherNO_Loss"}}) {
        const QString which = QStringLiteral("select %1 from pdate where system_year*12+system_month>=%2")
                                  .arg(QString::fromLatin1(col), QString::number(q));
        u.Exec(QStringLiteral("delete from %1 where voucherno in (%2)").arg(QString::fromLatin1(hz), which));
        u.Exec(QStringLiteral("delete from %1 where voucherno in (%2)").arg(QString::fromLatin1(line), which));
    }
}

template <class Work>
bool RunUndo(TMyConnection& conn, QString& ErrorMessage, Work work) {
    if (conn.InTransaction()) {
        ErrorMessage = GetLangString(QStringLiteral("InTransaction"));
        return false;
    }
    return RunUnderPeriodLock(conn, ErrorMessage, [&] {
        try {
            conn.StartTransaction();
            return work();
        } catch (const EMyException& e) {
            return FailPeriodOperation(conn, e, ErrorMessage);
        }
    });
}

}  // namespace

bool UnCarryOver(TPostingContext& ctx, int Y, int M, bool ABegining, QString& ErrorMessage, const TPeriodProgress& progress) {
    auto& conn = ctx.Conn;
    TUndo u(conn, progress);
    return RunUndo(conn, ErrorMessage, [&] {
        const TCurrentPeriod current = LockCurrentPeriod(conn);
        const int q = Y * 12 + M;
        if (!current.Exists || q > current.Index() ||
            Scalar(conn, QStringLiteral("select count(*) from pdate where system_year=%1 and system_month=%2")
                             .arg(QString::number(Y), QString::number(M)))
                    .value_or(QStringLiteral("0"))
                    .toLongLong() == 0) {
            conn.Rollback();
            ErrorMessage = GetLangString(current.Exists ? QStringLiteral("PeriodNotListed") : QStringLiteral("NotMakedBill"));
            return false;
        }
        const int F = ABegining ? q : q + 1;
        const QStringList later = u.MonthTables(q);
        const auto postedFrom = [F](const char* header) {
            return QStringLiteral("select voucherno from %1 where %2").arg(QString::fromLatin1(header), PostedFrom(QString::fromLatin1(header), F));
        };
        u.GiveBackBatches(postedFrom);
        // Batches brought by documents posted in an undone month; the opening batches (no
        // receiving document) stay.
        u.Exec(QStringLiteral("delete from kcmx where year(StockingDate)*12+month(StockingDate)>=%1 and ifnull(InVoucherNO,\"\")<>\"\"").arg(F));
        // A batch a transfer moved keeps its source batch's stocking date, so it goes by the
        // transfer that made it; its source batch got its quantity back above.
        u.Exec(QStringLiteral("delete from kcmx where VoucherName=\"Move\" and InVoucherNO in (%1)").arg(postedFrom("dhdhz")));
        // Documents that reverse nothing and were not reversed in an undone month.
        u.GiveBackLayers([F](const char* header) {
            return QStringLiteral("c.OffsetedVoucherNO=\"\" and c.voucherno not in (select OffsetedVoucherNO from %1 where OffsetedVoucherNO<>\"\" and %2) and %3")
                .arg(QString::fromLatin1(header), PostedFrom(QString::fromLatin1(header), F), PostedFrom(QStringLiteral("c"), F));
        });
        UndoReversalsOfKeptDocuments(ctx, F);
        u.ForgetBatchReturns(postedFrom);
        if (!ABegining) {
            // The month's own stock-take result is deleted below: its loss gives back what it
            // drew, and the batches its surplus brought go with it.
            const QString loss = QStringLiteral("select VoucherNO_Loss from pdate where system_year=%1 and "
                                                "system_month=%2 and ifnull(VoucherNO_Loss,\"\")<>\"\"")
                                     .arg(QString::number(Y), QString::number(M));
            const QString profit = QStringLiteral("select VoucherNO_Profit from pdate where system_year=%1 and "
                                                  "system_month=%2 and ifnull(VoucherNO_Profit,\"\")<>\"\"")
                                       .arg(QString::number(Y), QString::number(M));
            u.GiveBackBatches([&](const char* header) { return QString::fromLatin1(header) == QStringLiteral("ckdhz") ? loss : QStringLiteral("select null"); });
            u.GiveBackLayers([&](const char* header) {
                return QString::fromLatin1(header) == QStringLiteral("ckdhz") ? QStringLiteral("c.voucherno in (%1)").arg(loss) : QStringLiteral("false");
            });
            u.Exec(QStringLiteral("delete from kcmx where VoucherName=\"In\" and InVoucherNO in (%1)").arg(profit));
        }
        RestoreOrders(u, F);
        u.TakeBackPoints(PostedFrom(QStringLiteral("xsdhz"), F));
        const QString T = MonthTableName(Y, M);
        if (ABegining)
            RestoreOpeningBalance(u, Y, M);
        else
            u.Exec(QStringLiteral("update `%1` set FinalQuantity=FirstQuantity+InStockingQuantity-OutStockingQuantity-TranferQuantity-SaleQuantity,FinalAmount=FirstAmount+InStockingAmount-OutStockingAmount-TransferAmount-SaleAmount,ProfitAndLossQuantity=0,ProfitAndLossAmount=0,BillQuantity=0,BillAmount=0,ActualQuantity=0,ActualAmount=0").arg(T));
        DeleteStockTakeDocuments(u, q);
        u.Exec(QStringLiteral("delete from pdate where system_year*12+system_month>%1").arg(q));
        u.Exec(QStringLiteral("update pdate set "
                              "StocktakingDate=null,KeepingAccountDate=null,CarryoverDate=null,VoucherNO_Profit=null,"
                              "VoucherNO_Loss=null where system_year=%1 and system_month=%2")
                   .arg(QString::number(Y), QString::number(M)));
        ClearPostedLines(conn, PostedFrom(QStringLiteral("h"), F));
        for (const QString& hz : StampedHeaders())
            u.Exec(QStringLiteral("update %1 set KeepingAccountDate=null where %2").arg(hz, PostedFrom(hz, F)));
        conn.Commit();
        // Data definition last: nothing names these tables any more.
        u.DropTables(later);
        return true;
    });
}

bool UnOpenAccount(TPostingContext& ctx, QString& ErrorMessage, const TPeriodProgress& progress) {
    auto& conn = ctx.Conn;
    TUndo u(conn, progress);
    return RunUndo(conn, ErrorMessage, [&] {
        if (!LockCurrentPeriod(conn).Exists) {
            conn.Rollback();
            ErrorMessage = GetLangString(QStringLiteral("NotMakedBill"));
            return false;
        }
        const QStringList tables = u.MonthTables(-1);
        // Job assignments stay posted: the receipts of the stock-ins unposted here come off them.
        u.TakeBackJobAssignmentReceipts(QStringLiteral("b.KeepingAccountDate is not null"));
        u.TakeBackPoints(QStringLiteral("KeepingAccountDate is not null"));
        DeleteStockTakeDocuments(u, 0);
        u.Exec(QStringLiteral("delete from pdate"));
        for (const char* t : {"ckd", "dhd", "xsd"})
            u.Exec(QStringLiteral("update %1 set F_VoucherNO=\"\",F_VoucherType=\"\",F_NO=0").arg(QString::fromLatin1(t)));
        // Every layer is untouched again, the transfers' target lines too.
        for (const char* t : {"pur_in", "rkd", "dhd"})
            u.Exec(QStringLiteral("update %1 set quantityout=0").arg(QString::fromLatin1(t)));
        u.Exec(QStringLiteral("update qckc set quantityout=0,`DateTime`=NULL"));
        ClearPostedLines(conn, QStringLiteral("h.KeepingAccountDate is not null"));
        for (const char* hz : {"prhz", "purchaseorderhz", "pur_inhz", "xsdhz", "orderhz", "productionorderhz", "rkdhz", "outreqhz", "ckdhz", "dhdhz"})
            u.Exec(QStringLiteral("update %1 set KeepingAccountDate=NULL").arg(QString::fromLatin1(hz)));
        u.Exec(QStringLiteral("delete from batchtrace"));
        u.Exec(QStringLiteral("delete from batchreturn"));
        u.Exec(QStringLiteral("delete from kcmx"));
        conn.Commit();
        u.DropTables(tables);
        return true;
    });
}

}  // namespace posting
