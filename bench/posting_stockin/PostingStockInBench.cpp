// Saving and posting a stock-in of 1, 50 and 1,000 lines as the program does it (the data
// module's storage, then the posting dispatcher), first on an account set that holds only the
// documents' own balance rows, then on one whose month table holds 100,000 balance rows over
// 1,000,000 posted line rows. Per size and account set, in turns (each iteration a document
// for each side, the first side changing from one iteration to the next):
//  - the floor: header insert, one multi-row line insert, one multi-row balance upsert, commit;
//  - the minimal hand-written SQL that saves and posts the same document with the reads and
//    locks the posting rules need (period row, header, goods rows for the cost price, balance
//    rows), checked first to leave exactly the rows the program leaves.
// Prints the median ms per document, statements and rows read per document, the program's
// ratios to both baselines, and the plans of the posting's statements on the balance rows.

#include "bench/posting_stockin/PostingBenchSupport.h"
#include "posting/MonthTable.h"

using namespace postingbench;

namespace {

constexpr int kGoods = 10000, kPositions = 10;                  // 100,000 balance rows
constexpr int kHistoryDocs = 100000, kLinesPerHistoryDoc = 10;  // 1,000,000 line rows
constexpr int kCheckLines = 5;

int g_serial = 0;
bool g_big = false;

QString Pos(int i) { return QString("%1").arg(i % kPositions, 3, 10, QChar('0')); }

void PopulateAccountSet() {
    Db().exec(QString("insert into kfm (WarehouseCode,WarehouseName) values ('A','Main');"
                      "insert into hw (WarehouseCode,PositionCode,PriceMode) select 'A',lpad(seq,3,'0'),3 from seq_0_to_%1;"
                      "insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,TaxRate) select concat('G',lpad(seq,6,'0')),'goods','pc',1,2,0.13 from seq_0_to_%2;"
                      "insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,TaxRate) select concat(k,lpad(seq,6,'0')),'check','pc',1,2,0.13 from seq_1_to_%3, (select 'KA' k union all select 'KB') s;"
                      "insert into pdate (System_Year,System_Month) values (2024,5)")
                  .arg(kPositions - 1)
                  .arg(kGoods - 1)
                  .arg(kCheckLines));
    TMyConnection c;
    c.Open(tarvik::test::connectionParams(Db().name()));
    posting::CreateMonthTable(c, "202405", 255);
    c.ExecSQL("insert into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) "
              "select PartNumber,'A',concat('00',right(PartNumber,1)-1),2,100,200 from wz where Name='check'");
}

// The month table's 100,000 balance rows and 1,000,000 posted line rows of 100,000 stock-ins.
void PopulateHistory() {
    if (g_big) return;
    g_big = true;
    const auto start = Clock::now();
    TMyConnection& c = Plain();
    c.ExecSQL("insert ignore into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) "
              "select PartNumber,'A',PositionCode,2,100,200 from wz,hw where wz.Name='goods'");
    c.ExecSQL(QString("insert into rkdhz (VoucherNO,WarehouseInDate,KeepingAccountDate) select concat('H',lpad(seq,7,'0')),'2024-05-01','2024-05-01' from seq_0_to_%1").arg(kHistoryDocs - 1));
    c.ExecSQL(QString("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount) "
                      "select concat('H',lpad(d.seq,7,'0')),l.seq+1,concat('G',lpad((d.seq*%2+l.seq) mod %3,6,'0')),'A',lpad(l.seq,3,'0'),1,2,2 "
                      "from seq_0_to_%1 d, seq_0_to_%4 l")
                  .arg(kHistoryDocs - 1)
                  .arg(kLinesPerHistoryDoc)
                  .arg(kGoods)
                  .arg(kLinesPerHistoryDoc - 1));
    c.ExecSQL("analyze table `202405`,rkd,rkdhz,wz");
    std::printf("populated %d balance rows over %d line rows in %.1f s\n", kGoods * kPositions, kHistoryDocs * kLinesPerHistoryDoc,
                std::chrono::duration<double>(Clock::now() - start).count());
}

// A stock-in of `lines` lines of distinct goods, 2 each at 3.00, on goods `prefix`+number.
ARKD StockIn(const QString& no, int lines, const std::function<QString(int)>& part) {
    ARKD d;
    d.OldVoucherNO = d.RKDHZ.VoucherNO = no;
    d.RKDHZ.WarehouseInDate = "2024-05-15";
    d.RKDHZ.OperatDate = "2024-05-15 09:00:00";
    d.RKDHZ._Operator = "bench";
    d.RKDHZ.TotalQuantity = 2 * lines;
    d.RKDHZ.TotalAmount = 6 * lines;
    for (int i = 0; i < lines; ++i) {
        RecRKD l;
        l.VoucherNO = no;
        l.NO = i + 1;
        l.PartNumber = part(i);
        l.WarehouseCode = "A";
        l.PositionCode = Pos(i);
        l.Quantity = 2;
        l.UnitPrice = 3;
        l.Amount = 6;
        d.RKDS.push_back(l);
    }
    return d;
}

// The next document: goods spread over the account set, each with its balance row.
ARKD NextStockIn(int lines) {
    const int serial = ++g_serial;
    const QString no = QString("B%1").arg(serial, 7, 10, QChar('0'));
    ARKD d = StockIn(no, lines, [serial](int i) { return QString("G%1").arg((i * 7 + serial * 13) % kGoods, 6, 10, QChar('0')); });
    QStringList keys;
    for (const auto& l : d.RKDS) keys << QString("('%1','A','%2',2,100,200)").arg(l.PartNumber, l.PositionCode);
    Plain().ExecSQL("insert ignore into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) values " + keys.join(','));
    return d;
}

// The saved rows of the document as the storage writes them.
void InsertDocument(TMyConnection& c, const ARKD& d) {
    c.ExecSQL(QString("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator,WayOfStock,InvoiceType,InvoiceNO,InvoiceMemo,"
                      "Reserved0,Reserved1,Reserved2,Reserved3,Reserved4) values (%1,'2024-05-15','2024-05-15 09:00:00',%2,%3,'bench','','','','','','','','','')")
                  .arg(Text(d.RKDHZ.VoucherNO))
                  .arg(d.RKDHZ.TotalQuantity)
                  .arg(d.RKDHZ.TotalAmount));
    QStringList rows;
    for (const auto& l : d.RKDS)
        rows << QString("(%1,%2,%3,%4,%5,%6,%7,%8,NULL,'','','','','','','')").arg(Text(l.VoucherNO)).arg(l.NO).arg(Text(l.PartNumber), Text(l.WarehouseCode), Text(l.PositionCode)).arg(l.Quantity).arg(l.UnitPrice).arg(l.Amount);
    c.ExecSQL("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount,MO_VoucherNO,LotNO,Memo,Reserved0,Reserved1,Reserved2,Reserved3,Reserved4) values " + rows.join(','));
}

void Floor(const ARKD& d) {
    TMyConnection& c = Plain();
    c.StartTransaction();
    InsertDocument(c, d);
    QStringList rows;
    for (const auto& l : d.RKDS) rows << QString("(%1,'A',%2,%3,%4,%3,%4)").arg(Text(l.PartNumber), Text(l.PositionCode)).arg(l.Quantity).arg(l.Amount);
    c.ExecSQL("insert into `202405` (PartNumber,WarehouseCode,PositionCode,InStockingQuantity,InStockingAmount,FinalQuantity,FinalAmount) values " + rows.join(',') +
              " on duplicate key update InStockingQuantity=InStockingQuantity+values(InStockingQuantity),InStockingAmount=InStockingAmount+values(InStockingAmount),"
              "FinalQuantity=FinalQuantity+values(FinalQuantity),FinalAmount=FinalAmount+values(FinalAmount)");
    c.Commit();
}

// Saves and posts the document with the fewest statements the rules allow. The save reads the
// lines' goods and positions (known, not blocked, kept by lot) and inserts. The posting finds
// the current period and shares its row, sees the month table, reads the operator's writeable
// warehouses, locks the header, locks the lines' goods rows (the cost price is written) with
// the positions' costing methods, reads which balance rows exist (missing ones are created
// before the locking read) and locks them, moves the balances at their moving average, writes
// the lines' snapshots with the header's stamp, the header's stamp and the goods' cost price.
void HandWritten(const ARKD& d) {
    TMyConnection& c = Plain();
    const QString no = Text(d.RKDHZ.VoucherNO);
    QStringList parts, positions;
    for (const auto& l : d.RKDS) {
        parts << Text(l.PartNumber);
        positions << QString("(%1,%2)").arg(Text(l.WarehouseCode), Text(l.PositionCode));
    }
    Send(c, "select PartNumber,block,PickMode,SupplierNO from wz where PartNumber in (" + parts.join(',') + ")");
    Send(c, "select hw.WarehouseCode,hw.PositionCode,hw.block,kfm.block from hw join kfm on kfm.WarehouseCode=hw.WarehouseCode "
            "where (hw.WarehouseCode,hw.PositionCode) in (" + positions.join(',') + ")");
    c.StartTransaction();  // the save, as the storage saves
    InsertDocument(c, d);
    c.Commit();
    Send(c, "set transaction isolation level read committed");
    c.StartTransaction();
    Send(c, "select System_Year,System_Month from pdate order by System_Year desc,System_Month desc limit 1");
    Send(c, "select System_Year from pdate where System_Year=2024 and System_Month=5 lock in share mode");
    Send(c, "select count(*) from information_schema.TABLES where TABLE_SCHEMA=database() and TABLE_NAME='202405'");
    Send(c, "select WarehouseCode,`read`*2+`write` from wr where id=1 union all select WarehouseCode,null from kfm where not exists (select 1 from wr where id=1)");
    Send(c, "select KeepingAccountDate,OffsetedVoucherNO from rkdhz where VoucherNO=" + no + " for update");
    Send(c, "select rkd.NO,wz.LowerLimit,hw.PriceMode from rkd straight_join wz on wz.PartNumber=rkd.PartNumber join hw on hw.WarehouseCode=rkd.WarehouseCode and hw.PositionCode=rkd.PositionCode "
              "where rkd.VoucherNO=" + no + " order by wz.PartNumber for update");
    Send(c, "select b.PartNumber from rkd straight_join `202405` b on b.PartNumber=rkd.PartNumber and b.WarehouseCode=rkd.WarehouseCode and b.PositionCode=rkd.PositionCode "
            "where rkd.VoucherNO=" + no);
    Send(c, "select b.FinalQuantity from rkd straight_join `202405` b on b.PartNumber=rkd.PartNumber and b.WarehouseCode=rkd.WarehouseCode and b.PositionCode=rkd.PositionCode "
            "where rkd.VoucherNO=" + no + " order by b.PartNumber,b.WarehouseCode,b.PositionCode for update");
    Send(c, "insert into `202405` (PartNumber,WarehouseCode,PositionCode,InStockingQuantity,InStockingAmount,FinalQuantity,FinalAmount) "
              "select PartNumber,WarehouseCode,PositionCode,Quantity,Amount,Quantity,Amount from rkd where VoucherNO=" + no +
              " on duplicate key update `202405`.UnitPrice=if(`202405`.FinalQuantity+values(InStockingQuantity)=0,`202405`.UnitPrice,"
              "(`202405`.FinalAmount+values(InStockingAmount))/(`202405`.FinalQuantity+values(InStockingQuantity))),"
              "`202405`.InStockingQuantity=ifnull(`202405`.InStockingQuantity,0)+values(InStockingQuantity),"
              "`202405`.InStockingAmount=ifnull(`202405`.InStockingAmount,0)+values(InStockingAmount),"
              "`202405`.FinalQuantity=`202405`.FinalQuantity+values(InStockingQuantity),`202405`.FinalAmount=`202405`.FinalAmount+values(InStockingAmount)");
    Send(c, "update rkd straight_join `202405` b on b.PartNumber=rkd.PartNumber and b.WarehouseCode=rkd.WarehouseCode and b.PositionCode=rkd.PositionCode "
              "set rkd.QuantityOut=0,rkd.NoGettingPrice=0,rkd.PostedAt='2024-05-15 10:00:00',rkd.DocDate='2024-05-15',rkd.RemainingQuantity=round(b.FinalQuantity,2),rkd.RemainingUnitPrice=round(b.UnitPrice,2),rkd.RemainingAmount=round(b.FinalAmount,2) "
              "where rkd.VoucherNO=" + no);
    Send(c, "update rkdhz set KAName='bench',KeepingAccountDate='2024-05-15 10:00:00',ServerTimeOfKA=now() where VoucherNO=" + no);
    Send(c, "update rkd straight_join wz on wz.PartNumber=rkd.PartNumber set wz.UnitPrice=rkd.UnitPrice,"
              "wz.ProfitRate=if(wz.SellingPrice=0 or 1+wz.TaxRate=0,wz.ProfitRate,Round((1-rkd.UnitPrice/(wz.SellingPrice/(1+wz.TaxRate)))*100,2)) where rkd.VoucherNO=" + no);
    c.Commit();
}

bool SaveAndPost(const ARKD& d) {
    QString err;
    const auto start = Clock::now();
    const bool saved = Station().Storage().SaveRKD(d, true, err, false);
    SaveMs().push_back(std::chrono::duration<double>(Clock::now() - start).count() * 1000);
    if (saved && Station().Post(vtRKD, d.RKDHZ.VoucherNO, err)) return true;
    std::printf("%s refused: %s\n", qPrintable(d.RKDHZ.VoucherNO), qPrintable(err));
    return false;
}

// With POSTING_BENCH_PROFILE set, prints the statements of the save and post with their times.
bool Program(const ARKD& d) {
    return Profiled(Station().Conn(), [&] { return SaveAndPost(d); });
}

// The rows a posted document of goods `prefix` leaves, its number and goods codes left out.
QStringList Written(const QString& no, const QString& prefix) {
    TMyConnection& c = Plain();
    const QString goods = QString("PartNumber like '%1%%'").arg(prefix);
    QStringList rows = Rows(c, QString("select * from rkdhz where VoucherNO='%1'").arg(no), {"VoucherNO", "ServerTimeOfKA"});
    rows << Rows(c, QString("select * from rkd where VoucherNO='%1' order by NO").arg(no), {"VoucherNO", "PartNumber"});
    rows << Rows(c, "select * from `202405` where " + goods + " order by PartNumber", {"PartNumber"});
    rows << Rows(c, "select * from wz where " + goods + " order by PartNumber", {"PartNumber"});
    return rows;
}

bool CheckSameRows() {
    const auto part = [](const char* prefix) {
        return [prefix](int i) { return QString("%1%2").arg(prefix).arg(i + 1, 6, 10, QChar('0')); };
    };
    const ARKD program = StockIn("CHECKA", kCheckLines, part("KA")), byHand = StockIn("CHECKB", kCheckLines, part("KB"));
    if (!Program(program)) return false;
    HandWritten(byHand);
    const bool same = SameRows("stock-in rows", Written("CHECKA", "KA"), Written("CHECKB", "KB"));
    std::printf("hand-written statements leave the program's rows: %s\n", same ? "yes" : "NO");
    return same;
}

// The floor, the hand-written statements and the program's save and post, in turns.
void Run(benchmark::State& state, const char* phase) {
    if (std::string(phase) == "big") PopulateHistory();
    const int lines = int(state.range(0));
    RunCaseInTurns<ARKD>(state, [lines] { return NextStockIn(lines); }, Floor, HandWritten, Program);
}

void BM_SaveAndPost_Empty(benchmark::State& s) { Run(s, "empty"); }
void BM_SaveAndPost_Big(benchmark::State& s) { Run(s, "big"); }

#define SIZES ->Arg(1)->Arg(50)->Arg(1000)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_SaveAndPost_Empty) SIZES;
BENCHMARK(BM_SaveAndPost_Big) SIZES;

// The plans of the posting's statements that read or write by the document's keys, in the
// form the posting sends them, for a 50-line document.
void PrintPlans() {
    TMyConnection& c = Plain();
    const ARKD d = NextStockIn(50);
    InsertDocument(c, d);
    const QString no = Text(d.RKDHZ.VoucherNO);
    QStringList tuples, parts, snapshots, prices;
    for (const auto& l : d.RKDS) {
        tuples << QString("('%1','A','%2')").arg(l.PartNumber, l.PositionCode);
        parts << Text(l.PartNumber);
        snapshots << QString("[%1,\\\"2.00\\\",\\\"3.00\\\",\\\"6.00\\\"]").arg(l.NO);
        prices << QString("[\\\"%1\\\",\\\"3.00\\\"]").arg(l.PartNumber);
    }
    const QString keep = "set statement in_predicate_conversion_threshold=0 for ";
    PrintPlan(c, "header locked", "select KeepingAccountDate,OffsetedVoucherNO from rkdhz where VoucherNO=" + no + " for update");
    PrintPlan(c, "lines with goods and costing methods",
              "select rkd.*,wz.PickMode,wz.LowerLimit,hw.PriceMode as LinePriceMode from rkd join wz on rkd.PartNumber=wz.PartNumber "
              "left join hw on hw.WarehouseCode=rkd.WarehouseCode and hw.PositionCode=rkd.PositionCode where VoucherNO=" + no);
    PrintPlan(c, "goods rows locked", "select PartNumber from wz force index (PRIMARY) where PartNumber in (" + parts.join(',') + ") order by PartNumber for update");
    PrintPlan(c, "balance rows, existing ones",
              keep + "select PartNumber,WarehouseCode,PositionCode from `202405` force index (PRIMARY) where (PartNumber,WarehouseCode,PositionCode) in (" + tuples.join(',') + ")");
    PrintPlan(c, "balance rows locked",
              keep + "select PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount from `202405` force index (PRIMARY) "
                     "where (PartNumber,WarehouseCode,PositionCode) in (" + tuples.join(',') + ") order by PartNumber,WarehouseCode,PositionCode for update");
    PrintPlan(c, "lines' snapshots",
              "update json_table(\"[" + snapshots.join(',') + "]\",'$[*]' columns(NO int path '$[0]',Q decimal(48,8) path '$[1]',"
              "P decimal(48,8) path '$[2]',A decimal(48,8) path '$[3]')) v straight_join rkd on rkd.VoucherNO=" + no +
              " and rkd.NO=v.NO set rkd.RemainingQuantity=v.Q,rkd.RemainingUnitPrice=v.P,rkd.RemainingAmount=v.A");
    PrintPlan(c, "goods' cost price",
              "update json_table(\"[" + prices.join(',') + "]\",'$[*]' columns(PartNumber varchar(255) charset utf8mb3 path '$[0]',"
              "Price decimal(48,8) path '$[1]')) v straight_join wz force index (PRIMARY) on wz.PartNumber=v.PartNumber set wz.UnitPrice=v.Price");
}

}  // namespace

int main(int argc, char** argv) { return BenchMain(argc, argv, PopulateAccountSet, CheckSameRows, PrintPlans); }
