// Pinyin initials of 100,000 goods titles against copying the same titles, and goods-cache
// lookups of 100,000 part numbers against QHash over the same keys. Each figure is printed as
// items per second and as a multiple of its baseline measured in the same run.

#include "foundation/common/MasterDataCaches.h"
#include "foundation/common/PYCode.h"

#include <QHash>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// Each timed body must handle exactly this many items per pass, because Run divides this constant
// by the seconds per pass to get the rate.
constexpr int kItems = 100000;

const QStringList& GoodsTitles() {
    // Built once, on the first call, which both title benchmarks make before their timed loop
    // starts.
    static const QStringList titles = [] {
        const QStringList words{QStringLiteral("不锈钢"), QStringLiteral("螺丝"),   QStringLiteral("六角"),
                                QStringLiteral("法兰"),   QStringLiteral("轴承"),   QStringLiteral("密封圈"),
                                QStringLiteral("铜管"),   QStringLiteral("电机"),   QStringLiteral("纸箱"),
                                QStringLiteral("红色"),   QStringLiteral("加厚型"), QStringLiteral("镀锌")};
        QStringList list;
        list.reserve(kItems);
        for (int i = 0; i < kItems; ++i) {
            // The three words are the base-12 digits of i, lowest first: i = 157 gives digits 1,
            // 1, 1 and the suffix " M8x17".
            list << words[i % 12] + words[(i / 12) % 12] + words[(i / 144) % 12] +
                        QStringLiteral(" M%1x%2").arg(4 + i % 9).arg(10 + i % 50);
        }
        return list;
    }();
    return titles;
}

QStringList PartNumbers() {
    QStringList keys;
    keys.reserve(kItems);
    // Zero-padding to six digits keeps the keys distinct and equally long: 42 becomes WZ000042,
    // and the last is WZ099999.
    for (int i = 0; i < kItems; ++i) keys << QStringLiteral("WZ%1").arg(i, 6, 10, QLatin1Char('0'));
    return keys;
}

enum Slot { kTitles, kLookups };
// Indexed by Slot; zero means that baseline has not run yet.
double g_baseline[2] = {0, 0};  // seconds per pass of each baseline

using Clock = std::chrono::steady_clock;

// Times the passes itself, so that each figure can be set against its baseline.
template <class Body>
void Run(benchmark::State& state, Slot slot, bool baseline, Body body) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        body();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double perPass = seconds / double(state.iterations());
    // Stored before the ratio is taken, so a baseline reports 1 against itself.
    if (baseline) g_baseline[slot] = perPass;
    state.counters["items/s"] = kItems / perPass;
    // A ratio of times, so above 1 is slower: 20 ms against 5 ms gives 4. It is left out if a
    // filter skipped the baseline.
    if (g_baseline[slot] > 0) state.counters["x_baseline"] = perPass / g_baseline[slot];
}

void BM_CopyTitles(benchmark::State& state) {
    const QStringList& titles = GoodsTitles();
    Run(state, kTitles, true, [&] {
        for (const QString& title : titles) {
            // Building from pointer and length copies the characters; copying the QString itself
            // would only share its buffer and count a reference.
            QString copy(title.constData(), title.size());
            benchmark::DoNotOptimize(copy);
        }
    });
}

void BM_GetPYCode(benchmark::State& state) {
    const QStringList& titles = GoodsTitles();
    Run(state, kTitles, false, [&] {
        for (const QString& title : titles) {
            QString initials = GetPYCode(title);
            benchmark::DoNotOptimize(initials);
        }
    });
}

void BM_QHashLookup(benchmark::State& state) {
    const QStringList keys = PartNumbers();
    QHash<QString, std::shared_ptr<RecWZ>> goods;
    goods.reserve(kItems);
    for (const QString& key : keys) goods.insert(key, std::make_shared<RecWZ>());
    Run(state, kLookups, true, [&] {
        // value() returns a shared_ptr by value, so the baseline includes raising and dropping its
        // reference count.
        for (const QString& key : keys) benchmark::DoNotOptimize(goods.value(key).get());
    });
}

void BM_WzHashMapLookup(benchmark::State& state) {
    const QStringList keys = PartNumbers();
    TWzHashMap goods(102400);
    // Filled before Run, so insertion is not timed.
    for (const QString& key : keys) goods.Put(key, std::make_unique<RecWZ>());
    Run(state, kLookups, false, [&] {
        for (const QString& key : keys) benchmark::DoNotOptimize(goods.Get(key));
    });
}

} // namespace

// Benchmarks run in registration order, so each baseline must stay ahead of the one measured
// against it.
BENCHMARK(BM_CopyTitles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetPYCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QHashLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WzHashMapLookup)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
