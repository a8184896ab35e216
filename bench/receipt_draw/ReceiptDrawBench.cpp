// A purchase receipt drawing purchase orders: one posted order of 1,000 lines against ten
// posted orders of 100 lines each, the same 1,000 lines in all. What one drawn line costs must
// not grow with the size of its order (the lines already in the receipt are looked up in a set,
// not scanned per order line). Prints the medians and the ratio of the big order to the ten
// (bar 1.5).

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchWorkstation.h"
#include "datamodule/RecUSER.h"
#include "documents/purchase/TFrmPur_in_multtaxrate.h"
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
constexpr int kOrders = 10;

using Clock = std::chrono::steady_clock;

std::unique_ptr<tarvik::bench::TBenchWorkstation> g_station;
std::unique_ptr<TFrmPur_in_multtaxrate> g_form;
tarvik::bench::TMedianReport g_report;

// The big order B0 and the small orders S1..S10 (line n of the small order k is goods
// (k-1)*100+n), all posted with nothing received.
QString SetupSQL() {
    QString sql = QStringLiteral(
                      "insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main');"
                      "insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf');"
                      "insert into gfdw (SupplierNO,CropName) values ('S1','Acme');"
                      "insert into wz (PartNumber,Name,Unit,UnitPrice,TaxRate,SupplierNO) select "
                      "concat('G',lpad(seq,5,'0')),concat('Goods ',seq),'pcs',10,0.13,'S1' from seq_1_to_%1;"
                      "insert into purchaseorderhz (VoucherNO,SupplierNO,PODate,OperatDate,TotalQuantity,"
                      "TotalRemainingQty,Operator,KAName,KeepingAccountDate) values ('B0','S1','2024-05-10 09:00:00',"
                      "'2024-05-10 09:00:00',%1,%1,'Administrator','Administrator','2024-05-10 10:00:00');"
                      "insert into purchaseorder (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,"
                      "NoTaxCostPrice,DR,NoTaxAmount,Tax,ActualAmount,RemainingQuantity,InQuantity) select 'B0',seq,"
                      "concat('G',lpad(seq,5,'0')),0.13,2,11.3,10,100,20,2.6,22.6,2,0 from seq_1_to_%1;")
                      .arg(kLines);
    const int per = kLines / kOrders;
    for (int k = 1; k <= kOrders; ++k)
        sql += QStringLiteral(
                   "insert into purchaseorderhz (VoucherNO,SupplierNO,PODate,OperatDate,TotalQuantity,"
                   "TotalRemainingQty,Operator,KAName,KeepingAccountDate) values ('S%1','S1','2024-05-10 09:00:00',"
                   "'2024-05-10 09:00:00',%2,%2,'Administrator','Administrator','2024-05-10 10:00:00');"
                   "insert into purchaseorder (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,"
                   "NoTaxCostPrice,DR,NoTaxAmount,Tax,ActualAmount,RemainingQuantity,InQuantity) select 'S%1',seq,"
                   "concat('G',lpad(%3+seq,5,'0')),0.13,2,11.3,10,100,20,2.6,22.6,2,0 from seq_1_to_%2;")
                   .arg(k)
                   .arg(per)
                   .arg((k - 1) * per);
    return sql + QStringLiteral("analyze table purchaseorder,purchaseorderhz,wz");
}

template <class Pass>
void Measure(benchmark::State& state, const std::string& AKey, const char* ABaseline, Pass APass) {
    APass();
    std::vector<double> ms;
    for (auto _ : state) {
        g_form->ClearGrid();
        const auto start = Clock::now();
        APass();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.SetIterationTime(ms.back() / 1000);
        if (g_form->sgVoucherDetail->RowCount() < kLines + 1) state.SkipWithError("not the 1,000 lines");
    }
    g_report.Report(state, AKey, ms, ABaseline);
}

void BM_TenOrders(benchmark::State& state) {
    Measure(state, "draw/ten", nullptr, [] {
        for (int k = 1; k <= kOrders; ++k) g_form->AddPurchaseOrderLines(QStringLiteral("S%1").arg(k));
    });
}

void BM_OneOrder(benchmark::State& state) {
    Measure(state, "draw/one", "draw/ten", [] { g_form->AddPurchaseOrderLines(QStringLiteral("B0")); });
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
    g_form = std::make_unique<TFrmPur_in_multtaxrate>(CMD::cmdNONE, QString());
    g_form->show();
    QApplication::processEvents();
    using TBench = void (*)(benchmark::State&);
    const std::pair<const char*, TBench> benches[] = {{"TenOrders", BM_TenOrders}, {"OneOrder", BM_OneOrder}};
    for (const auto& [name, fn] : benches)
        benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("bar: one order of 1,000 lines at most 1.5x ten orders of 100 lines (x_bare)\n");
    g_form.reset();
    g_station.reset();
    return 0;
}
