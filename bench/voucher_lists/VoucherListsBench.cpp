// The document lists over a year of documents: the stock-in list of one month out of 50,000
// headers and 500,000 lines for an operator who may read two of six warehouses, and the
// production-order list of one month beside 1,000,000 job-assignment lines. Each search is set
// against the same reads by the bare client in the same run: the list statement, fetched
// value by value, then the first row's attachment count and its lines (what the list reads
// for its current row). Figures: median ms, the ratio to the bare reads, statements per search.
// Opening a list (window, columns, reversal map, first search) is measured as well. The EXPLAIN
// of both statements is printed: the header by its date key, the lines by the primary key's
// prefix, scpgd by MO_VoucherNO.

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchWorkstation.h"
#include "documents/framework/VoucherGLForms.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/LocalTimeZone.h"
#include "platform/mysql/MyQuery.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using tarvik::mysql::TMyQuery;
using Clock = std::chrono::steady_clock;

tarvik::bench::TBenchWorkstation* g_ws = nullptr;
tarvik::bench::TMedianReport g_medians;

QString Setup() {
    // Six warehouses; the operator (ID 7) reads W1 and W2 only.
    return "INSERT INTO kfm (WarehouseCode,WarehouseName) SELECT concat('W',seq),concat('Store ',seq) FROM seq_1_to_6;"
           "INSERT INTO hw (WarehouseCode,PositionCode,PositionName) SELECT concat('W',seq),'P1','Shelf' FROM seq_1_to_6;"
           "INSERT INTO wr (ID,WarehouseCode,`read`,`write`) SELECT 7,concat('W',seq),seq<=2,seq<=2 FROM seq_1_to_6;"
           "INSERT INTO wz (PartNumber,Name,Unit) SELECT concat('G',seq),concat('Goods ',seq),'pcs' FROM seq_1_to_1000;"
           // A year of stock-ins: 50,000 headers of ten lines over the six warehouses.
           "INSERT INTO rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator) "
           "SELECT concat('N',lpad(seq,6,'0')), '2024-01-01' + interval seq*631 second, "
           "'2024-01-01' + interval seq*631 second, 10, 10, 'tester' FROM seq_1_to_50000;"
           "INSERT INTO rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode) "
           "SELECT concat('N',lpad(h.seq,6,'0')), l.seq, concat('G',1 + (h.seq*10+l.seq) % 1000), 1, 1, 1, "
           "concat('W',1 + (h.seq+l.seq*7) % 6), 'P1' FROM seq_1_to_50000 h, seq_1_to_10 l;"
           // A year of production orders and 1,000,000 job-assignment lines naming them.
           "INSERT INTO productionorderhz (VoucherNO,OperatDate,TotalQuantity,TotalAmount) "
           "SELECT concat('M',lpad(seq,6,'0')), '2024-01-01' + interval seq*1262 second, 10, 10 FROM seq_1_to_25000;"
           "INSERT INTO scpgdhz (VoucherNO,OperatDate) SELECT concat('J',lpad(seq,6,'0')), "
           "'2024-01-01' + interval seq*315 second FROM seq_1_to_100000;"
           "INSERT INTO scpgd (VoucherNO,NO,PartNumber,MO_VoucherNO,Quantity,ManHours,RegularWage,ManExtraHours,OverTimeWage) "
           "SELECT concat('J',lpad(h.seq,6,'0')), l.seq, concat('G',1 + l.seq), "
           "concat('M',lpad(1 + (h.seq*10+l.seq) % 25000,6,'0')), 1, 2, 20, 1, 15 FROM seq_1_to_100000 h, seq_1_to_10 l;"
           "ANALYZE TABLE rkdhz, rkd, productionorderhz, scpgdhz, scpgd";
}

void Report(benchmark::State& state, const std::string& key, const std::vector<double>& ms, const char* baseline) {
    g_medians.Report(state, key, ms, baseline);
}

// The statements the session has sent so far.
qint64 Statements() {
    TMyQuery q(g_ws->Dm->dmglobal);
    q.Open("show session status like 'Questions'");
    return q.Value(0, 1).AsString().toLongLong() + 1;  // this one counted
}

// Fetches every value as text; answers the first column of the first row.
QString Fetch(const QString& sql) {
    TMyQuery q(g_ws->Dm->dmglobal);
    q.Open(sql);
    for (int r = 0; r < q.RecordCount(); ++r)
        for (int c = 0; c < q.FieldCount(); ++c) benchmark::DoNotOptimize(q.Value(r, c).AsString());
    return q.RecordCount() ? q.Value(0, 0).AsString() : QString();
}

// The list statement, then the first row's attachment count and lines.
void BareReads(const TBaseVoucherGLForm& list, const QString& sql) {
    const QString first = Fetch(sql);
    Fetch(QString("select count(*) from `attachments_voucher`\nwhere TableName=\"%1\" and VoucherNO=\"%2\"")
              .arg(QLatin1String(list.Desc.HeaderTable), first));
    Fetch(list.Desc.LineSQL + QString("\nwhere %1.VoucherNO=\"%2\"").arg(QLatin1String(list.Desc.LineTable), first));
}

TBaseVoucherGLForm* OpenList(TVoucherType type) {
    TBaseVoucherGLForm* list = CreateVoucherList(type, nullptr, true);
    list->show();
    return list;
}

// One month's list and the bare reads of the same statement, alternating in one loop.
void BM_List(benchmark::State& state, TVoucherType type, const std::string& key) {
    std::unique_ptr<TBaseVoucherGLForm> list(OpenList(type));
    const QString sql = list->BuildSQL();
    std::vector<double> bare, program;
    qint64 statements = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        BareReads(*list, sql);
        bare.push_back(std::chrono::duration<double>(Clock::now() - t).count() * 1000);
        const qint64 before = Statements();
        t = Clock::now();
        list->DoSearch();
        program.push_back(std::chrono::duration<double>(Clock::now() - t).count() * 1000);
        statements = Statements() - before - 1;
    }
    if (list->Query1.RecordCount() == 0) state.SkipWithError("nothing listed");
    Report(state, key + "_bare", bare, nullptr);
    Report(state, key, program, (key + "_bare").c_str());
    state.counters["rows"] = list->Query1.RecordCount();
    state.counters["statements"] = double(statements);
}

void BM_StockInList(benchmark::State& state) { BM_List(state, vtRKD, "stockin"); }
void BM_ProductionOrderList(benchmark::State& state) { BM_List(state, vtSCDHD, "production"); }

// Opening a list as the menu does: the window, its columns, the reversal map and the search.
void BM_OpenStockInList(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t = Clock::now();
        std::unique_ptr<TBaseVoucherGLForm> list(OpenList(vtRKD));
        QApplication::processEvents();
        list.reset();
        ms.push_back(std::chrono::duration<double>(Clock::now() - t).count() * 1000);
    }
    Report(state, "open_stockin", ms, "stockin");
}

BENCHMARK(BM_StockInList)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProductionOrderList)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenStockInList)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

void Explain(const char* what, const QString& sql) {
    TMyQuery q(g_ws->Dm->dmglobal);
    q.Open("explain " + sql);
    std::printf("EXPLAIN %s\n", what);
    for (int r = 0; r < q.RecordCount(); ++r)
        std::printf("  %-20s %-8s %-20s %s\n", qPrintable(q.Value(r, q.FieldByName("table")).AsString()),
                    qPrintable(q.Value(r, q.FieldByName("type")).AsString()), qPrintable(q.Value(r, q.FieldByName("key")).AsString()),
                    qPrintable(q.Value(r, q.FieldByName("rows")).AsString()));
}

void PrintPlans() {
    for (TVoucherType type : {vtRKD, vtSCDHD}) {
        std::unique_ptr<TBaseVoucherGLForm> list(CreateVoucherList(type, nullptr, false));
        Explain(list->Desc.ClassName, list->BuildSQL());
        Explain("lines", list->Desc.LineSQL + QString("\nwhere %1.VoucherNO=\"N000100\"").arg(QLatin1String(list->Desc.LineTable)));
    }
}

} // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QApplication app(argc, argv);
    tarvik::bench::TBenchWorkstation ws(Setup());
    if (!ws.Connected()) return 1;
    g_ws = &ws;
    CurrentUser.ID = 7;
    CurrentUser.UserName = "tester";
    ws.Dm->LoadWarehouse(true);
    ws.Dm->LoadWarehouseRights();
    BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintPlans();
    g_ws = nullptr;
    return 0;
}
