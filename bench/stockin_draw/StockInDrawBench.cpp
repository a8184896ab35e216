// Drawing production orders into the stock-in with a place per line, with warehouse matching
// on: 2 orders of 50 lines (100 lines) against 20 such orders (1,000 lines) in the same run,
// over the stock documents of 1,000,000 lines, a month table of 100,000 balances and 50,000
// batches. Every drawn line is matched to a place (the oldest batch of batch-picked goods,
// the largest balance of the others) and shows its stock on hand, so the draw grows with its
// lines: 1,000 lines may cost at most 12 times 100. Before timing, the plans of both matching
// statements must read a key range: kcmx by its `Stock` key, the month table by its key.
//
// Each pass begins a new document in a fresh editor (not timed), then draws the orders as the
// draw button does after its picker: the lines of each order in turn, then the columns shown,
// the first cell, the row numbers and the totals.

#include "bench/support/BenchStockDocuments.h"
#include "bench/support/BenchWorkstation.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/TFrmIN.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TImpStringgrid.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kOrders = 20, kLinesPerOrder = 50;

tarvik::bench::TBenchWorkstation* g_ws = nullptr;
double g_smallMs = 0;  // the draw of 100 lines

using Clock = std::chrono::steady_clock;

// Batch-picked goods (every other one) with a batch in each position of both warehouses, and
// the posted production orders with their open lines over goods of both kinds.
QString DrawSQL() {
    return QStringLiteral(
               "update wz set PickMode=1 where mod(cast(substr(PartNumber,2) as unsigned),2)=0;"
               "insert into kcmx (LotNo,PartNumber,WarehouseCode,PositionCode,StockingDate,ProductionDate,Quantity) "
               "select concat('L',wz.PartNumber),wz.PartNumber,hw.WarehouseCode,hw.PositionCode,"
               "'2024-01-01' + interval (crc32(concat(wz.PartNumber,hw.PositionCode)) mod 100) day,'2023-12-01',5 "
               "from wz,hw where wz.PickMode=1;"
               "insert into productionorderhz (VoucherNO,OrderDate,OperatDate,TotalQuantity,TotalRemainingQty,"
               "KAName,KeepingAccountDate,Memo) select concat('PO',lpad(seq,2,'0')),'2024-05-02','2024-05-02',%1,%1,"
               "'Administrator','2024-05-03',concat('Order ',seq) from seq_1_to_%2;"
               "insert into productionorder (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity,InQuantity) select "
               "concat('PO',lpad(o.seq,2,'0')),l.seq,concat('G',lpad((o.seq*%3+l.seq)*97 mod %4,5,'0')),5,5,0 "
               "from seq_1_to_%2 o,seq_1_to_%3 l;"
               "analyze table kcmx,productionorderhz,productionorder,wz")
        .arg(5 * kLinesPerOrder)
        .arg(kOrders)
        .arg(kLinesPerOrder)
        .arg(tarvik::bench::kStockGoods);
}

// Whether the plan reads the table by a key range of the key.
bool ReadsKeyRange(const QString& ASQL, const QString& ATable, const QStringList& AKeys, QString& AWhy) {
    const auto plan = g_ws->Dm->DataFrom(QStringLiteral("explain ") + ASQL);
    for (plan->First(); !plan->Eof(); plan->Next()) {
        if (plan->FieldByName("table").AsString() != ATable) continue;
        const QString type = plan->FieldByName("type").AsString(), key = plan->FieldByName("key").AsString();
        if ((type == "ref" || type == "range") && AKeys.contains(key, Qt::CaseInsensitive)) return true;
        AWhy = QStringLiteral("%1: %2 on '%3'").arg(ATable, type, key);
        return false;
    }
    AWhy = ATable + QStringLiteral(": not in the plan");
    return false;
}

// The two matching statements as the matching sends them, for a goods item of each kind.
bool MatchingUsesKeys(QString& AWhy) {
    const QString writeable = g_ws->Dm->GetWriteableWarehouseList(false);
    return ReadsKeyRange("select WarehouseCode,PositionCode,StockingDate,Quantity from kcmx where partnumber=\"G00002\" "
                         "and Quantity>0 and WarehouseCode in (" + writeable + ") order by StockingDate asc limit 0,1",
                         "kcmx", {"Stock"}, AWhy) &&
           ReadsKeyRange("select WarehouseCode,PositionCode,FinalQuantity from `202405` where partnumber=\"G00001\" and "
                         "WarehouseCode in (" + writeable + ") order by FinalQuantity desc limit 0,1",
                         "202405", {"PRIMARY", "PartNumber"}, AWhy);
}

void BM_DrawOrders(benchmark::State& state) {
    const int orders = int(state.range(0));
    QString why;
    if (!MatchingUsesKeys(why)) {
        state.SkipWithError(("a matching statement reads no key range: " + why).toStdString().c_str());
        return;
    }
    std::vector<double> ms;
    double statements = 0;
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<TFrmMultIN>(CMD::cmdNONE, QString());
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        f->ToolBtnNew->click();
        QApplication::processEvents();
        const double before = tarvik::bench::SessionStatements();
        state.ResumeTiming();
        const auto t = Clock::now();
        for (int o = 1; o <= orders; ++o) f->AddProductionOrderLines(QStringLiteral("PO%1").arg(o, 2, 10, QLatin1Char('0')));
        f->AutoShowHideColumns();
        f->GotoFirstCell();
        f->RenumberRows();
        f->CalcTotals();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        state.PauseTiming();
        // The probe counts itself.
        statements += tarvik::bench::SessionStatements() - before - 1;
        TImpStringgrid* g = f->sgVoucherDetail;
        lines = 0;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r) {
            if (g->Cells(f->Col(rkdcol::PartNumber), r).trimmed().isEmpty()) continue;
            ++lines;
            if (g->Cells(f->WarehouseCol(), r).trimmed().isEmpty()) state.SkipWithError("a drawn line was not matched");
        }
        f->Discard();
        f.reset();
        state.ResumeTiming();
    }
    if (lines != orders * kLinesPerOrder) state.SkipWithError("the draw did not bring every line");
    const double median = tarvik::bench::Median(ms);
    state.counters["lines"] = lines;
    state.counters["ms_median"] = median;
    state.counters["stmts_per_line"] = statements / double(state.iterations()) / lines;
    if (orders == 2) g_smallMs = median;
    else if (g_smallMs > 0) state.counters["x_100_lines"] = median / g_smallMs;
}

} // namespace

BENCHMARK(BM_DrawOrders)->ArgName("orders")->Arg(2)->Arg(kOrders)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tarvik::bench::TBenchWorkstation workstation(tarvik::bench::StockDocumentsSQL() + DrawSQL());
    if (!workstation.Connected()) return 1;
    g_ws = &workstation;
    tarvik::bench::FillStockBalances();
    CurrentUser.UserName = QStringLiteral("Administrator");
    bAutoMatchWhse = true;
    bAutoShowHideByItem = false;
    bAutoCompletePartNumber = false;
    bmultwpinvoucher = true;
    bmultbatch = false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
