// Saving and posting stock-outs at a first-in-first-out position as the program does it (the
// data module's storage, then the posting dispatcher, which runs the unpacking step first):
//  - "fifo": 1, 50 and 1,000 lines of distinct goods, each drawing on two posted stock-in layers
//    (the first emptied, the second drawn in part: every line is split in two);
//  - "deep": one line drawing across 10 and 1,000 open layers.
// First on an account set that holds only the documents' own rows, then on one whose month
// table holds 100,000 balance rows over 1,000,000 posted line rows. In the same run, per case:
//  - the floor: header insert, one multi-row line insert, one multi-row balance upsert, commit;
//  - the minimal hand-written SQL that saves and posts the same document with the reads and
//    locks the posting rules need (period row, header, unpacking candidates, goods rows shared,
//    balance rows, reserved stock, layers found by a plain read and locked by key), checked
//    first to leave exactly the rows the program leaves.
// Prints the median ms per document, statements and rows read per document, the program's
// ratios to both baselines, and the plans of the layer reads.

#include "bench/posting_stockin/PostingBenchSupport.h"
#include "posting/MonthTable.h"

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
// which balance rows exist (missing ones are created before the locking read) and locks them,
// reads the reserved stock, the open layers found through their open-layer key by one plain
// read (running sums per line: a document's lines name distinct goods) and locked by key, the
// layers drawn, each line split into one piece per layer, the balances and the header's stamp.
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
    Send(c, "select b.PartNumber from ckd straight_join `202405` b on b.PartNumber=ckd.PartNumber and b.WarehouseCode=ckd.WarehouseCode and b.PositionCode=ckd.PositionCode "
            "where ckd.VoucherNO=" + no);
    Send(c, "select b.FinalQuantity from ckd straight_join `202405` b on b.PartNumber=ckd.PartNumber and b.WarehouseCode=ckd.WarehouseCode and b.PositionCode=ckd.PositionCode "
            "where ckd.VoucherNO=" + no + " order by b.PartNumber for update");
    Send(c, "select d.PartNumber,(select ifnull(sum(RemainingQuantity),0) from outreq where voucherno in (select voucherno from outreqhz where KeepingAccountDate is not null "
            "and lockQOH=1 and TotalRemainingQty>0 and `offset`=0) and PartNumber=d.PartNumber and RemainingQuantity>0) from ckd d where d.VoucherNO=" + no);
    Send(c, "create temporary table bench_take engine=memory as "
              "select Line,row_number() over (partition by Line order by KeepingAccountDate,VoucherNO,NO) Piece,PartNumber,VoucherNO,NO,UnitPrice,"
              "least(Free,Quantity-(Running-Free)) Taken from "
              "(select o.NO Line,o.Quantity,rkd.PartNumber,rkd.VoucherNO,rkd.NO,rkd.UnitPrice,h.KeepingAccountDate,rkd.Quantity-rkd.QuantityOut Free,"
              "sum(rkd.Quantity-rkd.QuantityOut) over (partition by o.NO order by h.KeepingAccountDate,rkd.VoucherNO,rkd.NO) Running "
              "from ckd o straight_join rkd on rkd.PartNumber=o.PartNumber and rkd.WarehouseCode=o.WarehouseCode and rkd.PositionCode=o.PositionCode "
              "straight_join rkdhz h on h.VoucherNO=rkd.VoucherNO where o.VoucherNO=" + no +
              " and h.KeepingAccountDate is not null and rkd.LayerOpen=1) l where Running-Free<Quantity");
    Send(c, "select rkd.QuantityOut from bench_take t straight_join rkd on rkd.VoucherNO=t.VoucherNO and rkd.NO=t.NO for update");
    Send(c, "update bench_take t straight_join rkd on rkd.VoucherNO=t.VoucherNO and rkd.NO=t.NO set rkd.QuantityOut=rkd.QuantityOut+t.Taken");
    Send(c, QString("insert into ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount,Memo,"
                      "F_VoucherType,F_VoucherNO,F_NO,RemainingQuantity,RemainingUnitPrice,RemainingAmount) "
                      "select %1,(t.Piece-1)*%2+t.Line,t.PartNumber,'A','P0',t.Taken,t.UnitPrice,t.Taken*t.UnitPrice,if(t.Piece=1,'bench',concat('%3',(t.Piece-2)*%2+t.Line)),"
                      "'rkd',t.VoucherNO,t.NO,b.FinalQuantity-sum(t.Taken) over w,t.UnitPrice,b.FinalAmount-sum(t.Taken*t.UnitPrice) over w "
                      "from bench_take t straight_join `202405` b on b.PartNumber=t.PartNumber and b.WarehouseCode='A' and b.PositionCode='P0' "
                      "window w as (partition by t.Line order by t.Piece) "
                      "on duplicate key update Quantity=values(Quantity),UnitPrice=values(UnitPrice),Amount=values(Amount),"
                      "F_VoucherType=values(F_VoucherType),F_VoucherNO=values(F_VoucherNO),F_NO=values(F_NO),"
                      "RemainingQuantity=values(RemainingQuantity),RemainingUnitPrice=values(RemainingUnitPrice),"
                      "RemainingAmount=values(RemainingAmount)")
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

// `baseline` names the baseline that `write` runs; without one the program saves and posts.
void Run(benchmark::State& state, const char* family, int lines, int layers, const char* phase, const char* baseline,
         void (*write)(const ACKD&) = nullptr) {
    if (std::string(phase) == "big") PopulateHistory();
    RunCase<ACKD>(state, Key(family, phase, state), baseline, [&] { return NextStockOut(lines, layers); }, write, Program);
}

// fifo: Arg = lines (two layers each); deep: Arg = layers (one line).
#define CASES(phase)                                                                                                                        \
    void BM_Fifo_Floor_##phase(benchmark::State& s) { Run(s, "fifo", int(s.range(0)), 2, #phase, "floor", Floor); }                        \
    void BM_Fifo_HandWritten_##phase(benchmark::State& s) { Run(s, "fifo", int(s.range(0)), 2, #phase, "hand", HandWritten); }           \
    void BM_Fifo_SaveAndPost_##phase(benchmark::State& s) { Run(s, "fifo", int(s.range(0)), 2, #phase, nullptr); }                        \
    void BM_Deep_Floor_##phase(benchmark::State& s) { Run(s, "deep", 1, int(s.range(0)), #phase, "floor", Floor); }                        \
    void BM_Deep_HandWritten_##phase(benchmark::State& s) { Run(s, "deep", 1, int(s.range(0)), #phase, "hand", HandWritten); }           \
    void BM_Deep_SaveAndPost_##phase(benchmark::State& s) { Run(s, "deep", 1, int(s.range(0)), #phase, nullptr); }                        \
    BENCHMARK(BM_Fifo_Floor_##phase) FIFO_SIZES;                                                                                          \
    BENCHMARK(BM_Fifo_HandWritten_##phase) FIFO_SIZES;                                                                                    \
    BENCHMARK(BM_Fifo_SaveAndPost_##phase) FIFO_SIZES;                                                                                    \
    BENCHMARK(BM_Deep_Floor_##phase) DEEP_SIZES;                                                                                          \
    BENCHMARK(BM_Deep_HandWritten_##phase) DEEP_SIZES;                                                                                    \
    BENCHMARK(BM_Deep_SaveAndPost_##phase) DEEP_SIZES;
#define FIFO_SIZES ->Arg(1)->Arg(50)->Arg(1000)->Iterations(11)->Unit(benchmark::kMillisecond)->UseRealTime()
#define DEEP_SIZES ->Arg(10)->Arg(1000)->Iterations(11)->Unit(benchmark::kMillisecond)->UseRealTime()
CASES(empty)
CASES(big)

// The plans of the statements that find and lock the document's layers, balance rows and
// unpacking candidates, in the form the posting sends them, on a document of 50 lines.
void PrintPlans() {
    TMyConnection& c = Plain();
    const ACKD d = NextStockOut(50, 2);
    InsertDocument(c, d);
    const QString no = Text(d.CKDHZ.VoucherNO);
    QStringList parts, tuples, openKeys;
    for (const auto& l : d.CKDS) {
        parts << Text(l.PartNumber);
        tuples << QString("(%1,'A','P0')").arg(Text(l.PartNumber));
        openKeys << QString("(%1,'A','P0',1)").arg(Text(l.PartNumber));
    }
    const QString keep = "set statement in_predicate_conversion_threshold=0 for ";
    PrintPlan(c, "stock-in layers (open ones of the document's keys)",
              keep + "select straight_join rkd.PartNumber,rkd.WarehouseCode,rkd.PositionCode,rkdhz.KeepingAccountDate,rkd.VoucherNo,rkd.NO,rkd.Quantity,"
                     "rkd.QuantityOut,rkd.UnitPrice from rkd force index (OpenLayers) join rkdhz force index (PRIMARY) on rkdhz.VoucherNo=rkd.VoucherNo "
                     "where (rkd.PartNumber,rkd.WarehouseCode,rkd.PositionCode,rkd.LayerOpen) in (" + openKeys.join(',') +
                  ") and rkd.Quantity>rkd.QuantityOut and rkd.NoGettingPrice=0 and rkdhz.KeepingAccountDate is not null "
                  "order by rkdhz.KeepingAccountDate,rkd.VoucherNo,rkd.NO");
    PrintPlan(c, "stock-in layers locked",
              keep + "select VoucherNo,NO,Quantity,QuantityOut,NoGettingPrice from rkd force index (PRIMARY) where (VoucherNo,NO) in (('L00010001000',1),('L00010002000',1)) for update");
    PrintPlan(c, "balance rows, existing ones",
              keep + "select PartNumber,WarehouseCode,PositionCode from `202405` force index (PRIMARY) where (PartNumber,WarehouseCode,PositionCode) in (" + tuples.join(',') + ")");
    PrintPlan(c, "balance rows locked",
              keep + "select PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount from `202405` force index (PRIMARY) where PartNumber in (" +
                  parts.join(',') + ") order by PartNumber,WarehouseCode,PositionCode for update");
    PrintPlan(c, "unpacking candidates",
              "select straight_join ckd.partnumber,wz.ParentPartNumber,wz.PackageQty,ckd.quantity from ckd force index (PRIMARY) join wz force index (PRIMARY) "
              "on ckd.partnumber=wz.partnumber where ckd.voucherno=" + no + " and ((wz.ParentPartNumber is not null and wz.ParentPartNumber<>\"\") or "
              "(select 1 from wz c force index (ParentPartNumber) where c.ParentPartNumber=ckd.partnumber limit 1) is not null) order by ckd.NO");
}

}  // namespace

int main(int argc, char** argv) { return BenchMain(argc, argv, PopulateAccountSet, CheckSameRows, PrintPlans); }
