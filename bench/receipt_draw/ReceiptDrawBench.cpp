// A purchase receipt drawing purchase orders: one posted order of 1,000 lines against ten
// posted orders of 100 lines each, the same 1,000 lines in all. What one drawn line costs must
// not grow with the size of its order (the lines already in the receipt are looked up in a set,
// not scanned per order line). The two are drawn in turn into an empty receipt; prints the medians
// and the ratio of the big order to the ten (bar 1.5).

#include "bench/support/BenchEditors.h"
#include "datamodule/RecUSER.h"
#include "documents/purchase/TFrmPur_in_multtaxrate.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kLines = 1000;
constexpr int kOrders = 10;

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

// The lines of the orders drawn into an empty receipt, then the steps the draw command ends
// with (first cell, columns, row numbers, totals).
void Draw(const QStringList& AOrders) {
    for (const QString& no : AOrders) g_form->AddPurchaseOrderLines(no);
    g_form->GotoFirstCell();
    g_form->AutoShowHideColumns();
    g_form->RenumberRows();
    g_form->CalcTotals();
}

// Every pass must end with the same 1,000 lines and totals; the last one is checked.
void CheckDrawn(benchmark::State& state) {
    const TImpStringgrid& g = *g_form->sgVoucherDetail;
    const TImpStringgrid& t = *g_form->sgTotal;
    const QString totals = t.Cells(g_form->Col(pincol::Quantity), 0) + " " + t.Cells(g_form->Col(pincol::ActualAmount), 0);
    const QString drawn = QStringLiteral("%1 rows, totals %2").arg(g.RowCount() - g.FixedRows()).arg(totals);
    state.SetLabel(drawn.toStdString());
    if (g.RowCount() - g.FixedRows() != kLines + 1 || totals != QLatin1String("2,000.00 22,600.00"))
        state.SkipWithError(("not the 1,000 lines drawn: " + drawn).toStdString().c_str());
}

// One order of 1,000 lines timed in turn with ten orders of 100.
void BM_Draw(benchmark::State& state) {
    QStringList ten;
    for (int k = 1; k <= kOrders; ++k) ten << QStringLiteral("S%1").arg(k);
    const auto clear = [] { g_form->ClearGrid(); };
    tarvik::bench::MeasurePaired(
        state, g_report, "draw/one", [] { Draw({QStringLiteral("B0")}); }, clear, "draw/ten",
        [&ten, &state] {
            Draw(ten);
            CheckDrawn(state);
        },
        clear);
    CheckDrawn(state);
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
    // A new receipt of the orders' supplier, as the operator starts one before drawing.
    g_form->Action_New->trigger();
    g_form->edtGfdw->setText(QStringLiteral("S1 - Acme"));
    QApplication::processEvents();
    tarvik::bench::RegisterTimed("Draw", BM_Draw, 15);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("bar: one order of 1,000 lines at most 1.5x ten orders of 100 lines (x_bare)\n");
    g_form.reset();
    g_station.reset();
    return 0;
}
