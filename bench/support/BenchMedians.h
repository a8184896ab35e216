#pragma once
// The median of a benchmark's timed runs, and its report beside the median of a baseline
// measured earlier in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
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

private:
    std::map<std::string, double> FMedians;
};

}  // namespace tarvik::bench
