#include "reports/stock/StockAtMoment.h"

#include "foundation/common/SqlText.h"
#include "foundation/lists/DateRange.h"
#include "platform/mysql/MyQuery.h"
#include "reports/DatedJoin.h"

#include <QStringList>

namespace stockmoment {

namespace {

// A movement kind: its lines and header, its business date, the quantity and amount its
// ledger reads, and its place columns.
struct TKind {
    const char* Lines;
    const char* Header;
    const char* BusinessDate;
    const char* Amount;
    const char* Warehouse;
    const char* Position;
};

const TKind kPurIn = {"pur_in", "pur_inhz", "WarehouseInDate", "NoTaxAmount", "WarehouseCode", "PositionCode"};
const TKind kRkd = {"rkd", "rkdhz", "WarehouseInDate", "Amount", "WarehouseCode", "PositionCode"};
const TKind kCkd = {"ckd", "ckdhz", "WarehouseOutDate", "Amount", "WarehouseCode", "PositionCode"};
const TKind kXsd = {"xsd", "xsdhz", "SaleDate", "CostAmount", "WarehouseCode", "PositionCode"};
const TKind kDhdSource = {"dhd", "dhdhz", "TransferDate", "Amount", "SourceWarehouse", "SourcePosition"};
const TKind kDhdTarget = {"dhd", "dhdhz", "TransferDate", "Amount", "TargetWarehouse", "TargetPosition"};

QString Q(const QString& AText) { return QLatin1Char('"') + AText + QLatin1Char('"'); }

// The rights fragment of a branch over the kind's place column.
QString Rights(const TStockQuestion& Qn, const char* AColumn) {
    if (Qn.AllWarehouses) return {};
    return QStringLiteral("and %1 in (%2) ").arg(QLatin1String(AColumn), Qn.Readable);
}

// A branch of the real-time union: the ten columns.
QString Branch(const QString& APart, const QString& AQuantity, const QString& AWarehouse, const QString& APosition,
               const QString& ALastIn, const QString& ALastOut, const QString& AWaitProd, const QString& ALock,
               const QString& AWaitOut, const QString& AWaitIn) {
    return QStringLiteral("select %1 as PartNumber,%2 as Quantity,%3 as WarehouseCode,%4 as PositionCode,%5 as "
                          "lastInDate,%6 as lastOutDate,%7 as WaitProdQty,%8 as LockQty,%9 as WaitOutQty,%10 as WaitInQty ")
        .arg(APart, AQuantity, AWarehouse, APosition, ALastIn, ALastOut, AWaitProd, ALock, AWaitOut, AWaitIn);
}

const QString kZero = QStringLiteral("-0.00");
const QString kNull = QStringLiteral("NULL");
const QString kNA = QStringLiteral("\"N/A\"");

// The lines of a kind joined to their header.
QString From(const TKind& K) {
    return QStringLiteral("from %1,%2 where %1.voucherno=%2.voucherno ").arg(QLatin1String(K.Lines), QLatin1String(K.Header));
}

QString PlaceGroup(const TKind& K) {
    return QStringLiteral("group by %1.PartNumber,%2,%3").arg(QLatin1String(K.Lines), QLatin1String(K.Warehouse),
                                                              QLatin1String(K.Position));
}

// A quantity branch of a kind: ASign "+" or "-", the condition, the last dates it gives.
QString KindBranch(const TStockQuestion& Qn, const TKind& K, const QChar ASign, const QString& ACondition,
                   const QString& ALastIn = kNull, const QString& ALastOut = kNull) {
    const QString lines = QLatin1String(K.Lines);
    const QString quantity = (ASign == u'-' ? QStringLiteral("-sum(%1.Quantity)") : QStringLiteral("sum(%1.Quantity)")).arg(lines);
    return Branch(lines + QStringLiteral(".PartNumber"), quantity, QLatin1String(K.Warehouse), QLatin1String(K.Position),
                  ALastIn, ALastOut, kZero, kZero, kZero, kZero) +
           From(K) + QStringLiteral("and ") + ACondition + Rights(Qn, K.Warehouse) + PlaceGroup(K);
}

struct TSigned {
    const TKind* Kind;
    QChar Sign;
};

// The place columns of a view's rows: the places it merges read "N/A", as the windows show them.
QString ViewPlace(int AView) {
    return AView == 0   ? QStringLiteral("\"N/A\" as WarehouseCode,\"N/A\" as PositionCode")
           : AView == 1 ? QStringLiteral("WarehouseCode,\"N/A\" as PositionCode")
                        : QStringLiteral("WarehouseCode,PositionCode");
}

// Whether a statement sums its branches' rows per row of the view before they meet the goods:
// where the view merges places, so that far fewer rows than the branches give meet the goods'
// wide columns. Per goods and place the sums would only add a pass over the same rows.
bool SumsFirst(bool ASumBeforeGoods, int AView) { return ASumBeforeGoods && AView < 2; }

// The columns a view's rows are summed by.
QString ViewKeys(int AView) {
    return AView == 0   ? QStringLiteral("PartNumber")
           : AView == 1 ? QStringLiteral("PartNumber,WarehouseCode")
                        : QStringLiteral("PartNumber,WarehouseCode,PositionCode");
}

// The latest document date of a kind per goods item, from the dates the posting copies to the
// lines: for each goods item the key (goods, date, posting moment) is read from its latest
// date down to the first line that counts, which is the first one unless documents were
// posted after the cut-off. By posting moment the lines posted up to the cut-off count; by
// business date the posted lines dated up to it and, from their headers, the unposted ones.
// Place columns read "N/A": the view merges the places.
QString LastDatesByKey(const TStockQuestion& Qn, const TKind& K, bool AIn, bool AByBusiness, const QString& ACutOff) {
    const QString lines = QLatin1String(K.Lines);
    const QString sql =
        QStringLiteral("select wz.PartNumber as PartNumber,-0.00 as Quantity,\"N/A\" as WarehouseCode,\"N/A\" as PositionCode,%1"
                       "(select l.DocDate from %2 l force index (LastDates) where l.PartNumber=wz.PartNumber and %3%4 %5"
                       "order by l.DocDate desc limit 1) as %6-0.00 as WaitProdQty,-0.00 as LockQty,-0.00 as WaitOutQty,-0.00 as WaitInQty "
                       "from wz having %7 is not null")
            .arg(AIn ? QString() : QStringLiteral("NULL as lastInDate,"), lines,
                 AByBusiness ? QStringLiteral("l.DocDate<=") : QStringLiteral("l.DocDate is not null and l.PostedAt<="), Q(ACutOff),
                 Rights(Qn, K.Warehouse), AIn ? QStringLiteral("lastInDate,NULL as lastOutDate,") : QStringLiteral("lastOutDate,"),
                 AIn ? QStringLiteral("lastInDate") : QStringLiteral("lastOutDate"));
    if (!AByBusiness) return sql;
    const QString header = QLatin1String(K.Header), date = QLatin1String(K.BusinessDate);
    const QString unposted = QStringLiteral("max(h.%1)").arg(date);
    return sql + QStringLiteral(" union all ") +
           Branch(QStringLiteral("l.PartNumber"), kZero, kNA, kNA, AIn ? unposted : kNull, AIn ? kNull : unposted, kZero, kZero, kZero, kZero) +
           QStringLiteral("from %1 h force index (KeepingAccountDate) straight_join %2 l force index (PRIMARY) on l.VoucherNO=h.VoucherNO "
                          "where h.KeepingAccountDate is null and h.%3<=%4 %5group by l.PartNumber")
               .arg(header, lines, date, Q(ACutOff), Rights(Qn, K.Warehouse));
}

}  // namespace

QString TStockStatement::Full() const {
    QString sql = Base;
    if (!BomCondition.isEmpty()) sql += QStringLiteral(" and ") + BomCondition;
    return sql + QLatin1Char(' ') + Group + QLatin1Char(' ') + Having;
}

QString MomentText(const QDateTime& AMoment) { return DateTimeSQLText(AMoment); }

QString MonthEndText(const QDateTime& ACutOff) {
    const QDate first(ACutOff.date().year(), ACutOff.date().month(), 1);
    return DateTimeSQLText(EndOfTheDay(first.addMonths(1).addDays(-1)));
}

int LatestPeriod(tarvik::mysql::TMyConnection& AConn) {
    tarvik::mysql::TMyQuery q(AConn);
    q.Open(QStringLiteral("select system_year,system_month from pdate order by system_year desc,system_month desc limit 0,1"));
    if (q.RecordCount() == 0) return 0;
    return q.Value(0, 0).AsInteger() * 100 + q.Value(0, 1).AsInteger();
}

TStockStatement RealtimeStockSQL(const TStockQuestion& Qn) {
    TStockStatement S;
    if (!Qn.BomParent.isEmpty())
        S.BomCondition = QStringLiteral("vsskc.partnumber in (select partnumberlist from bom where partnumber=\"%1\")")
                             .arg(EscapeSQLStr(Qn.BomParent));
    const QString C = MomentText(Qn.CutOff);
    const QString E = MonthEndText(Qn.CutOff);
    const bool period = Qn.LatestPeriod > 0;
    const bool byBusiness = Qn.Basis == 0;
    const QString baseRights = Qn.AllWarehouses ? QString() : QStringLiteral("where warehousecode in (") + Qn.Readable + QStringLiteral(") ");

    QStringList parts;
    const TSigned receipts[] = {{&kPurIn, u'+'}, {&kRkd, u'+'}, {&kCkd, u'-'}, {&kXsd, u'-'}, {&kDhdSource, u'-'}, {&kDhdTarget, u'+'}};
    if (period) {
        const int latest = Qn.LatestPeriod / 100 * 12 + Qn.LatestPeriod % 100;
        const int cut = Qn.CutOff.date().year() * 12 + Qn.CutOff.date().month();
        const QString table = latest < cut ? QString::number(Qn.LatestPeriod)
                                           : Qn.CutOff.date().toString(QStringLiteral("yyyyMM"));
        parts << Branch(QStringLiteral("PartNumber"), QStringLiteral("FinalQuantity"), QStringLiteral("WarehouseCode"),
                        QStringLiteral("PositionCode"), kNull, kNull, kZero, kZero, kZero, kZero) +
                     QStringLiteral("from `") + table + QStringLiteral("` ") + baseRights;
        // What was posted from the cut-off to the end of its month is taken back out.
        const auto reverse = [](QChar s) { return s == u'+' ? u'-' : u'+'; };
        if (!byBusiness) {
            for (const TSigned& k : receipts)
                parts << KindBranch(Qn, *k.Kind, reverse(k.Sign),
                                    QStringLiteral("KeepingAccountDate is not null and KeepingAccountDate between \"%1\" and \"%2\" ")
                                        .arg(C, E));
        } else {
            // Unposted documents dated up to the cut-off count; posted ones dated after it but
            // posted within its month are taken back out.
            for (const TSigned& k : receipts)
                parts << KindBranch(Qn, *k.Kind, k.Sign,
                                    QStringLiteral("KeepingAccountDate is null and %1<=%2 ").arg(QLatin1String(k.Kind->BusinessDate), Q(C)));
            for (const TSigned& k : receipts)
                parts << KindBranch(Qn, *k.Kind, reverse(k.Sign),
                                    QStringLiteral("KeepingAccountDate is not null and (%1>\"%2\" and KeepingAccountDate "
                                                   "between \"%2\" and \"%3\") ")
                                        .arg(QLatin1String(k.Kind->BusinessDate), C, E));
        }
        if (Qn.View == 0) {
            // What is still expected in and out: the open lines of posted orders. They are read
            // by their remaining quantity's key, their headers following by the primary key:
            // left to itself the server reads every header ever written once the open lines
            // are a fair share of all.
            struct TOrder {
                const char* Lines;
                const char* Header;
                int Column;  // 0 WaitProdQty, 1 LockQty, 2 WaitOutQty, 3 WaitInQty
                bool Locked;
            };
            const TOrder orders[] = {{"purchaseorder a", "purchaseorderhz b", 3, false},
                                     {"`order` a", "orderhz b", 2, false},
                                     {"`order` a", "orderhz b", 1, true},
                                     {"outreq a", "outreqhz b", 1, true},
                                     {"productionorder a", "productionorderhz b", 0, false}};
            const QString openKey = QStringLiteral("RemainingQuantity");
            for (const TOrder& o : orders) {
                QString waits[4] = {kZero, kZero, kZero, kZero};
                waits[o.Column] = QStringLiteral("sum(a.RemainingQuantity)");
                parts << Branch(QStringLiteral("a.PartNumber"), kZero, kNA, kNA, kNull, kNull, waits[0], waits[1], waits[2],
                                waits[3]) +
                             DatedJoin(openKey, QLatin1String(o.Lines), QLatin1String(o.Header),
                                       QStringLiteral("a.voucherno=b.voucherno"), {openKey}) +
                             QStringLiteral(" where %1a.RemainingQuantity<>0 and b.offset=0 and b.KeepingAccountDate<=%2 "
                                            "group by PartNumber ")
                                 .arg(o.Locked ? QStringLiteral("b.lockQOH=1 and ") : QString(), Q(C));
            }
            // The latest receipt and issue of each goods item.
            struct TLast {
                const TKind* Kind;
                bool In;
            };
            const TLast lasts[] = {{&kPurIn, true}, {&kRkd, true}, {&kDhdTarget, true}, {&kXsd, false}, {&kCkd, false}, {&kDhdSource, false}};
            for (const TLast& l : lasts) {
                if (Qn.LastDatesByKey) {
                    parts << LastDatesByKey(Qn, *l.Kind, l.In, byBusiness, C);
                    continue;
                }
                const QString latest = QStringLiteral("max(%1)").arg(QLatin1String(l.Kind->BusinessDate));
                const QString when = byBusiness ? QStringLiteral("%1<=%2 ").arg(QLatin1String(l.Kind->BusinessDate), Q(C))
                                                : QStringLiteral("KeepingAccountDate<=%1 ").arg(Q(C));
                parts << Branch(QLatin1String(l.Kind->Lines) + QStringLiteral(".PartNumber"), kZero,
                                QLatin1String(l.Kind->Warehouse), QLatin1String(l.Kind->Position), l.In ? latest : kNull,
                                l.In ? kNull : latest, kZero, kZero, kZero, kZero) +
                             From(*l.Kind) + QStringLiteral("and ") + when + Rights(Qn, l.Kind->Warehouse) +
                             QStringLiteral("group by %1.PartNumber ").arg(QLatin1String(l.Kind->Lines));
            }
        }
    } else {
        // Before the books are opened: the opening stock and every document up to the cut-off.
        parts << Branch(QStringLiteral("PartNumber"), QStringLiteral("sum(OriginalQuantity)"), QStringLiteral("WarehouseCode"),
                        QStringLiteral("PositionCode"), kNull, kNull, kZero, kZero, kZero, kZero) +
                     QStringLiteral("from qckc ") + baseRights + QStringLiteral("group by PartNumber,WarehouseCode,PositionCode");
        for (const TSigned& k : receipts) {
            const QString latest = QStringLiteral("max(%1)").arg(QLatin1String(k.Kind->BusinessDate));
            parts << KindBranch(Qn, *k.Kind, k.Sign, QStringLiteral("%1<=%2 ").arg(QLatin1String(k.Kind->BusinessDate), Q(C)),
                                k.Sign == u'+' ? latest : kNull, k.Sign == u'-' ? latest : kNull);
        }
    }
    // Every goods item not blocked, also without stock.
    if (Qn.View == 0 && (Qn.State == 0 || (Qn.State >= 2 && Qn.State <= 4)))
        parts << QStringLiteral("select PartNumber,-0.00,\"N/A\",\"N/A\",NULL,NULL,-0.00,-0.00,-0.00,-0.00 from wz where block=0 ");

    const bool waiting = period && Qn.View == 0;
    const bool lastDates = waiting || !period;
    QString sql = QStringLiteral("select vsskc.PartNumber,wz.name,wz.Specification,wz.description1,wz.description2,"
                                 "wz.description3,wz.QtyDescMode,wz.encrypt,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,"
                                 "wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,wz.ProducingArea,wz.unit,wz.unitprice,"
                                 "wz.supplierno,wz.LowerLimit,wz.UpperLimit,wz.I_CATG_ID,");
    for (int i = 0; i <= 9; ++i) sql += QStringLiteral("wz.Reserved%1 as item_Reserved%1,").arg(i);
    sql += QStringLiteral("Sum(wz.csize*Quantity) as tcsize,Sum(wz.bsize*Quantity) as tbsize,Sum(wz.GrossWeight*Quantity) as "
                          "tgrossweight,Sum(wz.NetWeight*Quantity) as tnetweight,sum(Quantity) as Quantity,\"\" as QtyDesc,"
                          "sum(Quantity*wz.unitprice) as amount,vsskc.WarehouseCode,vsskc.PositionCode,gfdw.I_CATG_ID as "
                          "I_SUP_CATG,gfdw.cropname,gfdw.owner,");
    sql += lastDates ? QStringLiteral("max(lastInDate) as lastInDate,max(lastOutDate) as lastOutDate,")
                     : QStringLiteral("NULL as lastInDate,NULL as lastOutDate,");
    sql += waiting ? QStringLiteral("sum(WaitProdQty) as WaitProdQty,sum(LockQty) as LockQty,sum(WaitOutQty) as WaitOutQty,"
                                    "sum(WaitInQty) as WaitInQty ")
                   : QStringLiteral("-0.00 as WaitProdQty,-0.00 as LockQty,-0.00 as WaitOutQty,-0.00 as WaitInQty ");
    S.Branches = parts;
    // Per goods, or per goods and warehouse, the branches' rows are summed before they meet the
    // goods: the grouping then writes one row per goods item (and warehouse) instead of one per
    // branch row, each as wide as the goods' columns. The places a view merges read "N/A", as the
    // window shows them.
    const QString unioned = parts.join(QStringLiteral(" union all "));
    const QString rows = !SumsFirst(Qn.SumBeforeGoods, Qn.View)
                             ? unioned
                             : QStringLiteral("select PartNumber,sum(Quantity) as Quantity,%1,max(lastInDate) as lastInDate,max(lastOutDate) as "
                                              "lastOutDate,sum(WaitProdQty) as WaitProdQty,sum(LockQty) as LockQty,sum(WaitOutQty) as WaitOutQty,"
                                              "sum(WaitInQty) as WaitInQty from (%2) as moves group by %3")
                                   .arg(ViewPlace(Qn.View), unioned, ViewKeys(Qn.View));
    sql += QStringLiteral("from (%1) as vsskc INNER JOIN wz ON vsskc.PartNumber = wz.PartNumber LEFT JOIN gfdw ON wz.SupplierNo = "
                          "gfdw.SupplierNo where 1=1")
               .arg(rows);
    S.Base = sql;
    // The goods table has a PartNumber too: the grouping names the derived table's columns.
    S.Group = Qn.View == 0   ? QStringLiteral("group by vsskc.PartNumber")
              : Qn.View == 1 ? QStringLiteral("group by vsskc.PartNumber,vsskc.WarehouseCode")
                             : QStringLiteral("group by vsskc.PartNumber,vsskc.WarehouseCode,vsskc.PositionCode");
    switch (Qn.State) {
    case 1:
        S.Having = QStringLiteral("having round(sum(Quantity),%1)<>0").arg(Qn.QtyDecimals);
        break;
    case 2:
        S.Having = QStringLiteral("having sum(Quantity)<LowerLimit");
        break;
    case 3:
        S.Having = QStringLiteral("having (sum(Quantity)+sum(WaitInQty)+sum(WaitProdQty))<LowerLimit");
        break;
    case 4:
        S.Having = QStringLiteral("having (sum(Quantity)+sum(WaitInQty)+sum(WaitProdQty)-sum(WaitOutQty))<LowerLimit");
        break;
    case 5:
        S.Having = QStringLiteral("having sum(Quantity)>UpperLimit");
        break;
    case 6:
        S.Having = QStringLiteral("having (sum(Quantity)+sum(WaitInQty)+sum(WaitProdQty))>UpperLimit");
        break;
    case 7:
        S.Having = QStringLiteral("having (sum(Quantity)+sum(WaitInQty)+sum(WaitProdQty)-sum(WaitOutQty))>UpperLimit");
        break;
    default:
        break;
    }
    return S;
}

// --- the stock ledger of any range ---------------------------------------------------------------

namespace {

const char* const kRangeFigures[] = {"FirstQuantity",       "FirstAmount",       "InStockingQuantity", "InStockingAmount",
                                     "OutStockingQuantity", "OutStockingAmount", "SaleQuantity",       "SaleAmount",
                                     "TranferQuantity",     "TransferAmount",    "FinalQuantity",      "FinalAmount"};

// A movement kind of the ledger: which figure pair its range movements fill and the signs of
// its three passes (opening, movement, closing).
struct TLedgerKind {
    const TKind* Kind;
    int Pair;  // 1 received, 2 issued, 3 sold, 4 transferred
    int OpenSign, MoveSign, CloseSign;
};

const TLedgerKind kLedgerKinds[] = {{&kPurIn, 1, 1, 1, 1},      {&kRkd, 1, 1, 1, 1},         {&kCkd, 2, -1, 1, -1},
                                    {&kXsd, 3, -1, 1, -1},      {&kDhdSource, 4, -1, 1, -1}, {&kDhdTarget, 4, 1, -1, 1}};

QString Signed(const QString& ASum, int ASign) { return ASign < 0 ? ASum + QStringLiteral("*-1") : ASum; }

// The place columns of a kind under the ledger's names.
QString LedgerPlace(const TKind& K) {
    return QStringLiteral("%1 as WarehouseCode,%2 as PositionCode ").arg(QLatin1String(K.Warehouse), QLatin1String(K.Position));
}

QString LedgerGroup(const TKind& K) {
    return QStringLiteral(" group by PartNumber,%1,%2 ").arg(QLatin1String(K.Warehouse), QLatin1String(K.Position));
}

}  // namespace

int RangeDays(const QDateTime& AFrom, const QDateTime& ATo) { return int(AFrom.secsTo(ATo) / 86400); }

TStockStatement StockRangeSQL(const TRangeQuestion& Qn) {
    TStockStatement S;
    if (!Qn.BomParent.isEmpty())
        S.BomCondition = QStringLiteral("diykcmx.partnumber in (select partnumberlist from bom where partnumber=\"%1\")")
                             .arg(EscapeSQLStr(Qn.BomParent));
    const QString F = Q(MomentText(Qn.From));
    const QString T = Q(MomentText(Qn.To));
    const int days = RangeDays(Qn.From, Qn.To);

    QStringList branches;
    {
        QString b = QStringLiteral("select PartNumber,");
        for (int i = 0; i < 12; ++i) {
            const QString name = QLatin1String(kRangeFigures[i]);
            const int pair = i / 2;
            const QString column = i % 2 == 0 ? QStringLiteral("OriginalQuantity") : QStringLiteral("OriginalAmount");
            b += pair == 0 || pair == 5 ? QStringLiteral("sum(%1) as %2,").arg(column, name) : QStringLiteral("-0.00 as %1,").arg(name);
        }
        branches << b + QStringLiteral("WarehouseCode,PositionCode from qckc group by PartNumber,WarehouseCode,PositionCode ");
    }
    // The moment a line was posted: its own copy of its header's, or the header's.
    const QString moment = Qn.PostedLines ? QStringLiteral("PostedAt") : QStringLiteral("KeepingAccountDate");
    const QString before = QStringLiteral("%1<%2").arg(moment, F);
    const QString within = QStringLiteral("%1>=%2 and %1<=%3").arg(moment, F, T);
    const QString upToEnd = QStringLiteral("%1<=%2").arg(moment, T);
    for (const TLedgerKind& k : kLedgerKinds) {
        const QString quantity = QStringLiteral("Quantity");
        const QString amount = QLatin1String(k.Kind->Amount);
        // The lines alone, through the key that holds their goods, posting moment, places and
        // figures: every line is read by the design, but from the key, never from the table.
        const QString from = Qn.PostedLines ? QStringLiteral("from %1 force index (LastDates) where ").arg(QLatin1String(k.Kind->Lines))
                                            : QStringLiteral("from %1,%2 where %1.voucherno=%2.voucherno and ")
                                                  .arg(QLatin1String(k.Kind->Lines), QLatin1String(k.Kind->Header));
        if (Qn.OnePass) {
            // One read of the kind's lines, each line summed into the passes its moment falls in.
            const QString passes[3] = {before, within, upToEnd};
            const int signs[3] = {k.OpenSign, k.MoveSign, k.CloseSign};
            QString b = QStringLiteral("select PartNumber,");
            for (int i = 0; i < 12; ++i) {
                const QString name = QLatin1String(kRangeFigures[i]);
                const int pair = i / 2;
                const int pass = pair == 0 ? 0 : pair == 5 ? 2 : pair == k.Pair ? 1 : -1;
                if (pass < 0) {
                    b += QStringLiteral("-0.00 as %1,").arg(name);
                    continue;
                }
                const QString value = i % 2 == 0 ? quantity : amount;
                b += Signed(QStringLiteral("sum(if(%1,%2,0))").arg(passes[pass], value), signs[pass]) +
                     QStringLiteral(" as %1,").arg(name);
            }
            branches << b + LedgerPlace(*k.Kind) + from + QStringLiteral("(") + before + QStringLiteral(" or ") + upToEnd +
                            QStringLiteral(")") + LedgerGroup(*k.Kind);
            continue;
        }
        const struct {
            const QString* Condition;
            int Pair;
            int Sign;
        } passes[] = {{&before, 0, k.OpenSign}, {&within, k.Pair, k.MoveSign}, {&upToEnd, 5, k.CloseSign}};
        for (const auto& p : passes) {
            QString b = QStringLiteral("select PartNumber,");
            for (int i = 0; i < 12; ++i) {
                const QString name = QLatin1String(kRangeFigures[i]);
                if (i / 2 != p.Pair) {
                    b += QStringLiteral("-0.00 as %1,").arg(name);
                    continue;
                }
                b += Signed(QStringLiteral("sum(%1)").arg(i % 2 == 0 ? quantity : amount), p.Sign) +
                     QStringLiteral(" as %1,").arg(name);
            }
            branches << b + LedgerPlace(*k.Kind) + from + *p.Condition + LedgerGroup(*k.Kind);
        }
    }

    QString sql = QStringLiteral("select diykcmx.PartNumber,wz.name,wz.Specification,wz.description1,wz.description2,"
                                 "wz.description3,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.ProducingArea,wz.unit,"
                                 "wz.unitprice,wz.QtyDescMode,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,wz.encrypt,"
                                 "wz.lowerlimit,wz.upperlimit,");
    for (const char* f : kRangeFigures) {
        const QString name = QLatin1String(f);
        sql += name == QLatin1String("FirstAmount") ? QStringLiteral("sum(diykcmx.FirstAmount) as FirstAmount,")
                                                    : QStringLiteral("sum(%1) as %1,").arg(name);
    }
    sql += QStringLiteral("\"\" as FirstQtyDesc,\"\" as InQtyDesc,\"\" as OutQtyDesc,\"\" as SaleQtyDesc,\"\" as "
                          "TranferQtyDesc,\"\" as FinalQtyDesc,");
    const struct {
        const char* Quantity;
        const char* Sizes[4];
    } groups[] = {{"FirstQuantity", {"FirstTCSize", "FirstTBSize", "FirstTGrossWeight", "FirstTNetWeight"}},
                  {"InStockingQuantity", {"InTCSize", "InTBSize", "InTGrossWeight", "InTNetWeight"}},
                  {"OutStockingQuantity", {"OutTCSize", "OutTBSize", "OutTGrossWeight", "OutTNetWeight"}},
                  {"TranferQuantity", {"MoveTCSize", "MoveTBSize", "MoveTGrossWeight", "MoveTNetWeight"}},
                  {"SaleQuantity", {"SaleTCSize", "SaleTBSize", "SaleTGrossWeight", "SaleTNetWeight"}},
                  {"FinalQuantity", {"FTCSize", "FTBSize", "FTGrossWeight", "FTNetWeight"}}};
    const char* const measures[] = {"csize", "bsize", "GrossWeight", "NetWeight"};
    for (const auto& g : groups)
        for (int i = 0; i < 4; ++i)
            sql += QStringLiteral("sum(wz.%1*%2) as %3,").arg(QLatin1String(measures[i]), QLatin1String(g.Quantity),
                                                              QLatin1String(g.Sizes[i]));
    sql += QStringLiteral("(sum(diykcmx.FirstAmount)+sum(FinalAmount))/2 as AverageAmountOfInventory,(sum(SaleAmount)+"
                          "sum(OutStockingAmount))/((sum(diykcmx.FirstAmount)+sum(FinalAmount))/2) as "
                          "InventoryTurnaroundTimes,") +
           QString::number(days) +
           QStringLiteral("/((sum(SaleAmount)+sum(OutStockingAmount))/((sum(diykcmx.FirstAmount)+sum(FinalAmount))/2)) as "
                          "InventoryTurnaroundDays,WarehouseCode,PositionCode,wz.supplierno,wz.I_CATG_ID,gfdw.I_CATG_ID "
                          "I_SUP_CATG,gfdw.cropname,gfdw.owner ");
    S.Branches = branches;
    // Per goods, or per goods and warehouse, the branches' rows are summed within the readable
    // warehouses before they meet the goods (see the real-time stock); the places a view merges
    // read "N/A".
    const QString readable = Qn.AllWarehouses ? QString() : QStringLiteral("WarehouseCode in (") + Qn.Readable + QLatin1Char(')');
    const QString unioned = branches.join(QStringLiteral("union all "));
    if (SumsFirst(Qn.SumBeforeGoods, Qn.View)) {
        QStringList figures;
        for (const char* f : kRangeFigures) figures << QStringLiteral("sum(%1) as %1").arg(QLatin1String(f));
        sql += QStringLiteral("from (select PartNumber,%1,%2 from (%3) as moves %4group by %5) as diykcmx inner join wz on "
                              "diykcmx.partnumber=wz.partnumber left join gfdw on wz.supplierno=gfdw.supplierno where 1=1")
                   .arg(figures.join(u','), ViewPlace(Qn.View), unioned, readable.isEmpty() ? QString() : QStringLiteral("where ") + readable + u' ',
                        ViewKeys(Qn.View));
    } else {
        sql += QStringLiteral("from (%1) as diykcmx inner join wz on diykcmx.partnumber=wz.partnumber left join gfdw on "
                              "wz.supplierno=gfdw.supplierno where %2")
                   .arg(unioned, readable.isEmpty() ? QStringLiteral("1=1") : readable);
    }
    S.Base = sql;
    S.Group = Qn.View == 0   ? QStringLiteral("group by diykcmx.PartNumber")
              : Qn.View == 1 ? QStringLiteral("group by diykcmx.PartNumber,WarehouseCode")
                             : QStringLiteral("group by diykcmx.PartNumber,WarehouseCode,PositionCode");
    switch (Qn.State) {
    case 1:
        S.Having = QStringLiteral("having sum(FirstQuantity)<>0 or sum(diykcmx.FirstAmount)<>0 or sum(InStockingQuantity)<>0 "
                                  "or sum(InStockingAmount)<>0 or sum(OutStockingQuantity)<>0 or sum(OutStockingAmount)<>0 "
                                  "or sum(SaleQuantity)<>0 or sum(SaleAmount)<>0 or sum(TranferQuantity)<>0 or "
                                  "sum(TransferAmount)<>0 or sum(FinalQuantity)<>0 or sum(FinalAmount)<>0");
        break;
    case 2:
        S.Having = QStringLiteral("having sum(FinalQuantity)<LowerLimit");
        break;
    case 3:
        S.Having = QStringLiteral("having sum(FinalQuantity)>UpperLimit");
        break;
    default:
        break;
    }
    return S;
}

}  // namespace stockmoment
