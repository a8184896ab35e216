/*
 * Posts one incoming document, a stock-in or a purchase receipt, into the month's balances.
 * PostInbound checks the right and the document, then runs a TInboundRun inside the posting
 * transaction; a TInboundMember supplies the columns, order links and message keys in which the
 * two kinds differ. The run reads the lines once, locks goods and then balance rows, and takes the
 * lines one by one against balances carried in memory. Order progress and batch rows are written
 * line by line, while header, line snapshots, balances and cost prices follow in bulk after the
 * last line.
 */
#include "posting/InboundPosting.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatCompare.h"
#include "foundation/common/SqlText.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "posting/GoodsCostPrice.h"
#include "posting/LockOrder.h"
#include "posting/MonthTable.h"
#include "posting/PeriodCheck.h"
#include "posting/PostedLines.h"
#include "posting/PostingText.h"
#include "posting/PriceModeCache.h"
#include "posting/StockLimitCheck.h"
#include "posting/PostingTransaction.h"

#include <QHash>
#include <cmath>
#include <map>

using tarvik::mysql::EMyException;
using tarvik::mysql::TMyQuery;

namespace posting {

namespace inbound_posting {

// Receiving for an order line whose progress is InQuantity and RemainingQuantity, totalled
// on its header (production and purchase orders).
void ReceiveForOrderLine(TMyConnection& conn, const QString& lineTable, const QString& hzTable,
                         const QString& orderNO, int orderLine, double quantity, const TPostingSettings& s) {
    // Rendered once, so the order line and its header move by the same decimal text. A negative
    // quantity runs the update backwards: with -3, InQuantity falls by 3 and RemainingQuantity
    // rises by 3.
    const QString q = SqlFloat(quantity, s.FormatQtyFloat);
    conn.ExecSQL(QStringLiteral("update %1 set InQuantity=InQuantity+%2,RemainingQuantity=RemainingQuantity-%2 where VoucherNO=%3 and NO=%4")
                     .arg(lineTable, q, SqlStr(orderNO), QString::number(orderLine)));
    conn.ExecSQL(QStringLiteral("update %1 set TotalRemainingQty=TotalRemainingQty-%2,TotalInQty=TotalInQty+%2 where VoucherNO=%3")
                     .arg(hzTable, q, SqlStr(orderNO)));
}

// Fits the shared order update to the signature that link.Receive calls. The figures go unused
// because the statements move the stored columns by differences.
void ReceiveForProductionOrder(TMyConnection& conn, const QString& orderNO, int orderLine,
                               double quantity, const TOrderLineFigures&, const TPostingSettings& s) {
    ReceiveForOrderLine(conn, QStringLiteral("productionorder"), QStringLiteral("productionorderhz"), orderNO, orderLine, quantity, s);
}

void ReceiveForPurchaseOrder(TMyConnection& conn, const QString& orderNO, int orderLine,
                             double quantity, const TOrderLineFigures&, const TPostingSettings& s) {
    ReceiveForOrderLine(conn, QStringLiteral("purchaseorder"), QStringLiteral("purchaseorderhz"), orderNO, orderLine, quantity, s);
}

// Unlike the other two orders, a job assignment also carries received amounts, and no remaining
// quantity is written here.
void ReceiveForJobAssignment(TMyConnection& conn, const QString& orderNO, int orderLine,
                             double quantity, const TOrderLineFigures& line, const TPostingSettings& s) {
    const QString q = SqlFloat(quantity, s.FormatQtyFloat);
    // MySQL evaluates these assignments from left to right, so InAmount is computed from the
    // InQuantity already raised. With 5 received, 3 coming in and a price of 2, InAmount becomes
    // 16; swapping the two would give 10.
    conn.ExecSQL(QStringLiteral("update scpgd set InQuantity=InQuantity+%1,InAmount=InQuantity*UnitPrice where VoucherNO=%2 and NO=%3")
                     .arg(q, SqlStr(orderNO), QString::number(orderLine)));
    // The header has no single price, so its amount grows by this line's share at the order line's
    // price: 3 at 2 adds 6.
    conn.ExecSQL(QStringLiteral("update scpgdhz set TotalInQty=TotalInQty+%1,TotalInAmount=TotalInAmount+%2 where VoucherNO=%3")
                     .arg(q, SqlFloat(quantity * line.UnitPrice, s.FormatAmountFloat), SqlStr(orderNO)));
}

// One balance row of the month table as the posting carries it.
struct TBalance {
    QString WarehouseCode, PositionCode, PartNumber;
    // Running figures: PostLine stores its result here, so a second line for the same goods and
    // position starts from where the first one ended.
    double UnitPrice = 0, FinalQuantity = 0, FinalAmount = 0;
};

// One line of the document, read once.
struct TInLine {
    int NO = 0;
    QString PartNumber, WarehouseCode, PositionCode, LotNO, Memo;
    QDateTime ProductionDate;
    // Amount and CostPrice are read from the columns the member names, so they differ between
    // stock-ins and purchase receipts.
    double Quantity = 0, Amount = 0, CostPrice = 0, LowerLimit = 0;
    int PickMode = 0;
    // Runs parallel to member.Links, index by index; a link without an order keeps its place with
    // an empty number.
    std::vector<std::pair<QString, int>> OrderRefs;  // per link: order number, order line
};

// Holds the state of a single posting and is meant for one Run: the lines, balances and collected
// statements are never reset. It keeps references to the context, the member and the caller's
// ErrorMessage, which must outlive it.
class TInboundRun {
public:
    TInboundRun(TPostingContext& c, const TInboundMember& m, const QString& no, QString& err,
                bool stockTaking, const QDateTime& biz)
        : ctx(c), conn(c.Conn), member(m), voucherNO(no), ErrorMessage(err),
          bInStockTaking(stockTaking), businessDate(biz) {}

    // The posting inside its transaction; false with ErrorMessage on a refusal.
    bool Run();

private:
    bool Refuse(const QString& message) {
        ErrorMessage = message;
        return false;
    }
    void ReadLines();
    void LockBalances();
    bool PostLine(const TInLine& line);
    bool LineWork(const TInLine& line, TPriceMode mode, double newQuantity);
    bool ReceiveForOrders(const TInLine& line);
    bool RecordBatch(const TInLine& line);

    // ctx and conn must stay declared before s and priceModes, whose initializers use them;
    // members are initialized in the order of declaration.
    TPostingContext& ctx;
    TMyConnection& conn;
    const TInboundMember& member;
    const QString voucherNO;
    QString& ErrorMessage;
    const bool bInStockTaking;
    // Taken once by the caller, so the header and the batch rows of one posting carry the same
    // moment.
    const QDateTime businessDate;
    const TPostingSettings& s = ctx.Settings;

    QString monthTable, writable, offseted, lineTable, qtyColumn, amountColumn;
    std::vector<TInLine> lines;
    QHash<QString, TBalance> balances;
    TPriceModeCache priceModes{conn};
    double lastUnitPrice = 0;
    // Value groups for the balance insert, each ending in a comma; Run cuts off the last one.
    QString tuples;
    QStringList snapshots;  // per line: number, quantity, unit cost and amount after it
    TGoodsCostPrices costPrices;
};

void TInboundRun::ReadLines() {
    TMyQuery q(conn);
    // With each line its position's costing method (null: the position has no row).
    q.Open(QStringLiteral("select %1.*,wz.PickMode,wz.LowerLimit,hw.PriceMode as LinePriceMode from %1 join wz on %1.PartNumber=wz.PartNumber "
                          "left join hw on hw.WarehouseCode=%1.WarehouseCode and hw.PositionCode=%1.PositionCode where VoucherNO=%2")
               .arg(lineTable, SqlStr(voucherNO)));
    // Columns are looked up by name because the select takes all columns of a line table that
    // depends on the member.
    const auto col = [&](const QString& name) { return q.FieldByName(name); };
    const int cNO = col(QStringLiteral("NO")), cPart = col(QStringLiteral("PartNumber")),
              cWh = col(QStringLiteral("WarehouseCode")), cPos = col(QStringLiteral("PositionCode")),
              cQty = col(QStringLiteral("Quantity")), cAmount = col(member.AmountColumn),
              cPrice = col(member.CostPriceColumn), cLot = col(QStringLiteral("LotNO")),
              cProd = col(QStringLiteral("ProductionDate")), cPick = col(QStringLiteral("PickMode")),
              cLower = col(QStringLiteral("LowerLimit")), cMemo = col(QStringLiteral("Memo")),
              cMode = col(QStringLiteral("LinePriceMode"));
    for (int r = 0; r < q.RecordCount(); ++r) {
        TInLine l;
        l.NO = int(q.Value(r, cNO).AsInteger());
        l.PartNumber = q.Value(r, cPart).AsString();
        l.WarehouseCode = q.Value(r, cWh).AsString();
        l.PositionCode = q.Value(r, cPos).AsString();
        l.Quantity = q.Value(r, cQty).AsFloat();
        l.Amount = q.Value(r, cAmount).AsFloat();
        l.CostPrice = q.Value(r, cPrice).AsFloat();
        l.LotNO = q.Value(r, cLot).AsString();
        // A null date leaves the field invalid, which RecordBatch turns back into NULL.
        if (!q.Value(r, cProd).IsNull()) l.ProductionDate = q.Value(r, cProd).AsDateTime();
        l.PickMode = int(q.Value(r, cPick).AsInteger());
        l.LowerLimit = q.Value(r, cLower).AsFloat();
        l.Memo = q.Value(r, cMemo).AsString();
        // The missing position row is passed as nullopt, so it stays distinct from a costing
        // method stored as 0.
        priceModes.Note(l.WarehouseCode, l.PositionCode,
                        q.Value(r, cMode).IsNull() ? std::nullopt : std::optional<int>(int(q.Value(r, cMode).AsInteger())));
        // A pair is added for each link even when the order number is empty, since
        // ReceiveForOrders finds it by the link's index.
        for (const auto& link : member.Links)
            l.OrderRefs.emplace_back(q.Value(r, col(link.VoucherColumn)).AsString(),
                                     int(q.Value(r, col(link.LineColumn)).AsInteger()));
        lines.push_back(std::move(l));
    }
}

// Creates the missing balance rows as zero rows first, then locks every balance row the
// document touches, in key order. Without the zero rows two postings of a goods item that has
// no row yet would both hold gap locks from the preload and then both wait to insert.
void TInboundRun::LockBalances() {
    std::vector<TBalanceKey> keys;
    for (const auto& l : lines) keys.push_back({l.PartNumber, l.WarehouseCode, l.PositionCode});
    // Rows are filed under StockKey, the same key PostLine builds from a line, so line and balance
    // row meet through it.
    for (const TBalanceRow& b : LockBalanceRows(conn, monthTable, keys, s.FormatPriceFloat, false))
        balances.insert(StockKey(b.PartNumber, b.WarehouseCode, b.PositionCode),
                        TBalance{b.WarehouseCode, b.PositionCode, b.PartNumber, b.UnitPrice, b.FinalQuantity, b.FinalAmount});
}

// The steps depend on their order: the start supplies the month table and the reversed document's
// number, the lines tell which goods and balances to lock, and no line is worked on before those
// locks are held.
bool TInboundRun::Run() {
    TStockPostingStart start;
    if (!StartStockPosting(ctx, member.Type, voucherNO, businessDate, bInStockTaking, start, ErrorMessage)) return false;
    monthTable = start.MonthTable;
    writable = start.Writable;
    offseted = start.OffsetedVoucherNO;

    lineTable = GetVoucherTable(member.Type);
    // A stock-taking books the same figures into the profit-and-loss columns of the month table
    // instead of the receiving ones; the final quantity and amount are kept alike in both cases.
    qtyColumn = bInStockTaking ? QStringLiteral("ProfitAndLossQuantity") : QStringLiteral("InStockingQuantity");
    amountColumn = bInStockTaking ? QStringLiteral("ProfitAndLossAmount") : QStringLiteral("InStockingAmount");
    ReadLines();
    QStringList parts;
    for (const auto& l : lines) parts << l.PartNumber;
    // Goods rows come before balance rows, the order that postings share; taking them the other
    // way round could deadlock with another posting.
    LockGoodsRows(conn, parts, s.bchangeprice);
    LockBalances();
    // A refusal stops before the bulk statements, but earlier lines may already have changed
    // orders and batches. The run therefore needs a surrounding transaction in which those changes
    // can be discarded.
    for (const auto& line : lines)
        if (!PostLine(line)) return false;

    const QString fixedDate = DateTimeToStr(businessDate, FixedFormatSettings);
    // KeepingAccountDate takes the business date, while ServerTimeOfKA records the database
    // server's own clock.
    conn.ExecSQL(QStringLiteral("update %1 set KAName=%2,KeepingAccountDate=%3,ServerTimeOfKA=now() where VoucherNO=%4")
                     .arg(GetVoucherHzTable(member.Type), SqlStr(ctx.User.UserName), SqlStr(fixedDate), SqlStr(voucherNO)));
    // Every line gets its snapshot: the lines are found by the primary key.
    conn.ExecSQL(QStringLiteral("update %1 v straight_join %2 on %2.VoucherNO=%3 and %2.NO=v.NO set %2.QuantityOut=0,%2.NoGettingPrice=0,"
                                "%2.RemainingQuantity=v.Q,%2.RemainingUnitPrice=v.P,%2.RemainingAmount=v.A")
                     .arg(JsonRows(snapshots, QStringLiteral("NO int path '$[0]',Q decimal(48,8) path '$[1]',"
                                                             "P decimal(48,8) path '$[2]',A decimal(48,8) path '$[3]'")),
                          lineTable, SqlStr(voucherNO)));
    StampPostedLines(conn, lineTable, voucherNO);
    tuples.chop(1);
    const QString& Q = qtyColumn;
    const QString& A = amountColumn;
    // UnitPrice must be assigned first, while FinalQuantity and FinalAmount still hold their old
    // values. A row with 10 worth 100 that receives 5 worth 80 gets 180/15=12; assigned last, the
    // receipt would be counted twice. If the new quantity is 0 the old price stays. An existing
    // row is moved only by the line's differences, so several lines of one key add up; the final
    // figures in the tuple serve only a row that has to be inserted.
    conn.ExecSQL(QStringLiteral("insert into `%1` (PartNumber,UnitPrice,WarehouseCode,PositionCode,%2,%3,FinalQuantity,FinalAmount) values %4")
                     .arg(monthTable, Q, A, tuples) +
                 QStringLiteral(" on duplicate key update UnitPrice=if( ifnull(FinalQuantity,0)+values(%1)=0,UnitPrice,(ifnull(FinalAmount,0)+values(%2))/(ifnull(FinalQuantity,0)+values(%1))),%1=ifnull(%1,0)+values(%1),%2=ifnull(%2,0)+values(%2),FinalQuantity=ifnull(FinalQuantity,0)+values(%1),FinalAmount=ifnull(FinalAmount,0)+values(%2)")
                     .arg(Q, A));
    costPrices.Write(conn, s.FormatPriceFloat);
    return true;
}

// Carries the balance forward in memory, collects what the bulk statements need, and only then
// sends the order and batch updates of the line. False means a refusal with ErrorMessage set.
bool TInboundRun::PostLine(const TInLine& line) {
    const int qp = s.FormatQtyFloat;
    if (!IsCodeInSQLList(writable, line.WarehouseCode))
        return Refuse(FormatLang(QStringLiteral("nowarehouseright"), {line.WarehouseCode}));
    const QString key = StockKey(line.PartNumber, line.WarehouseCode, line.PositionCode);
    auto it = balances.find(key);
    // A key without a loaded row starts from zero quantity and amount.
    if (it == balances.end())
        it = balances.insert(key, TBalance{line.WarehouseCode, line.PositionCode, line.PartNumber});
    const double before = it->FinalQuantity;
    const double Q1 = line.Quantity + it->FinalQuantity;
    const double A1 = line.Amount + it->FinalAmount;
    // Moving average: 10 worth 100 plus 5 worth 80 gives 180/15=12. The 1e-12 bound prevents a
    // division by a quantity that is zero but for floating-point noise.
    if (std::fabs(Q1) > 1e-12) lastUnitPrice = A1 / Q1;
    const double P1 = lastUnitPrice;
    it->FinalQuantity = Q1;
    it->FinalAmount = A1;
    it->UnitPrice = P1;

    // The check sees the balance both before and after this line, including the earlier lines of
    // the same document.
    const QString refusal = CheckStockLimits(ctx.User, qp,
                                             {line.WarehouseCode, line.PositionCode, line.PartNumber, voucherNO,
                                              line.NO, line.Quantity, line.LowerLimit},
                                             before, Q1);
    if (!refusal.isEmpty()) return Refuse(refusal);
    // Balances are written with 8 decimals, whereas the snapshot below is rounded to the
    // configured precisions, so the running balance does not gather display rounding.
    tuples += QStringLiteral("(%1,%2,%3,%4,%5,%6,%7,%8),")
                  .arg(SqlStr(line.PartNumber), SqlFloat(P1, 8), SqlStr(line.WarehouseCode),
                       SqlStr(line.PositionCode), SqlFloat(line.Quantity, 8), SqlFloat(line.Amount, 8),
                       SqlFloat(Q1, 8), SqlFloat(A1, 8));
    const TPriceMode mode = priceModes.Of(line.WarehouseCode, line.PositionCode);
    if (mode == TPriceMode::pmFIFO && !offseted.isEmpty()) {
        // The reversed line is looked up by this line's number. Once an issue has taken its cost
        // from that layer, reversing the receipt would leave the issue costed from stock that was
        // withdrawn, so the posting is refused.
        const double drawn = GetQuantityOut(conn, member.Type, offseted, line.NO);
        if (IsPositiveFloat(qp, drawn))
            return Refuse(FormatLang(QStringLiteral("befifo"), {line.NO, offseted}));
        conn.ExecSQL(QStringLiteral("update %1 set NoGettingPrice=1 where VoucherNO in (%2,%3)")
                         .arg(lineTable, SqlStr(offseted), SqlStr(voucherNO)));
    }
    // The goods' cost price is the line's own CostPrice, not the average P1. Lines with no
    // quantity, or leaving a zero balance, do not set it.
    if (mode != TPriceMode::pmPP && std::fabs(Q1) > 1e-12 && s.bchangeprice &&
        !IsSameFloat(qp, line.Quantity, 0))
        costPrices.Add(line.PartNumber, line.CostPrice);
    // The decimals are passed as JSON strings, so they reach the decimal(48,8) columns as written
    // and not by way of a floating-point number.
    snapshots << QStringLiteral("[%1,\"%2\",\"%3\",\"%4\"]")
                     .arg(QString::number(line.NO), SqlFloat(Q1, qp), SqlFloat(P1, s.FormatPriceFloat), SqlFloat(A1, s.FormatAmountFloat));
    if (!ReceiveForOrders(line)) return false;
    if (line.PickMode >= 1 && line.PickMode <= 3) return RecordBatch(line);
    return true;
}

// Brings each order the line refers to up to date, link by link. An order must itself be posted
// before goods can be received for it.
bool TInboundRun::ReceiveForOrders(const TInLine& line) {
    for (size_t i = 0; i < member.Links.size(); ++i) {
        const auto& link = member.Links[i];
        const auto& [orderNO, orderLine] = line.OrderRefs[i];
        if (orderNO.isEmpty()) continue;
        if (!IsVoucherKeepedAccount(conn, link.OrderType, orderNO))
            return Refuse(FormatLang(link.NotPostedKey, {orderNO}));
        TOrderLineFigures figures;
        // The figures are read under a lock, so the remaining quantity tested below cannot be
        // changed by another posting before Receive updates it. On failure the call has been given
        // ErrorMessage to fill, hence the plain false.
        if (!GetInOutRemainQuantityLocked(conn, link.OrderType, orderNO, ErrorMessage, figures,
                                          line.PartNumber, orderLine))
            return false;
        // Receiving exactly the remainder is allowed: with 5 remaining, a line of 5 passes and one
        // of 6 is refused, unless the user holds MoreThanOrder. The comparison uses the quantity
        // precision.
        if (!ctx.User.MoreThanOrder && IsLessFloat(s.FormatQtyFloat, figures.RemainingQuantity, line.Quantity))
            return Refuse(FormatLang(link.ShockKey, {line.NO}));
        // Sent before the next line is looked at, so a later line for the same order line meets
        // the progress already raised.
        link.Receive(conn, orderNO, orderLine, line.Quantity, figures, s);
    }
    return true;
}

// A normal receipt adds one batch row per line. A reversing one adds none and instead empties the
// rows the reversed document created, provided nothing has been withdrawn from them.
bool TInboundRun::RecordBatch(const TInLine& line) {
    const QString name = SqlStr(member.BatchVoucherName);
    if (!offseted.isEmpty()) {
        // Batches are matched by lot, place and goods and not by line number, so lines of the
        // reversed document that agree in all of these are treated together.
        const QString where = QStringLiteral("VoucherName=%1 and InVoucherNO=%2 and LotNO=%3 and WarehouseCode=%4 and PositionCode=%5 and PartNumber=%6")
                                  .arg(name, SqlStr(offseted), SqlStr(line.LotNO), SqlStr(line.WarehouseCode),
                                       SqlStr(line.PositionCode), SqlStr(line.PartNumber));
        // The batch rows are locked first: an issue drawing on them locks them before it
        // records its withdrawal, so the count below cannot go stale before the commit.
        TMyQuery q(conn);
        q.Open(QStringLiteral("select id from kcmx where %1 for update").arg(where));
        QStringList ids;
        for (int r = 0; r < q.RecordCount(); ++r) ids << q.Value(r, 0).AsString();
        // The empty list is tested first because "in ()" is not valid SQL; with no batch rows
        // there can be no withdrawal either.
        if (!ids.isEmpty() &&
            Scalar(conn, QStringLiteral("select count(*) from batchtrace where ID in (%1) for update").arg(ids.join(u',')))
                    .value_or(QStringLiteral("0"))
                    .toLongLong() != 0)
            return Refuse(FormatLang(QStringLiteral("bepick"), {line.NO, offseted}));
        conn.ExecSQL(QStringLiteral("update kcmx set Quantity=0 where %1").arg(where));
        return true;
    }
    conn.ExecSQL(QStringLiteral("insert into kcmx (LotNO,ProductionDate,PartNumber,WarehouseCode,PositionCode,Quantity,StockingDate,VoucherName,InVoucherNO) values (%1,%2,%3,%4,%5,%6,%7,%8,%9)")
                     .arg(SqlStr(line.LotNO),
                          line.ProductionDate.isValid() ? SqlStr(line.ProductionDate.toString(QStringLiteral("yyyy-MM-dd"))) : QStringLiteral("NULL"),
                          SqlStr(line.PartNumber), SqlStr(line.WarehouseCode), SqlStr(line.PositionCode),
                          SqlFloat(line.Quantity, s.FormatQtyFloat),
                          SqlStr(DateTimeToStr(businessDate, FixedFormatSettings)), name, SqlStr(voucherNO)));
    return true;
}

} // namespace inbound_posting

// The right is tested first, so a user without it causes no query. The existence query runs
// outside RunPostingTransaction, so its database errors are turned into ErrorMessage here.
bool CheckRightAndExistence(TPostingContext& ctx, bool allowed, TVoucherType type,
                            const QString& voucherNO, QString& ErrorMessage) {
    if (!allowed) {
        ErrorMessage = GetLangString(QStringLiteral("NoRightPlsContactAdmin"));
        return false;
    }
    try {
        if (IsVoucherExist(ctx.Conn, type, voucherNO)) return true;
        ErrorMessage = VoucherMsg(voucherNO, QStringLiteral("VoucherNotExist"));
    } catch (const EMyException& e) {
        ErrorMessage = PostingErrorText(ctx, e);
    }
    return false;
}

// Database exceptions carry their text as a QString; the bytes of any other exception are read in
// the local 8-bit encoding.
QString DbErrorText(const std::exception& e) {
    if (const auto* my = dynamic_cast<const EMyException*>(&e)) return my->Message();
    return QString::fromLocal8Bit(e.what());
}

// Built on the first call and shared afterwards, so the reference stays valid for later postings.
// A stock-in line can refer to a production order and a job assignment at once, and both are then
// updated.
const TInboundMember& StockInMember() {
    static const TInboundMember m{
        vtRKD, &RecUSER::KeepingAccountsOfInBill, QStringLiteral("Amount"), QStringLiteral("UnitPrice"),
        QStringLiteral("In"),
        {{QStringLiteral("MO_VoucherNO"), QStringLiteral("MO_NO"), vtSCDHD, QStringLiteral("monotka"),
          QStringLiteral("ShockOfRelatedOrder"), inbound_posting::ReceiveForProductionOrder},
         {QStringLiteral("JA_VoucherNO"), QStringLiteral("JA_NO"), vtSCPGD, QStringLiteral("janotka"),
          QStringLiteral("ShockOfRelatedJA"), inbound_posting::ReceiveForJobAssignment}}};
    return m;
}

// Purchase receipts enter stock at the amount and cost price without tax, and their lines link to
// purchase orders only.
const TInboundMember& PurchaseReceiptMember() {
    static const TInboundMember m{
        vtCGRKD, &RecUSER::KeepingAccountsOfPIBill, QStringLiteral("NoTaxAmount"),
        QStringLiteral("NoTaxCostPrice"), QStringLiteral("Pur_in"),
        {{QStringLiteral("PO_VoucherNO"), QStringLiteral("PO_NO"), vtCGDHD, QStringLiteral("purordernotka"),
          QStringLiteral("ShockOfRelatedOrder"), inbound_posting::ReceiveForPurchaseOrder}}};
    return m;
}

bool PostInbound(TPostingContext& ctx, const TInboundMember& member, const QString& voucherNO,
                 QString& ErrorMessage, bool bInStockTaking, bool bTransactionOutSide) {
    // Copied once, so the stamp and the run use the same date even if BusinessDateTime changes
    // meanwhile.
    const QDateTime businessDate = BusinessDateTime;
    // member.Right is a pointer to a field of the user record, so each kind of document is tested
    // against its own right.
    if (!CheckRightAndExistence(ctx, ctx.User.*member.Right, member.Type, voucherNO, ErrorMessage)) return false;
    const TPostedStamp stamp{member.Type, voucherNO, DateTimeToStr(businessDate, FixedFormatSettings)};
    // The run is built inside the callback, so each call starts with empty lines, balances and
    // statements.
    return RunPostingTransaction(
        ctx, bTransactionOutSide, ErrorMessage,
        [&] { return inbound_posting::TInboundRun(ctx, member, voucherNO, ErrorMessage, bInStockTaking, businessDate).Run(); }, &stamp);
}

}  // namespace posting
