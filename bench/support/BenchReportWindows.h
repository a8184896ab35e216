#pragma once
// Report windows searched over an account set against their own statement fetched bare, in
// the same run: each window's search (from the search to the totals shown) and the bare
// statement timed one warm run and five measured ones, per phase of the set (its months); the
// medians, their ratios and the ratio of a later phase to an earlier one; the plans of the
// windows' statements with the tables a plan reads in full.

#include "bench/support/BenchBareClient.h"
#include "bench/support/BenchMedians.h"
#include "bench/support/BenchPlans.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/common/ProcessMemory.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/data/DataSet.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QStringList>

namespace tarvik::bench {

// A report benchmark's program, made first in its main: the local time zone pinned and freed
// memory kept as the program does before any date is read, windows offscreen, output by line, the benchmark's
// flags read; two decimals and one supplier per goods item.
class TReportBenchProgram {
public:
    TReportBenchProgram(int& argc, char** argv) : FApp(Prepared(argc), argv) {
        benchmark::Initialize(&argc, argv);
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
        itemssuppliers = 0;
    }

private:
    static int& Prepared(int& argc) {
        PinLocalTimeZone();
        KeepFreedMemory();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        return argc;
    }
    QApplication FApp;
};

class TReportWindowRuns {
public:
    using TRun = std::function<long long()>;  // one run; the rows it read

    // Timed inside a registered benchmark: one warm run, then the state's iterations.
    void Measure(benchmark::State& state, const std::string& AKey, const TRun& ARun) {
        std::printf("warming %s\n", AKey.c_str());
        ARun();  // warm: caches and buffer pool
        long long rows = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            rows = ARun();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            state.SetIterationTime(ms / 1000.0);
            FMs[AKey].push_back(ms);
        }
        state.counters["rows"] = double(rows);
    }
    // Timed directly (the library runs its registered benchmarks once per process): one warm
    // run, then five.
    void TimedRuns(const std::string& AKey, const TRun& ARun) {
        std::printf("warming %s\n", AKey.c_str());
        ARun();
        for (int i = 0; i < 5; ++i) {
            const auto start = Clock::now();
            const long long rows = ARun();
            FMs[AKey].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (i == 0) std::printf("%s: %lld rows\n", AKey.c_str(), rows);
        }
    }

    static std::string Key(TBaseDataViewForm* AWindow, int AMonths) {
        return AWindow->Section().toStdString() + "/" + std::to_string(AMonths) + "m";
    }
    static TRun Search(TBaseDataViewForm* AWindow) {
        return [AWindow] {
            AWindow->DoSearch();
            return static_cast<long long>(AWindow->DataSource1()->RecordCount());
        };
    }

    // Registers each window's search and its bare statement as benchmarks of the phase.
    void RegisterPhase(int AMonths, const std::vector<TBaseDataViewForm*>& AWindows, TBareClient& ABare) {
        for (TBaseDataViewForm* w : AWindows) {
            const std::string name = Key(w, AMonths);
            benchmark::RegisterBenchmark((name + "/window").c_str(), [this, w, name](benchmark::State& s) {
                Measure(s, name + "/window", Search(w));
            })->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "/bare").c_str(), [this, w, name, &ABare](benchmark::State& s) {
                const QByteArray sql = w->BuildSQL().toUtf8();
                Measure(s, name + "/bare", [&ABare, sql] { return ABare.Run(sql); });
            })->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
        }
    }
    // The same runs timed directly.
    void TimePhase(int AMonths, const std::vector<TBaseDataViewForm*>& AWindows, TBareClient& ABare) {
        for (TBaseDataViewForm* w : AWindows) {
            const std::string name = Key(w, AMonths);
            const QByteArray sql = w->BuildSQL().toUtf8();
            TimedRuns(name + "/window", Search(w));
            TimedRuns(name + "/bare", [&ABare, sql] { return ABare.Run(sql); });
        }
    }

    // A window's search and its bare statement timed in turns, so that neither is measured on
    // caches the other has just filled: each warmed once, then five rounds, the first of each
    // round taking turns. Run behind a heavier window, the statement that comes first pays for
    // the buffer pool and the sort for several runs, and a warm run apiece does not even that out.
    void MeasureInTurns(const std::string& AKey, TBaseDataViewForm* AWindow, TBareClient& ABare,
                        benchmark::State* AState = nullptr) {
        const QByteArray sql = AWindow->BuildSQL().toUtf8();
        const TRun window = Search(AWindow);
        const TRun bare = [&ABare, sql] { return ABare.Run(sql); };
        std::printf("warming %s\n", AKey.c_str());
        window();
        bare();
        const auto timed = [this](const std::string& AKeyOf, const TRun& ARun, long long& ARows) {
            const auto start = Clock::now();
            ARows = ARun();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            FMs[AKeyOf].push_back(ms);
            return ms;
        };
        long long windowRows = 0, bareRows = 0;
        const auto round = [&](int ARound) {
            if (ARound % 2 == 1) timed(AKey + "/bare", bare, bareRows);
            const double ms = timed(AKey + "/window", window, windowRows);
            if (ARound % 2 == 0) timed(AKey + "/bare", bare, bareRows);
            return ms;
        };
        if (AState) {
            int i = 0;
            for (auto _ : *AState) AState->SetIterationTime(round(i++) / 1000.0);
            AState->counters["rows"] = double(windowRows);
            AState->counters["bare_ms"] = Median(FMs[AKey + "/bare"]);
        } else {
            for (int i = 0; i < 5; ++i) round(i);
        }
        std::printf("%s: %lld rows, bare %lld rows\n", AKey.c_str(), windowRows, bareRows);
    }
    // Each window of the phase timed in turns with its bare statement, as a registered
    // benchmark (its time the window's search, the bare median a counter).
    void RegisterPhaseInTurns(int AMonths, const std::vector<TBaseDataViewForm*>& AWindows, TBareClient& ABare) {
        for (TBaseDataViewForm* w : AWindows) {
            const std::string name = Key(w, AMonths);
            benchmark::RegisterBenchmark((name + "/window").c_str(), [this, w, name, &ABare](benchmark::State& s) {
                MeasureInTurns(name, w, ABare, &s);
            })->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
        }
    }
    void TimePhaseInTurns(int AMonths, const std::vector<TBaseDataViewForm*>& AWindows, TBareClient& ABare) {
        for (TBaseDataViewForm* w : AWindows) MeasureInTurns(Key(w, AMonths), w, ABare);
    }

    // Per window: the medians of both phases, each window's ratio to its bare statement (bar
    // ABareBar) and the later phase's window over the earlier's (bar AGrowthBar).
    void PrintRatios(const std::vector<TBaseDataViewForm*>& AWindows, int AFewMonths, int AManyMonths,
                     double ABareBar, double AGrowthBar) {
        std::printf("\nmedians of the warm runs (ms)\n");
        for (TBaseDataViewForm* w : AWindows) {
            const std::string few = Key(w, AFewMonths), many = Key(w, AManyMonths);
            const double win1 = Median(FMs[few + "/window"]), bare1 = Median(FMs[few + "/bare"]);
            const double win2 = Median(FMs[many + "/window"]), bare2 = Median(FMs[many + "/bare"]);
            std::printf("%s: %d months window %.1f bare %.1f ratio %.2f (bar %.1f); %d months window %.1f bare %.1f "
                        "ratio %.2f; %d/%d months %.2f (bar %.1f)\n",
                        w->Section().toUtf8().constData(), AFewMonths, win1, bare1, bare1 > 0 ? win1 / bare1 : 0,
                        ABareBar, AManyMonths, win2, bare2, bare2 > 0 ? win2 / bare2 : 0, AManyMonths, AFewMonths,
                        win1 > 0 ? win2 / win1 : 0, AGrowthBar);
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    std::map<std::string, std::vector<double>> FMs;  // per key, ms of each measured run
};

// Prints the plan of the window's statement under ALabel and returns its rows.
inline std::vector<TPlanRow> ExplainWindow(tarvik::mysql::TMyConnection& AConn, TBaseDataViewForm* AWindow,
                                           const QString& ALabel = QString()) {
    std::printf("EXPLAIN %s%s\n", AWindow->Section().toUtf8().constData(),
                ALabel.isEmpty() ? "" : (" " + ALabel).toUtf8().constData());
    std::fflush(stdout);
    return ExplainStatement(AConn, AWindow->BuildSQL());
}

// Shows each window at the size the runs use; with AThisMonth its date range set to this month.
inline void ShowReportWindows(const std::vector<TBaseDataViewForm*>& AWindows, bool AThisMonth) {
    for (TBaseDataViewForm* w : AWindows) {
        w->resize(1200, 800);
        w->show();
        QApplication::processEvents();
        if (AThisMonth) w->FrameDateTimeSearch1->SetDateRangeIndex(26);
    }
}

// The line count of a set per kind over six months: TARVIK_BENCH_LINES (at least AMinimum),
// else 1,000,000.
inline int BenchLinesPerSixMonths(int AMinimum) {
    const QByteArray v = qgetenv("TARVIK_BENCH_LINES");
    const int lines = v.isEmpty() ? 1000000 : v.toInt();
    return lines >= AMinimum ? lines : 1000000;
}

}  // namespace tarvik::bench
