// The production order editor showing a stored order of 300 lines, as the operator brings it
// up (the editor loads it by its number: record, head, lines and the stock on hand of every
// line over all warehouses), against its honest baseline in the same run: the data module's
// reader `GetASCDHD` and one `GetDocQOH` over all warehouses per line, called bare. With the
// stock display setting ShowQOH 2 (the month table's balance plus the unposted documents),
// over 1,000,000 document lines (stock-ins, stock-outs, sales deliveries and transfers, 2 % of
// them unposted) and a month table of 100,000 balance rows. Prints the medians of the warm
// runs, their ratio (bar 1.3) and the statements each pass sends: the editor adds no per-line
// statements of its own.

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchStockDocuments.h"
#include "bench/support/BenchWorkstation.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/TFrmPROD.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kOrderLines = 300;
const QString kOrder = QStringLiteral("M000001");

using Clock = std::chrono::steady_clock;

std::unique_ptr<tarvik::bench::TBenchWorkstation> g_station;
std::unique_ptr<TFrmPROD> g_form;
tarvik::bench::TMedianReport g_report;

QString SetupSQL() {
    return tarvik::bench::StockDocumentsSQL() +
           // The order: 300 lines of goods spread over the catalogue, posted, nothing produced yet.
           QStringLiteral("insert into productionorderhz (VoucherNO,OrderDate,PRODDept,WayOfProduction,TotalQuantity,"
                          "TotalAmount,TotalRemainingQty,TotalInQty,Operator,OperatDate,KAName,KeepingAccountDate) "
                          "values ('%1','2024-05-10 09:00:00','D1','Assembly',%2,%3,%2,0,'Administrator',"
                          "'2024-05-10 09:00:00','Administrator','2024-05-10 09:05:00');"
                          "insert into productionorder (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,InQuantity,"
                          "RemainingQuantity,TimeLimit,StartDate) select '%1',seq,concat('G',lpad(seq*16 mod %4,5,'0')),"
                          "2,seq,seq*2,0,seq,'2024-06-01','2024-05-12' from seq_1_to_%5;"
                          "analyze table rkd,rkdhz,ckd,ckdhz,xsd,xsdhz,dhd,dhdhz,productionorder,productionorderhz,wz")
               .arg(kOrder)
               .arg(kOrderLines * (kOrderLines + 1) / 2)
               .arg(kOrderLines * (kOrderLines + 1))
               .arg(tarvik::bench::kStockGoods)
               .arg(kOrderLines);
}

template <class Pass>
void Measure(benchmark::State& state, const std::string& AKey, const char* ABaseline, Pass APass) {
    tarvik::bench::MeasureWithShowQOH(state, g_report, AKey, ABaseline, APass);
}

void BM_BareReaderAndStock(benchmark::State& state) {
    TDMStorage storage(*DM);
    Measure(state, "bare/", nullptr, [&storage, &state] {
        ASCDHD order;
        if (!storage.GetASCDHD(kOrder, order)) state.SkipWithError("no order");
        double stock = 0;
        for (const RecPROD& l : order.SCDHDS) stock += GetDocQOH(*DM, l.PartNumber, QString(), QString(), QString());
        benchmark::DoNotOptimize(stock);
    });
}

void BM_EditorShowsOrder(benchmark::State& state) {
    Measure(state, "editor/", "bare/", [&state] {
        g_form->LoadVoucher(kOrder);
        if (g_form->sgVoucherDetail->RowCount() != kOrderLines + 1) state.SkipWithError("not the 300 lines");
    });
    // The stock on hand shown is the figure the bare call gives.
    TImpStringgrid* g = g_form->sgVoucherDetail;
    const QString part = g->Cells(rkdcol::PartNumber, kOrderLines);
    const QString expected =
        FormatFloatN(GetDocQOH(*DM, part, QString(), QString(), QString()), FormatQtyFloat);
    if (g->Cells(scdcol::QOH, kOrderLines) != expected) state.SkipWithError("stock on hand differs");
    state.SetLabel(("last line " + part + " stock " + g->Cells(scdcol::QOH, kOrderLines)).toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto start = Clock::now();
    g_station = std::make_unique<tarvik::bench::TBenchWorkstation>(SetupSQL());
    if (!g_station->Connected()) return 1;
    tarvik::bench::FillStockBalances();
    std::printf("populated 1,000,000 document lines, 100,000 balance rows and a %d-line production order in %.1f s\n",
                kOrderLines, std::chrono::duration<double>(Clock::now() - start).count());
    CurrentUser.UserName = "Administrator";
    bAutoShowHideByItem = false;
    g_form = std::make_unique<TFrmPROD>(CMD::cmdNONE, QString());
    g_form->show();
    QApplication::processEvents();

    for (int setting : {2}) {
        benchmark::RegisterBenchmark("BareReaderAndStock", BM_BareReaderAndStock)
            ->Arg(setting)
            ->ArgName("ShowQOH")
            ->UseManualTime()
            ->Iterations(7)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("EditorShowsOrder", BM_EditorShowsOrder)
            ->Arg(setting)
            ->ArgName("ShowQOH")
            ->UseManualTime()
            ->Iterations(7)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("bar: the editor at most 1.3x the bare reader and stock calls (x_bare)\n");
    g_form.reset();
    g_station.reset();
    return 0;
}
