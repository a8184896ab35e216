// Loading the goods and customer lookup data sets of a large account set: in full from the
// server, from the local cache file alone, and from the file plus ten rows changed since;
// against the bare fetch of the same statement of the same table in the same run (every value
// taken out of the result). Each figure is printed with its ratio to its table's baseline; the
// memory counter is the heap the goods data set with its record cache holds once loaded.
// Last, with the goods topped up to 100,000 rows: the check that finds the file still good
// (an open, unchanged set reloaded: the one statement with the fingerprints) against the same
// check by row count and newest time alone, the bare statement in the same snapshot read.

#include "foundation/common/LocalTimeZone.h"
#include "datamodule/DM.h"
#include "tests/support/StockIni.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kGoods = 50000;
constexpr int kCustomers = 20000;

std::unique_ptr<tarvik::test::TestDatabase> g_db;
std::unique_ptr<tarvik::test::TempProgramDir> g_dir;
std::unique_ptr<TDM> g_dm;
double g_rawGoods = 0, g_rawCustomers = 0;  // seconds per pass of the baselines
int g_changed = 0;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// `baseline`: the seconds per pass of the bare fetch of the same table.
void Report(benchmark::State& state, double seconds, int rows, double baseline) {
    const double perPass = seconds / double(state.iterations());
    state.counters["rows/s"] = rows / perPass;
    if (baseline > 0) state.counters["x_raw_fetch"] = perPass / baseline;
}

QString CacheFile(const QString& name) {
    return GetCachePath() + StrToHex(DatabaseSettings.DatabaseName) + "." + name + ".dat";
}

// The bytes the heap has handed out and not taken back, mapped blocks included.
double HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

// The statement's rows fetched, every value taken out as text; seconds per pass.
double RawFetch(benchmark::State& state, const QString& sql) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        tarvik::mysql::TMyQuery q(g_dm->dmglobal);
        q.Open(sql);
        for (int r = 0; r < q.RecordCount(); ++r)
            for (int f = 0; f < q.FieldCount(); ++f) benchmark::DoNotOptimize(q.Value(r, f).AsString());
        seconds += Since(start);
    }
    return seconds / double(state.iterations());
}

void BM_RawGoodsQuery(benchmark::State& state) {
    g_rawGoods = RawFetch(state, "select " + g_dm->FWzFields + ",\"\" cropname,\"\" DepartmentName,\"\" _name from wz");
    state.counters["rows/s"] = kGoods / g_rawGoods;
}

void BM_RawCustomersQuery(benchmark::State& state) {
    g_rawCustomers = RawFetch(state, "select *,\"\" _name from customer");
    state.counters["rows/s"] = kCustomers / g_rawCustomers;
}

void BM_GoodsFullLoad(benchmark::State& state) {
    double seconds = 0;
    double held = 0;
    for (auto _ : state) {
        g_dm->WzCDataSet.Close();
        g_dm->WzCache.Clear();
        QFile::remove(CacheFile("wz"));
        const double before = HeapBytes();
        const auto start = Clock::now();
        g_dm->LoadWz(true);
        seconds += Since(start);
        held = HeapBytes() - before;
    }
    Report(state, seconds, kGoods, g_rawGoods);
    state.counters["MB"] = held / (1024.0 * 1024.0);
}

void BM_GoodsFileOnly(benchmark::State& state) {
    g_dm->LoadWz(true);
    double seconds = 0;
    for (auto _ : state) {
        g_dm->WzCDataSet.Close();
        const auto start = Clock::now();
        g_dm->LoadWz(false);
        seconds += Since(start);
    }
    Report(state, seconds, kGoods, g_rawGoods);
}

void BM_GoodsFilePlus10New(benchmark::State& state) {
    g_dm->LoadWz(true);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString values;
        for (int i = 0; i < 10; ++i, ++g_changed)
            values += QString("%1('N%2','new %2','2031-01-01' + interval %2 minute)").arg(i ? "," : "").arg(g_changed);
        g_db->exec("insert into wz (PartNumber, Name, modi_time) values " + values);
        state.ResumeTiming();
        const auto start = Clock::now();
        g_dm->LoadWz(true);
        seconds += Since(start);
    }
    Report(state, seconds, kGoods, g_rawGoods);
}

void BM_CustomersFullLoad(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        g_dm->CustomerCDataSet.Close();
        QFile::remove(CacheFile("customer"));
        const auto start = Clock::now();
        g_dm->LoadCustomer(true);
        seconds += Since(start);
    }
    Report(state, seconds, kCustomers, g_rawCustomers);
}

void BM_CustomersFileOnly(benchmark::State& state) {
    g_dm->LoadCustomer(true);
    double seconds = 0;
    for (auto _ : state) {
        g_dm->CustomerCDataSet.Close();
        const auto start = Clock::now();
        g_dm->LoadCustomer(false);
        seconds += Since(start);
    }
    Report(state, seconds, kCustomers, g_rawCustomers);
}

constexpr int kCheckGoods = 100000;
double g_countCheck = 0;  // seconds per pass of the check by count and newest time alone

void BM_GoodsCheckByCountOnly(benchmark::State& state) {
    g_db->exec(QString("insert ignore into wz (PartNumber, Name, modi_time) select concat('Q', lpad(seq, 8, '0')), "
                       "concat('Bolt ', seq), '2024-06-01' + interval seq minute from seq_1_to_%1")
                   .arg(kCheckGoods - kGoods));
    g_dm->LoadWz(true);
    // The newest time the file was written with, as the check is given it.
    const QString stored = "\"" + g_db->scalar("select max(modi_time) from wz").value_or(QString()) + "\"";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        g_dm->dmglobal.StartTransaction();
        tarvik::mysql::TMyQuery q(g_dm->dmglobal);
        q.Open(QString("select sum(if(modi_time<=%1,1,0)),sum(if(modi_time>%1,1,0)),max(modi_time) from wz").arg(stored));
        benchmark::DoNotOptimize(q.Value(0, 0).AsString());
        g_dm->dmglobal.Commit();
        seconds += Since(start);
    }
    g_countCheck = seconds / double(state.iterations());
    state.counters["rows"] = g_dm->WzCDataSet.RecordCount();
}

void BM_GoodsCheckWithFingerprint(benchmark::State& state) {
    g_dm->LoadWz(true);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        g_dm->LoadWz(true);  // open and unchanged: the check alone
        seconds += Since(start);
    }
    const double perPass = seconds / double(state.iterations());
    state.counters["rows"] = g_dm->WzCDataSet.RecordCount();
    if (g_countCheck > 0) state.counters["x_count_check"] = perPass / g_countCheck;
}

} // namespace

BENCHMARK(BM_RawGoodsQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GoodsFullLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GoodsFileOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GoodsFilePlus10New)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawCustomersQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CustomersFullLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CustomersFileOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GoodsCheckByCountOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GoodsCheckWithFingerprint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_db = std::make_unique<tarvik::test::TestDatabase>();
    g_db->exec(QString("insert into wz (PartNumber, Name, Specification, description1, UnitPrice, SellingPrice, modi_time) "
                       "select concat('P', lpad(seq, 8, '0')), concat('螺丝 ', seq * 7919 %% 100000), "
                       "concat('M', seq %% 40), 'steel', seq %% 997 + 0.125, seq %% 300, '2024-01-01' + interval seq minute "
                       "from seq_1_to_%1;"
                       "insert into customer (CustomerNO, CropName, City, Tel, modi_time) "
                       "select lpad(seq, 6, '0'), concat('客户 ', seq), concat('City ', seq %% 50), '555', "
                       "'2024-01-01' + interval seq minute from seq_1_to_%2")
                   .arg(kGoods)
                   .arg(kCustomers)
                   .replace("%%", "%"));
    g_dir = std::make_unique<tarvik::test::TempProgramDir>(tarvik::test::StockIniFor(g_db->name()));
    SetExePath(g_dir->path());
    LoadLocalSettings();
    g_dm = std::make_unique<TDM>();
    DM = g_dm.get();
    CurrentUser.GoodsInfo = CurrentUser.CustomerInfo = 1;
    if (!g_dm->ConnectDB()) return 1;
    g_dm->LoadWzField();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DM = nullptr;
    g_dm.reset();
    g_dir.reset();
    g_db.reset();
    return 0;
}
