// A list window's work on 100,000 goods rows: the search (statement run and rows loaded),
// the keyword filter with pinyin initials and the column sort, each against the bare query
// fetch of the same rows measured in the same run.

#include "foundation/common/LocalTimeZone.h"
#include "foundation/lists/ListSQL.h"
#include "foundation/lists/TKeyWordFilter.h"
#include "foundation/lists/TListQuery.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "tests/platform/mysql/MyTestSupport.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace tarvik::mysql;

namespace {

// Compares three operations of TListQuery with a plain TMyQuery fetch. All four benchmarks use the
// one SQL text from Statement on a table main fills once, and none of them changes it, so they
// work on the same rows. Each adds up its own clocked seconds and hands them to Report, which
// keeps the bare fetch as the baseline for the others; that one therefore has to run first.
constexpr int kRows = 100000;
std::unique_ptr<tarvik::test::TestDatabase> g_db;
double g_fetchSeconds = 0;

QString Statement() {
    TListStatement s;
    s.Base = QStringLiteral("select PartNumber, Name, Specification, SalePrice, SaleQty, Amount from wz");
    // SaleQty is seq % 500 and so never negative: the condition is evaluated but drops no row, and
    // kRows stays the right count for rows/s.
    s.Conditions[2] = QStringLiteral("SaleQty>=0");
    s.OrderStr = QStringLiteral("order by PartNumber");
    return BuildListSQL(s);
}

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A mean pass of 0.25 s gives 400,000 rows/s. The baseline is stored before the ratio is taken, so
// the bare fetch shows x_fetch as 1; without a baseline the ratio is left out. The library may
// call a benchmark several times while it settles the iteration count, and the last call's
// baseline stands.
void Report(benchmark::State& state, double seconds, bool baseline = false) {
    const double perPass = seconds / double(state.iterations());
    if (baseline) g_fetchSeconds = perPass;
    state.counters["rows/s"] = kRows / perPass;
    if (g_fetchSeconds > 0) state.counters["x_fetch"] = perPass / g_fetchSeconds;
}

// Opened in the constructor, so loading the rows stays outside the clocked part. The connection is
// declared first and so outlives the list.
struct TOpenList {
    TMyConnection connection;
    TListQuery list;
    TOpenList() {
        connection.Open(tarvik::mysql::test::ParamsFor(g_db->name()));
        list.SQL = Statement();
        list.Open(connection);
    }
};

void BM_BareFetch(benchmark::State& state) {
    TMyConnection c;
    c.Open(tarvik::mysql::test::ParamsFor(g_db->name()));
    const QString sql = Statement();
    double seconds = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        // Building the query is clocked, but its destruction is not: it happens at the end of the
        // loop body, after the seconds are added.
        TMyQuery q(c);
        q.Open(sql);
        benchmark::DoNotOptimize(q.RecordCount());
        seconds += Since(t);
    }
    Report(state, seconds, true);
}

void BM_SearchIntoList(benchmark::State& state) {
    TMyConnection c;
    c.Open(tarvik::mysql::test::ParamsFor(g_db->name()));
    TListQuery list;
    list.SQL = Statement();
    double seconds = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        // One list serves all passes, so from the second pass on Open is called on a list that
        // already holds rows.
        list.Open(c);
        benchmark::DoNotOptimize(list.RecordCount());
        seconds += Since(t);
    }
    Report(state, seconds);
}

// The keyword "LS 7" over the code, name and specification columns: initials of 螺丝 and a digit.
void BM_KeywordFilter(benchmark::State& state) {
    TOpenList open;
    TKeyWordFilter filter;
    // Fields 0 to 2 follow the column order of the select in Statement; reordering it would change
    // what is searched.
    filter.SetFields({&open.list.Fields(0), &open.list.Fields(1), &open.list.Fields(2)});
    filter.SetWords(KeyWordWords(NormalizeKeyWord(QStringLiteral("ls 7"))));
    open.list.OnFilterRecord = [&](tarvik::data::TDataSet&, bool& accept) { accept = filter.Accept(); };
    double seconds = 0;
    int passing = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        // Switching off first makes each pass start from the unfiltered rows. Both switches are
        // clocked.
        open.list.SetFiltered(false);
        open.list.SetFiltered(true);
        passing = open.list.RecordCount();
        seconds += Since(t);
    }
    state.counters["passing"] = passing;
    Report(state, seconds);
}

void BM_SortByTwoColumns(benchmark::State& state) {
    TOpenList open;
    double seconds = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        open.list.SortBy(QStringLiteral("Name ASC,SalePrice DESC"));
        // The call with an empty order is clocked too, so a pass stands for both calls.
        open.list.SortBy(QString());
        seconds += Since(t);
    }
    Report(state, seconds);
}

} // namespace

BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SearchIntoList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_KeywordFilter)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SortByTwoColumns)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Row 1000 becomes P00001000, 螺丝 19000, M0, 3.125, 0, 0. As 7919 shares no factor with 100000,
    // each name number occurs once and the names are scattered against the part number order; the
    // sort by name therefore has real work, while its second column never has a tie to break.
    g_db = std::make_unique<tarvik::test::TestDatabase>(QStringLiteral(
        "CREATE TABLE wz (PartNumber VARCHAR(13) PRIMARY KEY, Name VARCHAR(60), Specification VARCHAR(60), "
        "SalePrice DECIMAL(18,6), SaleQty DECIMAL(18,4), Amount DECIMAL(18,2)) ENGINE=InnoDB;"
        "INSERT INTO wz SELECT CONCAT('P', LPAD(seq, 8, '0')), CONCAT('螺丝 ', seq * 7919 % 100000), "
        "CONCAT('M', seq % 40), seq % 997 + 0.125, seq % 500, (seq % 997) * (seq % 500) "
        "FROM seq_1_to_100000"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db.reset();
    return 0;
}
