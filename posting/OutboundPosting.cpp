/*
 * Posts stock issues and sales deliveries. PostOutbound checks the right and runs one TOutboundRun
 * inside the posting transaction. The run loads the lines into memory, locks goods and balances,
 * draws on the related orders and lets the costing pass price and split the lines. A pass over the
 * lines then moves the balances in memory, checks limits and reservations and collects SQL tuples,
 * which are written in bulk at the end with the header stamp. The steps share the run's fields, so
 * their order matters. Two member descriptions supply the tables and columns in which the
 * documents differ.
 */
#include "posting/OutboundPosting.h"

#include "datamodule/DM.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatCompare.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"
#include "posting/AutoUnpack.h"
#include "posting/BatchReturn.h"
#include "posting/BatchWithdrawal.h"
#include "posting/FifoPass.h"
#include "posting/InboundPosting.h"
#include "posting/LockOrder.h"
#include "posting/MonthTable.h"
#include "posting/OutLineSet.h"
#include "posting/PeriodCheck.h"
#include "posting/PostedLines.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"
#include "posting/PostingTransaction.h"
#include "posting/PriceModeCache.h"
#include "posting/ProductionQuota.h"
#include "posting/StockLimitCheck.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

const QString CR = QStringLiteral("\r");

// Appends "(a,b,...)," to a list of tuples being built.
void AppendTuple(QString& tuples, std::initializer_list<QString> values) {
    // The values must already be SQL text, since nothing is quoted or escaped here.
    tuples += u'(';
    bool first = true;
    for (const QString& v : values) {
        if (!first) tuples += u',';
        first = false;
        tuples += v;
    }
    // The comma after each tuple is left in place; whoever sends the list chops the last one off
    // first.
    tuples += QStringLiteral("),");
}

// The running balance of one part at one position. It starts from the month table and is moved by
// each line, so a later line of the same goods sees what the earlier ones left: from 10, lines of
// 4 and 3 find 10 and then 6.
struct TBalance {
    QString WarehouseCode, PositionCode, PartNumber;
    double UnitPrice = 0, FinalQuantity = 0, FinalAmount = 0;
};

// The customer side of a sales delivery.
struct TCustomerPoints {
    QString CustomerNO;
    bool Paid = false;       // paid with points
    int TakesPart = 0;       // customer.UsePoints
    int OnHand = 0;
    // IncPoints is signed: negative when the delivery is paid with points, positive when it earns
    // them. Both stay 0 otherwise and are written to the header in that case too.
    int IncPoints = 0, RemainPoints = 0;
};

// The state of a single posting. Tuples, totals and balances pile up in its fields, so an object
// serves one call of Run and is then dropped. It keeps references to the context, the member and
// the error text, which must outlive it.
class TOutboundRun {
public:
    TOutboundRun(TPostingContext& c, const TOutboundMember& m, const QString& no, QString& err,
                 bool stockTaking, const QDateTime& biz)
        : ctx(c), conn(c.Conn), member(m), voucherNO(no), ErrorMessage(err),
          bInStockTaking(stockTaking), businessDate(biz) {}

    bool Run();

private:
    // Returns false so that a step can set the message and leave in one statement.
    bool Refuse(const QString& message) {
        ErrorMessage = message;
        return false;
    }
    bool ReadPoints();
    void LockBalances();
    bool DrawOnOrders();
    bool PostLine(TOutLine& line);
    void ReadReservedStock();
    void LockLots();
    bool ReservedStock(const TOutLine& line);
    void AppendLineTuple(const TOutLine& line);
    TBatchIssue IssueOf(const TOutLine& line) const;
    void WriteCustomerPrices();
    void EarnPoints();
    bool WithinProductionQuota();
    void CloseOutRequests();
    // The costing pass and the line pass both ask here, so a position is costed and posted under
    // the same price mode.
    TPriceMode PriceModeOf(const QString& wh, const QString& pos) { return priceModes.Of(wh, pos); }
    void RecomputeSaleAmounts(TOutLine& line) const;
    void PlaceColumns();

    // The places of the columns the line pass reads and writes, resolved once for the set.
    struct TPlaces {
        // -1 reads as a null value through TOutLine::Value but must not be written to.
        // PlaceColumns replaces each of these with a real place as soon as there is a line.
        int Part = -1, Wh = -1, Pos = -1, No = -1, Quantity = -1, Price = -1, Amount = -1, PlannedPrice = -1,
            SalePrice = -1, ActualAmount = -1, NoTaxAmount = -1, LowerLimit = -1, LockQOH = -1, PickMode = -1,
            RemainingQuantity = -1, RemainingUnitPrice = -1, RemainingAmount = -1;
        std::vector<int> Written;  // per member.LineColumns; -1: the document's number
    } at;

    // Members are initialised in the order they are declared: `s` is bound through ctx and
    // priceModes through conn, so these two must stay above them.
    TPostingContext& ctx;
    TMyConnection& conn;
    const TOutboundMember& member;
    const QString voucherNO;
    QString& ErrorMessage;
    // Chooses the month table's columns for issues and turns the sign of the quantities booked
    // there.
    const bool bInStockTaking;
    const QDateTime businessDate;
    const TPostingSettings& s = ctx.Settings;

    QString monthTable, writable, offseted, lineTable, qtyColumn, amountColumn;
    TOutLineSet lines;
    QHash<QString, TBalance> balances;
    TDocumentLots lots;
    QHash<QString, double> reservedByPart;  // by the part number as the line carries it
    TPriceModeCache priceModes{conn};
    // Filled by DrawOnOrders, a number once for every line that names it, and read by
    // CloseOutRequests.
    QStringList requests;
    TCustomerPoints points;
    // `total` is the cost of the lines and goes to the header; `totalCharged` is what the customer
    // pays and is the basis for earned points.
    double total = 0, totalCharged = 0;
    QString lineTuples, monthTuples, priceTuples;
    QString quotedNO;  // the document's number as the line tuples write it
    TPostedLineValues posted;  // the copies of the header's stamp the lines are written with
};

// The customer row is locked before it is read: two deliveries to one customer add their
// points one after the other.
bool TOutboundRun::ReadPoints() {
    TMyQuery q(conn);
    q.Open(QStringLiteral("select CustomerNO,ifnull(UsePoints,0),ifnull(TotalPoints,0) from xsdhz where VoucherNO=%1").arg(SqlStr(voucherNO)));
    if (q.RecordCount() == 0) return true;
    points.CustomerNO = q.Value(0, 0).AsString();
    const bool savedPaid = q.Value(0, 1).AsInteger() == 1;
    const int totalPoints = int(q.Value(0, 2).AsInteger());
    // Run in both cases, paid or not, because EarnPoints later adds to the balance read here.
    q.Open(QStringLiteral("select ifnull(UsePoints,0),ifnull(PointsOnHand,0) from customer where customerno=%1 for update").arg(SqlStr(points.CustomerNO)));
    if (q.RecordCount() > 0) {
        points.TakesPart = int(q.Value(0, 0).AsInteger());
        points.OnHand = int(q.Value(0, 1).AsInteger());
    }
    // All conditions must hold, or the delivery is posted as an ordinary one and its header flag
    // is written as 0. With 300 points needed and 250 on hand, the points are not used and the
    // sale prices stay.
    points.Paid = savedPaid && s.GetGoods != 0 && s.UsePoints != 0 && points.TakesPart != 0 && totalPoints <= points.OnHand;
    if (!points.Paid) return true;
    // The points come off at once, under the row lock taken above. For 300 needed and 500 on hand,
    // IncPoints becomes -300 and RemainPoints 200.
    conn.ExecSQL(QStringLiteral("update customer set PointsOnHand=PointsOnHand-%1 where customerno=%2").arg(QString::number(totalPoints), SqlStr(points.CustomerNO)));
    points.IncPoints = -totalPoints;
    points.RemainPoints = points.OnHand - totalPoints;
    // The saved lines are set to zero before Run loads them, so the loaded lines carry the zeros
    // on and no charge is counted for them.
    conn.ExecSQL(QStringLiteral("update xsd set SalePrice=0,NoTaxSalePrice=0,NoTaxAmount=0,DR=100,DA=0,Tax=0,ActualAmount=0 where voucherno=%1").arg(SqlStr(voucherNO)));
    return true;
}

// Zero rows first for keys without a balance, then every balance row of the document's goods
// at every position, locked in key order. Without the zero rows two postings of goods that
// have no row yet would hold gap locks and then both wait to insert.
void TOutboundRun::LockBalances() {
    // One key per line, repeated goods included; the keys name the positions that must have a row.
    std::vector<TBalanceKey> keys;
    keys.reserve(lines.size());
    for (const auto& l : lines) keys.push_back({l.Str(at.Part), l.Str(at.Wh), l.Str(at.Pos)});
    // Every position's row of the goods: the reserved stock is held against the goods' balance
    // over all positions.
    for (const TBalanceRow& b : LockBalanceRows(conn, monthTable, keys, s.FormatPriceFloat, true))
        balances.insert(StockKey(b.PartNumber, b.WarehouseCode, b.PositionCode),
                        TBalance{b.WarehouseCode, b.PositionCode, b.PartNumber, b.UnitPrice, b.FinalQuantity, b.FinalAmount});
}

// Every line drawn from an order or request takes its quantity off the order line, which is
// read locked so that two postings take its remainder one after the other.
bool TOutboundRun::DrawOnOrders() {
    // Runs on the lines as loaded, before the costing pass can split them, so each line of the
    // document is drawn once with its full quantity.
    const int qp = s.FormatQtyFloat;
    const QString orderTable = GetVoucherTable(member.OrderType), hzTable = GetVoucherHzTable(member.OrderType);
    for (const auto& line : lines) {
        const QString orderNO = line.Str(member.OrderVoucherColumn);
        // A line that names no order draws on none.
        if (orderNO.isEmpty()) continue;
        // Repeated numbers do no harm: closing a request a second time writes the same figures.
        if (member.OrderType == vtCKSQD) requests << orderNO;
        if (!IsVoucherKeepedAccount(conn, member.OrderType, orderNO))
            return Refuse(FormatLang(member.OrderNotPostedKey, {orderNO}));
        const int orderLine = line.Int(member.OrderLineColumn);
        TOrderLineFigures figures;
        // Read anew for each line, after the updates of the lines before it. Two lines on one
        // order line therefore share its remainder: with 10 left, a line of 6 leaves 4, and a
        // second line of 5 finds 4.
        if (!GetInOutRemainQuantityLocked(conn, member.OrderType, orderNO, ErrorMessage, figures,
                                          line.Str(QStringLiteral("PartNumber")), orderLine))
            return false;
        const double quantity = line.Num(QStringLiteral("Quantity"));
        // A user with MoreThanOrder may go past the remainder, which then turns negative: 4 left
        // and 5 drawn gives -1.
        if (!ctx.User.MoreThanOrder && IsLessFloat(qp, figures.RemainingQuantity, quantity))
            return Refuse(FormatLang(member.OrderShockKey, {line.Int(QStringLiteral("NO"))}));
        const QString q = SqlFloat(quantity, qp);
        // The drawn quantity is added on one side and taken off on the other, in the database, so
        // the sum of the two columns stays what it was.
        conn.ExecSQL(QStringLiteral("update %1 set OutQuantity=ifnull(OutQuantity,0)+%2,RemainingQuantity=ifnull(RemainingQuantity,0)-%2 where VoucherNO=%3 and NO=%4")
                         .arg(orderTable, q, SqlStr(orderNO), QString::number(orderLine)));
        // The header totals move by the same rounded text as the line, which keeps both in step.
        conn.ExecSQL(QStringLiteral("update %1 set TotalRemainingQty=TotalRemainingQty-%2,TotalOutQty=TotalOutQty+%2 where VoucherNO=%3")
                         .arg(hzTable, q, SqlStr(orderNO)));
    }
    return true;
}

// Works out the money columns of a sales line from its quantity, prices, DR and tax rate. DR is
// the percentage charged, and the rate is a fraction. With Q 10, price 11.3, price without tax 10,
// rate 0.13 and DR 80, DA is 22.6, the amount without tax 80, the tax 10.4 and the amount charged
// 90.4.
void TOutboundRun::RecomputeSaleAmounts(TOutLine& line) const {
    const double Q = line.Num(QStringLiteral("Quantity")), price = line.Num(QStringLiteral("SalePrice")),
                 noTax = line.Num(QStringLiteral("NoTaxSalePrice")), DR = line.Num(QStringLiteral("DR")),
                 rate = line.Num(QStringLiteral("TaxRate"));
    double DA = 0, noTaxAmount = 0, tax = 0, actual = 0;
    // A zero quantity or sale price leaves all four amounts at 0, even when the price without tax
    // is not zero.
    if (Q * price == 0) {
    } else if (DR == 0) {
        // DR 0 is taken as no discount, not as free of charge; the formulas below would turn it
        // into zero amounts. The example line would give 100, 13 and 113.
        noTaxAmount = Q * noTax;
        tax = rate * Q * noTax;
        actual = (rate + 1) * Q * noTax;
    } else {
        DA = (1 - DR / 100) * Q * price;
        noTaxAmount = DR / 100 * Q * noTax;
        tax = rate * DR / 100 * Q * noTax;
        actual = (rate + 1) * DR / 100 * Q * noTax;
    }
    line.Set(QStringLiteral("DA"), DA);
    line.Set(QStringLiteral("NoTaxAmount"), noTaxAmount);
    line.Set(QStringLiteral("Tax"), tax);
    line.Set(QStringLiteral("ActualAmount"), actual);
}

void TOutboundRun::PlaceColumns() {
    // front() needs a line; without any, the places stay at -1.
    if (lines.empty()) return;
    // One line is enough, since all lines of the set share their columns. Place adds a column the
    // statement did not return, and such a column reads as null until it is set, so columns of one
    // document kind can be named for both.
    const TOutLine& l = lines.front();
    at.Part = l.Place(QStringLiteral("PartNumber"));
    at.Wh = l.Place(QStringLiteral("WarehouseCode"));
    at.Pos = l.Place(QStringLiteral("PositionCode"));
    at.No = l.Place(QStringLiteral("NO"));
    at.Quantity = l.Place(QStringLiteral("Quantity"));
    // The member decides where cost goes: UnitPrice and Amount for issues, CostPrice and
    // CostAmount for sales.
    at.Price = l.Place(member.PriceColumn);
    at.Amount = l.Place(member.AmountColumn);
    at.PlannedPrice = l.Place(QStringLiteral("UnitPrice_wz"));
    at.SalePrice = l.Place(QStringLiteral("SalePrice"));
    at.ActualAmount = l.Place(QStringLiteral("ActualAmount"));
    at.NoTaxAmount = l.Place(QStringLiteral("NoTaxAmount"));
    at.LowerLimit = l.Place(QStringLiteral("LowerLimit"));
    at.LockQOH = l.Place(QStringLiteral("lockQOH"));
    at.PickMode = l.Place(QStringLiteral("PickMode"));
    at.RemainingQuantity = l.Place(QStringLiteral("RemainingQuantity"));
    at.RemainingUnitPrice = l.Place(QStringLiteral("RemainingUnitPrice"));
    at.RemainingAmount = l.Place(QStringLiteral("RemainingAmount"));
    // Kept in the order of member.LineColumns, because AppendLineTuple walks both lists with one
    // index.
    at.Written.clear();
    for (const auto& c : member.LineColumns)
        at.Written.push_back(c.Name.compare(QStringLiteral("VoucherNO"), Qt::CaseInsensitive) == 0 ? -1 : l.Place(c.Name));
}

bool TOutboundRun::Run() {
    TStockPostingStart start;
    // Supplies the month table, the writable flag and the number of the document being reversed,
    // if there is one; the steps below depend on all three.
    if (!StartStockPosting(ctx, member.Type, voucherNO, businessDate, bInStockTaking, start, ErrorMessage)) return false;
    monthTable = start.MonthTable;
    writable = start.Writable;
    offseted = start.OffsetedVoucherNO;
    // Built from the same business date as the header stamp further down, so lines and header
    // carry the same time.
    posted = PostedLineValues(SqlStr(DateTimeToStr(businessDate, FixedFormatSettings)), start.DocDate);
    // Shortages are covered from other package levels first. Only a document that will be
    // posted gets there, and its conversions share its transaction: they stay only with it.
    // Whether they succeed is not looked at; a shortage left is met by the guards below.
    if (TDM* dm = ctx.DataModule; dm && &dm->dmglobal == &conn) {
        // Reached when the data module's global connection is the one this posting uses; on any
        // other connection the conversions would lie outside the transaction. Their message is
        // kept apart from ErrorMessage.
        QString unpackMessage;
        // Must run before the lines and balances are read, or the pass would work with the stock
        // as it was before the conversions.
        UnPack(ctx, *dm, member.Type, voucherNO, unpackMessage);
    }

    lineTable = GetVoucherTable(member.Type);
    if (member.Sales) {
        qtyColumn = QStringLiteral("SaleQuantity");
        amountColumn = QStringLiteral("SaleAmount");
        // Stands before the lines are loaded because it may rewrite their prices in the table.
        if (!ReadPoints()) return false;
    } else {
        qtyColumn = bInStockTaking ? QStringLiteral("ProfitAndLossQuantity") : QStringLiteral("OutStockingQuantity");
        amountColumn = bInStockTaking ? QStringLiteral("ProfitAndLossAmount") : QStringLiteral("OutStockingAmount");
    }
    // From here on the lines live in memory, and the table's copy is not brought up to date until
    // the bulk insert below.
    lines = LoadOutLines(conn, member.LinesSql.arg(SqlStr(voucherNO)));
    PlaceColumns();
    QStringList parts;
    std::vector<std::pair<QString, QString>> positions;
    parts.reserve(qsizetype(lines.size()));
    positions.reserve(lines.size());
    for (const auto& l : lines) {
        parts << l.Str(at.Part);
        positions.emplace_back(l.Str(at.Wh), l.Str(at.Pos));
    }
    // The price modes of all positions are fetched ahead, so the lookups for each line need not go
    // to the database one by one.
    priceModes.Preload(positions);
    // Shared: a split line inserted later names its goods row.
    LockGoodsRows(conn, parts, false);
    // Goods rows, balances, orders, then batches: keep the locks in this order, since postings
    // that lock in different orders can deadlock.
    LockBalances();
    if (!DrawOnOrders()) return false;
    // Must follow DrawOnOrders: a quantity this document has just drawn is no longer reserved, and
    // an earlier read would count it against the document's own lines.
    ReadReservedStock();

    TFifoPassColumns cols{member.Type, QStringLiteral("WarehouseCode"), QStringLiteral("PositionCode"),
                          QStringLiteral("WarehouseCode"), member.PriceColumn, member.AmountColumn,
                          member.Sales, {}};
    // Sale amounts depend on the quantity, so a sales line whose quantity the costing pass changes
    // has them worked out again. Issue lines have no such amounts.
    if (member.Sales) cols.Resized = [this](TOutLine& l) { RecomputeSaleAmounts(l); };
    // May append pieces of split lines to the vector, so no reference or iterator into `lines` may
    // be held across it. The places stay valid, as they belong to the shared columns.
    if (!RunFifoPass(ctx, cols, lines, writable, offseted,
                     [this](const QString& wh, const QString& pos) { return PriceModeOf(wh, pos); }, ErrorMessage))
        return false;

    // Waits for the costing pass because the batch needs are taken from the final lines, pieces
    // included.
    LockLots();
    // Room for the text of large documents; the figures affect speed, not the result.
    lineTuples.reserve(qsizetype(lines.size()) * 192);
    monthTuples.reserve(qsizetype(lines.size()) * 96);
    for (auto& line : lines)
        if (!PostLine(line)) return false;
    // Follows the loop because the lines draw on the batches through `lots`, and the result is
    // written for all of them together.
    lots.Write(ctx);

    if (member.Sales) {
        WriteCustomerPrices();
        EarnPoints();
    }
    QStringList updates;
    QStringList names;
    for (const auto& c : member.LineColumns) {
        names << c.Name;
        // Columns without the flag are written just when a tuple inserts a new row, such as the
        // piece of a split line; on an existing line they keep their saved value.
        if (c.Updated) updates << QStringLiteral("%1 = values(%1)").arg(c.Name);
    }
    lineTuples.chop(1);
    // Saved lines meet their own key and are updated, pieces with new numbers are inserted. Names,
    // tuples and the tails of `posted` must list the same columns in the same order.
    conn.ExecSQL(QStringLiteral("insert into %1 (%2) values %3 on duplicate key update %4")
                     .arg(lineTable, names.join(u',') + posted.ColumnsTail, lineTuples, updates.join(u',') + posted.UpdatesTail));
    monthTuples.chop(1);
    // The tuples of a stock-taking carry negated quantities, so its stock is changed by adding. An
    // issue of 5 books 5 and lowers the balance by 5; in a stock-taking it books -5, and adding -5
    // lowers the balance just the same.
    const QString sign = bInStockTaking ? QStringLiteral("+") : QStringLiteral("-");
    // For an existing row the final figures move by the booked quantity, and the finals in the
    // tuple are used for a new row only. Several tuples for one key are applied in turn, so their
    // quantities add up and the last price remains. Each half has its own arg call, which keeps a
    // percent sign in the tuples from being read as a placeholder.
    conn.ExecSQL(QStringLiteral("insert into `%1` (PartNumber,UnitPrice,WarehouseCode,PositionCode,%2,%3,FinalQuantity,FinalAmount) values %4")
                     .arg(monthTable, qtyColumn, amountColumn, monthTuples) +
                 QStringLiteral(" on duplicate key update UnitPrice=values(UnitPrice),%1=ifnull(%1,0)+values(%1),%2=ifnull(%2,0)+values(%2),FinalQuantity=ifnull(FinalQuantity,0)%3values(%1),FinalAmount=ifnull(FinalAmount,0)%3values(%2)")
                     .arg(qtyColumn, amountColumn, sign));
    // The same date gives the same text as the stamp in PostOutbound, which is what a look after a
    // lost COMMIT answer compares.
    const QString who = SqlStr(ctx.User.UserName), when = SqlStr(DateTimeToStr(businessDate, FixedFormatSettings));
    if (member.Sales)
        conn.ExecSQL(QStringLiteral("update xsdhz set IncPoints=%1,RemainPoints=%2,UsePoints=%3,TotalCostAmount=%4,KAName=%5,KeepingAccountDate=%6,ServerTimeOfKA=now() where VoucherNO=%7")
                         .arg(QString::number(points.IncPoints), QString::number(points.RemainPoints),
                              QString::number(points.Paid ? 1 : 0), SqlFloat(total, 8), who, when, SqlStr(voucherNO)));
    else
        conn.ExecSQL(QStringLiteral("update %1 set TotalAmount=%2,KAName=%3,KeepingAccountDate=%4,ServerTimeOfKA=now() where VoucherNO=%5")
                         .arg(GetVoucherHzTable(member.Type), SqlFloat(total, 8), who, when, SqlStr(voucherNO)));
    // Needed when the line tuples did not already carry the copies of the stamp.
    if (!posted.Written()) StampPostedLines(conn, lineTable, voucherNO);
    if (!member.Sales) {
        // Both steps read what the statements above have saved, so they cannot move up.
        if (!WithinProductionQuota()) return false;
        CloseOutRequests();
    }
    return true;
}

// Prices one line, moves its balance in memory, applies the checks and appends its tuples. Lines
// must come one after the other, since each starts from the balance the previous one left.
bool TOutboundRun::PostLine(TOutLine& line) {
    const int qp = s.FormatQtyFloat;
    const QString part = line.Str(at.Part), wh = line.Str(at.Wh), pos = line.Str(at.Pos);
    const int no = line.Int(at.No);
    const double quantity = line.Num(at.Quantity);
    const QString key = StockKey(part, wh, pos);
    auto it = balances.find(key);
    // Goods without a balance row start from zero quantity, price and amount.
    if (it == balances.end()) it = balances.insert(key, TBalance{wh, pos, part});
    const double R = it->FinalQuantity, P = it->UnitPrice, A = it->FinalAmount;

    const TPriceMode mode = PriceModeOf(wh, pos);
    // In these modes the cost is the price of the running balance. In the modes not named here,
    // price and amount stay as the line brings them from the costing pass.
    if (mode == TPriceMode::pmMWA || (member.Sales && mode == TPriceMode::pmWA)) {
        line.Set(at.Price, P);
        // An issue line with no quantity keeps its amount, so it can change the value of the stock
        // alone. With a balance price of 4, a line of 5 costs 20.
        if (member.Sales || std::fabs(quantity) > 1e-12) line.Set(at.Amount, quantity * P);
    } else if (member.Sales && mode == TPriceMode::pmPP) {
        const double planned = line.Num(at.PlannedPrice);
        line.Set(at.Price, planned);
        line.Set(at.Amount, quantity * planned);
    }
    // Read after the price has been settled, since the branches above may have replaced the
    // amount.
    const double cost = line.Num(at.Amount);
    if (member.Sales) {
        // A tuple per line: when the same goods stand on several lines, the last price is the one
        // kept for the customer.
        if (s.bAutoCusPrice && !points.CustomerNO.isEmpty())
            priceTuples += QStringLiteral("(%1,%2,%3),").arg(SqlStr(points.CustomerNO), SqlStr(part),
                                                             SqlFloat(line.Num(at.SalePrice), s.FormatPriceFloat));
        totalCharged += line.Num(at.ActualAmount);
        // Only sales are held against their cost: a reversing line gives back a sale and has
        // nothing to compare.
        const double noTax = line.Num(at.NoTaxAmount);
        // Compares the amount without tax with the cost, in the decimals set for amounts. Equal
        // figures pass: 100 against a cost of 100 is posted, 99 is refused.
        if (ctx.User.No_Profit && IsPositiveFloat(qp, quantity) && IsLessFloat(s.FormatAmountFloat, noTax, cost))
            return Refuse(FormatLang(QStringLiteral("KAAbnormalNO-Profit"),
                                     {CR, voucherNO, CR, no, CR, SqlFloat(noTax, s.FormatAmountFloat), CR,
                                      SqlFloat(cost, s.FormatAmountFloat), CR}));
    }
    total += cost;
    // The amount falls by the cost of this line, and the balance takes over the line's price, not
    // the quotient of the two. From 10 pieces worth 40, a line of 4 at 5 leaves 6 pieces worth 20
    // and the price 5.
    const double Q1 = R - quantity, A1 = A - cost, P1 = line.Num(at.Price);
    it->FinalQuantity = Q1;
    it->FinalAmount = A1;
    it->UnitPrice = P1;

    // Gets the quantity before and after the line; an empty answer means no objection.
    const QString refusal = CheckStockLimits(
        ctx.User, qp, {wh, pos, part, voucherNO, no, quantity, line.Num(at.LowerLimit)}, R, Q1);
    if (!refusal.isEmpty()) return Refuse(refusal);
    // The balance already includes this line at this point, which the reservation check relies on.
    // Lines drawn from an order that itself reserves stock have lockQOH 1 and skip it, as they use
    // up their own reservation.
    if (line.Int(at.LockQOH) == 0 && !ReservedStock(line)) return false;

    const double sgn = bInStockTaking ? -1 : 1;
    // Month figures are written with 8 decimals, finer than the configured decimals the document
    // lines get.
    AppendTuple(monthTuples, {SqlStr(part), SqlFloat(P1, 8), SqlStr(wh), SqlStr(pos), SqlFloat(sgn * quantity, 8),
                              SqlFloat(sgn * cost, 8), SqlFloat(Q1, 8), SqlFloat(A1, 8)});
    // The line keeps the balance as it stood right after it, and AppendLineTuple writes it to the
    // table.
    line.Set(at.RemainingQuantity, Q1);
    line.Set(at.RemainingUnitPrice, P1);
    line.Set(at.RemainingAmount, A1);

    const int pick = line.Int(at.PickMode);
    if (pick != 0 && !offseted.isEmpty()) {
        // A reversal hands back what the reversed document took, found by that document's number.
        ReturnBatches(ctx, voucherNO, offseted, no, member.BatchVoucherName);
    } else if (pick != 0) {
        // Takes the batches out of the locked lots in memory, and is refused with a message of its
        // own.
        if (!WithdrawBatches(ctx, lots, IssueOf(line), member.BatchVoucherName, ErrorMessage)) return false;
    }
    // Comes last, when nothing on the line will change any more.
    AppendLineTuple(line);
    return true;
}

// The quantity that posted requests or orders reserve, for the goods of every line, read in
// one statement once the lines have drawn on their own orders. Neither the costing pass nor
// the line pass changes an order or request, so each line checks the figure a read of its own
// would give; split pieces carry their line's part number.
void TOutboundRun::ReadReservedStock() {
    // PostLine asks for a reservation on lines with lockQOH 0 only; without such a line the read
    // is spared.
    if (std::none_of(lines.begin(), lines.end(), [this](const TOutLine& l) { return l.Int(at.LockQOH) == 0; }))
        return;
    TMyQuery q(conn);
    // Counted are lines with a remainder whose document is posted, reserves stock, still has
    // something outstanding and is not offset.
    q.Open(QStringLiteral("select d.PartNumber,(select ifnull(sum(RemainingQuantity),0) from %1 WHERE voucherno IN (SELECT voucherno FROM %2 where KeepingAccountDate IS NOT NULL AND lockQOH=1 and TotalRemainingQty>0 AND `offset`=0) AND Partnumber=d.PartNumber AND RemainingQuantity>0) lockQty from %3 d where d.VoucherNO=%4")
               .arg(member.ReserveLineTable, member.ReserveHzTable, lineTable, SqlStr(voucherNO)));
    // Goods on several lines come back several times with the same figure, so insert overwrites
    // where adding would count the reservation twice.
    for (int r = 0; r < q.RecordCount(); ++r) reservedByPart.insert(q.Value(r, 0).AsString(), q.Value(r, 1).AsFloat());
}

// Stock that posted requests or orders reserve may not be issued for anything else: the
// goods' balance over every position, after this line, must still cover it.
bool TOutboundRun::ReservedStock(const TOutLine& line) {
    const QString part = line.Str(at.Part);
    // Goods not found in the map give 0, which means nothing is reserved.
    const double reserved = reservedByPart.value(part);
    if (reserved <= 0) return true;
    double T = 0;
    // Adds up all positions, with the current line already taken off. Letter case is ignored
    // because the month table may spell a part number differently from the line.
    for (const auto& b : balances)
        if (b.PartNumber.compare(part, Qt::CaseInsensitive) == 0) T += b.FinalQuantity;
    const double quantity = line.Num(at.Quantity);
    if (!IsLessFloat(s.FormatQtyFloat, T, reserved)) return true;
    // The message shows the stock before the line. With 9 left after a line of 2 and 10 reserved,
    // it names 11, 10 and 2.
    return Refuse(FormatLang(QStringLiteral("lockexceedor"),
                             {line.Int(at.No), part, SqlFloat(T + quantity, s.FormatQtyFloat),
                              SqlFloat(reserved, s.FormatQtyFloat), SqlFloat(quantity, s.FormatQtyFloat)}));
}

// LockLots and PostLine both build their request here, so what is locked and what is withdrawn are
// described alike.
TBatchIssue TOutboundRun::IssueOf(const TOutLine& line) const {
    return {voucherNO, line.Int(at.No), line.Str(at.Part), line.Str(at.Wh), line.Str(at.Pos), line.Num(at.Quantity), line.Int(at.PickMode)};
}

// The batches every line of the document draws on are locked together, after the cost
// layers and before the first line draws; a reversal draws none, it gives back.
void TOutboundRun::LockLots() {
    if (!offseted.isEmpty()) return;
    std::vector<TBatchIssue> issues;
    // Lines that pick no batches are handed over as well, with their PickMode of 0.
    for (const auto& l : lines) issues.push_back(IssueOf(l));
    lots.Lock(ctx, issues);
}

void TOutboundRun::AppendLineTuple(const TOutLine& line) {
    // Quoted once and reused, as the number is the same in every tuple.
    if (quotedNO.isEmpty()) quotedNO = SqlText(QVariant(voucherNO));
    lineTuples += u'(';
    for (size_t i = 0; i < member.LineColumns.size(); ++i) {
        if (i > 0) lineTuples += u',';
        if (at.Written[i] < 0) {
            lineTuples += quotedNO;
            continue;
        }
        // A reference, not a copy; a line without a value at this place gives a null, which text
        // columns write as NULL and number columns as 0.
        const QVariant& v = line.Value(at.Written[i]);
        switch (member.LineColumns[i].Kind) {
        case TLineValue::Text: AppendSqlText(lineTuples, v); break;
        // -1 stands for a whole number, not for a count of decimals.
        case TLineValue::Int: lineTuples += SqlNumber(v, -1); break;
        case TLineValue::Qty: lineTuples += SqlNumber(v, s.FormatQtyFloat); break;
        case TLineValue::Price: lineTuples += SqlNumber(v, s.FormatPriceFloat); break;
        case TLineValue::Amount: lineTuples += SqlNumber(v, s.FormatAmountFloat); break;
        case TLineValue::Rate: lineTuples += SqlNumber(v, 6); break;
        case TLineValue::DR: lineTuples += SqlNumber(v, s.FormatDRFloat); break;
        }
    }
    // Closes the tuple with the stamp copies, whose columns Run appends to the name list.
    lineTuples += posted.ValuesTail;
    lineTuples += QStringLiteral("),");
}

void TOutboundRun::WriteCustomerPrices() {
    // Empty when the setting is off or the delivery has no customer; an insert without tuples
    // would be invalid SQL.
    if (priceTuples.isEmpty()) return;
    priceTuples.chop(1);
    conn.ExecSQL(QStringLiteral("insert into cus_wz (CustomerNo,PartNumber,SalePrice) values %1 on duplicate key update SalePrice=values(SalePrice)").arg(priceTuples));
}

// Points are whole numbers; a half rounds to the even number.
void TOutboundRun::EarnPoints() {
    // A delivery paid with points earns none, and a zero UseMoney must not reach the division
    // below.
    if (points.Paid || s.UseMoney <= 0 || s.GetPoints <= 0 || points.TakesPart != 1) return;
    // GetPoints are earned for each UseMoney charged: 1000 charged, with 100 and 2 set, gives 20
    // points.
    const double E = totalCharged / s.UseMoney * s.GetPoints;
    points.IncPoints = int(std::nearbyint(E));
    points.RemainPoints = int(std::nearbyint(E + points.OnHand));
    // Added in the database to the row that ReadPoints locked.
    conn.ExecSQL(QStringLiteral("update customer set PointsOnHand=PointsOnHand+%1 where customerno=%2")
                     .arg(QString::number(points.IncPoints), SqlStr(points.CustomerNO)));
}

// Issues to a production order stay within its material quota; the lines are saved by now, so
// the order's issued total counts this document as posted, split lines included.
bool TOutboundRun::WithinProductionQuota() {
    std::vector<TQuotaLine> quota;
    quota.reserve(lines.size());
    // Column does not add a missing name but gives -1, which then reads as an empty text or 0.
    const auto column = [this](const char* name) { return lines.empty() ? -1 : lines.front().Column(QString::fromLatin1(name)); };
    const int order = column("MOVoucherNO"), scrap = column("ScrapRate"), limit = column("SOQuotaLimit");
    for (const auto& l : lines)
        quota.push_back({l.Int(at.No), l.Str(at.Part), l.Str(order), l.Num(at.Quantity), l.Num(scrap), l.Int(limit) == 1});
    return CheckProductionQuota(conn, s.FormatQtyFloat, quota, ErrorMessage);
}

// A request whose every open line is of goods kept by kind code 1 is closed as fully issued.
void TOutboundRun::CloseOutRequests() {
    // Works on the figures DrawOnOrders has saved, so this document's own issues are already off
    // the remainders.
    for (const QString& no : std::as_const(requests)) {
        TMyQuery q(conn);
        q.Open(QStringLiteral("select sum(if(wz.step<>1 and outreq.RemainingQuantity>0,1,0)) ReqRmn,sum(outreq.Quantity) Quantity from outreq join wz on outreq.partnumber=wz.partnumber where outreq.voucherno=%1")
                   .arg(SqlStr(no)));
        // Any open line of other goods makes the sum non-zero and leaves the request open. A
        // request without matching rows gives NULL and is passed over as well.
        if (q.RecordCount() == 0 || q.Value(0, 0).IsNull() || q.Value(0, 0).AsFloat() != 0) continue;
        // For example, a line of 10 with 3 left is set to 10 issued and 0 remaining.
        conn.ExecSQL(QStringLiteral("update outreq set OutQuantity=Quantity,RemainingQuantity=0 where voucherno=%1 and RemainingQuantity>0").arg(SqlStr(no)));
        // The issued total is the full ordered quantity, matching the lines just closed.
        conn.ExecSQL(QStringLiteral("update outreqhz set TotalRemainingQty=0,TotalOutQty=%1 where VoucherNO=%2")
                         .arg(SqlFloat(q.Value(0, 1).AsFloat(), s.FormatQtyFloat), SqlStr(no)));
    }
}

using C = TLineColumn;
using V = TLineValue;

}  // namespace

// Memo is written back on every line: a memo that reads "null" is stored as NULL.
const TOutboundMember& StockOutMember() {
    // Built at the first call and shared afterwards. The initialisers are positional, so their
    // order must follow TOutboundMember. UnitPrice_wz has its own name because ckd.* already
    // returns a UnitPrice, and lockQOH becomes 1 just for lines whose request reserves stock.
    static const TOutboundMember m{
        vtCKD, &RecUSER::KeepingAccountsOfOutBill,
        QStringLiteral("select ckd.*,wz.UnitPrice as UnitPrice_wz,wz.PickMode,wz.SOQuotaLimit,wz.ScrapRate,wz.LowerLimit,ifnull(outreqhz.lockQOH,0) lockQOH from ckd inner join wz on ckd.PartNumber=wz.PartNumber and ckd.VoucherNO=%1 left join outreqhz on ckd.OR_VoucherNo=outreqhz.VoucherNO and outreqhz.lockQOH=1 order by ckd.NO"),
        QStringLiteral("UnitPrice"), QStringLiteral("Amount"), QStringLiteral("Out"),
        QStringLiteral("OR_VoucherNo"), QStringLiteral("OR_NO"), vtCKSQD, QStringLiteral("outreqnotka"),
        QStringLiteral("ShockOfRelatedReq"), QStringLiteral("outreq"), QStringLiteral("outreqhz"), false,
        {C{"VoucherNO", V::Text, false}, C{"No", V::Int, false}, C{"PartNumber", V::Text, false},
         C{"UnitPrice", V::Price, true}, C{"Quantity", V::Qty, true}, C{"Amount", V::Amount, true},
         C{"WarehouseCode", V::Text, false}, C{"PositionCode", V::Text, false}, C{"Memo", V::Text, true},
         C{"RemainingQuantity", V::Qty, true}, C{"RemainingUnitPrice", V::Price, true},
         C{"RemainingAmount", V::Amount, true}, C{"MOVoucherNO", V::Text, false},
         C{"OR_VoucherNo", V::Text, false}, C{"OR_No", V::Int, false}, C{"F_VoucherNO", V::Text, true},
         C{"F_NO", V::Int, true}, C{"F_VoucherType", V::Text, true}}};
    return m;
}

const TOutboundMember& SalesDeliveryMember() {
    // Cost goes to CostPrice and CostAmount, leaving SalePrice to the customer's side. The quota
    // columns are not selected, since Run checks the quota for non-sales documents alone.
    static const TOutboundMember m{
        vtXSCKD, &RecUSER::KeepingAccountsOfSBill,
        QStringLiteral("select xsd.*,wz.UnitPrice as UnitPrice_wz,wz.PickMode,wz.LowerLimit,ifnull(orderhz.lockQOH,0) lockQOH from xsd inner join wz on xsd.PartNumber=wz.PartNumber and xsd.VoucherNO=%1 left join orderhz on xsd.SO_VoucherNo=orderhz.VoucherNO and orderhz.lockQOH=1 order by xsd.NO"),
        QStringLiteral("CostPrice"), QStringLiteral("CostAmount"), QStringLiteral("Sale"),
        QStringLiteral("SO_VoucherNo"), QStringLiteral("SO_NO"), vtXSDHD, QStringLiteral("ordernotka"),
        QStringLiteral("ShockOfRelatedOrder"), QStringLiteral("`order`"), QStringLiteral("orderhz"), true,
        {C{"VoucherNO", V::Text, false}, C{"No", V::Int, false}, C{"SO_VoucherNO", V::Text, false},
         C{"SO_No", V::Int, false}, C{"PartNumber", V::Text, false}, C{"TaxRate", V::Rate, false},
         C{"CostPrice", V::Price, true}, C{"SalePrice", V::Price, true}, C{"NoTaxSalePrice", V::Price, true},
         C{"Quantity", V::Qty, true}, C{"NoTaxAmount", V::Amount, true}, C{"DR", V::DR, false},
         C{"DA", V::Amount, true}, C{"Tax", V::Amount, true}, C{"ActualAmount", V::Amount, true},
         C{"CostAmount", V::Amount, true}, C{"WarehouseCode", V::Text, false}, C{"PositionCode", V::Text, false},
         C{"Memo", V::Text, true}, C{"RemainingQuantity", V::Qty, true}, C{"RemainingUnitPrice", V::Price, true},
         C{"RemainingAmount", V::Amount, true}, C{"F_VoucherNO", V::Text, true}, C{"F_NO", V::Int, true},
         C{"F_VoucherType", V::Text, true}}};
    return m;
}

bool PostOutbound(TPostingContext& ctx, const TOutboundMember& member, const QString& voucherNO,
                  QString& ErrorMessage, bool bInStockTaking, bool bTransactionOutSide) {
    // Taken once and passed on, so that the stamp on the header and the one looked for afterwards
    // cannot differ.
    const QDateTime businessDate = BusinessDateTime;
    if (!CheckRightAndExistence(ctx, ctx.User.*member.Right, member.Type, voucherNO, ErrorMessage)) return false;
    const TPostedStamp stamp{member.Type, voucherNO, DateTimeToStr(businessDate, FixedFormatSettings)};
    // The body builds a new TOutboundRun whenever it is called, so no balances or tuples carry
    // over from one call to another.
    return RunPostingTransaction(
        ctx, bTransactionOutSide, ErrorMessage,
        [&] { return TOutboundRun(ctx, member, voucherNO, ErrorMessage, bInStockTaking, businessDate).Run(); }, &stamp);
}

}  // namespace posting
