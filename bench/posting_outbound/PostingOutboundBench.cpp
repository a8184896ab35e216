// Saving and posting stock-outs at a first-in-first-out position as the program does it (the
// data module's storage, then the posting dispatcher, which runs the unpacking step first):
//  - "fifo": 1, 50 and 1,000 lines of distinct goods, each drawing on two posted stock-in layers
//    (the first emptied, the second drawn in part: every line is split in two);
//  - "deep": one line drawing across 10 and 1,000 open layers.
// First on an account set that holds only the documents' own rows, then on one whose month
// table holds 100,000 balance rows over 1,000,000 posted line rows. Per case, in turns (each
// iteration a document for each side, the first side changing from one iteration to the next):
//  - the floor: header insert, one multi-row line insert, one multi-row balance upsert, commit;
//  - the minimal hand-written SQL that saves and posts the same document with the reads and
//    locks the posting rules need (period row, header, unpacking candidates, goods rows shared,
//    balance rows, reserved stock, layers found by a plain read and locked by key), checked
//    first to leave exactly the rows the program leaves.
// Prints the median ms per document, statements and rows read per document, the program's
// ratios to both baselines, the rows the server reads per layer drawn to find and lock the
// layers of a document of the case's shape, and the plans of the layer reads.

#include "bench/posting_stockin/PostingBenchSupport.h"
#include "posting/FifoLayers.h"
#include "posting/MonthTable.h"
#include "posting/OutboundPosting.h"

using namespace postingbench;

namespace {

constexpr int kGoods = 10000, kPositions = 10;                  // 100,000 balance rows
constexpr int kHistoryDocs = 100000, kLinesPerHistoryDoc = 10;  // 1,000,000 line rows

int g_serial = 0;
bool g_big = false;

// Position P0 is first-in-first-out.
void PopulateAccountSet() {
    Db().exec(QString("insert into kfm (WarehouseCode,WarehouseName) values ('A','Main');"
                      "insert into hw (WarehouseCode,PositionCode,PriceMode) values ('A','P0',0);"
                      "insert into hw (WarehouseCode,PositionCode,PriceMode) select 'A',lpad(seq,3,'0'),3 from seq_0_to_%1;"
                      "insert into pdate (System_Year,System_Month) values (2024,5)")
                  .arg(kPositions - 1));
    TMyConnection c;
    c.Open(tarvik::test::connectionParams(Db().name()));
    posting::CreateMonthTable(c, "202405", 255);
}

// 10,000 further goods with 100,000 balance rows and 1,000,000 posted line rows.
void PopulateHistory() {
    if (g_big) return;
    g_big = true;
    const auto start = Clock::now();
    TMyConnection& c = Plain();
    c.ExecSQL(QString("insert into wz (PartNumber,Name,Unit,UnitPrice) select concat('G',lpad(seq,6,'0')),'goods','pc',1 from seq_0_to_%1").arg(kGoods - 1));
    c.ExecSQL("insert into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) "
              "select PartNumber,'A',PositionCode,2,100,200 from wz,hw where wz.Name='goods' and hw.PriceMode=3");
    c.ExecSQL(QString("insert into rkdhz (VoucherNO,WarehouseInDate,KeepingAccountDate) select concat('H',lpad(seq,7,'0')),'2024-05-01','2024-05-01' from seq_0_to_%1").arg(kHistoryDocs - 1));
    c.ExecSQL(QString("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount,QuantityOut) "
                      "select concat('H',lpad(d.seq,7,'0')),l.seq+1,concat('G',lpad((d.seq*%2+l.seq) mod %3,6,'0')),'A',lpad(l.seq,3,'0'),1,2,2,1 "
                      "from seq_0_to_%1 d, seq_0_to_%4 l")
                  .arg(kHistoryDocs - 1)
                  .arg(kLinesPerHistoryDoc)
                  .arg(kGoods)
                  .arg(kLinesPerHistoryDoc - 1));
    c.ExecSQL("analyze table `202405`,rkd,rkdhz,wz");
    std::printf("populated %d balance rows over %d line rows in %.1f s\n", kGoods * kPositions, kHistoryDocs * kLinesPerHistoryDoc,
                std::chrono::duration<double>(Clock::now() - start).count());
}

// A saved-to-be stock-out of `lines` lines of new goods at P0, each goods with `layers` posted
// stock-ins of 2 at 1..7 a piece, one second apart; each line takes all but one unit.
ACKD NextStockOut(int lines, int layers) {
    const int serial = ++g_serial;
    const QString no = QString("C%1").arg(serial, 7, 10, QChar('0'));
    const QString goods = QString("concat('F',lpad(%1,5,'0'),lpad(g.seq,4,'0'))").arg(serial);
    const QString layer = QString("concat('L',lpad(%1,4,'0'),lpad(g.seq,4,'0'),lpad(l.seq,3,'0'))").arg(serial);
    const QString cross = QString("from seq_1_to_%1 g, seq_0_to_%2 l").arg(lines).arg(layers - 1);
    TMyConnection& c = Plain();
    c.ExecSQL(QString("insert into wz (PartNumber,Name,Unit,UnitPrice) select %1,'layered','pc',1 from seq_1_to_%2 g").arg(goods).arg(lines));
    c.ExecSQL(QString("insert into rkdhz (VoucherNO,WarehouseInDate,KeepingAccountDate) select %1,'2024-05-01','2024-05-01' + interval l.seq second %2").arg(layer, cross));
    c.ExecSQL(QString("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount,QuantityOut,NoGettingPrice) "
                      "select %1,1,%2,'A','P0',2,1+l.seq mod 7,2*(1+l.seq mod 7),0,0 %3").arg(layer, goods, cross));
    c.ExecSQL(QString("insert into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) "
                      "select PartNumber,'A','P0',sum(Amount)/sum(Quantity),sum(Quantity),sum(Amount) from rkd where PartNumber like 'F%1%%' group by PartNumber")
                  .arg(serial, 5, 10, QChar('0')));
    ACKD d;
    d.OldVoucherNO = d.CKDHZ.VoucherNO = no;
    d.CKDHZ.WarehouseOutDate = "2024-05-15";
    d.CKDHZ.OperatDate = "2024-05-15 09:00:00";
    d.CKDHZ._Operator = "bench";
    d.CKDHZ.TotalQuantity = double(lines) * (2 * layers - 1);
    for (int i = 1; i <= lines; ++i) {
        RecCKD l;
        l.VoucherNO = no;
        l.No = i;
        l.PartNumber = QString("F%1%2").arg(serial, 5, 10, QChar('0')).arg(i, 4, 10, QChar('0'));
        l.WarehouseCode = "A";
        l.PositionCode = "P0";
        l.Quantity = 2 * layers - 1;
        l.Memo = "bench";
        d.CKDS.push_back(l);
    }
    return d;
}

// The saved rows of the document as the storage writes them.
void InsertDocument(TMyConnection& c, const ACKD& d) {
    c.ExecSQL(QString("insert into ckdhz (VoucherNO,WarehouseOutDate,OperatDate,TotalQuantity,Operator,ArrivalsAddr,WayOfWarehouseOut,InvoiceType,InvoiceNO,InvoiceMemo,"
                      "Reserved0,Reserved1,Reserved2,Reserved3,Reserved4) values (%1,'2024-05-15','2024-05-15 09:00:00',%2,'bench','','','','','','','','','','')")
                  .arg(Text(d.CKDHZ.VoucherNO))
                  .arg(d.CKDHZ.TotalQuantity));
    QStringList rows;
    for (const auto& l : d.CKDS)
        rows << QString("(%1,%2,%3,'A','P0',%4,'bench','','','','','')").arg(Text(l.VoucherNO)).arg(l.No).arg(Text(l.PartNumber)).arg(l.Quantity);
    c.ExecSQL("insert into ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,Memo,Reserved0,Reserved1,Reserved2,Reserved3,Reserved4) values " + rows.join(','));
}

void Floor(const ACKD& d) {
    TMyConnection& c = Plain();
    c.StartTransaction();
    InsertDocument(c, d);
    QStringList rows;
    for (const auto& l : d.CKDS) rows << QString("(%1,'A','P0',%2,%2,%3)").arg(Text(l.PartNumber)).arg(l.Quantity).arg(-l.Quantity);
    c.ExecSQL("insert into `202405` (PartNumber,WarehouseCode,PositionCode,OutStockingQuantity,OutStockingAmount,FinalQuantity) values " + rows.join(',') +
              " on duplicate key update OutStockingQuantity=OutStockingQuantity+values(OutStockingQuantity),OutStockingAmount=OutStockingAmount+values(OutStockingAmount),"
              "FinalQuantity=FinalQuantity+values(FinalQuantity)");
    c.Commit();
}

// Saves and posts the document with the fewest statements the rules allow: the save reads the
// lines' goods and positions (known, not blocked, kept by lot) and inserts; the posting finds
// the current period and shares its row, sees the month table, reads the operator's writeable
// warehouses, locks the header, reads the unpacking candidates, shares the goods rows, reads
// the positions' costing methods and which balance rows exist (missing ones are created before
// the locking read) and locks them, reads the reserved stock, the open layers of every kind
// (opening stock, stock-ins, purchase receipts, transfers) found through their keys by one
// plain read (running sums per line: a document's lines name distinct goods) and locked by
// key, the layers drawn, each line split into one piece per layer, the balances and the
// header's stamp, which the lines carry as well.
// A piece k of line i of n takes line number (k-1)*n+i, as the costing pass numbers them when
// every line draws on the same number of layers.
void HandWritten(const ACKD& d) {
    TMyConnection& c = Plain();
    const QString no = Text(d.CKDHZ.VoucherNO);
    const QString n = QString::number(d.CKDS.size());
    QStringList parts;
    for (const auto& l : d.CKDS) parts << Text(l.PartNumber);
    Send(c, "select PartNumber,block,PickMode from wz where PartNumber in (" + parts.join(',') + ")");
    Send(c, "select hw.block,kfm.block from hw join kfm on kfm.WarehouseCode=hw.WarehouseCode where hw.WarehouseCode='A' and hw.PositionCode='P0'");
    c.StartTransaction();  // the save, as the storage saves
    InsertDocument(c, d);
    c.Commit();
    Send(c, "set transaction isolation level read committed");
    c.StartTransaction();
    Send(c, "select System_Year,System_Month from pdate order by System_Year desc,System_Month desc limit 1");
    Send(c, "select System_Year from pdate where System_Year=2024 and System_Month=5 lock in share mode");
    Send(c, "select count(*) from information_schema.TABLES where TABLE_SCHEMA=database() and TABLE_NAME='202405'");
    Send(c, "select WarehouseCode,`read`*2+`write` from wr where id=1 union all select WarehouseCode,null from kfm where not exists (select 1 from wr where id=1)");
    Send(c, "select KeepingAccountDate,OffsetedVoucherNO from ckdhz where VoucherNO=" + no + " for update");
    Send(c, "select ckd.PartNumber from ckd straight_join wz on wz.PartNumber=ckd.PartNumber where ckd.VoucherNO=" + no +
                " and (wz.ParentPartNumber<>'' or (select 1 from wz p where p.ParentPartNumber=ckd.PartNumber limit 1) is not null)");
    Send(c, "select ckd.*,wz.UnitPrice,wz.PickMode,wz.LowerLimit from ckd straight_join wz on wz.PartNumber=ckd.PartNumber where ckd.VoucherNO=" + no +
                " order by wz.PartNumber lock in share mode");
    Send(c, "select hw.PriceMode,b.PartNumber from ckd straight_join hw force index (PRIMARY) on hw.WarehouseCode=ckd.WarehouseCode and hw.PositionCode=ckd.PositionCode "
            "left join `202405` b on b.PartNumber=ckd.PartNumber and b.WarehouseCode=ckd.WarehouseCode and b.PositionCode=ckd.PositionCode "
            "where ckd.VoucherNO=" + no);
    Send(c, "select b.FinalQuantity from ckd straight_join `202405` b on b.PartNumber=ckd.PartNumber and b.WarehouseCode=ckd.WarehouseCode and b.PositionCode=ckd.PositionCode "
            "where ckd.VoucherNO=" + no + " order by b.PartNumber for update");
    Send(c, "select d.PartNumber,(select ifnull(sum(RemainingQuantity),0) from outreq where voucherno in (select voucherno from outreqhz where KeepingAccountDate is not null "
            "and lockQOH=1 and TotalRemainingQty>0 and `offset`=0) and PartNumber=d.PartNumber and RemainingQuantity>0) from ckd d where d.VoucherNO=" + no);
    // Every kind of layer the rules draw on, each from the document's lines through its key
    // (opening stock through the goods and position, receipts through their open-layer key), in
    // the order they are drawn: opening stock, then by posting date, stock-in before purchase
    // receipt before transfer, then by number and line.
    const QString receipt = "select 1,%1,'%2',o.NO,o.Quantity,r.PartNumber,r.VoucherNO,r.NO,%3,h.KeepingAccountDate,r.Quantity-r.QuantityOut "
                            "from ckd o straight_join %2 r force index (OpenLayers) on r.PartNumber=o.PartNumber and r.%4=o.WarehouseCode and r.%5=o.PositionCode "
                            "and r.LayerOpen=1 straight_join %6 h force index (PRIMARY) on h.VoucherNO=r.VoucherNO where o.VoucherNO=" + no +
                            " and h.KeepingAccountDate is not null";
    Send(c, "create temporary table bench_take engine=memory as "
              "select Kind,Line,row_number() over w Piece,PartNumber,VoucherNO,NO,UnitPrice,least(Free,Quantity-(Running-Free)) Taken from "
              "(select a.*,sum(Free) over w Running from "
              "(select 0 Ord,0 KindNo,'qckc' Kind,o.NO Line,o.Quantity,q.PartNumber,'' VoucherNO,q.ID NO,q.UnitPrice,cast(null as datetime) D,q.OriginalQuantity-q.QuantityOut Free "
              "from ckd o straight_join qckc q force index (Stock) on q.PartNumber=o.PartNumber and q.WarehouseCode=o.WarehouseCode and q.PositionCode=o.PositionCode "
              "where o.VoucherNO=" + no + " and q.OriginalQuantity>q.QuantityOut"
              " union all " + receipt.arg("0", "rkd", "r.UnitPrice", "WarehouseCode", "PositionCode", "rkdhz") +
              " union all " + receipt.arg("1", "pur_in", "if(r.Quantity=0,0,r.NoTaxAmount/r.Quantity)", "WarehouseCode", "PositionCode", "pur_inhz") +
              " union all " + receipt.arg("2", "dhd", "r.UnitPrice", "TargetWarehouse", "TargetPosition", "dhdhz") +
              ") a window w as (partition by Line order by Ord,D,KindNo,VoucherNO,NO)) l where Running-Free<Quantity "
              "window w as (partition by Line order by Ord,D,KindNo,VoucherNO,NO)");
    // The layers taken, locked and drawn by their primary keys, whatever their kind.
    const QString taken = "bench_take t left join qckc q force index (PRIMARY) on t.Kind='qckc' and q.ID=t.NO "
                          "left join rkd r force index (PRIMARY) on t.Kind='rkd' and r.VoucherNO=t.VoucherNO and r.NO=t.NO "
                          "left join pur_in p force index (PRIMARY) on t.Kind='pur_in' and p.VoucherNO=t.VoucherNO and p.NO=t.NO "
                          "left join dhd d force index (PRIMARY) on t.Kind='dhd' and d.VoucherNO=t.VoucherNO and d.NO=t.NO";
    Send(c, "select q.QuantityOut,r.QuantityOut,p.QuantityOut,d.QuantityOut from " + taken + " for update");
    Send(c, "update " + taken + " set q.QuantityOut=q.QuantityOut+t.Taken,r.QuantityOut=r.QuantityOut+t.Taken,"
              "p.QuantityOut=p.QuantityOut+t.Taken,d.QuantityOut=d.QuantityOut+t.Taken");
    Send(c, QString("insert into ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount,Memo,"
                      "F_VoucherType,F_VoucherNO,F_NO,RemainingQuantity,RemainingUnitPrice,RemainingAmount,PostedAt,DocDate) "
                      "select %1,(t.Piece-1)*%2+t.Line,t.PartNumber,'A','P0',t.Taken,t.UnitPrice,t.Taken*t.UnitPrice,if(t.Piece=1,'bench',concat('%3',(t.Piece-2)*%2+t.Line)),"
                      "t.Kind,t.VoucherNO,t.NO,b.FinalQuantity-sum(t.Taken) over w,t.UnitPrice,b.FinalAmount-sum(t.Taken*t.UnitPrice) over w,"
                      "'2024-05-15 10:00:00','2024-05-15' "
                      "from bench_take t straight_join `202405` b on b.PartNumber=t.PartNumber and b.WarehouseCode='A' and b.PositionCode='P0' "
                      "window w as (partition by t.Line order by t.Piece) "
                      "on duplicate key update Quantity=values(Quantity),UnitPrice=values(UnitPrice),Amount=values(Amount),"
                      "F_VoucherType=values(F_VoucherType),F_VoucherNO=values(F_VoucherNO),F_NO=values(F_NO),"
                      "RemainingQuantity=values(RemainingQuantity),RemainingUnitPrice=values(RemainingUnitPrice),"
                      "RemainingAmount=values(RemainingAmount),PostedAt=values(PostedAt),DocDate=values(DocDate)")
                  .arg(no, n, GetLangString("SplitFrom")));
    Send(c, "update (select PartNumber,sum(Taken) Q,sum(Taken*UnitPrice) A,"
              "substring_index(group_concat(UnitPrice order by Piece desc),',',1) P from bench_take group by PartNumber) s "
              "straight_join `202405` b on b.PartNumber=s.PartNumber and b.WarehouseCode='A' and b.PositionCode='P0' "
              "set b.OutStockingQuantity=ifnull(b.OutStockingQuantity,0)+s.Q,b.OutStockingAmount=ifnull(b.OutStockingAmount,0)+s.A,"
              "b.FinalQuantity=b.FinalQuantity-s.Q,b.FinalAmount=b.FinalAmount-s.A,b.UnitPrice=s.P");
    Send(c, "update ckdhz set TotalAmount=(select sum(Taken*UnitPrice) from bench_take),KAName='bench',"
              "KeepingAccountDate='2024-05-15 10:00:00',ServerTimeOfKA=now() where VoucherNO=" + no);
    Send(c, "drop temporary table bench_take");
    c.Commit();
}

bool SaveAndPost(const ACKD& d) {
    QString err;
    const auto start = Clock::now();
    const bool saved = Station().Storage().SaveCKD(d, true, err, false);
    SaveMs().push_back(std::chrono::duration<double>(Clock::now() - start).count() * 1000);
    if (saved && Station().Post(vtCKD, d.CKDHZ.VoucherNO, err)) return true;
    std::printf("%s refused: %s\n", qPrintable(d.CKDHZ.VoucherNO), qPrintable(err));
    return false;
}

// With POSTING_BENCH_PROFILE set, prints the statements of the save and post with their times.
bool Program(const ACKD& d) {
    return Profiled(Station().Conn(), [&] { return SaveAndPost(d); });
}

// The rows a posted document leaves: its header and lines, the layers, balance and goods rows
// of its goods; numbers and goods codes left out.
QStringList Written(const ACKD& d) {
    TMyConnection& c = Plain();
    const QString no = Text(d.CKDHZ.VoucherNO);
    const QString goods = QString("PartNumber like '%1%%'").arg(d.CKDS.front().PartNumber.left(6));
    QStringList rows = Rows(c, "select * from ckdhz where VoucherNO=" + no, {"VoucherNO", "ServerTimeOfKA"});
    rows << Rows(c, "select * from ckd where VoucherNO=" + no + " order by NO", {"VoucherNO", "PartNumber", "F_VoucherNO"});
    rows << Rows(c, "select * from rkd where " + goods + " order by PartNumber,VoucherNO", {"VoucherNO", "PartNumber"});
    rows << Rows(c, "select * from `202405` where " + goods + " order by PartNumber", {"PartNumber"});
    rows << Rows(c, "select * from wz where " + goods + " order by PartNumber", {"PartNumber", "modi_time"});
    return rows;
}

bool CheckSameRows() {
    bool same = true;
    for (const auto& [lines, layers] : {std::pair{5, 2}, std::pair{1, 10}}) {
        const ACKD program = NextStockOut(lines, layers);
        if (!Program(program)) return false;
        const ACKD byHand = NextStockOut(lines, layers);
        HandWritten(byHand);
        same = SameRows(qPrintable(QString("stock-out rows (%1 lines, %2 layers)").arg(lines).arg(layers)), Written(program), Written(byHand)) && same;
    }
    std::printf("hand-written statements leave the program's rows: %s\n", same ? "yes" : "NO");
    return same;
}

// The rows the server reads (index and table reads) per layer drawn, to find and lock the
// layers a stock-out of `lines` lines over `layers` layers each draws, as its posting finds,
// locks and draws them; the draws themselves are not written.
double RowsReadPerDrawnLayer(int lines, int layers) {
    const ACKD d = NextStockOut(lines, layers);
    std::vector<posting::TLayerNeed> needs;
    for (const auto& l : d.CKDS) needs.push_back({l.PartNumber, l.WarehouseCode, l.PositionCode, l.Quantity});
    TMyConnection& c = Station().Conn();
    const TServerWork idle0 = ServerWork(c), idle1 = ServerWork(c);
    c.StartTransaction();
    const TServerWork before = ServerWork(c);
    int drawn = 0;
    {
        posting::TLayerDraws draws;
        posting::TDocumentLayers found(c, needs);
        for (const auto& n : needs) {
            double left = n.Quantity;
            while (left > 1e-9) {
                posting::TCostLayer* layer = found.Front(n.PartNumber, n.WarehouseCode, n.PositionCode);
                if (!layer) break;
                ++drawn;
                const double free = layer->Free();
                if (free <= left) {
                    draws.Close(*layer);
                    left -= free;
                } else {
                    draws.Draw(*layer, left, 2);
                    left = 0;
                }
            }
        }
    }
    const TServerWork after = ServerWork(c);
    c.Rollback();
    const double expected = double(lines) * layers;
    if (drawn != lines * layers) std::printf("%d layers drawn of %.0f\n", drawn, expected);
    return drawn ? (after.RowsRead - before.RowsRead - (idle1.RowsRead - idle0.RowsRead)) / drawn : 0;
}

// The floor, the hand-written statements and the program's save and post, in turns; then the
// rows read per layer drawn by a document of the same shape.
void Run(benchmark::State& state, int lines, int layers, const char* phase) {
    if (std::string(phase) == "big") PopulateHistory();
    RunCaseInTurns<ACKD>(state, [lines, layers] { return NextStockOut(lines, layers); }, Floor, HandWritten, Program);
    state.counters["rows/layer"] = RowsReadPerDrawnLayer(lines, layers);
}

// fifo: Arg = lines (two layers each); deep: Arg = layers (one line).
#define CASES(phase)                                                                                        \
    void BM_Fifo_##phase(benchmark::State& s) { Run(s, int(s.range(0)), 2, #phase); }                       \
    void BM_Deep_##phase(benchmark::State& s) { Run(s, 1, int(s.range(0)), #phase); }                       \
    BENCHMARK(BM_Fifo_##phase)->Arg(1)->Arg(50)->Iterations(21) TIMED;                                      \
    BENCHMARK(BM_Fifo_##phase)->Arg(1000)->Iterations(11) TIMED;                                            \
    BENCHMARK(BM_Deep_##phase)->Arg(10)->Arg(1000)->Iterations(21) TIMED;
#define TIMED ->Unit(benchmark::kMillisecond)->UseRealTime()
CASES(empty)
CASES(big)

// The plans of every statement the posting sends that reads or writes a table, in the form the
// posting sends it, on a saved document of 50 lines: each starts from the document's keys (its
// number, the lines' goods and positions, the layers' and balance rows' primary keys).
void PrintPlans() {
    TMyConnection& c = Plain();
    const ACKD d = NextStockOut(50, 2);
    InsertDocument(c, d);
    const QString no = Text(d.CKDHZ.VoucherNO);
    QStringList parts, layerKeys;
    std::vector<posting::TLayerNeed> needs;
    for (const auto& l : d.CKDS) {
        parts << Text(l.PartNumber);
        needs.push_back({l.PartNumber, l.WarehouseCode, l.PositionCode, l.Quantity});
    }
    for (int g = 1; g <= 50; ++g)
        for (int l = 0; l < 2; ++l) layerKeys << QString("('L%1%2%3',1)").arg(g_serial, 4, 10, QChar('0')).arg(g, 4, 10, QChar('0')).arg(l, 3, 10, QChar('0'));
    QStringList drawn, layerJson;
    for (const QString& k : layerKeys) layerJson << QString("[%1]").arg(k.mid(1, k.size() - 2).replace('\'', '"'));
    for (int i = 0; i < 100; ++i) drawn << QString("[%1,1,\"1.00\",%2]").arg(layerKeys[i].mid(1, 14).replace('\'', '"')).arg(i % 2 ? 0 : 1);
    const QString keep = "set statement in_predicate_conversion_threshold=0 for ";
    const std::pair<const char*, QString> statements[] = {
        {"document present", "select count(*) from ckdhz where VoucherNO=" + no},
        {"current period", "select * from pdate order by system_year desc,system_month desc limit 0,1"},
        {"current period shared", "select * from pdate where system_year=2024 and system_month=5 lock in share mode"},
        {"operator's warehouses", "select WarehouseCode,`read`*2+`write` as rw from wr where id=1 union all select WarehouseCode,null from kfm where not exists (select 1 from wr where id=1)"},
        {"header locked", "select KeepingAccountDate,OffsetedVoucherNO from ckdhz where VoucherNO=" + no + " for update"},
        {"unpacking candidates",
         "select straight_join ckd.partnumber,wz.ParentPartNumber,wz.PackageQty,ckd.quantity from ckd force index (PRIMARY) join wz force index (PRIMARY) "
         "on ckd.partnumber=wz.partnumber where ckd.voucherno=" + no + " and ((wz.ParentPartNumber is not null and wz.ParentPartNumber<>\"\") or "
         "(select 1 from wz c force index (ParentPartNumber) where c.ParentPartNumber=ckd.partnumber limit 1) is not null) order by ckd.NO"},
        {"lines", QString(posting::StockOutMember().LinesSql).arg(no)},
        {"positions' costing methods", keep + "select WarehouseCode,PositionCode,PriceMode from hw force index (PRIMARY) where (WarehouseCode,PositionCode) in (('A','P0'))"},
        {"goods rows shared", "select PartNumber from wz force index (PRIMARY) where PartNumber in (" + parts.join(',') + ") order by PartNumber lock in share mode"},
        {"balance rows, existing ones",
         keep + "select PartNumber,WarehouseCode,PositionCode from `202405` force index (PRIMARY) where PartNumber in (" + parts.join(',') + ")"},
        {"balance rows locked",
         keep + "select PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount from `202405` force index (PRIMARY) where PartNumber in (" +
             parts.join(',') + ") order by PartNumber,WarehouseCode,PositionCode for update"},
        {"open layers of every kind (opening stock, stock-ins, purchase receipts, transfers)",
         posting::FoundLayersSql(needs)},
        {"opening stock locked", keep + "select ID,OriginalQuantity,QuantityOut,UnitPrice,PartNumber,WarehouseCode,PositionCode from qckc force index (PRIMARY) where ID in (1,2) order by ID for update"},
    };
    for (const auto& [title, sql] : statements) PrintPlan(c, title, sql);
    // The layers found, locked by their primary keys, per receipt kind.
    for (const char* t : {"rkd", "pur_in", "dhd"}) {
        const QString T = t;
        PrintPlan(c, QString("%1 layers locked").arg(T),
                  QString("select straight_join t.VoucherNo,t.NO,t.Quantity,t.QuantityOut,t.NoGettingPrice from json_table('[%2]','$[*]' columns(VoucherNO varchar(255) "
                          "charset utf8mb3 path '$[0]',NO int path '$[1]')) v join %1 t force index (PRIMARY) on t.VoucherNO=v.VoucherNO and t.NO=v.NO for update")
                      .arg(T, layerJson.join(',')));
    }
    const std::pair<const char*, QString> writes[] = {
        {"layers drawn",
         "update json_table('[" + drawn.join(',') + "]','$[*]' columns(VoucherNO varchar(255) charset utf8mb3 path '$[0]',NO int path '$[1]',"
         "Drawn decimal(48,8) path '$[2]',Closed int path '$[3]')) v straight_join rkd t force index (PRIMARY) on t.VoucherNO=v.VoucherNO and t.NO=v.NO "
         "set t.QuantityOut=if(v.Closed=1,t.Quantity,t.QuantityOut+v.Drawn)"},
        {"reserved stock",
         "select d.PartNumber,(select ifnull(sum(RemainingQuantity),0) from outreq WHERE voucherno IN (SELECT voucherno FROM outreqhz where KeepingAccountDate IS NOT NULL "
         "AND lockQOH=1 and TotalRemainingQty>0 AND `offset`=0) AND Partnumber=d.PartNumber AND RemainingQuantity>0) lockQty from ckd d where d.VoucherNO=" + no},
        {"header stamped", "update ckdhz set TotalAmount=1,KAName='bench',KeepingAccountDate='2024-05-15 10:00:00',ServerTimeOfKA=now() where VoucherNO=" + no},
    };
    for (const auto& [title, sql] : writes) PrintPlan(c, title, sql);
    // The lines and the balance rows are written by lists of values on their primary keys
    // (insert ... on duplicate key update): no read to plan.
    std::printf("lines written, balances written: by their primary keys from lists of values\n");
}

// The rows the server reads to find and lock the oldest open layer of a goods item whose one
// open stock-in stands behind 1,000 stock-ins drawn empty, and of one that has only the open one.
void PrintRowsBehindDrawnLayers() {
    TMyConnection& c = Plain();
    for (const auto& [part, drawn] : {std::pair{"D1000", 1000}, std::pair{"D0", 0}}) {
        c.ExecSQL(QString("insert into wz (PartNumber,Name) values ('%1','layered')").arg(part));
        if (drawn > 0) {
            c.ExecSQL(QString("insert into rkdhz (VoucherNO,WarehouseInDate,KeepingAccountDate) select concat('%1-',seq),'2024-05-01','2024-05-01' + interval seq second "
                              "from seq_1_to_%2").arg(part).arg(drawn));
            c.ExecSQL(QString("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount,QuantityOut) "
                              "select concat('%1-',seq),1,'%1','A','P0',2,1,2,2 from seq_1_to_%2").arg(part).arg(drawn));
        }
        c.ExecSQL(QString("insert into rkdhz (VoucherNO,WarehouseInDate,KeepingAccountDate) values ('%1-O','2024-05-10','2024-05-10')").arg(part));
        c.ExecSQL(QString("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount) values ('%1-O',1,'%1','A','P0',5,2,10)").arg(part));
    }
    // What reading the counters itself adds between two readings is left out.
    const TServerWork idle0 = ServerWork(c), idle1 = ServerWork(c);
    const double probe = idle1.RowsRead - idle0.RowsRead;
    const auto rowsRead = [&](const QString& part) {
        c.StartTransaction();
        const TServerWork before = ServerWork(c);
        const auto layer = posting::FindOpenLayer(c, part, "A", "P0");
        const TServerWork after = ServerWork(c);
        c.Rollback();
        if (!layer || layer->VoucherNo != part + "-O") std::printf("%s: the open layer was not found\n", qPrintable(part));
        return after.RowsRead - before.RowsRead - probe;
    };
    rowsRead("D0");  // the server reads what it keeps on the tables when it first opens them
    const double behind = rowsRead("D1000"), alone = rowsRead("D0");
    std::printf("rows read finding the open layer behind 1,000 drawn ones: %.0f, with none: %.0f (%s)\n", behind, alone,
                behind == alone ? "equal" : "DIFFERENT");
}

}  // namespace

int main(int argc, char** argv) {
    return BenchMain(argc, argv, PopulateAccountSet, CheckSameRows, [] {
        PrintPlans();
        PrintRowsBehindDrawnLayers();
    });
}
