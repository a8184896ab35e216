// The purchase receipt editor loading and saving a stored receipt of 1,000 lines, against its
// honest baseline timed in turn with it: the data module's reader `GetACGRKD` and writer
// `SaveCGRKD` called bare on the same receipt (the editor saves through its Save command, after
// Edit). Prints the medians of the warm runs and their ratios (bar 2) and the paints of the
// line grid per load (bar 1).

#include "bench/support/BenchEditors.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/purchase/TFrmPur_in_multtaxrate.h"
#include "foundation/common/LocalSettings.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kLines = 1000;
const QString kReceipt = QStringLiteral("R000001");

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

void BM_Load(benchmark::State& state) {
    TDMStorage storage(*DM);
    tarvik::bench::MeasureEditorLoad(state, g_report, "load/editor", *g_form, kReceipt, kLines, "load/bare", [&] {
        ACGRKD doc;
        if (!storage.GetACGRKD(kReceipt, doc) || doc.CGRKDS.size() != kLines) state.SkipWithError("no receipt");
        benchmark::DoNotOptimize(doc);
    });
}

void BM_Save(benchmark::State& state) {
    TDMStorage storage(*DM);
    ACGRKD doc;
    storage.GetACGRKD(kReceipt, doc);
    doc.OldVoucherNO = kReceipt;
    tarvik::bench::MeasureEditorSave(state, g_report, "save/editor", *g_form, kReceipt, "save/bare", [&] {
        QString error;
        if (!storage.SaveCGRKD(doc, false, error)) state.SkipWithError(error.toStdString().c_str());
    });
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TBenchProgram program(argc, argv);
    g_station = std::make_unique<tarvik::bench::TBenchWorkstation>(SetupSQL());
    if (!g_station->Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    bAutoShowHideByItem = false;
    g_form = std::make_unique<TFrmPur_in_multtaxrate>(CMD::cmdNONE, QString());
    g_form->show();
    QApplication::processEvents();
    tarvik::bench::RegisterTimed("Load", BM_Load, 7);
    tarvik::bench::RegisterTimed("Save", BM_Save, 7);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("bar: the editor at most 2x the bare reader and writer (x_bare); one paint per load\n");
    g_form.reset();
    g_station.reset();
    return 0;
}
