// Opening the stock-take entry over 100,000 month-table rows and the opening stock over 50,000
// qckc rows, each against its bare statement read into a data set in the same run; and writing
// one changed count through the window against the same update written by hand in a
// transaction of its own.

#include "datamodule/DM.h"
#include "documents/periods/TFrmFirst.h"
#include "documents/periods/TFrmpdblr.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/TListQuery.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"
#include "tests/support/StockIni.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<tarvik::test::TestDatabase> g_db;
std::unique_ptr<tarvik::test::TempProgramDir> g_dir;
std::unique_ptr<TDM> g_dm;
double g_bareCount = 0, g_bareOpening = 0, g_handUpdate = 0;
// The fastest bare count statement (measured before and after the window) and the window.
double g_bareCountBest = 0, g_stockTakeWindow = 0;
// The counts typed so far, over every run of the change benchmark.
qint64 g_countTyped = 0;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The statement a window runs, read into a data set as the window's query does.
double BareOpen(const QString& ASQL, int& ARows) {
    TListQuery q;
    q.SQL = ASQL;
    const auto t = Clock::now();
    q.Open(g_dm->dmglobal);
    const double s = Since(t);
    ARows = q.RecordCount();
    return s;
}

QString CountSQL() {
    TFrmpdblr form(nullptr, false);
    form.FStockTable = QStringLiteral("202405");
    return form.GetBaseSQLStr();
}

QString OpeningSQL() {
    TFrmFirst form;
    return form.GetBaseSQLStr();
}

void BM_BareCountStatement(benchmark::State& state) {
    const QString sql = CountSQL();
    double seconds = 0;
    int rows = 0;
    for (auto _ : state) seconds += BareOpen(sql, rows);
    g_bareCount = seconds / double(state.iterations());
    if (g_bareCountBest == 0 || g_bareCount < g_bareCountBest) g_bareCountBest = g_bareCount;
    state.counters["rows"] = rows;
    state.counters["ms"] = g_bareCount * 1000;
}

void BM_OpenStockTakeEntry(benchmark::State& state) {
    double seconds = 0;
    int rows = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        auto* form = new TFrmpdblr(nullptr, false);
        form->FStockTable = QStringLiteral("202405");
        form->show();
        QApplication::processEvents();
        seconds += Since(t);
        rows = form->Query1.RecordCount();
        delete form;
    }
    const double each = seconds / double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["ms"] = each * 1000;
    if (g_bareCount > 0) state.counters["x_bare"] = each / g_bareCount;
    g_stockTakeWindow = each;
}

void BM_BareOpeningStatement(benchmark::State& state) {
    const QString sql = OpeningSQL();
    double seconds = 0;
    int rows = 0;
    for (auto _ : state) seconds += BareOpen(sql, rows);
    g_bareOpening = seconds / double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["ms"] = g_bareOpening * 1000;
}

void BM_OpenOpeningStock(benchmark::State& state) {
    double seconds = 0;
    int rows = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        auto* form = new TFrmFirst(nullptr);
        form->show();
        QApplication::processEvents();
        seconds += Since(t);
        form->SetCategoryFilter(QString());
        form->Query1.SetFiltered(false);
        rows = form->Query1.RecordCount();
        delete form;
    }
    const double each = seconds / double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["ms"] = each * 1000;
    if (g_bareOpening > 0) state.counters["x_bare"] = each / g_bareOpening;
}

// The same change of one count written by hand in a transaction of its own.
void BM_HandWrittenCountUpdate(benchmark::State& state) {
    tarvik::mysql::TMyConnection& c = g_dm->dmglobal;
    double seconds = 0;
    int n = 0;
    for (auto _ : state) {
        const int count = ++n % 50;
        const auto t = Clock::now();
        c.StartTransaction();
        tarvik::mysql::TMyQuery q(c);
        q.ExecSQL(QStringLiteral("update `202405` set ActualQuantity = %1,ActualAmount = %2,memo = \"\" where PartNumber = "
                                 "\"G0001\" and WarehouseCode = \"W1\" and PositionCode = \"P00\"")
                      .arg(count)
                      .arg(count * 2));
        c.Commit();
        seconds += Since(t);
    }
    g_handUpdate = seconds / double(state.iterations());
    state.counters["us"] = g_handUpdate * 1e6;
}

void BM_ApplyOneChangedCount(benchmark::State& state) {
    auto* form = new TFrmpdblr(nullptr, false);
    form->FStockTable = QStringLiteral("202405");
    form->show();
    QApplication::processEvents();
    tarvik::data::TDataSet& q = form->Query1;
    tarvik::mysql::TMyConnection& c = g_dm->dmglobal;
    double seconds = 0;
    quint64 statements = 0;
    int n = 0;
    for (auto _ : state) {
        // The operator's typing changes one row to a count it never held before (the runs of
        // the benchmark follow each other on the same rows); writing it is what is timed.
        q.SetRecNo(1 + (n++ % 100));
        q.Edit();
        q.FieldByName("ActualQuantity").SetAsFloat(double(10000 + ++g_countTyped));  // the rows hold 10
        q.Post();
        if (!q.UpdatesPending()) state.SkipWithError("the typed count changed nothing");
        const quint64 before = c.StatementCount();
        const auto t = Clock::now();
        if (!form->SavePending()) state.SkipWithError("the apply failed");
        seconds += Since(t);
        statements += c.StatementCount() - before;
    }
    delete form;
    const double each = seconds / double(state.iterations());
    state.counters["us"] = each * 1e6;
    // The period row read under its lock, then the one update.
    state.counters["statements"] = double(statements) / double(state.iterations());
    if (g_handUpdate > 0) state.counters["x_hand"] = each / g_handUpdate;
}

} // namespace

BENCHMARK(BM_BareCountStatement)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_OpenStockTakeEntry)->Unit(benchmark::kMillisecond)->MinTime(3.0);
// The bare statement again after the window: the heap and the server's caches as the window had them.
BENCHMARK(BM_BareCountStatement)->Name("BM_BareCountStatement/after")->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareOpeningStatement)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_OpenOpeningStock)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_HandWrittenCountUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_ApplyOneChangedCount)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_db = std::make_unique<tarvik::test::TestDatabase>();
    // One warehouse of 100 positions, 1,000 goods: 100,000 month rows being counted and 50,000
    // opening-stock rows.
    g_db->exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main');"
               "insert into hw (WarehouseCode,PositionCode,PositionName,PriceMode) select 'W1',concat('P',lpad(seq,2,'0')),"
               "concat('Position ',seq),3 from seq_0_to_99;"
               "insert into wz (PartNumber,Name,Unit,UnitPrice) select concat('G',lpad(seq,4,'0')),concat('Goods ',seq),'pcs',2 "
               "from seq_1_to_1000;"
               "insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) "
               "select wz.PartNumber,'W1',hw.PositionCode,10,2,20 from wz,hw where hw.PositionCode<'P50';"
               "insert into pdate (System_Year,System_Month,StocktakingDate) values (2024,5,'2024-05-31 09:00:00')");
    g_dir = std::make_unique<tarvik::test::TempProgramDir>(tarvik::test::StockIniFor(g_db->name()));
    SetExePath(g_dir->path());
    LoadLocalSettings();
    g_dm = std::make_unique<TDM>();
    DM = g_dm.get();
    if (!g_dm->ConnectDB()) return 1;
    posting::CreateMonthTable(g_dm->dmglobal, QStringLiteral("202405"), 255);
    g_db->exec("insert into `202405` (PartNumber,UnitPrice,FirstQuantity,FirstAmount,FinalQuantity,FinalAmount,BillQuantity,"
               "BillAmount,ActualQuantity,ActualAmount,WarehouseCode,PositionCode) select wz.PartNumber,2,10,20,10,20,10,20,"
               "10,20,'W1',hw.PositionCode from wz,hw");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_bareCountBest > 0 && g_stockTakeWindow > 0)
        std::printf("stock-take entry %.0f ms against the fastest bare count statement %.0f ms: %.2fx (bar 1.5)\n",
                    g_stockTakeWindow * 1000, g_bareCountBest * 1000, g_stockTakeWindow / g_bareCountBest);
    DM = nullptr;
    g_dm.reset();
    g_dir.reset();
    g_db.reset();
    return 0;
}
