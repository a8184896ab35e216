#pragma once
// The median of a benchmark's timed runs, and its report beside the median of a baseline
// measured earlier in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::bench {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each case's median by its key: a case reports "ms_median" and, when its baseline has been
// measured, "x_bare" (its median over the baseline's).
class TMedianReport {
public:
    void Report(benchmark::State& state, const std::string& key, const std::vector<double>& ms, const char* baseline) {
        const double median = Median(ms);
        FMedians[key] = median;
        state.counters["ms_median"] = median;
        if (baseline && FMedians.count(baseline)) state.counters["x_bare"] = median / FMedians[baseline];
    }
    // The median reported under the key; 0 when none was.
    double MedianOf(const std::string& key) const {
        const auto it = FMedians.find(key);
        return it == FMedians.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> FMedians;
};

// Nothing to do before a pass.
struct TNoPreparation {
    void operator()() const {}
};

// One warm pass, then one per iteration of the state, each after APrepare (not timed): the
// milliseconds of the timed passes, each also the iteration's manual time.
template <class Pass, class Prepare = TNoPreparation>
std::vector<double> TimedPasses(benchmark::State& state, Pass APass, Prepare APrepare = {}) {
    using Clock = std::chrono::steady_clock;
    APrepare();
    APass();
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        APrepare();
        state.ResumeTiming();
        const auto start = Clock::now();
        APass();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.SetIterationTime(ms.back() / 1000);
    }
    return ms;
}

// The timed passes' median reported under AKey, beside ABaseline's when that was measured.
template <class Pass, class Prepare = TNoPreparation>
void MeasureMedian(benchmark::State& state, TMedianReport& AReport, const std::string& AKey, const char* ABaseline,
                   Pass APass, Prepare APrepare = {}) {
    AReport.Report(state, AKey, TimedPasses(state, APass, APrepare), ABaseline);
}

// A case whose passes time themselves, in milliseconds over AIterations iterations; with AArg as
// its argument when given.
template <class Fn>
benchmark::internal::Benchmark* RegisterTimed(const std::string& AName, Fn AFn, int AIterations,
                                              std::optional<int> AArg = std::nullopt) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(AName.c_str(), AFn);
    if (AArg) b->Arg(*AArg);
    return b->UseManualTime()->Iterations(AIterations)->Unit(benchmark::kMillisecond);
}

// A step between the timed benchmarks (the library runs its registered benchmarks once per
// process, in their order): AStep runs once, when its turn comes, and is not timed.
template <class Step>
void RegisterStep(const std::string& AName, Step AStep) {
    benchmark::RegisterBenchmark(AName.c_str(), [AStep](benchmark::State& state) {
        for (auto _ : state) AStep();
    })->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace tarvik::bench
