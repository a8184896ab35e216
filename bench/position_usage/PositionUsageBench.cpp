// The usage check of a warehouse position (the probes of the opening stock, the line tables at
// both ends of a transfer and the batches) over 1,000,000 line rows against the same check
// over 10,000 in the same run: with the place indexes the check costs the same whatever the
// tables hold. Every probe's plan is checked to be an index lookup.

#include "foundation/common/LocalTimeZone.h"
#include "masterdata/PositionUsage.h"
#include "platform/mysql/MyQuery.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

struct TAccountSet {
    std::unique_ptr<tarvik::test::TestDatabase> db;
    tarvik::mysql::TMyConnection conn;
};

std::unique_ptr<TAccountSet> g_small, g_large;
double g_smallSeconds = 0;

// Line rows spread over the seven tables, on 50 warehouses and 997 positions.
void Fill(tarvik::test::TestDatabase& db, int rows) {
    const int per = rows / 8;
    const QString seq = QStringLiteral("seq_1_to_%1").arg(per);
    QString sql = "insert into wz (PartNumber,Name) values ('G1','Goods');";
    const QString place = "lpad(seq % 50,2,'0'),lpad(seq % 997,3,'0')";
    for (const char* t : {"rkd", "ckd", "xsd", "pur_in"})
        sql += QStringLiteral("insert into %1 (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode) select "
                              "concat('V',seq),1,'G1',%2 from %3;")
                   .arg(QLatin1String(t), place, seq);
    sql += QStringLiteral("insert into dhd (VoucherNO,NO,PartNumber,SourceWarehouse,SourcePosition,TargetWarehouse,"
                          "TargetPosition) select concat('V',seq),1,'G1',%1,%1 from seq_1_to_%2;")
               .arg(place)
               .arg(per * 2);
    sql += QStringLiteral("insert into qckc (PartNumber,WarehouseCode,PositionCode) select 'G1',%1 from %2;").arg(place, seq);
    sql += QStringLiteral("insert into kcmx (PartNumber,WarehouseCode,PositionCode) select 'G1',%1 from %2;").arg(place, seq);
    db.exec(sql);
    db.exec("analyze table qckc,rkd,ckd,dhd,xsd,pur_in,kcmx");
}

std::unique_ptr<TAccountSet> Make(int rows) {
    auto set = std::make_unique<TAccountSet>();
    set->db = std::make_unique<tarvik::test::TestDatabase>();
    Fill(*set->db, rows);
    set->conn.Open(tarvik::test::connectionParams(set->db->name()));
    return set;
}

// Every probe reads through an index: a lookup or a range of one.
bool PlansUseTheIndexes(tarvik::mysql::TMyConnection& conn, QString& why) {
    tarvik::mysql::TMyQuery q(conn);
    for (const QString& statement : PositionUsageStatements(QStringLiteral("ZZ"), QStringLiteral("ZZZ"))) {
        q.Open("explain " + statement);
        const QString type = q.Value(0, q.FieldByName("type")).AsString();
        const QString key = q.Value(0, q.FieldByName("key")).AsString();
        if ((type != "ref" && type != "range") || key.isEmpty()) {
            why = statement + ": " + type + " " + key;
            return false;
        }
    }
    return true;
}

void Run(benchmark::State& state, TAccountSet& set, double& perCheck) {
    QString why;
    if (!PlansUseTheIndexes(set.conn, why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        // A position no row names: every probe runs.
        benchmark::DoNotOptimize(PositionUsedIn(set.conn, QStringLiteral("ZZ"), QStringLiteral("ZZZ")));
        seconds += Since(t);
    }
    perCheck = seconds / double(state.iterations());
}

void BM_UsageCheck10k(benchmark::State& state) { Run(state, *g_small, g_smallSeconds); }

void BM_UsageCheck1M(benchmark::State& state) {
    double perCheck = 0;
    Run(state, *g_large, perCheck);
    if (g_smallSeconds > 0) state.counters["x_10k"] = perCheck / g_smallSeconds;
}

} // namespace

BENCHMARK(BM_UsageCheck10k)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_UsageCheck1M)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_small = Make(10000);
    g_large = Make(1000000);
    benchmark::RunSpecifiedBenchmarks();
    g_small.reset();
    g_large.reset();
    return 0;
}
