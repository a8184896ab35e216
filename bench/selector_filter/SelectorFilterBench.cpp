// The typing filter of the selector frames over lookup sets of the sizes shops keep: 20,000
// customers with pinyin matching on against the same pass with it off, and 50,000 goods
// against a bare loop that only reads each row's search key, all measured in the same run.

#include "foundation/common/LocalTimeZone.h"
#include "masterdata/SelectorMatch.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>

using tarvik::data::TClientDataSet;
using tarvik::data::TDataSet;
using tarvik::data::TFieldType;

namespace {

constexpr int kCustomers = 20000;
constexpr int kGoods = 50000;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Chinese company names from a pool of common characters, and goods search keys as the data
// module builds them (code, texts and their pinyin initials).
QString Chinese(int seed, int length) {
    static const QString pool = QString::fromUtf8("北京上海天津重庆广州深圳杭州南宁贸易商行五金电器机械建材科技有限公司实业发展");
    QString s;
    for (int i = 0; i < length; ++i) s += pool[(seed * 7 + i * 13) % pool.size()];
    return s;
}

void FillCustomers(TClientDataSet& ds) {
    ds.SetFieldDefs({{"CustomerNO", TFieldType::String, 6}, {"_name", TFieldType::String, 80}});
    ds.CreateDataSet();
    std::vector<TDataSet::TRow> rows;
    for (int i = 0; i < kCustomers; ++i) {
        const QString code = QString("C%1").arg(i, 5, 10, QLatin1Char('0'));
        rows.push_back({code, code + " - " + Chinese(i, 4 + i % 6)});
    }
    ds.LoadRows(std::move(rows));
}

void FillGoods(TClientDataSet& ds) {
    ds.SetFieldDefs({{"PartNumber", TFieldType::String, 13}, {"_name", TFieldType::String, 200}});
    ds.CreateDataSet();
    std::vector<TDataSet::TRow> rows;
    for (int i = 0; i < kGoods; ++i) {
        const QString code = QString("P%1").arg(i, 8, 10, QLatin1Char('0'));
        rows.push_back({code, code + " Bolt M" + QString::number(i % 40) + " steel zinc " + Chinese(i, 3) + " LS" +
                                  QString::number(i % 97)});
    }
    ds.LoadRows(std::move(rows));
}

// One pass of the typing filter as the frame runs it (the list is already filtered by the
// previous pass): the record filter installed, the rows evaluated, the list's first row.
double FilterPass(TDataSet& ds, TSelectorMatcher& m, int& passing) {
    const auto t = Clock::now();
    ds.OnFilterRecord = [&m](TDataSet&, bool& accept) { accept = m.Accept(); };
    ds.SetFiltered(true);
    ds.First();
    passing = ds.RecordCount();
    return Since(t);
}

// Each iteration runs the pass and its baseline one after the other, so that both see the
// same machine; the ratio is of their summed times.
void BM_CustomersPinyinOnAgainstOff(benchmark::State& state) {
    // One set for both, so that both read the same rows in the same memory.
    TClientDataSet ds;
    FillCustomers(ds);
    TDataSet& on = ds;
    TDataSet& off = ds;
    TSelectorMatcher withPY, withoutPY;
    // Initials of none of the names: every row is tested on its text and on its initials.
    withPY.Prepare(ds, "_name", "ZQX", {smContains}, {slOr}, true);
    withoutPY.Prepare(ds, "_name", "ZQX", {smContains}, {slOr}, false);
    int passing = 0;
    FilterPass(on, withPY, passing);  // the load's first pass makes the initials
    double onSeconds = 0, offSeconds = 0;
    for (auto _ : state) {
        onSeconds += FilterPass(on, withPY, passing);
        offSeconds += FilterPass(off, withoutPY, passing);
    }
    const double n = double(state.iterations());
    state.counters["on_ms"] = onSeconds / n * 1e3;
    state.counters["off_ms"] = offSeconds / n * 1e3;
    state.counters["x_off"] = onSeconds / offSeconds;
}

void BM_GoodsFilterAgainstBareRead(benchmark::State& state) {
    TClientDataSet ds;
    FillGoods(ds);
    auto& name = ds.FieldByName("_name");
    TSelectorMatcher m;
    m.Prepare(ds, "_name", "zinc x", {smContains}, {slOr}, false);
    int passing = 0;
    FilterPass(ds, m, passing);
    ds.SetFiltered(false);
    double filterSeconds = 0, bareSeconds = 0;
    qsizetype chars = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        for (ds.First(); !ds.Eof(); ds.Next()) chars += name.AsString().size();
        bareSeconds += Since(t);
        filterSeconds += FilterPass(ds, m, passing);
        ds.SetFiltered(false);
    }
    benchmark::DoNotOptimize(chars);
    const double n = double(state.iterations());
    state.counters["filter_ms"] = filterSeconds / n * 1e3;
    state.counters["bare_ms"] = bareSeconds / n * 1e3;
    state.counters["x_bare"] = filterSeconds / bareSeconds;
}

} // namespace

BENCHMARK(BM_CustomersPinyinOnAgainstOff)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_GoodsFilterAgainstBareRead)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
