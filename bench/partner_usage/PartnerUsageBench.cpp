// The check whether a supplier or a customer is in use (before it is deleted) over 10,000
// and over 1,000,000 document headers of the family, in the same run: by the indexes on the
// partner columns it must cost about the same on both (at most twice). The partner checked
// is one no row names, so that every table of the family is probed. The goods and the
// customer prices grow with the headers (a tenth of them).

#include "bench/support/BenchWorkstation.h"
#include "foundation/common/LocalTimeZone.h"
#include "masterdata/PartnerStore.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

namespace {

tarvik::bench::TBenchWorkstation* g_ws = nullptr;
// Seconds per check over the smaller account set, by family.
std::map<bool, double> g_smallSeconds;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

struct THeaderTable {
    const char* table;
    int share;  // of ten
};

// The family's tables at a size: the headers share it, the goods or prices take a tenth.
// Rows already there stay; only the missing ones are added, so a larger size grows the set.
void Grow(const TPartnerFamily& AFamily, qint64 AHeaders) {
    const bool customer = AFamily.Customer;
    const std::vector<THeaderTable> headers =
        customer ? std::vector<THeaderTable>{{"ckdhz", 3}, {"xsdhz", 3}, {"orderhz", 2}, {"quotationhz", 2}}
                 : std::vector<THeaderTable>{{"rkdhz", 4}, {"pur_inhz", 3}, {"purchaseorderhz", 3}};
    // Two thousand partners are named, none of them the one checked.
    const QString partner = customer ? QStringLiteral("concat('C',lpad(seq % 2000,5,'0'))")
                                     : QStringLiteral("concat('S',lpad(seq % 2000,5,'0'))");
    // Adds the rows from the next sequence number up to the target: AColumns and AValues
    // name the columns written and their values, of the sequence number `seq`.
    const auto grow = [&](const QString& ATable, qint64 ATarget, const QString& AColumns, const QString& AValues) {
        const qint64 have = g_ws->Db->scalar("select count(*) from " + ATable).value_or("0").toLongLong();
        if (have >= ATarget) return;
        g_ws->Db->exec(QString("insert into %1 (%2) select %3 from seq_%4_to_%5")
                       .arg(ATable, AColumns, AValues, QString::number(have + 1), QString::number(ATarget)));
    };
    for (const THeaderTable& h : headers)
        grow(h.table, AHeaders * h.share / 10, "VoucherNO," + AFamily.KeyField, "concat('V',seq)," + partner);
    if (customer) grow("cus_wz", AHeaders / 10, "CustomerNO,PartNumber", partner + ",concat('P',seq)");
    else grow("wz", AHeaders / 10, "PartNumber,Name,SupplierNO", "concat('P',seq),concat('Goods ',seq)," + partner);
}

// Whether every probe of the check reads a key range of an index on the partner column.
bool ProbesUseKeys(const TPartnerFamily& AFamily, const QString& ANumber, QString& AWhy) {
    for (const TPartnerUsage& u : AFamily.Usage) {
        const auto plan = g_ws->Dm->DataFrom(
            QString("explain select 1 from %1 where %2=\"%3\" limit 1").arg(u.Table, AFamily.KeyField, ANumber));
        const QString type = plan->FieldByName("type").AsString();
        if ((type != "ref" && type != "range") || plan->FieldByName("key").AsString().isEmpty()) {
            AWhy = u.Table + ": " + type;
            return false;
        }
    }
    return true;
}

void BM_UsageCheck(benchmark::State& state, bool ACustomer) {
    const TPartnerFamily& family = ACustomer ? CustomerFamily() : SupplierFamily();
    const qint64 headers = state.range(0);
    Grow(family, headers);
    const QString number = ACustomer ? QStringLiteral("C99999") : QStringLiteral("S99999");
    QString why;
    if (!ProbesUseKeys(family, number, why)) state.SkipWithError(("a probe reads no key range: " + why).toStdString().c_str());
    double seconds = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        const QString used = PartnerUsageKey(*g_ws->Dm, family, number);
        seconds += Since(t);
        if (!used.isEmpty()) state.SkipWithError("the partner checked is named somewhere");
    }
    const double perCheck = seconds / double(state.iterations());
    state.counters["probes"] = double(family.Usage.size());
    if (headers == 10000) g_smallSeconds[ACustomer] = perCheck;
    else if (g_smallSeconds.count(ACustomer)) state.counters["x_10000"] = perCheck / g_smallSeconds[ACustomer];
}

} // namespace

BENCHMARK_CAPTURE(BM_UsageCheck, supplier, false)
    ->ArgName("headers")->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_UsageCheck, customer, true)
    ->ArgName("headers")->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tarvik::bench::TBenchWorkstation workstation;
    if (!workstation.Connected()) return 1;
    g_ws = &workstation;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
