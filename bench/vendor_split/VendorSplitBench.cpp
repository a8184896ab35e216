// The purchase order editor splitting a stored order of 1,000 lines over 20 suppliers (its
// 按供应商拆分单据 command after Edit: one order per supplier, numbered, stored in one
// transaction, the log written and the first order shown) against its honest baseline in the
// same run: the same 20 orders, as the split stores them, written by the data module's
// `SaveCGDHD` bare in one transaction (the first over the stored order, the others new). The two
// are timed in turn; before every pass the unsplit order is stored again and the others removed
// (not timed). Bar 1.5.

#include "bench/support/BenchEditors.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/VoucherOpener.h"
#include "documents/purchase/PurchaseDocuments.h"
#include "documents/purchase/TFrmPurchaseOrder_multtaxrate.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "platform/mysql/MyQuery.h"

#include <QApplication>
#include <QPointer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 1000, kSuppliers = 20;
// The first number of the day the numbering rule gives; the split's further orders take the next.
const QString kOrder = QStringLiteral("202406150001");

std::unique_ptr<tarvik::bench::TBenchWorkstation> g_station;
QPointer<TFrmPurchaseOrder_multtaxrate> g_form;
tarvik::bench::TMedianReport g_report;
// The orders the split stores, as it stores them (learnt from one split before the timing).
std::vector<ACGDHD> g_orders;

// Suppliers S01..S20; goods G0001..G1000, each of one supplier, in turn.
QString SetupSQL() {
    return QStringLiteral("insert into gfdw (SupplierNO,CropName) select concat('S',lpad(seq,2,'0')),"
                          "concat('Supplier ',seq) from seq_1_to_%1;"
                          "insert into wz (PartNumber,Name,Unit,UnitPrice,TaxRate,SupplierNO) select "
                          "concat('G',lpad(seq,4,'0')),concat('Goods ',seq),'pcs',10,0.13,"
                          "concat('S',lpad((seq-1) mod %1+1,2,'0')) from seq_1_to_%2;"
                          "analyze table wz,gfdw")
        .arg(kSuppliers)
        .arg(kLines);
}

// The unsplit order stored again, not posted, and no other order; quantities 1 to 20 and prices
// 10.00 to 46.00 vary by line.
QString WholeOrderSQL() {
    return QStringLiteral(
               "delete from purchaseorder;delete from purchaseorderhz;"
               "insert into purchaseorderhz (VoucherNO,SupplierNo,PODate,ArrivalsDate,Operator,OperatDate) values "
               "('%1','S01','2024-06-15 09:00:00','2024-06-25 09:00:00','Administrator','2024-06-15 09:00:00');"
               "insert into purchaseorder (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,NoTaxCostPrice,DR,"
               "DA,NoTaxAmount,Tax,ActualAmount,RemainingQuantity,InQuantity) select '%1',seq,"
               "concat('G',lpad(seq,4,'0')),0.13,q,round(p*1.13,2),p,100,0,q*p,round(q*p*0.13,2),"
               "q*p+round(q*p*0.13,2),q,0 from (select seq,seq mod 20+1 q,10+seq mod 37 p from seq_1_to_%2) l;"
               "update purchaseorderhz h,(select sum(Quantity) q,sum(NoTaxAmount) n,sum(Tax) t,sum(ActualAmount) a "
               "from purchaseorder where VoucherNO='%1') s set h.TotalQuantity=s.q,h.TotalRemainingQty=s.q,"
               "h.NoTaxTotalAmount=s.n,h.TotalTax=s.t,h.TotalAmount=s.a where h.VoucherNO='%1'")
        .arg(kOrder)
        .arg(kLines);
}

// The stored orders: "orders lines quantity amount".
QString StoredOrders() {
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.Open(QStringLiteral("select (select count(*) from purchaseorderhz),count(*),round(sum(Quantity),2),"
                          "round(sum(ActualAmount),2) from purchaseorder"));
    QStringList cells;
    for (int c = 0; c < 4; ++c) cells << q.Value(0, c).AsString();
    return cells.join(' ');
}

// The order loaded into the editor and Edit taken, as the operator starts the split.
void EditWholeOrder(benchmark::State& state) {
    g_station->Db->exec(WholeOrderSQL());
    g_form->LoadVoucher(kOrder);
    g_form->Action_Edit->trigger();
    QApplication::processEvents();
    if (g_form->nowStatus != TEditStatus::desEdit) state.SkipWithError("no edit");
}

void Split(benchmark::State& state) {
    g_form->Action_VendorSplit->trigger();
    QApplication::processEvents();
    if (g_form->nowStatus != TEditStatus::desBrow) state.SkipWithError("the split was refused");
}

// One split, untimed: the orders it stored, read back as stored.
void LearnOrders(benchmark::State& state) {
    EditWholeOrder(state);
    Split(state);
    TDMStorage storage(*DM);
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.Open(QStringLiteral("select VoucherNO from purchaseorderhz order by VoucherNO"));
    g_orders.clear();
    for (int r = 0; r < q.RecordCount(); ++r) {
        ACGDHD order;
        storage.GetACGDHD(q.Value(r, 0).AsString(), order);
        order.OldVoucherNO = r == 0 ? kOrder : order.CGDHDHZ.VoucherNo;
        g_orders.push_back(std::move(order));
    }
    std::printf("the split stores %s (orders, lines, quantity, amount)\n", StoredOrders().toUtf8().constData());
    if (g_orders.size() != kSuppliers) state.SkipWithError("not 20 orders");
}

void BM_LearnOrders(benchmark::State& state) {
    for (auto _ : state) LearnOrders(state);
}

// The 20 orders written bare in one transaction, as the split writes them.
void BareSave(benchmark::State& state, TDMStorage& AStorage) {
    tarvik::mysql::TMyConnection& conn = DM->Connection();
    QString error;
    conn.StartTransaction();
    for (std::size_t k = 0; k < g_orders.size() && error.isEmpty(); ++k)
        AStorage.SaveCGDHD(g_orders[k], k > 0, error, true);
    if (!error.isEmpty()) {
        conn.Rollback();
        return state.SkipWithError(error.toStdString().c_str());
    }
    conn.Commit();
}

void BM_Split(benchmark::State& state) {
    TDMStorage storage(*DM);
    QString bare;
    tarvik::bench::MeasurePaired(
        state, g_report, "split/editor", [&] { Split(state); },
        [&] {
            // What the bare writer stored just before.
            bare = StoredOrders();
            EditWholeOrder(state);
        },
        "split/bare", [&] { BareSave(state, storage); }, [&] { g_station->Db->exec(WholeOrderSQL()); });
    const QString split = StoredOrders();
    state.SetLabel(("stored " + split).toStdString());
    if (split != bare) state.SkipWithError(("the split stored other orders than the bare writer: " + bare).toStdString().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TBenchProgram program(argc, argv);
    g_station = std::make_unique<tarvik::bench::TBenchWorkstation>(SetupSQL() + ";" + WholeOrderSQL());
    if (!g_station->Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    CurrentUser.POBill = 1;
    bAutoShowHideByItem = false;
    bAutoNewVoucher = false;
    FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
    itemssuppliers = 0;
    ShowQOH = 0;
    BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
    AutoVoucherFormats["CGDHD"].AutoVoucherNO = 1;
    AutoVoucherFormats["CGDHD"].AutoVoucherSNLen = 4;
    DM->LoadSupplier(true);
    DM->LoadWz(true);
    // The log of each split is written, not opened.
    TFrmPurchaseOrder_multtaxrate::OpenSplitLog() = [](const QString&) {};
    InstallPurchaseDocuments();
    // The editor as the menu action opens it: the last order shown.
    g_form = qobject_cast<TFrmPurchaseOrder_multtaxrate*>(OpenVoucherForm(vtCGDHD, CMD::cmdNONE, QString(), false));
    if (!g_form) return 1;
    g_form->resize(1200, 800);
    QApplication::processEvents();

    benchmark::RegisterBenchmark("LearnOrders", BM_LearnOrders)->Iterations(1)->Unit(benchmark::kMillisecond);
    tarvik::bench::RegisterTimed("Split", BM_Split, 15);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("bar: the split at most 1.5x storing its 20 orders bare in one transaction (x_bare)\n");
    if (g_form->nowStatus != TEditStatus::desBrow) g_form->Action_Undo->trigger();
    g_form->Discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_station.reset();
    return 0;
}
