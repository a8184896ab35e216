// The out-request editor showing a stored request of 300 lines, as the operator brings it up
// (the editor loads it by its number: record, head, lines and the stock on hand of every line
// over all warehouses), against its honest baseline in the same run: the data module's reader
// `GetACKSQD` and one `GetDocQOH` over all warehouses per line, called bare. Both with the
// stock display setting ShowQOH 1 (the month table's balance) and 2 (the balance plus the
// unposted documents), over 1,000,000 document lines (stock-ins, stock-outs, sales deliveries
// and transfers, 2 % of them unposted) and a month table of 100,000 balance rows. Prints the
// medians of the warm runs, their ratio (bar 1.3) and the statements each pass sends: the
// editor adds no per-line statements of its own.

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchStockDocuments.h"
#include "bench/support/BenchWorkstation.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/TFrmOutReq.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRequestLines = 300;
const QString kRequest = QStringLiteral("Q000001");

using Clock = std::chrono::steady_clock;

std::unique_ptr<tarvik::bench::TBenchWorkstation> g_station;
std::unique_ptr<TFrmOutReq> g_form;
tarvik::bench::TMedianReport g_report;

QString SetupSQL() {
    return tarvik::bench::StockDocumentsSQL() +
           // The request: 300 lines of goods spread over the catalogue, posted and locking.
           QStringLiteral("insert into outreqhz (VoucherNO,OutReqDate,OutReqDept,TotalQuantity,TotalAmount,"
                          "TotalRemainingQty,lockQOH,Operator,OperatDate,KAName,KeepingAccountDate) values "
                          "('%1','2024-05-10 09:00:00','D1',%2,%3,%2,1,'Administrator','2024-05-10 09:00:00',"
                          "'Administrator','2024-05-10 09:05:00');"
                          "insert into outreq (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,OutQuantity,"
                          "RemainingQuantity,TimeLimit) select '%1',seq,concat('G',lpad(seq*16 mod %4,5,'0')),2,"
                          "seq,seq*2,0,seq,'2024-06-01' from seq_1_to_%5;"
                          "analyze table rkd,rkdhz,ckd,ckdhz,xsd,xsdhz,dhd,dhdhz,outreq,outreqhz,wz")
               .arg(kRequest)
               .arg(kRequestLines * (kRequestLines + 1) / 2)
               .arg(kRequestLines * (kRequestLines + 1))
               .arg(tarvik::bench::kStockGoods)
               .arg(kRequestLines);
}

template <class Pass>
void Measure(benchmark::State& state, const std::string& AKey, const char* ABaseline, Pass APass) {
    tarvik::bench::MeasureWithShowQOH(state, g_report, AKey, ABaseline, APass);
}

void BM_BareReaderAndStock(benchmark::State& state) {
    TDMStorage storage(*DM);
    Measure(state, "bare/", nullptr, [&storage, &state] {
        ACKSQD request;
        if (!storage.GetACKSQD(kRequest, request)) state.SkipWithError("no request");
        double stock = 0;
        for (const RecOutReq& l : request.CKSQDS) stock += GetDocQOH(*DM, l.PartNumber, QString(), QString(), QString());
        benchmark::DoNotOptimize(stock);
    });
}

void BM_EditorShowsRequest(benchmark::State& state) {
    Measure(state, "editor/", "bare/", [&state] {
        g_form->LoadVoucher(kRequest);
        if (g_form->sgVoucherDetail->RowCount() != kRequestLines + 1) state.SkipWithError("not the 300 lines");
    });
    // The stock on hand shown is the figure the bare call gives.
    TImpStringgrid* g = g_form->sgVoucherDetail;
    const QString part = g->Cells(rkdcol::PartNumber, kRequestLines);
    const QString expected = TBaseVoucherForm::FormatQty(GetDocQOH(*DM, part, QString(), QString(), QString()));
    if (g->Cells(rkdcol::QOH, kRequestLines) != expected) state.SkipWithError("stock on hand differs");
    state.SetLabel(("last line " + part + " stock " + g->Cells(rkdcol::QOH, kRequestLines)).toStdString());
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
    std::printf("populated 1,000,000 document lines, 100,000 balance rows and a %d-line request in %.1f s\n",
                kRequestLines, std::chrono::duration<double>(Clock::now() - start).count());
    CurrentUser.UserName = "Administrator";
    bAutoShowHideByItem = false;
    g_form = std::make_unique<TFrmOutReq>(CMD::cmdNONE, QString());
    g_form->show();
    QApplication::processEvents();

    for (int setting : {1, 2}) {
        benchmark::RegisterBenchmark("BareReaderAndStock", BM_BareReaderAndStock)
            ->Arg(setting)
            ->ArgName("ShowQOH")
            ->UseManualTime()
            ->Iterations(7)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("EditorShowsRequest", BM_EditorShowsRequest)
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
