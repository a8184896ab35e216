#pragma once
// A benchmark's own account set on the private server (made by the creation script, then the
// benchmark's rows) and a workstation connected to it: a program folder naming the set, the
// local settings read from it, and the data module (also as the global DM) until it ends.

#include "bench/support/BenchMedians.h"
#include "datamodule/DM.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/StockIni.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tarvik::bench {

class TBenchWorkstation {
public:
    // ASetupSQL: the benchmark's rows (statements separated by ";"), run before connecting.
    explicit TBenchWorkstation(const QString& ASetupSQL = QString()) {
        Db = std::make_unique<tarvik::test::TestDatabase>();
        if (!ASetupSQL.isEmpty()) Db->exec(ASetupSQL);
        Dir = std::make_unique<tarvik::test::TempProgramDir>(tarvik::test::StockIniFor(Db->name()));
        SetExePath(Dir->path());
        LoadLocalSettings();
        Dm = std::make_unique<TDM>();
        DM = Dm.get();
        FConnected = Dm->ConnectDB();
    }
    ~TBenchWorkstation() {
        DM = nullptr;
        Dm.reset();
        Dir.reset();
        Db.reset();
    }
    TBenchWorkstation(const TBenchWorkstation&) = delete;
    TBenchWorkstation& operator=(const TBenchWorkstation&) = delete;

    bool Connected() const { return FConnected; }

    std::unique_ptr<tarvik::test::TestDatabase> Db;
    std::unique_ptr<tarvik::test::TempProgramDir> Dir;
    std::unique_ptr<TDM> Dm;

private:
    bool FConnected = false;
};

// MeasureMedian's passes, also reporting the statements the data module's connection sends
// per pass ("stmts"; the preparations' not counted).
template <class Pass, class Prepare = TNoPreparation>
void MeasureWithStatements(benchmark::State& state, TMedianReport& AReport, const std::string& AKey,
                           const char* ABaseline, Pass APass, Prepare APrepare = {}) {
    quint64 statements = 0;
    int passes = 0;
    MeasureMedian(
        state, AReport, AKey, ABaseline,
        [&] {
            const quint64 before = DM->dmglobal.StatementCount();
            APass();
            statements += DM->dmglobal.StatementCount() - before;
            ++passes;
        },
        APrepare);
    state.counters["stmts"] = double(statements) / passes;
}

// A pass and its baseline timed in turn, each after its own preparation (not timed): one warm
// pass of each, then per iteration the baseline's pass and the measured one, so that a machine
// whose load changes during the run weighs on both alike. The baseline's median is reported
// under ABaselineKey ("bare_ms"), the pass's under AKey beside it ("ms_median", "x_bare"), with
// the statements each sends per pass ("stmts", "bare_stmts").
template <class Pass, class Prepare, class BaselinePass, class BaselinePrepare>
void MeasurePaired(benchmark::State& state, TMedianReport& AReport, const std::string& AKey, Pass APass,
                   Prepare APrepare, const std::string& ABaselineKey, BaselinePass ABaseline,
                   BaselinePrepare ABaselinePrepare) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms, baselineMs;
    quint64 statements = 0, baselineStatements = 0;
    const auto timed = [](auto& APassOf, quint64& AStatements) {
        const quint64 before = DM->dmglobal.StatementCount();
        const auto start = Clock::now();
        APassOf();
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        AStatements += DM->dmglobal.StatementCount() - before;
        return elapsed;
    };
    quint64 warm = 0;
    ABaselinePrepare();
    timed(ABaseline, warm);
    APrepare();
    timed(APass, warm);
    for (auto _ : state) {
        state.PauseTiming();
        ABaselinePrepare();
        baselineMs.push_back(timed(ABaseline, baselineStatements));
        APrepare();
        state.ResumeTiming();
        ms.push_back(timed(APass, statements));
        state.SetIterationTime(ms.back() / 1000);
    }
    AReport.Report(state, ABaselineKey, baselineMs, nullptr);
    state.counters["bare_ms"] = AReport.MedianOf(ABaselineKey);
    AReport.Report(state, AKey, ms, ABaselineKey.c_str());
    state.counters["stmts"] = double(statements) / double(ms.size());
    state.counters["bare_stmts"] = double(baselineStatements) / double(baselineMs.size());
}

} // namespace tarvik::bench
