#include "posting/BatchReturn.h"

#include "foundation/common/FloatCompare.h"
#include "foundation/common/ScriptWidths.h"
#include "platform/mysql/MyQuery.h"
#include "posting/BatchWithdrawal.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"

#include <optional>
#include <vector>

using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

const QString kMove = QStringLiteral("Move");

QString Returned(const QString& reversalNO, const QString& voucherName) {
    return QStringLiteral("ReturnVoucherNO=%1 and VoucherName=%2").arg(SqlStr(reversalNO), SqlStr(voucherName));
}

// One withdrawal a transfer's reversal gave back, with the target of the line that moved it.
struct TMovedLot {
    double Quantity = 0;
    int SourceID = 0;
    QString TransferNO, PartNumber, Warehouse, Position;
};

std::vector<TMovedLot> MovedLots(TMyConnection& conn, const QString& reversalNO, std::optional<int> NO) {
    TMyQuery q(conn);
    q.Open(QStringLiteral("select r.Quantity,r.ID,r.OutVoucherNO,d.PartNumber,d.TargetWarehouse,d.TargetPosition "
                          "from batchreturn r join dhd d on d.VoucherNO=r.OutVoucherNO and d.NO=r.NO where r.%1%2 order by r.NO,r.ID")
               .arg(Returned(reversalNO, kMove), NO ? QStringLiteral(" and r.NO=%1").arg(*NO) : QString()));
    std::vector<TMovedLot> lots;
    for (int r = 0; r < q.RecordCount(); ++r)
        lots.push_back({q.Value(r, 0).AsFloat(), int(q.Value(r, 1).AsInteger()), q.Value(r, 2).AsString(),
                        q.Value(r, 3).AsString(), q.Value(r, 4).AsString(), q.Value(r, 5).AsString()});
    return lots;
}

// The batches the transfer made at its target from that source batch: same lot, same stocking
// day, named after the transfer. Locked, oldest row first.
std::vector<std::pair<int, double>> MovedRows(TMyConnection& conn, const TMovedLot& lot) {
    TMyQuery q(conn);
    q.Open(
        QStringLiteral(
            "select m.id,m.Quantity from kcmx m,kcmx k where k.id=%1 and m.VoucherName=\"Move\" and m.InVoucherNO=%2 "
            "and m.LotNO<=>k.LotNO and m.StockingDate<=>date(k.StockingDate) and m.PartNumber=%3 "
            "and m.WarehouseCode=%4 and m.PositionCode=%5 order by m.id for update")
            .arg(QString::number(lot.SourceID), SqlStr(lot.TransferNO), SqlStr(lot.PartNumber), SqlStr(lot.Warehouse),
                 SqlStr(lot.Position)));
    std::vector<std::pair<int, double>> rows;
    for (int r = 0; r < q.RecordCount(); ++r) rows.emplace_back(int(q.Value(r, 0).AsInteger()), q.Value(r, 1).AsFloat());
    return rows;
}

// The reversed transfer's line brought these quantities to its target; they leave it again.
// A moved batch left empty and drawn by nobody goes, so the target holds what it held before
// the transfer.
void TakeBackMovedLots(TPostingContext& ctx, const QString& reversalNO, int NO) {
    const int qp = ctx.Settings.FormatQtyFloat;
    for (const TMovedLot& lot : MovedLots(ctx.Conn, reversalNO, NO)) {
        const auto rows = MovedRows(ctx.Conn, lot);
        if (rows.empty()) continue;
        auto row = rows.front();
        for (const auto& r : rows)
            if (!IsNegativeFloat(qp, r.second - lot.Quantity)) {
                row = r;
                break;
            }
        const bool drawn = !Scalar(ctx.Conn, QStringLiteral("select 1 from batchtrace where ID=%1 limit 1").arg(row.first))
                                .value_or(QString()).isEmpty();
        if (IsSameFloat(qp, row.second - lot.Quantity, 0) && !drawn)
            ctx.Conn.ExecSQL(QStringLiteral("delete from kcmx where id=%1").arg(row.first));
        else
            ctx.Conn.ExecSQL(QStringLiteral("update kcmx set Quantity=Quantity-%1 where id=%2")
                                 .arg(SqlFloat(lot.Quantity, qp), QString::number(row.first)));
    }
}

// The moved batches are at the target again, made anew from their source batch where the
// reversal removed them.
void PutBackMovedLots(TPostingContext& ctx, const QString& reversalNO) {
    const int qp = ctx.Settings.FormatQtyFloat;
    for (const TMovedLot& lot : MovedLots(ctx.Conn, reversalNO, std::nullopt)) {
        const auto rows = MovedRows(ctx.Conn, lot);
        if (!rows.empty()) {
            ctx.Conn.ExecSQL(QStringLiteral("update kcmx set Quantity=Quantity+%1 where id=%2")
                                 .arg(SqlFloat(lot.Quantity, qp), QString::number(rows.front().first)));
            continue;
        }
        ctx.Conn.ExecSQL(QStringLiteral("insert into kcmx (LotNO,ProductionDate,PartNumber,WarehouseCode,PositionCode,Quantity,StockingDate,VoucherName,InVoucherNO) "
                                        "select LotNO,date(ProductionDate),%1,%2,%3,%4,date(StockingDate),\"Move\",%5 from kcmx where id=%6")
                             .arg(SqlStr(lot.PartNumber), SqlStr(lot.Warehouse), SqlStr(lot.Position), SqlFloat(lot.Quantity, qp), SqlStr(lot.TransferNO),
                                  QString::number(lot.SourceID)));
    }
}

}  // namespace

void ReturnBatches(TPostingContext& ctx, const QString& reversalNO, const QString& reversedNO, int NO,
                   const QString& voucherName) {
    ctx.Conn.ExecSQL(QStringLiteral("insert into batchreturn (ReturnVoucherNO,OutVoucherNO,NO,ID,Quantity,VoucherName) "
                                    "select %1,OutVoucherNO,NO,ID,Quantity,VoucherName from batchtrace where outvoucherno=%2 and VoucherName=%3 and no=%4")
                         .arg(SqlStr(reversalNO), SqlStr(reversedNO), SqlStr(voucherName), QString::number(NO)));
    GiveBackBatches(ctx, reversedNO, NO, voucherName);
    if (voucherName == kMove) TakeBackMovedLots(ctx, reversalNO, NO);
}

void RedrawReturnedBatches(TPostingContext& ctx, const QString& reversalNO, const QString& voucherName) {
    auto& conn = ctx.Conn;
    const QString which = Returned(reversalNO, voucherName);
    if (voucherName == kMove) PutBackMovedLots(ctx, reversalNO);
    conn.ExecSQL(QStringLiteral("update kcmx k,(select ID,sum(Quantity) as Quantity from batchreturn where %1 group by ID) r "
                                "set k.Quantity=k.Quantity-r.Quantity where k.id=r.ID").arg(which));
    conn.ExecSQL(QStringLiteral("insert into batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) "
                                "select OutVoucherNO,NO,ID,Quantity,VoucherName from batchreturn where %1").arg(which));
    conn.ExecSQL(QStringLiteral("delete from batchreturn where %1").arg(which));
}

void CreateBatchReturnTable(tarvik::mysql::TMyConnection& conn) {
    // The voucher columns hold document numbers: as wide as the set's own (a set whose numbers
    // were widened records a reversal under a longer number).
    const int width = GetFieldLength(conn, QStringLiteral("rkdhz"), QStringLiteral("VoucherNO")).value_or(12);
    const QString voucher = QStringLiteral("varchar(%1) NOT NULL DEFAULT ''").arg(width);
    conn.ExecSQL(QStringLiteral(
        "create table if not exists batchreturn (ReturnVoucherNO %1,"
        "OutVoucherNO %1,NO int(11) NOT NULL DEFAULT 0,ID int(11) NOT NULL DEFAULT 0,"
        "Quantity decimal(48,8) DEFAULT 0,VoucherName varchar(20) NOT NULL DEFAULT '',"
        "RowID int(11) NOT NULL AUTO_INCREMENT,PRIMARY KEY (RowID),KEY ReturnVoucherNO (ReturnVoucherNO,VoucherName)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
        "COLLATE=utf8mb4_general_ci").arg(voucher));
    // Earlier releases created it with 12 whatever the width of the numbers.
    if (GetFieldLength(conn, QStringLiteral("batchreturn"), QStringLiteral("ReturnVoucherNO")).value_or(width) < width)
        conn.ExecSQL(QStringLiteral("alter table batchreturn modify ReturnVoucherNO %1, modify OutVoucherNO %1").arg(voucher));
    // The production-order list sums the hours and wages of the job assignments of the orders it
    // shows: their lines are found by the order's number. Sets created without that key get it.
    conn.ExecSQL(QStringLiteral("alter table scpgd add key if not exists MO_VoucherNO (MO_VoucherNO)"));
}

}  // namespace posting
