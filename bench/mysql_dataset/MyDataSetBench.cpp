// Loading a 100,000-row goods result into a data set, then filtering it with a callback and
// ordering it by an index, against the bare client library's fetch loop over the same rows.
// Each figure is printed as rows per second and as a multiple of the bare fetch time.

#include "foundation/common/LocalTimeZone.h"
#include "platform/data/DataSet.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyDataSetLoader.h"
#include "platform/mysql/MyQuery.h"
#include "tests/platform/mysql/MyTestSupport.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <mysql.h>

using namespace tarvik::mysql;
using tarvik::data::TDataSet;

namespace {

// Measures what each layer above the MySQL C API adds when the same 100,000 rows are read. main
// creates the table, BM_RawFetchRow sets g_rawSeconds with a plain fetch loop, and the other
// benchmarks go through Run and are reported as multiples of it. The raw benchmark therefore has
// to run first; if it is filtered out or cannot connect, g_rawSeconds stays 0 and the x_raw_fetch
// counter is omitted. kRows must match the sequence in main's INSERT, since the rows per second
// are computed from it and not from the rows received.
constexpr int kRows = 100000;
// The column order matters: the raw loop reads exactly six columns, and the filter addresses Name
// as field 1 and Qty as field 4.
const QString kSelect = QStringLiteral("SELECT PartNumber, Name, Specification, UnitPrice, Qty, modi_time FROM wz");

std::unique_ptr<tarvik::test::TestDatabase> g_db;
double g_rawSeconds = 0; // per pass of the baseline

TMyConnectionParams Params() { return tarvik::mysql::test::ParamsFor(g_db->name()); }

// A pass of 0.05 s gives 100,000 / 0.05 = 2,000,000 rows/s, and against a raw pass of 0.04 s a
// factor of 1.25. The library may call a benchmark several times while it searches for an
// iteration count; the last baseline call is the one that stays.
void Report(benchmark::State& state, double seconds, bool baseline = false) {
    const double perPass = seconds / double(state.iterations());
    if (baseline) g_rawSeconds = perPass;
    state.counters["rows/s"] = kRows / perPass;
    if (g_rawSeconds > 0) state.counters["x_raw_fetch"] = perPass / g_rawSeconds;
}

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_RawFetchRow(benchmark::State& state) {
    const TMyConnectionParams p = Params();
    MYSQL* m = mysql_init(nullptr);
    // Connection options take effect only when set between mysql_init and mysql_real_connect.
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_optionsv(m, MYSQL_OPT_COMPRESS, nullptr);
    if (!mysql_real_connect(m, p.Server.toUtf8().constData(), p.Username.toUtf8().constData(),
                            p.Password.toUtf8().constData(), p.Database.toUtf8().constData(),
                            unsigned(p.Port), nullptr, CLIENT_COMPRESS)) {
        // The message belongs to the handle, so it is passed on before mysql_close frees it.
        state.SkipWithError(mysql_error(m));
        mysql_close(m);
        return;
    }
    const QByteArray sql = kSelect.toUtf8();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        mysql_real_query(m, sql.constData(), static_cast<unsigned long>(sql.size()));
        // Brings the whole result to the client first, so the loop below walks rows in memory.
        MYSQL_RES* res = mysql_store_result(m);
        size_t bytes = 0;
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            // The lengths hold only for the row just fetched. A NULL column has a null pointer and
            // adds 0 bytes.
            const unsigned long* len = mysql_fetch_lengths(res);
            for (unsigned c = 0; c < 6; ++c) bytes += row[c] ? len[c] : 0;
        }
        benchmark::DoNotOptimize(bytes);
        // Freeing the result is part of the timed pass.
        mysql_free_result(res);
        seconds += Since(start);
    }
    mysql_close(m);
    Report(state, seconds, true);
}

// The list window's work after a search: keyword filter callback, then an index order.
void FilterAndOrder(TDataSet& ds) {
    ds.DisableControls();
    // Undoes what an earlier pass left on the same data set. The index is deselected before the
    // definitions are cleared, so the active one is not removed while in use.
    ds.SetFiltered(false);
    ds.SetIndexName(QString());
    ds.ClearIndexDefs();
    // Sequence 1 has Qty 1 and a name ending in 7919, so it passes; sequence 3 has Qty 3, which is
    // divisible by 3, and is rejected.
    ds.OnFilterRecord = [](TDataSet& d, bool& accept) {
        accept = d.Fields(4).AsInteger() % 3 != 0 && d.Fields(1).AsString().contains(QStringLiteral("7"));
    };
    ds.SetFiltered(true);
    ds.AddIndex(QStringLiteral("byName"), QStringLiteral("Name;UnitPrice"), true, QStringLiteral("UnitPrice"));
    ds.SetIndexName(QStringLiteral("byName"));
    ds.EnableControls();
}

// Times one pass per iteration of `pass` on an open connection and query, after an untimed
// `prepare`.
template <typename Pass, typename Prepare>
void Run(benchmark::State& state, Pass pass, Prepare prepare) {
    // Connection, query and data set are created once per call and reused by all its passes,
    // outside the measured time.
    TMyConnection c;
    c.Open(Params());
    TMyQuery q(c);
    TDataSet ds;
    prepare(q, ds);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        pass(q, ds);
        seconds += Since(start);
    }
    Report(state, seconds);
}

// For passes that load their own data and need nothing prepared.
template <typename Pass>
void Run(benchmark::State& state, Pass pass) {
    Run(state, pass, [](TMyQuery&, TDataSet&) {});
}

void BM_QueryOpen(benchmark::State& state) {
    Run(state, [](TMyQuery& q, TDataSet&) {
        q.Open(kSelect);
        benchmark::DoNotOptimize(q.RecordCount());
    });
}

void BM_LoadIntoDataSet(benchmark::State& state) {
    Run(state, [](TMyQuery& q, TDataSet& ds) {
        q.Open(kSelect);
        LoadIntoDataSet(q, ds);
        benchmark::DoNotOptimize(ds.RecordCount());
    });
}

// passing is overwritten by each pass and published after the loop, as the number of records left
// by the filter.
void BM_LoadFilterAndIndexSort(benchmark::State& state) {
    int passing = 0;
    Run(state, [&](TMyQuery& q, TDataSet& ds) {
        q.Open(kSelect);
        LoadIntoDataSet(q, ds);
        FilterAndOrder(ds);
        passing = ds.RecordCount();
    });
    state.counters["passing"] = passing;
}

// The rows are loaded once in the untimed step; repeated passes work because FilterAndOrder first
// resets the filter and index.
void BM_FilterAndIndexSortOnly(benchmark::State& state) {
    Run(
        state,
        [](TMyQuery&, TDataSet& ds) {
            FilterAndOrder(ds);
            benchmark::DoNotOptimize(ds.RecordCount());
        },
        [](TMyQuery& q, TDataSet& ds) {
            q.Open(kSelect);
            LoadIntoDataSet(q, ds);
        });
}

} // namespace

// Registration order is run order, so the baseline has to stay at the top.
BENCHMARK(BM_RawFetchRow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QueryOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadIntoDataSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadFilterAndIndexSort)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FilterAndIndexSortOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // 7919 shares no factor with 100,000, so the 100,000 names are all different and come in
    // scrambled order, which gives the sort real work.
    g_db = std::make_unique<tarvik::test::TestDatabase>(QStringLiteral(
        "CREATE TABLE wz (PartNumber VARCHAR(13) PRIMARY KEY, Name VARCHAR(60), Specification VARCHAR(60), "
        "UnitPrice DECIMAL(18,6), Qty INT, modi_time DATETIME) ENGINE=InnoDB;"
        "INSERT INTO wz SELECT CONCAT('P', LPAD(seq, 8, '0')), CONCAT('螺丝 ', seq * 7919 % 100000), "
        "CONCAT('M', seq % 40), seq % 997 + 0.125, seq % 500, '2024-01-01' + INTERVAL seq MINUTE "
        "FROM seq_1_to_100000"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Released here, while the application object still exists, rather than during static
    // destruction.
    g_db.reset();
    return 0;
}
