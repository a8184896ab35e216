// The purchase receipt editor loading and saving a stored receipt of 1,000 lines, against its
// honest baseline in the same run: the data module's reader `GetACGRKD` and writer
// `SaveCGRKD` called bare on the same receipt (the editor saves through its Save command, after
// Edit). Prints the medians of the warm runs and their ratios (bar 2) and the paints of the
// line grid per load (bar 1).

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchWorkstation.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/purchase/TFrmPur_in_multtaxrate.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kLines = 1000;
const QString kReceipt = QStringLiteral("R000001");

using Clock = std::chrono::steady_clock;

std::unique_ptr<tarvik::bench::TBenchWorkstation> g_station;
std::unique_ptr<TFrmPur_in_multtaxrate> g_form;
tarvik::bench::TMedianReport g_report;

QString SetupSQL() {
    return QStringLiteral(
               "insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main');"
               "insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf');"
               "insert into gfdw (SupplierNO,CropName) values ('S1','Acme');"
               "insert into wz (PartNumber,Name,Unit,UnitPrice,TaxRate,SupplierNO) select concat('G',lpad(seq,5,'0')),"
               "concat('Goods ',seq),'pcs',10,0.13,'S1' from seq_1_to_%1;"
               "insert into pur_inhz (VoucherNO,SupplierNO,WarehouseInDate,OperatDate,Operator) values ('%2','S1',"
               "'2024-05-10 09:00:00','2024-05-10 09:00:00','Administrator');"
               // Quantities 1 to 20 and prices 10.00 to 46.00 vary by line, as in a real receipt.
               "insert into pur_in (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,NoTaxCostPrice,DR,DA,"
               "NoTaxAmount,Tax,ActualAmount,WarehouseCode,PositionCode,LotNO) select '%2',seq,"
               "concat('G',lpad(seq,5,'0')),0.13,q,round(p*1.13,2),p,100,0,q*p,round(q*p*0.13,2),"
               "q*p+round(q*p*0.13,2),'W1','P1','%2' from (select seq,seq mod 20+1 q,10+seq mod 37 p from "
               "seq_1_to_%1) l;"
               "update pur_inhz h,(select sum(Quantity) q,sum(NoTaxAmount) n,sum(Tax) t,sum(ActualAmount) a from pur_in "
               "where VoucherNO='%2') s set h.TotalQuantity=s.q,h.NoTaxTotalAmount=s.n,h.TotalTax=s.t,"
               "h.TotalAmount=s.a where h.VoucherNO='%2';"
               "analyze table pur_in,pur_inhz,wz")
        .arg(kLines)
        .arg(kReceipt);
}

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

template <class Pass>
void Measure(benchmark::State& state, const std::string& AKey, const char* ABaseline, Pass APass) {
    tarvik::bench::MeasureWithStatements(state, g_report, AKey, ABaseline, APass);
}

void BM_BareLoad(benchmark::State& state) {
    TDMStorage storage(*DM);
    Measure(state, "load/bare", nullptr, [&] {
        ACGRKD doc;
        if (!storage.GetACGRKD(kReceipt, doc) || doc.CGRKDS.size() != kLines) state.SkipWithError("no receipt");
        benchmark::DoNotOptimize(doc);
    });
}

void BM_EditorLoad(benchmark::State& state) {
    TPaintCounter paints;
    g_form->sgVoucherDetail->viewport()->installEventFilter(&paints);
    int loads = 0;
    Measure(state, "load/editor", "load/bare", [&] {
        // The paints of the timed loads: the warm one also paints the window's first look.
        if (loads++ == 1) paints.Paints = 0;
        g_form->LoadVoucher(kReceipt);
        QApplication::processEvents();
        if (g_form->sgVoucherDetail->RowCount() != kLines + 1) state.SkipWithError("not the 1,000 lines");
    });
    g_form->sgVoucherDetail->viewport()->removeEventFilter(&paints);
    state.counters["paints_per_load"] = double(paints.Paints) / (loads - 1);
}

void BM_BareSave(benchmark::State& state) {
    TDMStorage storage(*DM);
    ACGRKD doc;
    storage.GetACGRKD(kReceipt, doc);
    doc.OldVoucherNO = kReceipt;
    Measure(state, "save/bare", nullptr, [&] {
        QString error;
        if (!storage.SaveCGRKD(doc, false, error)) state.SkipWithError(error.toStdString().c_str());
    });
}

// The Save command as the operator gives it after Edit (not timed).
void BM_EditorSave(benchmark::State& state) {
    g_form->LoadVoucher(kReceipt);
    QApplication::processEvents();
    tarvik::bench::MeasureWithStatements(
        state, g_report, "save/editor", "save/bare",
        [&] {
            g_form->Action_Save->trigger();
            if (g_form->nowStatus != TEditStatus::desBrow) state.SkipWithError("refused");
        },
        [&] {
            g_form->Action_Edit->trigger();
            if (g_form->nowStatus != TEditStatus::desEdit) state.SkipWithError("no edit");
        });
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
    const std::pair<const char*, TBench> benches[] = {
        {"BareLoad", BM_BareLoad}, {"EditorLoad", BM_EditorLoad}, {"BareSave", BM_BareSave}, {"EditorSave", BM_EditorSave}};
    for (const auto& [name, fn] : benches)
        benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("bar: the editor at most 2x the bare reader and writer (x_bare); one paint per load\n");
    g_form.reset();
    g_station.reset();
    return 0;
}
