// Transfer posting: shortages at the sources are first covered from other package levels;
// then each line leaves its source position at the source's cost and arrives at its target
// position, where it becomes a cost layer of its own. Both balance rows of every line are
// locked, in one key order, before anything is read from them, and are moved by relative
// statements, so a stock-in or another transfer on the same rows adds its own effect.

#include "datamodule/DM.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatCompare.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "posting/AutoUnpack.h"
#include "posting/BatchReturn.h"
#include "posting/BatchWithdrawal.h"
#include "posting/FifoPass.h"
#include "posting/InboundPosting.h"
#include "posting/GoodsCostPrice.h"
#include "posting/LockOrder.h"
#include "posting/MonthTable.h"
#include "posting/OutLineSet.h"
#include "posting/PeriodCheck.h"
#include "posting/PostedLines.h"
#include "posting/Posting.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"
#include "posting/PostingTransaction.h"
#include "posting/PriceModeCache.h"
#include "posting/StockLimitCheck.h"

#include <cmath>
#include <map>

using tarvik::mysql::TMyQuery;
using namespace posting;

namespace transfer_posting {

struct TRow {
    double UnitPrice = 0, FinalQuantity = 0, FinalAmount = 0;
};

class TTransferRun {
public:
    TTransferRun(TPostingContext& c, const QString& no, QString& err, const QDateTime& biz)
        : ctx(c), conn(c.Conn), voucherNO(no), ErrorMessage(err), businessDate(biz) {}
    bool Run();

private:
    bool Refuse(const QString& m) {
        ErrorMessage = m;
        return false;
    }
    void LockBalances();
    bool MoveLine(TOutLine& line);
    bool Guards(const TOutLine& line, const QString& wh, const QString& pos, double before, double after);
    TPriceMode ModeOf(const QString& wh, const QString& pos) { return modes.Of(wh, pos); }

    TPostingContext& ctx;
    TMyConnection& conn;
    const QString voucherNO;
    QString& ErrorMessage;
    const QDateTime businessDate;
    const TPostingSettings& s = ctx.Settings;
    QString monthTable, offseted;
    TOutLineSet lines;
    std::map<QString, TRow> rows;
    TPriceModeCache modes{conn};
    TGoodsCostPrices costPrices;
    double total = 0;
};

// Missing rows are created with the goods' cost price (only those: an insert over an existing
// row would take a shared lock on it, and two transfers each holding one would both wait to
// lock it for update), then every row of the document is locked in key order: a transfer A to
// B and one B to A wait for each other instead of each holding one row.
void TTransferRun::LockBalances() {
    std::vector<TBalanceKey> keys;
    for (const auto& l : lines) {
        const QString part = l.Str(QStringLiteral("PartNumber"));
        for (const auto& side : {std::pair{QStringLiteral("SourceWarehouse"), QStringLiteral("SourcePosition")},
                                 std::pair{QStringLiteral("TargetWarehouse"), QStringLiteral("TargetPosition")}})
            keys.push_back({part, l.Str(side.first), l.Str(side.second), l.Num(QStringLiteral("UnitPrice_wz"))});
    }
    for (const TBalanceRow& b : LockBalanceRows(conn, monthTable, keys, s.FormatPriceFloat, false))
        rows[StockKey(b.PartNumber, b.WarehouseCode, b.PositionCode)] = TRow{b.UnitPrice, b.FinalQuantity, b.FinalAmount};
}

bool TTransferRun::Guards(const TOutLine& line, const QString& wh, const QString& pos, double before, double after) {
    const QString refusal =
        CheckStockLimits(ctx.User, s.FormatQtyFloat,
                         {wh, pos, line.Str(QStringLiteral("PartNumber")), voucherNO, line.Int(QStringLiteral("NO")),
                          line.Num(QStringLiteral("Quantity")), line.Num(QStringLiteral("LowerLimit"))},
                         before, after);
    return refusal.isEmpty() || Refuse(refusal);
}

bool TTransferRun::MoveLine(TOutLine& line) {
    const int qp = s.FormatQtyFloat;
    const QString part = line.Str(QStringLiteral("PartNumber"));
    const QString sw = line.Str(QStringLiteral("SourceWarehouse")), sp = line.Str(QStringLiteral("SourcePosition"));
    const QString tw = line.Str(QStringLiteral("TargetWarehouse")), tp = line.Str(QStringLiteral("TargetPosition"));
    const int no = line.Int(QStringLiteral("NO"));
    const double q = line.Num(QStringLiteral("Quantity"));
    TRow& src = rows[StockKey(part, sw, sp)];
    const double Ps = src.UnitPrice;
    if (ModeOf(sw, sp) == TPriceMode::pmMWA) {
        line.Set(QStringLiteral("UnitPrice"), Ps);
        if (std::fabs(q) > 1e-12) line.Set(QStringLiteral("Amount"), q * Ps);
    }
    const double a = line.Num(QStringLiteral("Amount"));
    const double Qs = src.FinalQuantity;
    src.FinalQuantity -= q;
    src.FinalAmount -= a;
    if (!Guards(line, sw, sp, Qs, src.FinalQuantity)) return false;
    const TBatchIssue issue{voucherNO, no, part, sw, sp, q, line.Int(QStringLiteral("PickMode"))};
    const auto moved = [&](const TLotRow& lot, double x) {
        conn.ExecSQL(QStringLiteral("insert into kcmx (LotNO,ProductionDate,PartNumber,WarehouseCode,PositionCode,Quantity,StockingDate,VoucherName,InVoucherNO) values (%1,%2,%3,%4,%5,%6,%7,\"Move\",%8)")
                         .arg(SqlStr(lot.LotNO),
                              lot.ProductionDate.isValid() ? SqlStr(lot.ProductionDate.toString(QStringLiteral("yyyy-MM-dd"))) : QStringLiteral("NULL"),
                              SqlStr(part), SqlStr(tw), SqlStr(tp), SqlFloat(x, qp),
                              lot.StockingDate.isValid() ? SqlStr(lot.StockingDate.toString(QStringLiteral("yyyy-MM-dd"))) : QStringLiteral("NULL"),
                              SqlStr(voucherNO)));
    };
    // A reversal draws no batches: the reversed line's batches go back to its source and leave
    // its target.
    if (!offseted.isEmpty()) {
        if (issue.PickMode >= 1 && issue.PickMode <= 3) ReturnBatches(ctx, voucherNO, offseted, no, QStringLiteral("Move"));
    } else if (!WithdrawBatches(ctx, issue, QStringLiteral("Move"), ErrorMessage, moved)) {
        return false;
    }
    const QString where = QStringLiteral(" where PartNumber=%1 and warehousecode=%2 and positioncode=%3");
    conn.ExecSQL(QStringLiteral("update `%1` set TranferQuantity=ifnull(TranferQuantity,0)+%2,TransferAmount=ifnull(TransferAmount,0)+%3,FinalQuantity=ifnull(FinalQuantity,0)-%2,FinalAmount=ifnull(FinalAmount,0)-%3")
                     .arg(monthTable, SqlFloat(q, 8), SqlFloat(a, 8)) +
                 where.arg(SqlStr(part), SqlStr(sw), SqlStr(sp)));
    line.Set(QStringLiteral("SourceRemainingQuantity"), src.FinalQuantity);
    line.Set(QStringLiteral("SourceRemainingUnitPrice"), Ps);
    line.Set(QStringLiteral("SourceRemainingAmount"), src.FinalAmount);
    line.Set(QStringLiteral("QuantityOut"), 0);

    TRow& dst = rows[StockKey(part, tw, tp)];
    const double Qg = dst.FinalQuantity;
    dst.FinalQuantity += q;
    dst.FinalAmount += a;
    dst.UnitPrice = std::fabs(dst.FinalQuantity) > 1e-12 ? dst.FinalAmount / dst.FinalQuantity : Ps;
    if (!Guards(line, tw, tp, Qg, dst.FinalQuantity)) return false;
    conn.ExecSQL(QStringLiteral("update `%1` set UnitPrice=%2,TranferQuantity=ifnull(TranferQuantity,0)-%3,TransferAmount=ifnull(TransferAmount,0)-%4,FinalQuantity=ifnull(FinalQuantity,0)+%3,FinalAmount=ifnull(FinalAmount,0)+%4")
                     .arg(monthTable, SqlFloat(dst.UnitPrice, 8), SqlFloat(q, 8), SqlFloat(a, 8)) +
                 where.arg(SqlStr(part), SqlStr(tw), SqlStr(tp)));
    const TPriceMode targetMode = ModeOf(tw, tp);
    if (!offseted.isEmpty() && targetMode == TPriceMode::pmFIFO) {
        if (IsPositiveFloat(qp, GetQuantityOut(conn, vtDHD, offseted, no)))
            return Refuse(FormatLang(QStringLiteral("befifo"), {no, offseted}));
        conn.ExecSQL(QStringLiteral("update dhd set NoGettingPrice=1 where VoucherNO in (%1,%2)").arg(SqlStr(offseted), SqlStr(voucherNO)));
    }
    if (targetMode != TPriceMode::pmPP && std::fabs(dst.FinalQuantity) > 1e-12 && s.bchangeprice)
        costPrices.Add(part, line.Num(QStringLiteral("UnitPrice")));
    line.Set(QStringLiteral("TargetRemainingQuantity"), dst.FinalQuantity);
    line.Set(QStringLiteral("TargetRemainingUnitPrice"), dst.UnitPrice);
    line.Set(QStringLiteral("TargetRemainingAmount"), dst.FinalAmount);
    total += a;
    return true;
}

bool TTransferRun::Run() {
    TStockPostingStart start;
    if (!StartStockPosting(ctx, vtDHD, voucherNO, businessDate, false, start, ErrorMessage)) return false;
    monthTable = start.MonthTable;
    const QString writable = start.Writable;
    offseted = start.OffsetedVoucherNO;
    const TPostedLineValues posted = PostedLineValues(SqlStr(DateTimeToStr(businessDate, FixedFormatSettings)), start.DocDate);
    // Shortages at the sources are covered from other package levels first, inside this
    // transaction: a conversion that cannot be saved or posted ends the transfer with its
    // message, and nothing of either remains.
    if (TDM* dm = ctx.DataModule; dm && &dm->dmglobal == &conn) {
        QString unpackMessage;
        if (!UnPack(ctx, *dm, vtDHD, voucherNO, unpackMessage)) return Refuse(unpackMessage);
    }
    lines = LoadOutLines(conn, QStringLiteral("select dhd.*,wz.UnitPrice as UnitPrice_wz,wz.PickMode,wz.LowerLimit from dhd,wz where dhd.PartNumber=wz.PartNumber and VoucherNO=%1 order by dhd.NO").arg(SqlStr(voucherNO)));
    QStringList parts;
    std::vector<std::pair<QString, QString>> positions;
    for (const auto& l : lines) {
        parts << l.Str(QStringLiteral("PartNumber"));
        positions.emplace_back(l.Str(QStringLiteral("SourceWarehouse")), l.Str(QStringLiteral("SourcePosition")));
        positions.emplace_back(l.Str(QStringLiteral("TargetWarehouse")), l.Str(QStringLiteral("TargetPosition")));
    }
    modes.Preload(positions);
    // For update when the transfer will write the goods' cost price; shared otherwise, as the
    // batches it moves name the goods.
    LockGoodsRows(conn, parts, s.bchangeprice);
    LockBalances();
    // Each line is a cost layer at its target from this posting on, whatever an earlier posting
    // of the transfer and a reversal of it (both undone since) left in it.
    conn.ExecSQL(QStringLiteral("update dhd set NoGettingPrice=0 where VoucherNO=%1").arg(SqlStr(voucherNO)));
    const TFifoPassColumns cols{vtDHD, QStringLiteral("SourceWarehouse"), QStringLiteral("SourcePosition"),
                                QStringLiteral("TargetWarehouse"), QStringLiteral("UnitPrice"), QStringLiteral("Amount"), false, {}};
    if (!RunFifoPass(ctx, cols, lines, writable, offseted, [this](const QString& w, const QString& p) { return ModeOf(w, p); }, ErrorMessage))
        return false;
    for (auto& line : lines)
        if (!MoveLine(line)) return false;
    conn.ExecSQL(QStringLiteral("update dhdhz set TotalAmount=%1,KAName=%2,KeepingAccountDate=%3,ServerTimeOfKA=now() where VoucherNO=%4")
                     .arg(SqlFloat(total, 8), SqlStr(ctx.User.UserName), SqlStr(DateTimeToStr(businessDate, FixedFormatSettings)), SqlStr(voucherNO)));
    static const QStringList texts = {"VoucherNO", "PartNumber", "SourceWarehouse", "SourcePosition", "TargetWarehouse", "TargetPosition", "Memo", "F_VoucherNO", "F_VoucherType"};
    static const QStringList ints = {"NO", "F_NO"};
    static const QStringList numbers = {"UnitPrice", "Quantity", "Amount", "SourceRemainingQuantity", "SourceRemainingUnitPrice", "SourceRemainingAmount",
                                        "TargetRemainingQuantity", "TargetRemainingUnitPrice", "TargetRemainingAmount", "QuantityOut"};
    QStringList tuples;
    for (const auto& l : lines) {
        QStringList v;
        for (const auto& c : texts) v << SqlText(l.Get(c));
        for (const auto& c : ints) v << SqlNumber(l.Get(c), -1);
        for (const auto& c : numbers) v << SqlNumber(l.Get(c), 8);
        tuples << u'(' + v.join(u',') + posted.ValuesTail + u')';
    }
    QStringList updates;
    for (const auto& c : numbers + QStringList{"Memo", "F_VoucherNO", "F_VoucherType", "F_NO"}) updates << QStringLiteral("%1=values(%1)").arg(c);
    if (!tuples.isEmpty())
        conn.ExecSQL(QStringLiteral("insert into dhd (%1) values %2 on duplicate key update %3")
                         .arg((texts + ints + numbers).join(u',') + posted.ColumnsTail, tuples.join(u','), updates.join(u',') + posted.UpdatesTail));
    if (!posted.Written()) StampPostedLines(conn, QStringLiteral("dhd"), voucherNO);
    costPrices.Write(conn, s.FormatPriceFloat);
    return true;
}

} // namespace transfer_posting

bool TPosting::KeepingAccount_DHD(const QString& AVoucherNO, QString& ErrorMessage) {
    const QDateTime businessDate = BusinessDateTime;
    if (!CheckRightAndExistence(ctx, ctx.User.KeepingAccountsOfTransferBill, vtDHD, AVoucherNO, ErrorMessage)) return false;
    const TPostedStamp stamp{vtDHD, AVoucherNO, DateTimeToStr(businessDate, FixedFormatSettings)};
    return RunPostingTransaction(
        ctx, false, ErrorMessage, [&] { return transfer_posting::TTransferRun(ctx, AVoucherNO, ErrorMessage, businessDate).Run(); }, &stamp);
}
