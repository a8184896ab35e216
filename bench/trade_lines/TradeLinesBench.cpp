// Leaving the quantity cell of a purchase line (quantity text, promotion lookup, discount,
// amounts and line totals through the data module) while the promotion table is empty, and
// again beside 100,000 promotions of other goods, in the same run: the figure with the
// promotions is printed with its ratio to the one without. The label gives the plan of the
// promotion read (its access type and key).

#include "bench/support/BenchWorkstation.h"
#include "documents/trade/TDMTradeLineLookups.h"
#include "foundation/common/LocalTimeZone.h"
#include "platform/mysql/MyQuery.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kPromotions = 100000;

std::unique_ptr<tarvik::bench::TBenchWorkstation> g_ws;
double g_none = 0;  // seconds per leave without promotions

using Clock = std::chrono::steady_clock;

// Each pass types a new quantity into the line and leaves the cell.
double LeaveQuantity(benchmark::State& state) {
    TDMTradeLineLookups lookups(*DM);
    const TTradeLineMember& member = *TradeLineMemberOf(QStringLiteral("TFrmPur_in_multtaxrate"));
    const TTradeLineEngine engine(member, TTradeLineSettings(), lookups);
    QStringList row;
    for (int c = 0; c < 38; ++c) row << QString();
    const auto set = [&](TTradeField f, const char* text) { row[member.Col(f)] = QLatin1String(text); };
    set(TTradeField::PartNumber, "A");
    set(TTradeField::Quantity, "1.00");
    set(TTradeField::TaxRate, "0.13");
    set(TTradeField::Price, "11.30");
    set(TTradeField::NoTaxPrice, "10.00");
    set(TTradeField::DA, "1.00");
    const int qty = member.Col(TTradeField::Quantity);
    double seconds = 0;
    int n = 0;
    for (auto _ : state) {
        const QString old = row[qty];
        row[qty] = QString::number(++n % 50 + 1);
        const auto start = Clock::now();
        benchmark::DoNotOptimize(engine.LeaveCell(row, qty, old, QStringLiteral("Local")));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    return seconds / double(state.iterations());
}

void BM_LeaveQuantityWithoutPromotions(benchmark::State& state) {
    g_ws->Db->exec("delete from promotion_wz");
    g_none = LeaveQuantity(state);
}

QString PromotionPlan() {
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.Open("explain select fcprice,price from promotion_wz where partnumber=\"A\" and promotiontype=\"Local\" and "
           "issale=0 and 10.00>=qty and date(now()) between promotionfrom and promotionend order by qty desc limit 0,1");
    return q.Value(0, q.FieldByName("type")).AsString() + " " + q.Value(0, q.FieldByName("key")).AsString();
}

void BM_LeaveQuantityBeside100000Promotions(benchmark::State& state) {
    g_ws->Db->exec(QString("insert into promotion_wz (PartNumber,issale,qty,fcprice,price,promotionfrom,promotionend,"
                           "promotiontype) select concat('G', lpad(seq, 7, '0')), seq mod 2, seq mod 20, 1, 2, "
                           "'2020-01-01', '2099-12-31', 'Local' from seq_1_to_%1;analyze table promotion_wz")
                       .arg(kPromotions));
    const double perPass = LeaveQuantity(state);
    if (g_none > 0) state.counters["x_without"] = perPass / g_none;
    state.SetLabel(PromotionPlan().toStdString());
}

} // namespace

BENCHMARK(BM_LeaveQuantityWithoutPromotions)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LeaveQuantityBeside100000Promotions)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_ws = std::make_unique<tarvik::bench::TBenchWorkstation>(
        "insert into wz (PartNumber,Name,Unit,UnitPrice,TaxRate) values ('A','Bolt','pcs',10,0.13)");
    if (!g_ws->Connected()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_ws.reset();
    return 0;
}
