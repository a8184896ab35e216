// The purchase order and requisition editors against their honest baselines in the same run:
// - the order editor's Save command on a stored order of 1,000 lines (after Edit, not timed)
//   against the data module's writer `SaveCGDHD` called bare with the same order, timed in turn
//   (bar 1.3);
// - the requisition editor loading a stored requisition of 1,000 lines with the stock display
//   setting ShowQOH 1, against the reader `GetACGSQD` and one `GetDocQOH` per line called bare
//   (the same reads; bar 2), over a month table of 100,000 balance rows;
// - opening the order editor as its menu action does (opener, first look, the last order
//   shown) over 100 and over 200,000 orders, and the plan of its arrival-address
//   statement, which reads the key on purchaseorderhz.ArrivalsAddr ("Using index for
//   group-by").

#include "bench/support/BenchEditors.h"
#include "bench/support/BenchMedians.h"
#include "bench/support/BenchStockDocuments.h"
#include "bench/support/BenchWorkstation.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/VoucherOpener.h"
#include "documents/purchase/PurchaseDocuments.h"
#include "documents/purchase/TFrmPR.h"
#include "documents/purchase/TFrmPurchaseOrder_multtaxrate.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "platform/mysql/MyQuery.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Both the stored order and the requisition have this many lines. The editors' grids hold one row
// more for the heading, so a full grid has 1,001 rows and its last line is row kLines.
constexpr int kLines = 1000;
const QString kOrder = QStringLiteral("A000001");
const QString kRequisition = QStringLiteral("Q000001");
// The few headers include the order A000001 itself: B0000002 to B0000100 make 99, and with A000001
// there are 100. The address is seq mod 50, so both header counts share the same 50 values, Dock 0
// to Dock 49, and only the number of rows per address grows.
constexpr int kFewHeaders = 100, kManyHeaders = 200000, kAddresses = 50;

using Clock = std::chrono::steady_clock;

// Shared by main and the benchmark functions. main fills them in this order and resets the editors
// before the station, because the editors work on the station's database.
std::unique_ptr<tarvik::bench::TBenchWorkstation> g_station;
std::unique_ptr<TFrmPurchaseOrder_multtaxrate> g_order;
std::unique_ptr<TFrmPR> g_requisition;
tarvik::bench::TMedianReport g_report;

// Orders numbered AFrom to ATo of one line each, at one of 50 arrival addresses.
QString HeadersSQL(int AFrom, int ATo) {
    // Header and line are built from the same sequence range, so each order gets exactly one line.
    // For seq 101 that is B0000101 at Dock 1, with 1 piece at 10 net, 1.3 tax and 11.3 in all. The
    // text ends with a semicolon so that more statements can follow it.
    return QStringLiteral("insert into purchaseorderhz (VoucherNO,SupplierNo,PODate,ArrivalsAddr,TotalQuantity,"
                          "TotalRemainingQty,Operator,OperatDate) select concat('B',lpad(seq,7,'0')),'S1',"
                          "'2024-05-10 09:00:00',concat('Dock ',seq mod %1),1,1,'Administrator','2024-05-10 09:00:00' "
                          "from seq_%2_to_%3;"
                          "insert into purchaseorder (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,"
                          "NoTaxCostPrice,DR,NoTaxAmount,Tax,ActualAmount,RemainingQuantity) select "
                          "concat('B',lpad(seq,7,'0')),1,'G00001',0.13,1,11.3,10,100,10,1.3,11.3,1 from seq_%2_to_%3;")
        .arg(kAddresses)
        .arg(AFrom)
        .arg(ATo);
}

QString SetupSQL() {
    return tarvik::bench::StockPlacesSQL() +
           QStringLiteral(
               "insert into gfdw (SupplierNO,CropName) values ('S1','Acme');"
               "update wz set SupplierNO='S1',TaxRate=0.13,UnitPrice=10;"
               // The order: 1,000 lines of goods spread over the catalogue, not posted.
               "insert into purchaseorderhz (VoucherNO,SupplierNo,PODate,ArrivalsDate,ArrivalsAddr,TotalInQty,Operator,"
               "OperatDate) values ('%1','S1','2024-05-10 09:00:00','2024-05-20 09:00:00','Dock 1',0,'Administrator',"
               "'2024-05-10 09:00:00');"
               // Quantities 1 to 20 and prices 10.00 to 46.00 vary by line.
               "insert into purchaseorder (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,NoTaxCostPrice,DR,"
               "DA,NoTaxAmount,Tax,ActualAmount,RemainingQuantity,InQuantity) select '%1',seq,"
               "concat('G',lpad(seq*4 mod %3,5,'0')),0.13,q,round(p*1.13,2),p,100,0,q*p,round(q*p*0.13,2),"
               "q*p+round(q*p*0.13,2),q,0 from (select seq,seq mod 20+1 q,10+seq mod 37 p from seq_1_to_%4) l;"
               "update purchaseorderhz h,(select sum(Quantity) q,sum(NoTaxAmount) n,sum(Tax) t,sum(ActualAmount) a from "
               "purchaseorder where VoucherNO='%1') s set h.TotalQuantity=s.q,h.TotalRemainingQty=s.q,"
               "h.NoTaxTotalAmount=s.n,h.TotalTax=s.t,h.TotalAmount=s.a where h.VoucherNO='%1';"
               // The requisition: 1,000 lines, a required date and a supplier each.
               "insert into prhz (VoucherNO,PRDate,TotalQuantity,Operator,OperatDate) values ('%5',"
               "'2024-05-10 09:00:00',%2,'Administrator','2024-05-10 09:00:00');"
               "insert into pr (VoucherNO,NO,PartNumber,Quantity,TimeLimit,SupplierNO) select '%5',seq,"
               "concat('G',lpad(seq*4 mod %3,5,'0')),1,'2024-06-01','S1' from seq_1_to_%4;")
               .arg(kOrder)
               .arg(kLines)
               .arg(tarvik::bench::kStockGoods)
               .arg(kLines)
               .arg(kRequisition) +
           HeadersSQL(2, kFewHeaders) + QStringLiteral("analyze table purchaseorder,purchaseorderhz,pr,prhz,wz");
}

// --- saving the order -------------------------------------------------------------------------

void BM_OrderSave(benchmark::State& state) {
    // The order is read once, before any timing, and the bare writer saves this same record in
    // every pass. Its time therefore holds no reading. An order that is missing or has the wrong
    // number of lines ends the benchmark before anything is measured.
    TDMStorage storage(*DM);
    ACGDHD doc;
    if (!storage.GetACGDHD(kOrder, doc) || doc.CGDHDS.size() != kLines) return state.SkipWithError("no order");
    doc.OldVoucherNO = kOrder;
    tarvik::bench::MeasureEditorSave(state, g_report, "order save/editor", *g_order, kOrder, "order save/bare", [&] {
        QString error;
        if (!storage.SaveCGDHD(doc, false, error)) state.SkipWithError(error.toStdString().c_str());
    });
    // The editor wrote the lines the bare writer wrote.
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    // Every pass saves under the same number. If a save added lines instead of replacing them, the
    // count here would rise above 1,000. Only the count decides; the two sums go into the label to
    // be read beside it.
    q.Open(QStringLiteral("select count(*),sum(Quantity),sum(ActualAmount) from purchaseorder where VoucherNO='%1'")
               .arg(kOrder));
    state.SetLabel(QStringLiteral("stored %1 lines, quantity %2, amount %3")
                       .arg(q.Value(0, 0).AsString(), q.Value(0, 1).AsString(), q.Value(0, 2).AsString())
                       .toStdString());
    if (q.Value(0, 0).AsInteger() != kLines) state.SkipWithError("not the 1,000 lines stored");
}

// --- loading the requisition ------------------------------------------------------------------

void BM_BareRequisitionLoad(benchmark::State& state) {
    TDMStorage storage(*DM);
    tarvik::bench::MeasureWithShowQOH(state, g_report, "requisition load/bare/", nullptr, [&] {
        // A fresh record for each pass, so no pass starts with lines left by the one before.
        ACGSQD doc;
        if (!storage.GetACGSQD(kRequisition, doc) || doc.CGSQDS.size() != kLines) state.SkipWithError("none");
        double stock = 0;
        for (const RecPR& l : doc.CGSQDS) stock += GetDocQOH(*DM, l.PartNumber, QString(), QString(), QString());
        // The sum is used nowhere else, so this keeps the compiler from dropping it.
        benchmark::DoNotOptimize(stock);
    });
}

// The same read without the stock calls. It has no baseline; set beside the bare load, it shows
// how much of that time goes to the 1,000 GetDocQOH calls.
void BM_BareRequisitionReaderOnly(benchmark::State& state) {
    TDMStorage storage(*DM);
    tarvik::bench::MeasureWithShowQOH(state, g_report, "requisition load/reader only/", nullptr, [&] {
        ACGSQD doc;
        if (!storage.GetACGSQD(kRequisition, doc) || doc.CGSQDS.size() != kLines) state.SkipWithError("none");
        benchmark::DoNotOptimize(doc);
    });
}

void BM_EditorRequisitionLoad(benchmark::State& state) {
    tarvik::bench::MeasureWithShowQOH(state, g_report, "requisition load/editor/", "requisition load/bare/", [&] {
        g_requisition->LoadVoucher(kRequisition);
        // Work the load leaves in the event queue is finished inside the pass, so it counts
        // towards the editor's time.
        QApplication::processEvents();
        if (g_requisition->sgVoucherDetail->RowCount() != kLines + 1) state.SkipWithError("not the 1,000 lines");
    });
    const TImpStringgrid* g = g_requisition->sgVoucherDetail;
    const QString part = g->Cells(prcol::PartNumber, kLines);
    // The grid holds text, so the expected figure goes through the same quantity format before the
    // two are compared. Only the last line is checked, once, after the timing.
    const QString expected = TBaseVoucherForm::FormatQty(GetDocQOH(*DM, part, QString(), QString(), QString()));
    if (g->Cells(prcol::QOH, kLines) != expected) state.SkipWithError("stock on hand differs");
    state.SetLabel(("last line " + part + " stock " + g->Cells(prcol::QOH, kLines)).toStdString());
}

// --- opening the order editor -----------------------------------------------------------------

void BM_OpenOrderEditor(benchmark::State& state) {
    const std::string key = "order open/" + std::to_string(state.range(0));
    // The baseline key is written out and must match the key the run over kFewHeaders builds from
    // its argument. If kFewHeaders changes, this text has to change with it.
    tarvik::bench::MeasureWithStatements(state, g_report, key, state.range(0) == kManyHeaders ? "order open/100" : nullptr, [&] {
        // The guarded pointer turns null if the editor is destroyed while events are processed, so
        // the check below also covers a form that was opened and then went away.
        QPointer<TBaseVoucherForm> f = OpenVoucherForm(vtCGDHD, CMD::cmdNONE, QString(), false);
        QApplication::processEvents();
        if (!f) return state.SkipWithError("no editor");
        // There is no return here: the editor exists and still has to be discarded below, or it
        // would stay open during the next passes.
        if (f->EdtDjbh->text().isEmpty()) state.SkipWithError("no order shown");
        f->Discard();
        // processEvents does not reliably carry out deferred deletions outside a running event
        // loop. Sending them here ends the old editor before the next pass opens its own. Closing
        // is part of the measured pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

void ExplainAddresses() {
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.Open(QStringLiteral("explain select distinct ArrivalsAddr from purchaseorderhz"));
    // A plan column can be NULL, such as key when no index is used; it is printed as the word so
    // that the line stays readable.
    const auto text = [&q](const char* c) {
        const tarvik::mysql::TMyValue v = q.Value(0, q.FieldByName(c));
        return v.IsNull() ? QStringLiteral("NULL") : v.AsString();
    };
    std::printf("EXPLAIN select distinct ArrivalsAddr from purchaseorderhz: type=%s key=%s rows=%s Extra=%s (bar: "
                "Using index for group-by)\n",
                text("type").toUtf8().constData(), text("key").toUtf8().constData(), text("rows").toUtf8().constData(),
                text("Extra").toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TBenchProgram program(argc, argv);
    g_station = std::make_unique<tarvik::bench::TBenchWorkstation>(SetupSQL());
    if (!g_station->Connected()) return 1;
    tarvik::bench::FillStockBalances();
    // The user and the settings are in place before the editors are built, so their constructors
    // and first showing already work with them.
    CurrentUser.UserName = "Administrator";
    CurrentUser.POBill = CurrentUser.PRBill = 1;
    bAutoShowHideByItem = false;
    FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
    itemssuppliers = 0;
    InstallPurchaseDocuments();
    // These two editors are built and shown once and serve the save and load benchmarks, whose
    // times therefore hold no construction. The opening benchmark makes its own editor in each
    // pass.
    g_order = std::make_unique<TFrmPurchaseOrder_multtaxrate>(CMD::cmdNONE, QString());
    g_order->show();
    g_requisition = std::make_unique<TFrmPR>(CMD::cmdNONE, QString());
    g_requisition->show();
    QApplication::processEvents();

    tarvik::bench::RegisterTimed("OrderSave", BM_OrderSave, 7);
    using TBench = void (*)(benchmark::State&);
    // The order matters: the bare load has to be measured before the editor load, which names it
    // as its baseline.
    const std::pair<const char*, TBench> loads[] = {{"BareRequisitionReaderOnly", BM_BareRequisitionReaderOnly},
                                                    {"BareRequisitionLoad", BM_BareRequisitionLoad},
                                                    {"EditorRequisitionLoad", BM_EditorRequisitionLoad}};
    for (const auto& [name, fn] : loads) {
        tarvik::bench::RegisterTimed(name, fn, 7, 1)->ArgName("ShowQOH");
    }
    tarvik::bench::RegisterTimed("OpenOrderEditor", BM_OpenOrderEditor, 7, kFewHeaders);
    // The same opening over 200,000 headers.
    tarvik::bench::RegisterStep("GrowTo200000Headers", [] {
        const auto start = Clock::now();
        g_station->Db->exec(HeadersSQL(kFewHeaders + 1, kManyHeaders) +
                            QStringLiteral("analyze table purchaseorderhz,purchaseorder"));
        std::printf("grown to %d order headers in %.1f s\n", kManyHeaders,
                    std::chrono::duration<double>(Clock::now() - start).count());
    });
    tarvik::bench::RegisterTimed("OpenOrderEditor", BM_OpenOrderEditor, 7, kManyHeaders);
    benchmark::RunSpecifiedBenchmarks();
    // Run after the benchmarks, so the plan is taken over the grown header table.
    ExplainAddresses();
    benchmark::Shutdown();
    std::printf("bars: the order's Save at most 1.3x the bare writer; the requisition's load at most 2x the bare "
                "reader and stock calls (x_bare); the order editor's address list read through the key\n");
    // The globals would otherwise live until after main has returned and its program object is
    // gone. The editors go first, while their database is still there.
    g_order.reset();
    g_requisition.reset();
    g_station.reset();
    return 0;
}
