// Posting a stock-in of 1, 50 and 1,000 lines into a month table of 100,000 balance rows over
// 1,000,000 posted line rows, against the minimal hand-written statements that write the same
// rows in one transaction. Prints ms per document and the ratio to that baseline, and the plan
// of the balance preload (it must read a key range, not scan the month table).

#include "foundation/common/BusinessDateTime.h"
#include "tests/support/ServerConnection.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"
#include "posting/Posting.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

using namespace tarvik::mysql;

namespace {

constexpr int kGoods = 10000, kPositions = 10;  // 100,000 balance rows
constexpr int kHistoryDocs = 100000, kLinesPerHistoryDoc = 10;  // 1,000,000 line rows

std::unique_ptr<tarvik::test::TestDatabase> g_db;
std::map<int, double> g_baselineMs;
int g_docSerial = 0;

TMyConnectionParams Params() {
    return tarvik::test::connectionParams(g_db->name());
}

void Populate() {
    g_db = std::make_unique<tarvik::test::TestDatabase>();
    TMyConnection c;
    c.Open(Params());
    c.ExecSQL("insert into kfm (WarehouseCode,WarehouseName) values ('A','Main')");
    c.ExecSQL(QString("insert into hw (WarehouseCode,PositionCode,PriceMode) select 'A',lpad(seq,3,'0'),3 from seq_0_to_%1").arg(kPositions - 1));
    c.ExecSQL(QString("insert into wz (PartNumber,Name,UnitPrice,SellingPrice) select concat('G',lpad(seq,6,'0')),'goods',1,2 from seq_0_to_%1").arg(kGoods - 1));
    c.ExecSQL("insert into pdate (System_Year,System_Month) values (2024,5)");
    posting::CreateMonthTable(c, "202405", 255);
    c.ExecSQL("insert into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) "
              "select PartNumber,'A',PositionCode,2,100,200 from wz,hw");
    c.ExecSQL(QString("insert into rkdhz (VoucherNO,WarehouseInDate,KeepingAccountDate) select concat('H',lpad(seq,7,'0')),'2024-05-01','2024-05-01' from seq_0_to_%1").arg(kHistoryDocs - 1));
    c.ExecSQL(QString("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount) "
                      "select concat('H',lpad(d.seq,7,'0')),l.seq+1,concat('G',lpad((d.seq*%2+l.seq) mod %3,6,'0')),'A',lpad(l.seq,3,'0'),1,2,2 "
                      "from seq_0_to_%1 d, seq_0_to_%4 l")
                  .arg(kHistoryDocs - 1).arg(kLinesPerHistoryDoc).arg(kGoods).arg(kLinesPerHistoryDoc - 1));
}

// A saved stock-in of `lines` lines on existing balance rows; returns its number.
QString AddDocument(TMyConnection& c, int lines) {
    const QString no = QString("B%1").arg(++g_docSerial, 7, 10, QChar('0'));
    c.ExecSQL(QString("insert into rkdhz (VoucherNO,WarehouseInDate) values ('%1','2024-05-15')").arg(no));
    c.ExecSQL(QString("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount) "
                      "select '%1',seq+1,concat('G',lpad((seq*7+%3) mod %4,6,'0')),'A',lpad(seq mod %5,3,'0'),2,3,6 from seq_0_to_%2")
                  .arg(no).arg(lines - 1).arg(g_docSerial * 13).arg(kGoods).arg(kPositions));
    return no;
}

using Clock = std::chrono::steady_clock;

void Report(benchmark::State& state, double seconds, bool baseline) {
    const double ms = seconds * 1000 / double(state.iterations());
    const int lines = int(state.range(0));
    if (baseline) g_baselineMs[lines] = ms;
    state.counters["ms/doc"] = ms;
    if (!baseline && g_baselineMs.count(lines)) state.counters["x_handwritten"] = ms / g_baselineMs[lines];
}

void BM_HandWrittenSQL(benchmark::State& state) {
    TMyConnection c;
    c.Open(Params());
    double seconds = 0;
    for (auto _ : state) {
        const QString no = AddDocument(c, int(state.range(0)));
        const auto start = Clock::now();
        c.StartTransaction();
        c.ExecSQL(QString("insert into `202405` (PartNumber,WarehouseCode,PositionCode,InStockingQuantity,InStockingAmount,FinalQuantity,FinalAmount) "
                          "select PartNumber,WarehouseCode,PositionCode,sum(Quantity),sum(Amount),sum(Quantity),sum(Amount) from rkd where VoucherNO='%1' "
                          "group by PartNumber,WarehouseCode,PositionCode on duplicate key update "
                          "InStockingQuantity=InStockingQuantity+values(InStockingQuantity),InStockingAmount=InStockingAmount+values(InStockingAmount),"
                          "FinalQuantity=FinalQuantity+values(InStockingQuantity),FinalAmount=FinalAmount+values(InStockingAmount)").arg(no));
        c.ExecSQL(QString("update rkd set QuantityOut=0,NoGettingPrice=0,RemainingQuantity=Quantity,RemainingUnitPrice=UnitPrice,RemainingAmount=Amount where VoucherNO='%1'").arg(no));
        c.ExecSQL(QString("update rkdhz set KAName='bench',KeepingAccountDate='2024-05-15 10:00:00',ServerTimeOfKA=now() where VoucherNO='%1'").arg(no));
        c.Commit();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds, true);
}

void BM_KeepingAccount_RKD(benchmark::State& state) {
    TMyConnection c;
    c.Open(Params());
    RecUSER user;
    user.ID = 1;
    user.UserName = "bench";
    user.KeepingAccountsOfInBill = 1;
    TPostingContext ctx{c, user, {}, nullptr};
    TPosting posting(ctx);
    double seconds = 0;
    for (auto _ : state) {
        const QString no = AddDocument(c, int(state.range(0)));
        QString err;
        const auto start = Clock::now();
        if (!posting.KeepingAccount_RKD(no, err)) state.SkipWithError(err.toUtf8().constData());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds, false);
}

BENCHMARK(BM_HandWrittenSQL)->Arg(1)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeepingAccount_RKD)->Arg(1)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintPreloadPlan() {
    TMyConnection c;
    c.Open(Params());
    const QString no = AddDocument(c, 50);
    TMyQuery keys(c);
    keys.Open(QString("select PartNumber,WarehouseCode,PositionCode from rkd where VoucherNO='%1'").arg(no));
    QStringList in;
    for (int r = 0; r < keys.RecordCount(); ++r)
        in << QString("(\"%1\",\"%2\",\"%3\")").arg(keys.Value(r, 0).AsString(), keys.Value(r, 1).AsString(), keys.Value(r, 2).AsString());
    TMyQuery plan(c);
    plan.Open("explain select WarehouseCode,PositionCode,PartNumber,UnitPrice,FinalQuantity,FinalAmount from `202405` "
              "where (PartNumber,WarehouseCode,PositionCode) in (" + in.join(',') + ") for update");
    std::printf("balance preload plan:");
    for (int r = 0; r < plan.RecordCount(); ++r)
        std::printf(" table=%s type=%s key=%s rows=%s", qPrintable(plan.Value(r, plan.FieldByName("table")).AsString()),
                    qPrintable(plan.Value(r, plan.FieldByName("type")).AsString()),
                    qPrintable(plan.Value(r, plan.FieldByName("key")).AsString()),
                    qPrintable(plan.Value(r, plan.FieldByName("rows")).AsString()));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    BusinessDateTime = QDateTime(QDate(2024, 5, 15), QTime(10, 0));
    const auto start = Clock::now();
    Populate();
    std::printf("populated %d balance rows over %d line rows in %.1f s\n", kGoods * kPositions,
                kHistoryDocs * kLinesPerHistoryDoc, std::chrono::duration<double>(Clock::now() - start).count());
    PrintPreloadPlan();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db.reset();
    return 0;
}
