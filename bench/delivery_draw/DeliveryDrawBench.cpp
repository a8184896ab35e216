// A sales delivery drawing a posted sales order of 1,000 lines, once into an empty delivery
// and once into a delivery that holds the 1,000 lines of another order already. The lines
// present are looked up in a set, so what the second pull costs must not grow with them.
// Prints the medians and the ratio of the full delivery to the empty one (bar 1.5).

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchWorkstation.h"
#include "datamodule/RecUSER.h"
#include "documents/sales/TFrmSale_multtaxrate.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kLines = 1000;

using Clock = std::chrono::steady_clock;

std::unique_ptr<tarvik::bench::TBenchWorkstation> g_station;
std::unique_ptr<TFrmSale_multtaxrate> g_form;
tarvik::bench::TMedianReport g_report;

// The posted orders A and B of C1, each of 1,000 lines of goods of their own, nothing
// delivered yet.
QString SetupSQL() {
    QString sql = QStringLiteral(
        "insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main');"
        "insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf');"
        "insert into customer (CustomerNO,CropName) values ('C1','Buyer');"
        "insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,TaxRate) select "
        "concat('G',lpad(seq,5,'0')),concat('Goods ',seq),'pcs',10,11.3,0.13 from seq_1_to_%1;")
                      .arg(2 * kLines);
    for (int k = 0; k < 2; ++k)
        sql += QStringLiteral(
                   "insert into orderhz (VoucherNO,CustomerNo,OrderDate,OperatDate,TotalQuantity,TotalRemainingQty,"
                   "Operator,KAName,KeepingAccountDate) values ('%1','C1','2024-05-10 09:00:00',"
                   "'2024-05-10 09:00:00',%2,%2,'Administrator','Administrator','2024-05-10 10:00:00');"
                   "insert into `order` (VoucherNO,NO,PartNumber,TaxRate,Quantity,SaleUnitPrice,NoTaxSalePrice,DR,"
                   "NoTaxAmount,Tax,ActualAmount,RemainingQuantity,OutQuantity) select '%1',seq,"
                   "concat('G',lpad(%3+seq,5,'0')),0.13,2,11.3,10,100,20,2.6,22.6,2,0 from seq_1_to_%4;")
                   .arg(k ? QStringLiteral("B") : QStringLiteral("A"))
                   .arg(2 * kLines)
                   .arg(k * kLines)
                   .arg(kLines);
    return sql + QStringLiteral("analyze table `order`,orderhz,wz");
}

// Each pass pulls order B, timed; ABefore runs untimed first on the cleared delivery.
template <class Before>
void Measure(benchmark::State& state, const std::string& AKey, const char* ABaseline, int ARows, Before ABefore) {
    std::vector<double> ms;
    for (auto _ : state) {
        g_form->ClearGrid();
        ABefore();
        const auto start = Clock::now();
        g_form->AddSalesOrderLines(QStringLiteral("B"));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.SetIterationTime(ms.back() / 1000);
        if (g_form->sgVoucherDetail->RowCount() != ARows) state.SkipWithError("not the lines expected");
    }
    g_report.Report(state, AKey, ms, ABaseline);
}

void BM_Empty(benchmark::State& state) {
    Measure(state, "draw/empty", nullptr, kLines + 2, [] {});
}

void BM_Full(benchmark::State& state) {
    Measure(state, "draw/full", "draw/empty", 2 * kLines + 2, [] { g_form->AddSalesOrderLines(QStringLiteral("A")); });
}

}  // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_station = std::make_unique<tarvik::bench::TBenchWorkstation>(SetupSQL());
    if (!g_station->Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    bAutoShowHideByItem = false;
    g_form = std::make_unique<TFrmSale_multtaxrate>(CMD::cmdNONE, QString());
    g_form->show();
    QApplication::processEvents();
    using TBench = void (*)(benchmark::State&);
    const std::pair<const char*, TBench> benches[] = {{"EmptyDelivery", BM_Empty}, {"FullDelivery", BM_Full}};
    for (const auto& [name, fn] : benches)
        benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("bar: pulling 1,000 lines into a delivery holding 1,000 at most 1.5x into an empty one (x_bare)\n");
    g_form.reset();
    g_station.reset();
    return 0;
}
