// The goods list over 100,000 goods with the goods cache on: its refresh against the data
// module's reload of the cached goods set alone, in the same run (at most 1.2 times). Then the
// check whether a goods item is in use (before it is deleted) over 10,000 and over 1,000,000
// document lines, in the same run: by the indexes on the part-number columns it must cost
// about the same on both (at most twice). The item checked is one no line names, so that
// every table is probed; each probe's plan must read a key range.

#include "bench/support/BenchWorkstation.h"
#include "foundation/common/LocalTimeZone.h"
#include "masterdata/TFrmwz.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kGoods = 100000;

tarvik::bench::TBenchWorkstation* g_ws = nullptr;
std::unique_ptr<TFrmwz> g_list;
double g_reloadSeconds = 0;  // the data module's reload alone
double g_smallSeconds = 0;   // the usage check over 10,000 lines

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

TFrmwz& List() {
    if (!g_list) {
        g_list = std::make_unique<TFrmwz>();
        g_list->setAttribute(Qt::WA_DeleteOnClose, false);
        g_list->resize(1200, 700);
        g_list->show();
        QApplication::processEvents();
    }
    return *g_list;
}

void BM_DataModuleReload(benchmark::State& state) {
    g_ws->Dm->LoadWz(true);
    double seconds = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        g_ws->Dm->LoadWz(true);
        seconds += Since(t);
    }
    g_reloadSeconds = seconds / double(state.iterations());
    state.counters["rows"] = g_ws->Dm->WzCDataSet.RecordCount();
}

void BM_ListRefresh(benchmark::State& state) {
    TFrmwz& list = List();
    double seconds = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        list.btnRefresh->click();
        seconds += Since(t);
    }
    const double perPass = seconds / double(state.iterations());
    state.counters["rows"] = list.DataSource1()->RecordCount();
    if (g_reloadSeconds > 0) state.counters["x_dm_reload"] = perPass / g_reloadSeconds;
}

// The line tables at a size, shared among four kinds of lines naming 2,000 goods; rows
// already there stay.
void GrowLines(qint64 ALines) {
    const struct {
        const char* Table;
        const char* Columns;
        const char* Values;
    } tables[] = {{"rkd", "VoucherNO,NO,PartNumber", "concat('R',seq div 10),seq % 10,concat('P',lpad(seq % 2000,7,'0'))"},
                  {"ckd", "VoucherNO,NO,PartNumber", "concat('C',seq div 10),seq % 10,concat('P',lpad(seq % 2000,7,'0'))"},
                  {"xsd", "VoucherNO,NO,PartNumber", "concat('X',seq div 10),seq % 10,concat('P',lpad(seq % 2000,7,'0'))"},
                  {"kcmx", "PartNumber", "concat('P',lpad(seq % 2000,7,'0'))"}};
    for (const auto& t : tables) {
        const qint64 want = ALines / 4;
        const qint64 have = g_ws->Db->scalar(QString("select count(*) from %1").arg(t.Table)).value_or("0").toLongLong();
        if (have >= want) continue;
        g_ws->Db->exec(QString("set foreign_key_checks=0;insert into %1 (%2) select %3 from seq_%4_to_%5;"
                               "set foreign_key_checks=1;analyze table %1")
                           .arg(t.Table, t.Columns, t.Values, QString::number(have + 1), QString::number(want)));
    }
}

// Whether every count of the check reads a key range of an index on the part number.
bool CountsUseKeys(const QString& APart, QString& AWhy) {
    QStringList tables;
    for (const auto& u : TFrmwz::UsageTables()) tables << u.first;
    for (const QString& table : tables) {
        const auto plan = g_ws->Dm->DataFrom(
            QString("explain select count(*) from `%1` where PartNumber=\"%2\"").arg(table, APart));
        const QString type = plan->FieldByName("type").AsString();
        if ((type != "ref" && type != "range") || plan->FieldByName("key").AsString().isEmpty()) {
            AWhy = table + ": " + type;
            return false;
        }
    }
    return true;
}

void BM_UsageCheck(benchmark::State& state) {
    const qint64 lines = state.range(0);
    GrowLines(lines);
    const QString part = QStringLiteral("NOBODY");
    QString why;
    if (!CountsUseKeys(part, why)) state.SkipWithError(("a count reads no key range: " + why).toStdString().c_str());
    TFrmwz& list = List();
    double seconds = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        QString error;
        const std::optional<QString> used = list.FirstUsage(part, error);
        seconds += Since(t);
        if (!used) state.SkipWithError(("a usage count failed: " + error).toStdString().c_str());
        else if (!used->isEmpty()) state.SkipWithError("the goods item checked is used somewhere");
    }
    const double perCheck = seconds / double(state.iterations());
    state.counters["tables"] = double(TFrmwz::UsageTables().size() + 1);
    if (lines == 10000) g_smallSeconds = perCheck;
    else if (g_smallSeconds > 0) state.counters["x_10000"] = perCheck / g_smallSeconds;
}

} // namespace

BENCHMARK(BM_DataModuleReload)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ListRefresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_UsageCheck)->ArgName("lines")->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tarvik::bench::TBenchWorkstation workstation(
        QString("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (1,null,'All','/1/'),"
                "(5,1,'Hardware','/1/5/');"
                "insert into wz (PartNumber,Name,Specification,UnitPrice,SellingPrice,I_CATG_ID,modi_time) "
                "select concat('P',lpad(seq,7,'0')),concat('Bolt ',seq),concat('M',seq % 40),seq % 997 + 0.125,"
                "seq % 300,5,'2024-01-01' + interval seq minute from seq_1_to_%1")
            .arg(kGoods));
    if (!workstation.Connected()) return 1;
    g_ws = &workstation;
    bAutoCompletePartNumber = true;
    CurrentUser.UserName = QStringLiteral("Administrator");
    CurrentUser.GoodsInfo = CurrentUser.GoodsInfoRead = 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_list.reset();
    return 0;
}
