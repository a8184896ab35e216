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

#include <memory>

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

} // namespace tarvik::bench
