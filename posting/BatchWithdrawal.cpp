/*
 * Takes issued goods out of their stock batches in kcmx and records each withdrawal in batchtrace,
 * so that a reversal can give it back. Both ways in share Draw, which picks batches and amounts in
 * memory, and WriteWithdrawals, which stores them. A single line is locked, drawn and written in
 * one call. A whole document calls Lock first, then draws line by line against the quantities held
 * in TDocumentLots, and reaches the tables when Write is called. The row locks last as long as the
 * transaction, so reading and writing belong in the same one.
 */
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

namespace batch_withdrawal {

// Both selects must begin with id, LotNO, ProductionDate, StockingDate, Quantity, since columns
// are read by index. A null date leaves the field at its default.
TLotRow LotOf(const TMyQuery& q, int r) {
    TLotRow lot;
    lot.id = int(q.Value(r, 0).AsInteger());
    lot.LotNO = q.Value(r, 1).AsString();
    if (!q.Value(r, 2).IsNull()) lot.ProductionDate = q.Value(r, 2).AsDateTime();
    if (!q.Value(r, 3).IsNull()) lot.StockingDate = q.Value(r, 3).AsDateTime();
    lot.Quantity = q.Value(r, 4).AsFloat();
    return lot;
}

// Oldest stocking day first, with the id deciding between batches of one day; Draw relies on this
// order.
std::vector<TLotRow> LockLots(TPostingContext& ctx, const TBatchIssue& line) {
    TMyQuery q(ctx.Conn);
    q.Open(QStringLiteral("select id,LotNO,ProductionDate,StockingDate,Quantity from kcmx where PartNumber=%1 and WarehouseCode=%2 and PositionCode=%3 and Quantity<>0 order by StockingDate,id for update")
               .arg(SqlStr(line.PartNumber), SqlStr(line.WarehouseCode), SqlStr(line.PositionCode)));
    std::vector<TLotRow> lots;
    for (int r = 0; r < q.RecordCount(); ++r) lots.push_back(LotOf(q, r));
    return lots;
}

// Batch quantities are stored with eight decimals.
constexpr int kLotQuantityDecimals = 8;

// One line's withdrawals: per batch the quantity it loses (a batch the operator names twice is
// drawn twice), at the quantity precision, and the records for batchtrace.
struct TLineTakes {
    // Summed per batch id, because the update can name a batch only once.
    std::map<int, double> byLot;
    // One value tuple per take, so a batch drawn twice gets two records.
    QStringList traces;
    std::vector<std::pair<TLotRow, double>> takes;
};

// The batches' rows were locked by the read; withdrawals go as one relative update of the
// batches and one insert of their records. The update goes by the key with the ids as a list,
// as the read does, so that it touches no other batch row.
void WriteWithdrawals(TPostingContext& ctx, const std::map<int, double>& byLot, const QStringList& traces) {
    // An empty list would produce invalid SQL. Draw fills the traces together with byLot, so one
    // test covers both statements.
    if (byLot.empty()) return;
    QStringList cases, ids;
    // Batches 7 losing 3 and 9 losing 2 become "when 7 then 3 when 9 then 2" with the list 7,9.
    // The list and the cases must name the same ids: a listed id without a case would get a null
    // quantity.
    for (const auto& [id, q] : byLot) {
        cases << QStringLiteral("when %1 then %2").arg(QString::number(id), SqlFloat(q, ctx.Settings.FormatQtyFloat));
        ids << QString::number(id);
    }
    ctx.Conn.ExecSQL(QStringLiteral("set statement in_predicate_conversion_threshold=0 for update kcmx force index (PRIMARY) set Quantity=Quantity-case id %1 end where id in (%2)")
                         .arg(cases.join(QLatin1Char(' ')), ids.join(QLatin1Char(','))));
    ctx.Conn.ExecSQL(QStringLiteral("insert into batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) values %1")
                         .arg(traces.join(QLatin1Char(','))));
}

// Lines with another pick mode leave the batches alone, and both WithdrawBatches report success
// for them.
bool IssuedByPickMode(const TBatchIssue& line) { return line.PickMode >= 1 && line.PickMode <= 3; }

// Chooses what the line takes from its locked batches `lots` (oldest first) by its pick mode.
bool Draw(TPostingContext& ctx, std::vector<TLotRow> lots, const TBatchIssue& line, const QString& voucherName,
          QString& ErrorMessage, TLineTakes& result) {
    const int qp = ctx.Settings.FormatQtyFloat;
    // Mode 2 draws the newest batch first.
    if (line.PickMode == 2) std::reverse(lots.begin(), lots.end());
    if (line.PickMode == 3) {
        std::vector<int> chosen;
        // Without a picker, or with no batch in stock, nothing is chosen and the line is refused.
        if (ctx.LotPicker && !lots.empty())
            chosen = ctx.LotPicker->SelectLots(line.PartNumber, line.WarehouseCode, line.PositionCode, lots);
        if (chosen.empty()) {
            ErrorMessage = GetLangString(QStringLiteral("NotSelLot"));
            return false;
        }
        std::vector<TLotRow> picked;
        // Keeps the order of the choice and drops ids that are not among the locked batches.
        for (int id : chosen) {
            const auto it = std::find_if(lots.begin(), lots.end(), [id](const TLotRow& l) { return l.id == id; });
            if (it != lots.end()) picked.push_back(*it);
        }
        lots = std::move(picked);
    }
    // N is what the line still needs. For 10 from batches of 4, 3 and 8 it takes 4, 3 and 3,
    // leaving 5 in the last.
    double N = line.Quantity;
    for (const auto& lot : lots) {
        if (IsSameFloat(qp, N, 0)) break;
        const double x = IsNegativeFloat(qp, lot.Quantity - N) ? lot.Quantity : N;
        result.takes.emplace_back(lot, x);
        N -= x;
    }
    // Only a fully covered line yields byLot and traces; a shortage falls through to the message
    // for its mode.
    if (IsSameFloat(qp, N, 0)) {
        for (const auto& [lot, x] : result.takes) {
            const QString q = SqlFloat(x, qp);
            // Adds the same rounded figure that goes into the record, so the batch loses what its
            // records say.
            result.byLot[lot.id] += q.toDouble();
            result.traces << QStringLiteral("(%1,%2,%3,%4,%5)")
                                 .arg(SqlStr(line.VoucherNO), QString::number(line.NO), QString::number(lot.id), q, SqlStr(voucherName));
        }
        // Adding doubles leaves binary residue: 0.1 and 0.2 must come out as 0.3 again.
        for (auto& [id, q] : result.byLot) q = SqlFloat(q, qp).toDouble();
        return true;
    }
    if (line.PickMode == 1) ErrorMessage = FormatLang(QStringLiteral("nofi"), {line.PartNumber});
    else if (line.PickMode == 2) ErrorMessage = FormatLang(QStringLiteral("noli"), {line.PartNumber});
    else ErrorMessage = GetLangString(QStringLiteral("SelLotLack"));
    return false;
}

} // namespace batch_withdrawal

bool WithdrawBatches(TPostingContext& ctx, const TBatchIssue& line, const QString& voucherName,
                     QString& ErrorMessage, const std::function<void(const TLotRow&, double)>& taken) {
    if (!batch_withdrawal::IssuedByPickMode(line)) return true;
    batch_withdrawal::TLineTakes drawn;
    if (!batch_withdrawal::Draw(ctx, batch_withdrawal::LockLots(ctx, line), line, voucherName, ErrorMessage, drawn)) return false;
    batch_withdrawal::WriteWithdrawals(ctx, drawn.byLot, drawn.traces);
    // Runs after both statements went through, with each batch as it was before the withdrawal.
    if (taken)
        for (const auto& [lot, x] : drawn.takes) taken(lot, x);
    return true;
}

// The read goes by the batch index and keeps the positions as a list: a scan of the table (the
// server's choice for a small table or a long list) would lock every batch row, those of goods
// the document does not issue among them.
void TDocumentLots::Lock(TPostingContext& ctx, const std::vector<TBatchIssue>& lines) {
    // Lines sharing goods and position collapse into one key.
    std::map<QString, QString> keys;
    for (const auto& l : lines)
        if (batch_withdrawal::IssuedByPickMode(l))
            keys.emplace(StockKey(l.PartNumber, l.WarehouseCode, l.PositionCode),
                         QStringLiteral("(%1,%2,%3)").arg(SqlStr(l.PartNumber), SqlStr(l.WarehouseCode), SqlStr(l.PositionCode)));
    if (keys.empty()) return;
    QStringList keyList;
    for (const auto& [k, t] : keys) keyList << t;
    TMyQuery q(ctx.Conn);
    q.Open(QStringLiteral("set statement in_predicate_conversion_threshold=0 for select id,LotNO,ProductionDate,StockingDate,Quantity,PartNumber,WarehouseCode,PositionCode from kcmx force index (Stock) where (PartNumber,WarehouseCode,PositionCode) in (%1) and Quantity<>0 order by PartNumber,WarehouseCode,PositionCode,StockingDate,id for update")
               .arg(keyList.join(u',')));
    // Rows arrive oldest first within a position, so each id list keeps the order Draw expects.
    for (int r = 0; r < q.RecordCount(); ++r) {
        const TLotRow lot = batch_withdrawal::LotOf(q, r);
        byId[lot.id] = lot;
        idsByKey[StockKey(q.Value(r, 5).AsString(), q.Value(r, 6).AsString(), q.Value(r, 7).AsString())].push_back(lot.id);
    }
}

// Shows what earlier lines of the document left, not what the table holds. A position that was not
// locked gives no batches.
std::vector<TLotRow> TDocumentLots::At(const TBatchIssue& line) const {
    std::vector<TLotRow> lots;
    const auto it = idsByKey.find(StockKey(line.PartNumber, line.WarehouseCode, line.PositionCode));
    if (it == idsByKey.end()) return lots;
    for (int id : it->second)
        if (const TLotRow& lot = byId.at(id); lot.Quantity != 0) lots.push_back(lot);
    return lots;
}

// The quantity left is the stored decimal the relative update leaves.
void TDocumentLots::Take(int id, double quantity) {
    // The id must come from the locked batches; at() throws for another.
    TLotRow& lot = byId.at(id);
    // 0.3 less 0.1 is held as 0.2, so a used-up batch reaches exactly zero and At skips it.
    lot.Quantity = QString::number(lot.Quantity - quantity, 'f', batch_withdrawal::kLotQuantityDecimals).toDouble();
    pendingByLot[id] += quantity;
}

// Clearing afterwards keeps a second call from withdrawing the same quantities again.
void TDocumentLots::Write(TPostingContext& ctx) {
    batch_withdrawal::WriteWithdrawals(ctx, pendingByLot, pendingTraces);
    pendingByLot.clear();
    pendingTraces.clear();
}

// Changes only the held quantities and the pending records; a refused line leaves both as they
// were.
bool WithdrawBatches(TPostingContext& ctx, TDocumentLots& lots, const TBatchIssue& line, const QString& voucherName,
                     QString& ErrorMessage) {
    if (!batch_withdrawal::IssuedByPickMode(line)) return true;
    batch_withdrawal::TLineTakes taken;
    if (!batch_withdrawal::Draw(ctx, lots.At(line), line, voucherName, ErrorMessage, taken)) return false;
    for (const auto& [id, q] : taken.byLot) lots.Take(id, q);
    lots.pendingTraces += taken.traces;
    return true;
}

void GiveBackBatches(TPostingContext& ctx, const QString& reversedNO, int NO, const QString& voucherName) {
    // Must come before the delete, which removes the records these quantities are read from.
    ctx.Conn.ExecSQL(QStringLiteral("update kcmx,batchtrace set kcmx.Quantity=kcmx.Quantity+batchtrace.Quantity where kcmx.id=batchtrace.id and batchtrace.outvoucherno=%1 and batchtrace.VoucherName=%2 and batchtrace.no=%3")
                         .arg(SqlStr(reversedNO), SqlStr(voucherName), QString::number(NO)));
    // With the records gone, repeating the call for this line adds nothing.
    ctx.Conn.ExecSQL(QStringLiteral("delete from batchtrace where batchtrace.outvoucherno=%1 and batchtrace.VoucherName=%2 and batchtrace.no=%3")
                         .arg(SqlStr(reversedNO), SqlStr(voucherName), QString::number(NO)));
}

}  // namespace posting
