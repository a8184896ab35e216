// Saving one row of a master-data list through PostRecord against the same insert written
// by hand in a transaction of its own; and the contain-child category filter of the tree
// windows over 100,000 goods rows against a bare pass reading every row's category.

#include "foundation/common/LocalTimeZone.h"
#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/CategoryTree.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/lists/TListQuery.h"
#include "masterdata/TBaseDataInputForm.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyQuery.h"
#include "tests/support/StockIni.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

std::unique_ptr<tarvik::test::TestDatabase> g_db;
std::unique_ptr<tarvik::test::TempProgramDir> g_dir;
std::unique_ptr<TDM> g_dm;
double g_handSeconds = 0, g_passSeconds = 0;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

class TBenchWayList : public TBaseDataInputForm {
public:
    TBenchWayList() {
        DM->LoadRkfs(true);
        SetDataSource(&DM->rkfsCDataSet);
    }
};

// The same insert in a transaction of its own.
void BM_HandWrittenInsert(benchmark::State& state) {
    tarvik::mysql::TMyConnection& c = g_dm->dmglobal;
    double seconds = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        c.StartTransaction();
        tarvik::mysql::TMyQuery q(c);
        q.ExecSQL(QStringLiteral("insert into `rkfs` (WayOfWarehouseIn) values (\"by hand\")"));
        c.Commit();
        seconds += Since(t);
    }
    g_handSeconds = seconds / double(state.iterations());
}

void BM_PostRecordInsert(benchmark::State& state) {
    TBenchWayList list;
    // 1: the writer alone, without the list's grid following the data set.
    if (state.range(0) == 1) list.DBGrid1->SetDataSet(nullptr);
    tarvik::data::TDataSet& ds = *list.DataSource1();
    double seconds = 0;
    for (auto _ : state) {
        // The operator's typing fills the row; saving it is what is timed.
        ds.Append();
        ds.FieldByName("WayOfWarehouseIn").SetValue(QStringLiteral("through PostRecord"));
        const auto t = Clock::now();
        if (!list.PostRecord(QStringLiteral("rkfs"), QStringLiteral("ID"))) state.SkipWithError("PostRecord failed");
        seconds += Since(t);
        // The list keeps its usual size: the cached row goes again, untimed (the table keeps it,
        // as it keeps the rows written by hand).
        ds.Delete();
        ds.MergeChangeLog();
    }
    const double perRow = seconds / double(state.iterations());
    if (g_handSeconds > 0) state.counters["x_hand"] = perRow / g_handSeconds;
}

struct TGoodsRows {
    TListQuery rows;
    TGoodsRows() {
        rows.SQL = QStringLiteral("select PartNumber,I_CATG_ID from wz");
        rows.Open(g_dm->dmglobal);
    }
};

void BM_BareCategoryPass(benchmark::State& state) {
    TGoodsRows goods;
    tarvik::data::TField& catg = goods.rows.FieldByName("I_CATG_ID");
    double seconds = 0;
    qint64 sum = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        goods.rows.OnFilterRecord = [&](tarvik::data::TDataSet&, bool& accept) {
            sum += catg.AsString().size();
            accept = true;
        };
        goods.rows.SetFiltered(false);
        goods.rows.SetFiltered(true);
        seconds += Since(t);
    }
    benchmark::DoNotOptimize(sum);
    g_passSeconds = seconds / double(state.iterations());
}

void BM_ContainChildFilter(benchmark::State& state) {
    TGoodsRows goods;
    LoadCatg(*g_dm, QStringLiteral("wz_catg"), true);
    const TCatgCache* cache = CatgCacheOf(*g_dm, QStringLiteral("wz_catg"));
    const QString key = CatgPathOf(cache, QStringLiteral("2"));
    tarvik::data::TField& catg = goods.rows.FieldByName("I_CATG_ID");
    double seconds = 0;
    int passing = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        goods.rows.OnFilterRecord = [&](tarvik::data::TDataSet&, bool& accept) {
            accept = CatgAccepts(cache, catg.AsString(), key, true);
        };
        goods.rows.SetFiltered(false);
        goods.rows.SetFiltered(true);
        passing = goods.rows.RecordCount();
        seconds += Since(t);
    }
    state.counters["passing"] = passing;
    if (g_passSeconds > 0) state.counters["x_pass"] = seconds / double(state.iterations()) / g_passSeconds;
}

} // namespace

BENCHMARK(BM_HandWrittenInsert)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PostRecordInsert)->ArgName("without_grid")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BareCategoryPass)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ContainChildFilter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_db = std::make_unique<tarvik::test::TestDatabase>();
    // Forty categories three levels deep; the goods spread over them, some without one.
    g_db->exec("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME) select seq, case when seq<=4 then null "
               "when seq<=12 then (seq-1) div 2 - 1 else (seq-13) div 4 + 5 end, concat('C',seq) from seq_1_to_40;"
               "insert into wz (PartNumber,Name,I_CATG_ID) select concat('P',lpad(seq,8,'0')),concat('Goods ',seq),"
               "if(seq % 11 = 0, null, seq % 40 + 1) from seq_1_to_100000");
    g_dir = std::make_unique<tarvik::test::TempProgramDir>(tarvik::test::StockIniFor(g_db->name()));
    SetExePath(g_dir->path());
    LoadLocalSettings();
    g_dm = std::make_unique<TDM>();
    DM = g_dm.get();
    if (!g_dm->ConnectDB()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DM = nullptr;
    g_dm.reset();
    g_dir.reset();
    g_db.reset();
    return 0;
}
