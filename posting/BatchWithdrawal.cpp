#include "posting/BatchWithdrawal.h"

#include "foundation/common/FloatCompare.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"
#include "posting/PostingText.h"

#include <algorithm>
#include <map>
#include <vector>

using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

std::vector<TLotRow> LockLots(TPostingContext& ctx, const TBatchIssue& line) {
    TMyQuery q(ctx.Conn);
    q.Open(QStringLiteral("select id,LotNO,ProductionDate,StockingDate,Quantity from kcmx where PartNumber=%1 and WarehouseCode=%2 and PositionCode=%3 and Quantity<>0 order by StockingDate,id for update")
               .arg(SqlStr(line.PartNumber), SqlStr(line.WarehouseCode), SqlStr(line.PositionCode)));
    std::vector<TLotRow> lots;
    for (int r = 0; r < q.RecordCount(); ++r) {
        TLotRow lot;
        lot.id = int(q.Value(r, 0).AsInteger());
        lot.LotNO = q.Value(r, 1).AsString();
        if (!q.Value(r, 2).IsNull()) lot.ProductionDate = q.Value(r, 2).AsDateTime();
        if (!q.Value(r, 3).IsNull()) lot.StockingDate = q.Value(r, 3).AsDateTime();
        lot.Quantity = q.Value(r, 4).AsFloat();
        lots.push_back(lot);
    }
    return lots;
}

// The batches' rows were locked by the read; the line's withdrawals go as one relative update
// of the batches and one insert of their records.
void WriteWithdrawals(TPostingContext& ctx, const TBatchIssue& line, const QString& voucherName,
                      const std::vector<std::pair<const TLotRow*, double>>& takes) {
    if (takes.empty()) return;
    const int qp = ctx.Settings.FormatQtyFloat;
    QStringList traces;
    std::map<int, double> byLot;  // a batch the operator names twice is drawn twice
    for (const auto& [lot, x] : takes) {
        const QString q = SqlFloat(x, qp);
        byLot[lot->id] += q.toDouble();
        traces << QStringLiteral("(%1,%2,%3,%4,%5)")
                      .arg(SqlStr(line.VoucherNO), QString::number(line.NO), QString::number(lot->id), q, SqlStr(voucherName));
    }
    QStringList cases, ids;
    for (const auto& [id, q] : byLot) {
        cases << QStringLiteral("when %1 then %2").arg(id).arg(SqlFloat(q, qp));
        ids << QString::number(id);
    }
    ctx.Conn.ExecSQL(QStringLiteral("update kcmx set Quantity=Quantity-case id %1 end where id in (%2)")
                         .arg(cases.join(QLatin1Char(' ')), ids.join(QLatin1Char(','))));
    ctx.Conn.ExecSQL(QStringLiteral("insert into batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) values %1")
                         .arg(traces.join(QLatin1Char(','))));
}

}  // namespace

bool WithdrawBatches(TPostingContext& ctx, const TBatchIssue& line, const QString& voucherName,
                     QString& ErrorMessage, const std::function<void(const TLotRow&, double)>& taken) {
    if (line.PickMode < 1 || line.PickMode > 3) return true;
    const int qp = ctx.Settings.FormatQtyFloat;
    std::vector<TLotRow> lots = LockLots(ctx, line);
    if (line.PickMode == 2) std::reverse(lots.begin(), lots.end());
    if (line.PickMode == 3) {
        std::vector<int> chosen;
        if (ctx.LotPicker && !lots.empty())
            chosen = ctx.LotPicker->SelectLots(line.PartNumber, line.WarehouseCode, line.PositionCode, lots);
        if (chosen.empty()) {
            ErrorMessage = GetLangString(QStringLiteral("NotSelLot"));
            return false;
        }
        std::vector<TLotRow> picked;
        for (int id : chosen) {
            const auto it = std::find_if(lots.begin(), lots.end(), [id](const TLotRow& l) { return l.id == id; });
            if (it != lots.end()) picked.push_back(*it);
        }
        lots = std::move(picked);
    }
    double N = line.Quantity;
    std::vector<std::pair<const TLotRow*, double>> takes;
    for (const auto& lot : lots) {
        if (IsSameFloat(qp, N, 0)) break;
        const double x = IsNegativeFloat(qp, lot.Quantity - N) ? lot.Quantity : N;
        takes.emplace_back(&lot, x);
        N -= x;
    }
    if (IsSameFloat(qp, N, 0)) {
        WriteWithdrawals(ctx, line, voucherName, takes);
        if (taken)
            for (const auto& [lot, x] : takes) taken(*lot, x);
        return true;
    }
    if (line.PickMode == 1) ErrorMessage = FormatLang(QStringLiteral("nofi"), {line.PartNumber});
    else if (line.PickMode == 2) ErrorMessage = FormatLang(QStringLiteral("noli"), {line.PartNumber});
    else ErrorMessage = GetLangString(QStringLiteral("SelLotLack"));
    return false;
}

void GiveBackBatches(TPostingContext& ctx, const QString& reversedNO, int NO, const QString& voucherName) {
    ctx.Conn.ExecSQL(QStringLiteral("update kcmx,batchtrace set kcmx.Quantity=kcmx.Quantity+batchtrace.Quantity where kcmx.id=batchtrace.id and batchtrace.outvoucherno=%1 and batchtrace.VoucherName=%2 and batchtrace.no=%3")
                         .arg(SqlStr(reversedNO), SqlStr(voucherName), QString::number(NO)));
    ctx.Conn.ExecSQL(QStringLiteral("delete from batchtrace where batchtrace.outvoucherno=%1 and batchtrace.VoucherName=%2 and batchtrace.no=%3")
                         .arg(SqlStr(reversedNO), SqlStr(voucherName), QString::number(NO)));
}

}  // namespace posting
