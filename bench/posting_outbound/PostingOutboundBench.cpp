// Posting outgoing documents against the minimal hand-written statements that write the same
// rows in one transaction:
//  - a sales delivery of 1,000 lines whose goods are issued from batches oldest first (each
//    line empties two batches, next to ten batches of the same goods issued long ago);
//  - a stock-out of one line at a first-in-first-out position drawing across 1, 10, 100 and
//    1,000 cost layers (posted stock-ins of 2 each; the line takes all but one unit).
// First checks that both write the same rows; then prints ms per document, the ratio to the
// hand-written statements, the statements sent and the index and table rows the server read per
// document, and the plan of the layer lookup.

#include "foundation/common/BusinessDateTime.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"
#include "posting/Posting.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

using namespace tarvik::mysql;

namespace {

constexpr int kDeliveryGoods = 1000;      // one delivery line per goods
constexpr int kIssuedLotsPerGoods = 10;   // emptied batches still on file
const QString kPeriod = QStringLiteral("202405");

std::unique_ptr<tarvik::test::TempProgramDir> g_dir;
std::unique_ptr<tarvik::test::TestDatabase> g_db;
std::map<std::string, double> g_baselineMs;
int g_serial = 0;
QString g_lastLayeredGoods;

TMyConnectionParams Params() {
    return tarvik::test::connectionParams(g_db->name());
}

// One workstation: its connection, an operator who may post stock-outs and sales deliveries,
// and the account set's settings (a customer earns a point for every 100 charged).
struct TBenchStation {
    TMyConnection Conn;
    RecUSER User;
    TPostingContext Ctx{Conn, User, {}, nullptr, nullptr};
    TBenchStation() {
        Conn.Open(Params());
        User.ID = 1;
        User.UserName = QStringLiteral("bench");
        User.KeepingAccountsOfOutBill = User.KeepingAccountsOfSBill = 1;
        Ctx.Settings.UseMoney = 100;
        Ctx.Settings.GetPoints = 1;
    }
    TPosting Posting() { return TPosting(Ctx); }
};

// Positions: P0 first-in-first-out, P3 moving average.
void Populate() {
    g_db = std::make_unique<tarvik::test::TestDatabase>();
    TMyConnection c;
    c.Open(Params());
    c.ExecSQL("insert into kfm (WarehouseCode,WarehouseName) values ('A','Main')");
    c.ExecSQL("insert into hw (WarehouseCode,PositionCode,PriceMode) values ('A','P0',0),('A','P3',3)");
    c.ExecSQL(QString("insert into wz (PartNumber,Name,UnitPrice,SellingPrice,TaxRate,PickMode,LowerLimit) "
                      "select concat('S',lpad(seq,6,'0')),'goods',1,11.3,0.13,1,0 from seq_0_to_%1").arg(kDeliveryGoods - 1));
    c.ExecSQL("insert into customer (CustomerNO,CropName,UsePoints,PointsOnHand) values ('C01','Buyer',1,0)");
    c.ExecSQL("insert into pdate (System_Year,System_Month) values (2024,5)");
    posting::CreateMonthTable(c, kPeriod, 255);
    c.ExecSQL("insert into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) "
              "select PartNumber,'A','P3',2,1000000,2000000 from wz");
    c.ExecSQL(QString("insert into kcmx (LotNo,PartNumber,WarehouseCode,PositionCode,Quantity,StockingDate,VoucherName) "
                      "select concat('E',g.seq,'-',l.seq),concat('S',lpad(g.seq,6,'0')),'A','P3',0,'2023-01-01' + interval l.seq day,'In' "
                      "from seq_0_to_%1 g, seq_0_to_%2 l").arg(kDeliveryGoods - 1).arg(kIssuedLotsPerGoods - 1));
}

// A saved sales delivery to customer C01 of `lines` goods, 3 each at 11.30, and two new
// batches of every goods (2, then 1) that the oldest-first issue empties.
QString AddDelivery(TMyConnection& c, int lines) {
    const int serial = ++g_serial;
    const QString no = QString("D%1").arg(serial, 7, 10, QChar('0'));
    c.ExecSQL(QString("insert into xsdhz (VoucherNO,SaleDate,CustomerNo) values ('%1','2024-05-15','C01')").arg(no));
    c.ExecSQL(QString("insert into xsd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,SalePrice,NoTaxSalePrice,TaxRate,DR,NoTaxAmount,ActualAmount) "
                      "select '%1',seq+1,concat('S',lpad(seq,6,'0')),'A','P3',3,11.3,10,0.13,100,30,33.9 from seq_0_to_%2")
                  .arg(no).arg(lines - 1));
    c.ExecSQL(QString("insert into kcmx (LotNo,PartNumber,WarehouseCode,PositionCode,Quantity,StockingDate,VoucherName) "
                      "select concat('%1-',g.seq,'-',b.seq),concat('S',lpad(g.seq,6,'0')),'A','P3',2-b.seq,"
                      "'2024-05-01' + interval %3+b.seq minute,'In' from seq_0_to_%2 g, seq_0_to_1 b")
                  .arg(no).arg(lines - 1).arg(serial * 2));
    return no;
}

// A saved stock-out of one line of new goods at the first-in-first-out position, whose stock
// is `layers` posted stock-ins of 2 each, one second apart; the line takes all but one unit.
QString AddLayeredStockOut(TMyConnection& c, int layers) {
    const int serial = ++g_serial;
    const QString part = QString("F%1").arg(serial, 6, 10, QChar('0'));
    const QString prefix = QString("L%1").arg(serial, 6, 10, QChar('0'));
    const QString no = QString("C%1").arg(serial, 7, 10, QChar('0'));
    c.ExecSQL(QString("insert into wz (PartNumber,Name,UnitPrice,PickMode) values ('%1','layered',1,0)").arg(part));
    c.ExecSQL(QString("insert into rkdhz (VoucherNO,WarehouseInDate,KeepingAccountDate) "
                      "select concat('%1',lpad(seq,4,'0')),'2024-05-01','2024-05-01' + interval seq second from seq_0_to_%2")
                  .arg(prefix).arg(layers - 1));
    c.ExecSQL(QString("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount,QuantityOut,NoGettingPrice) "
                      "select concat('%1',lpad(seq,4,'0')),1,'%2','A','P0',2,1+seq mod 7,2*(1+seq mod 7),0,0 from seq_0_to_%3")
                  .arg(prefix, part).arg(layers - 1));
    c.ExecSQL(QString("insert into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) "
                      "select '%1','A','P0',sum(Amount)/sum(Quantity),sum(Quantity),sum(Amount) from rkd where PartNumber='%1'").arg(part));
    c.ExecSQL(QString("insert into ckdhz (VoucherNO,WarehouseOutDate) values ('%1','2024-05-15')").arg(no));
    c.ExecSQL(QString("insert into ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount,Memo) "
                      "values ('%1',1,'%2','A','P0',%3,0,0,'bench')").arg(no, part).arg(2 * layers - 1));
    g_lastLayeredGoods = part;
    return no;
}

// The minimal statements that post the delivery: batches drawn oldest first by running sums,
// cost at the balance's moving average, balance, points and header.
void HandWrittenDelivery(TMyConnection& c, const QString& no) {
    c.StartTransaction();
    c.ExecSQL(QString("create temporary table bench_lot_take as "
                      "select k.id,x.NO,least(k.Quantity,x.Quantity-(k.Running-k.Quantity)) Taken from xsd x join "
                      "(select id,PartNumber,WarehouseCode,PositionCode,Quantity,sum(Quantity) over "
                      "(partition by PartNumber,WarehouseCode,PositionCode order by StockingDate,id) Running "
                      "from kcmx where Quantity<>0 and PartNumber in (select PartNumber from xsd where VoucherNO='%1')) k "
                      "on k.PartNumber=x.PartNumber and k.WarehouseCode=x.WarehouseCode and k.PositionCode=x.PositionCode "
                      "where x.VoucherNO='%1' and k.Running-k.Quantity<x.Quantity").arg(no));
    c.ExecSQL(QString("insert into batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) select '%1',NO,id,Taken,'Sale' from bench_lot_take").arg(no));
    c.ExecSQL("update kcmx join bench_lot_take t on kcmx.id=t.id set kcmx.Quantity=kcmx.Quantity-t.Taken");
    c.ExecSQL("drop temporary table bench_lot_take");
    const QString balanceJoin = QStringLiteral(
        "`202405` b on b.PartNumber=xsd.PartNumber and b.WarehouseCode=xsd.WarehouseCode and b.PositionCode=xsd.PositionCode");
    c.ExecSQL(QString("update xsd join %2 set xsd.CostPrice=b.UnitPrice,xsd.CostAmount=xsd.Quantity*b.UnitPrice,"
                      "xsd.RemainingQuantity=b.FinalQuantity-xsd.Quantity,xsd.RemainingUnitPrice=b.UnitPrice,"
                      "xsd.RemainingAmount=b.FinalAmount-xsd.Quantity*b.UnitPrice where xsd.VoucherNO='%1'").arg(no, balanceJoin));
    c.ExecSQL(QString("update xsd join %2 set b.SaleQuantity=ifnull(b.SaleQuantity,0)+xsd.Quantity,"
                      "b.SaleAmount=ifnull(b.SaleAmount,0)+xsd.CostAmount,b.FinalQuantity=b.FinalQuantity-xsd.Quantity,"
                      "b.FinalAmount=b.FinalAmount-xsd.CostAmount where xsd.VoucherNO='%1'").arg(no, balanceJoin));
    const QString sums = QString("(select sum(CostAmount) Cost,round(sum(ActualAmount)/100) Points from xsd where VoucherNO='%1') s").arg(no);
    c.ExecSQL(QString("update customer join %1 set PointsOnHand=PointsOnHand+s.Points where CustomerNO='C01'").arg(sums));
    c.ExecSQL(QString("update xsdhz join %2 set TotalCostAmount=s.Cost,IncPoints=s.Points,"
                      "RemainPoints=(select PointsOnHand from customer where CustomerNO='C01'),KAName='bench',"
                      "KeepingAccountDate='2024-05-15 10:00:00',ServerTimeOfKA=now() where VoucherNO='%1'").arg(no, sums));
    c.Commit();
}

// The minimal statements that post the layered stock-out: layers drawn oldest first by running
// sums, one line per layer, balance and header.
void HandWrittenStockOut(TMyConnection& c, const QString& no) {
    const QString part = g_lastLayeredGoods;
    c.StartTransaction();
    c.ExecSQL(QString("create temporary table bench_layer_take as "
                      "select row_number() over (order by l.KeepingAccountDate,l.VoucherNO,l.NO) Piece,l.VoucherNO,l.NO,l.UnitPrice,"
                      "least(l.Free,c.Quantity-(l.Running-l.Free)) Taken from ckd c join "
                      "(select rkd.VoucherNO,rkd.NO,rkd.UnitPrice,h.KeepingAccountDate,rkd.Quantity-rkd.QuantityOut Free,"
                      "sum(rkd.Quantity-rkd.QuantityOut) over (order by h.KeepingAccountDate,rkd.VoucherNO,rkd.NO) Running "
                      "from rkd join rkdhz h on h.VoucherNO=rkd.VoucherNO where h.KeepingAccountDate is not null and "
                      "rkd.PartNumber='%2' and rkd.WarehouseCode='A' and rkd.PositionCode='P0' and "
                      "rkd.Quantity>rkd.QuantityOut and rkd.NoGettingPrice=0) l "
                      "where c.VoucherNO='%1' and c.NO=1 and l.Running-l.Free<c.Quantity").arg(no, part));
    c.ExecSQL("update rkd join bench_layer_take t on rkd.VoucherNO=t.VoucherNO and rkd.NO=t.NO set rkd.QuantityOut=rkd.QuantityOut+t.Taken");
    c.ExecSQL(QString("insert into ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount,Memo,"
                      "F_VoucherType,F_VoucherNO,F_NO,RemainingQuantity,RemainingUnitPrice,RemainingAmount) "
                      "select '%1',t.Piece,'%2','A','P0',t.Taken,t.UnitPrice,t.Taken*t.UnitPrice,if(t.Piece=1,'bench',concat('%3',t.Piece-1)),"
                      "'rkd',t.VoucherNO,t.NO,b.FinalQuantity-sum(t.Taken) over (order by t.Piece),t.UnitPrice,"
                      "b.FinalAmount-sum(t.Taken*t.UnitPrice) over (order by t.Piece) "
                      "from bench_layer_take t join `202405` b on b.PartNumber='%2' and b.WarehouseCode='A' and b.PositionCode='P0' "
                      "on duplicate key update Quantity=values(Quantity),UnitPrice=values(UnitPrice),Amount=values(Amount),"
                      "F_VoucherType=values(F_VoucherType),F_VoucherNO=values(F_VoucherNO),F_NO=values(F_NO),"
                      "RemainingQuantity=values(RemainingQuantity),RemainingUnitPrice=values(RemainingUnitPrice),"
                      "RemainingAmount=values(RemainingAmount)").arg(no, part, GetLangString("SplitFrom")));
    c.ExecSQL(QString("update `202405` b join (select sum(Taken) Q,sum(Taken*UnitPrice) A,"
                      "substring_index(group_concat(UnitPrice order by Piece desc),',',1) P from bench_layer_take) s "
                      "set b.OutStockingQuantity=ifnull(b.OutStockingQuantity,0)+s.Q,b.OutStockingAmount=ifnull(b.OutStockingAmount,0)+s.A,"
                      "b.FinalQuantity=b.FinalQuantity-s.Q,b.FinalAmount=b.FinalAmount-s.A,b.UnitPrice=s.P "
                      "where b.PartNumber='%1' and b.WarehouseCode='A' and b.PositionCode='P0'").arg(part));
    c.ExecSQL("drop temporary table bench_layer_take");
    c.ExecSQL(QString("update ckdhz set TotalAmount=(select sum(Amount) from ckd where VoucherNO='%1'),KAName='bench',"
                      "KeepingAccountDate='2024-05-15 10:00:00',ServerTimeOfKA=now() where VoucherNO='%1'").arg(no));
    c.Commit();
}

// The session's statement count and rows read by the server (index and table reads).
struct TServerWork {
    double Statements = 0, RowsRead = 0;
};

TServerWork ServerWork(TMyConnection& c) {
    TMyQuery q(c);
    q.Open("select sum(if(VARIABLE_NAME='QUESTIONS',VARIABLE_VALUE,0)),"
           "sum(if(VARIABLE_NAME in ('HANDLER_READ_FIRST','HANDLER_READ_KEY','HANDLER_READ_NEXT','HANDLER_READ_PREV',"
           "'HANDLER_READ_RND','HANDLER_READ_RND_NEXT'),VARIABLE_VALUE,0)) from information_schema.SESSION_STATUS");
    return {q.Value(0, 0).AsFloat(), q.Value(0, 1).AsFloat()};
}


// The rows a posted document leaves, without what depends on earlier documents.
QString Written(TMyConnection& c, const QStringList& queries) {
    QStringList out;
    for (const QString& sql : queries) {
        TMyQuery q(c);
        q.Open(sql);
        for (int r = 0; r < q.RecordCount(); ++r) out << q.Value(r, 0).AsString();
    }
    return out.join(u';');
}

QString DeliveryWritten(TMyConnection& c, const QString& no) {
    return Written(c, {QString("select group_concat(concat_ws('|',NO,round(CostPrice,4),round(CostAmount,4)) order by NO) from xsd where VoucherNO='%1'").arg(no),
                       QString("select count(*) from xsd join `202405` b on b.PartNumber=xsd.PartNumber and b.WarehouseCode=xsd.WarehouseCode and b.PositionCode=xsd.PositionCode "
                               "where xsd.VoucherNO='%1' and xsd.RemainingQuantity=b.FinalQuantity and xsd.RemainingAmount=b.FinalAmount and xsd.RemainingUnitPrice=b.UnitPrice").arg(no),
                       QString("select group_concat(concat_ws('|',t.NO,substring_index(k.LotNo,'-',-2),round(t.Quantity,4),round(k.Quantity,4),t.VoucherName) order by t.NO,k.id) "
                               "from batchtrace t join kcmx k on k.id=t.ID where t.OutVoucherNO='%1'").arg(no),
                       QString("select concat_ws('|',round(TotalCostAmount,4),IncPoints,KAName,KeepingAccountDate) from xsdhz where VoucherNO='%1'").arg(no)});
}

QString StockOutWritten(TMyConnection& c, const QString& no, const QString& part) {
    return Written(c, {QString("select group_concat(concat_ws('|',NO,round(Quantity,4),round(UnitPrice,4),round(Amount,4),Memo,F_VoucherType,right(F_VoucherNO,4),F_NO,"
                               "round(RemainingQuantity,4),round(RemainingUnitPrice,4),round(RemainingAmount,4)) order by NO) from ckd where VoucherNO='%1'").arg(no),
                       QString("select group_concat(round(QuantityOut,4) order by VoucherNO) from rkd where PartNumber='%1'").arg(part),
                       QString("select concat_ws('|',round(UnitPrice,4),round(OutStockingQuantity,4),round(OutStockingAmount,4),round(FinalQuantity,4),round(FinalAmount,4)) "
                               "from `202405` where PartNumber='%1'").arg(part),
                       QString("select concat_ws('|',round(TotalAmount,4),KAName,KeepingAccountDate) from ckdhz where VoucherNO='%1'").arg(no)});
}

// The baseline only counts if it writes what the posting writes.
bool CheckSameRows() {
    TBenchStation ws;
    TMyConnection& c = ws.Conn;
    TPosting posting = ws.Posting();
    QString err;
    bool same = true;
    const QString byHand = AddDelivery(c, 5);
    HandWrittenDelivery(c, byHand);
    const QString handRows = DeliveryWritten(c, byHand);
    const QString posted = AddDelivery(c, 5);
    if (!posting.KeepingAccount_XSCKD(posted, err)) std::printf("delivery refused: %s\n", qPrintable(err));
    const QString postedRows = DeliveryWritten(c, posted);
    if (handRows != postedRows) {
        std::printf("delivery rows differ:\n hand:    %s\n posting: %s\n", qPrintable(handRows), qPrintable(postedRows));
        same = false;
    }
    const QString outByHand = AddLayeredStockOut(c, 10);
    const QString handPart = g_lastLayeredGoods;
    HandWrittenStockOut(c, outByHand);
    const QString outPosted = AddLayeredStockOut(c, 10);
    if (!posting.KeepingAccount_CKD(outPosted, err)) std::printf("stock-out refused: %s\n", qPrintable(err));
    const QString outHandRows = StockOutWritten(c, outByHand, handPart), outPostedRows = StockOutWritten(c, outPosted, g_lastLayeredGoods);
    if (outHandRows != outPostedRows) {
        std::printf("stock-out rows differ:\n hand:    %s\n posting: %s\n", qPrintable(outHandRows), qPrintable(outPostedRows));
        same = false;
    }
    std::printf("hand-written statements write the posting's rows: %s\n", same ? "yes" : "NO");
    return same;
}

using Clock = std::chrono::steady_clock;

// Times `post` on documents made by `add` (not timed); reports ms per document, the server's
// work per document and, for the posting, the ratio to the hand-written run of the same size.
template <typename Add, typename Post>
void Measure(benchmark::State& state, const char* family, bool baseline, TMyConnection& c, Add add, Post post) {
    const TServerWork idle0 = ServerWork(c), idle1 = ServerWork(c);
    const TServerWork probe{idle1.Statements - idle0.Statements, idle1.RowsRead - idle0.RowsRead};
    double seconds = 0;
    TServerWork work;
    for (auto _ : state) {
        const QString no = add(c, int(state.range(0)));
        const TServerWork before = ServerWork(c);
        const auto start = Clock::now();
        post(no);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        const TServerWork after = ServerWork(c);
        work.Statements += after.Statements - before.Statements - probe.Statements;
        work.RowsRead += after.RowsRead - before.RowsRead - probe.RowsRead;
    }
    const double n = double(state.iterations());
    const double ms = seconds * 1000 / n;
    const std::string key = std::string(family) + "/" + std::to_string(state.range(0));
    if (baseline) g_baselineMs[key] = ms;
    state.counters["ms/doc"] = ms;
    state.counters["stmts/doc"] = work.Statements / n;
    state.counters["rows_read/doc"] = work.RowsRead / n;
    if (!baseline && g_baselineMs.count(key)) state.counters["x_handwritten"] = ms / g_baselineMs[key];
}

template <typename Add, typename Write>
void MeasureHandWritten(benchmark::State& state, const char* family, Add add, Write write) {
    TMyConnection c;
    c.Open(Params());
    Measure(state, family, true, c, add, [&](const QString& no) { write(c, no); });
}

template <typename Add, typename Post>
void MeasurePosting(benchmark::State& state, const char* family, Add add, Post post) {
    TBenchStation ws;
    TPosting posting = ws.Posting();
    Measure(state, family, false, ws.Conn, add, [&](const QString& no) {
        QString err;
        if (!post(posting, no, err)) state.SkipWithError(err.toUtf8().constData());
    });
}

void BM_HandWritten_Delivery(benchmark::State& state) {
    MeasureHandWritten(state, "delivery", AddDelivery, HandWrittenDelivery);
}

void BM_KeepingAccount_XSCKD(benchmark::State& state) {
    MeasurePosting(state, "delivery", AddDelivery,
                   [](TPosting& p, const QString& no, QString& err) { return p.KeepingAccount_XSCKD(no, err); });
}

void BM_HandWritten_FifoStockOut(benchmark::State& state) {
    MeasureHandWritten(state, "fifo", AddLayeredStockOut, HandWrittenStockOut);
}

void BM_KeepingAccount_CKD_Fifo(benchmark::State& state) {
    MeasurePosting(state, "fifo", AddLayeredStockOut,
                   [](TPosting& p, const QString& no, QString& err) { return p.KeepingAccount_CKD(no, err); });
}

BENCHMARK(BM_HandWritten_Delivery)->Arg(kDeliveryGoods)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeepingAccount_XSCKD)->Arg(kDeliveryGoods)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HandWritten_FifoStockOut)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeepingAccount_CKD_Fifo)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintPlan(TMyConnection& c, const char* title, const QString& sql) {
    TMyQuery plan(c);
    plan.Open("explain " + sql);
    std::printf("%s:", title);
    for (int r = 0; r < plan.RecordCount(); ++r)
        std::printf(" [table=%s type=%s key=%s rows=%s extra=%s]", qPrintable(plan.Value(r, plan.FieldByName("table")).AsString()),
                    qPrintable(plan.Value(r, plan.FieldByName("type")).AsString()),
                    qPrintable(plan.Value(r, plan.FieldByName("key")).AsString()),
                    qPrintable(plan.Value(r, plan.FieldByName("rows")).AsString()),
                    qPrintable(plan.Value(r, plan.FieldByName("Extra")).AsString()));
    std::printf("\n");
}

// The plan of one layer lookup as the posting sends it, on the goods of the last (1,000-layer)
// stock-out: its layers are all drawn but the newest, and every lookup reads them all again.
void PrintLayerLookupPlan() {
    TMyConnection c;
    c.Open(Params());
    PrintPlan(c, "layer lookup plan (1,000 layers, 999 drawn)",
              QString("select rkdhz.KeepingAccountDate,rkd.VoucherNo,rkd.NO,rkd.Quantity,rkd.QuantityOut,rkd.UnitPrice from rkd,rkdhz "
                      "where rkd.VoucherNo=rkdhz.VoucherNo and rkdhz.KeepingAccountDate is not null and rkd.PartNumber=\"%1\" "
                      "and rkd.WarehouseCode=\"A\" and rkd.PositionCode=\"P0\" and rkd.Quantity>rkd.QuantityOut and rkd.NoGettingPrice=0 "
                      "order by rkdhz.KeepingAccountDate limit 1 for update").arg(g_lastLayeredGoods));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    BusinessDateTime = QDateTime(QDate(2024, 5, 15), QTime(10, 0));
    g_dir = std::make_unique<tarvik::test::TempProgramDir>();
    g_dir->writeFile("Lang/Lang.ini", "[Default]\nLanguage=ENGLISH\n");
    SetExePath(g_dir->path());
    InvalidateLanguageStrings();
    const auto start = Clock::now();
    Populate();
    std::printf("populated %d goods with %d issued batches each in %.1f s\n", kDeliveryGoods, kIssuedLotsPerGoods,
                std::chrono::duration<double>(Clock::now() - start).count());
    if (!CheckSameRows()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_lastLayeredGoods.isEmpty()) PrintLayerLookupPlan();
    g_db.reset();
    SetExePath(QString());
    return 0;
}
