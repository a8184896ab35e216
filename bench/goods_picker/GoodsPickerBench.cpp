// The goods picker's purchase and sales panes for one goods item with 150 receipts and 150
// deliveries, over 10,000 and then over 1,000,000 receipt lines and as many delivery lines
// (the other lines name 4,999 other goods): by the part-number indexes of the line tables a
// pane costs about the same whatever the tables hold (at most twice). Each pass reloads the
// pane in the picker and reads every cell as the grid draws it; beside it, in the same
// iteration, the same statement is sent and its rows fetched by the client library alone over
// a connection set up as the program's. Before timing, the plans of the purchase, sales and
// stock statements must read a key range: pur_in and xsd by an index led by the part number,
// the month table by its key.

#include "bench/support/BenchBareClient.h"
#include "bench/support/BenchMedians.h"
#include "bench/support/BenchStockDocuments.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TDBGridH.h"
#include "masterdata/TFrmGetWZ.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTabWidget>
#include <QThread>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

constexpr int kGoods = 5000;
constexpr int kHistory = 150;  // the measured item's receipts and deliveries
const QString kItem = QStringLiteral("G00000");

tarvik::bench::TBenchWorkstation* g_ws = nullptr;
std::unique_ptr<tarvik::bench::TBareClient> g_bare;
std::unique_ptr<TFrmGetWZ> g_picker;
std::map<int, double> g_smallMs;  // the pane's median over 10,000 lines, by tab

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The bulk documents of ten lines each of both kinds, grown to ALines lines per kind with the
// measured item's history; documents already there stay.
void GrowLines(qint64 ALines) {
    const qint64 want = (ALines - kHistory) / 10;
    const qint64 have = g_ws->Db->scalar("select count(*) from pur_inhz where VoucherNO like 'B%'").value_or("0").toLongLong();
    if (have >= want) return;
    const QString docs = QStringLiteral("seq_%1_to_%2").arg(have + 1).arg(want);
    const QString part = QStringLiteral("concat('G',lpad((d.seq*10+l.seq) % %1 + 1,5,'0'))").arg(kGoods - 1);
    g_ws->Db->exec(
        QStringLiteral(
            "set foreign_key_checks=0;"
            "insert into pur_inhz (VoucherNO,WarehouseInDate,SupplierNo) select concat('B',lpad(seq,7,'0')),"
            "'2022-01-01' + interval seq % 1000 day,concat('S',seq % 9 + 1) from %1;"
            "insert into pur_in (VoucherNO,NO,PartNumber,Quantity,TaxRate,TaxCostPrice,NoTaxCostPrice,DR,NoTaxAmount,Tax,"
            "ActualAmount) select concat('B',lpad(d.seq,7,'0')),l.seq,%2,l.seq+1,0.13,2.26,2,100,2*(l.seq+1),"
            "0.26*(l.seq+1),2.26*(l.seq+1) from %1 d,seq_1_to_10 l;"
            "insert into xsdhz (VoucherNO,SaleDate,CustomerNO) select concat('B',lpad(seq,7,'0')),"
            "'2022-01-01' + interval seq % 1000 day,concat('C',seq % 9 + 1) from %1;"
            "insert into xsd (VoucherNO,NO,PartNumber,Quantity,TaxRate,SalePrice,NoTaxSalePrice,DR,NoTaxAmount,Tax,"
            "ActualAmount) select concat('B',lpad(d.seq,7,'0')),l.seq,%2,l.seq+1,0.13,3.39,3,100,3*(l.seq+1),"
            "0.39*(l.seq+1),3.39*(l.seq+1) from %1 d,seq_1_to_10 l;"
            "set foreign_key_checks=1;analyze table pur_inhz,pur_in,xsdhz,xsd")
            .arg(docs, part));
    // The server purges what the bulk load left behind before anything is timed: the load is the
    // benchmark's setup, not a cost of the tables' size. Without the purge figure, half a minute.
    for (int i = 0; i < 600; ++i) {
        double history = -1;
        try {
            const auto status = g_ws->Dm->DataFrom(QStringLiteral("show global status like 'Innodb_history_list_length'"));
            if (!status->IsEmpty()) history = status->Fields(1).AsFloat();
        } catch (const std::exception&) {
        }
        if (history < 0) {
            QThread::sleep(30);
            break;
        }
        if (history < 100) break;
        QThread::msleep(500);
    }
}

// The goods, partners, places, the open period May 2024 with its month table, and the measured
// item's receipts and deliveries spread among the bulk documents' dates.
QString SetupSQL() {
    return QStringLiteral(
               "insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (1,null,'All','/1/');"
               "insert into gfdw (SupplierNo,CropName) select concat('S',seq),concat('Supplier ',seq) from seq_1_to_9;"
               "insert into customer (CustomerNO,CropName,Owner) select concat('C',seq),concat('Customer ',seq),"
               "'Administrator' from seq_1_to_9;"
               "insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Second');"
               "insert into hw (WarehouseCode,PositionCode,PositionName) select kfm.WarehouseCode,"
               "concat('P',lpad(seq,2,'0')),concat('Shelf ',seq) from kfm,seq_1_to_10;"
               "insert into wz (PartNumber,Name,Unit,UnitPrice,SupplierNo,I_CATG_ID) select concat('G',lpad(seq,5,'0')),"
               "concat('Goods ',seq),'pcs',2,concat('S',seq % 9 + 1),1 from seq_0_to_%1;"
               "insert into pdate (System_Year,System_Month) values (2024,5);"
               "insert into pur_inhz (VoucherNO,WarehouseInDate,SupplierNo) select concat('H',lpad(seq,7,'0')),"
               "'2022-01-01' + interval seq * 6 day,concat('S',seq % 9 + 1) from seq_1_to_%2;"
               "insert into pur_in (VoucherNO,NO,PartNumber,Quantity,TaxRate,TaxCostPrice,NoTaxCostPrice,DR,NoTaxAmount,"
               "Tax,ActualAmount) select concat('H',lpad(seq,7,'0')),1,'%3',seq,0.13,2.26,2,100,2*seq,0.26*seq,2.26*seq "
               "from seq_1_to_%2;"
               "insert into xsdhz (VoucherNO,SaleDate,CustomerNO) select concat('H',lpad(seq,7,'0')),"
               "'2022-01-01' + interval seq * 6 day,concat('C',seq % 9 + 1) from seq_1_to_%2;"
               "insert into xsd (VoucherNO,NO,PartNumber,Quantity,TaxRate,SalePrice,NoTaxSalePrice,DR,NoTaxAmount,Tax,"
               "ActualAmount) select concat('H',lpad(seq,7,'0')),1,'%3',seq,0.13,3.39,3,100,3*seq,0.39*seq,3.39*seq "
               "from seq_1_to_%2")
        .arg(kGoods - 1)
        .arg(kHistory)
        .arg(kItem);
}

// The picker shown with the measured item as its current goods row.
TFrmGetWZ& Picker() {
    if (!g_picker) {
        g_picker = std::make_unique<TFrmGetWZ>();
        g_picker->resize(1200, 800);
        g_picker->show();
        QApplication::processEvents();
        g_picker->DataSource1()->Locate(QStringLiteral("PartNumber"), {kItem});
        QApplication::processEvents();
    }
    return *g_picker;
}

// Every cell of the grid as its drawing reads it.
qint64 ReadCells(TDBGridH* AGrid) {
    const QAbstractItemModel* m = AGrid->model();
    qint64 chars = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) chars += m->data(m->index(r, c), Qt::DisplayRole).toString().size();
    return chars;
}

// Whether the plan reads the table by a key range of one of the keys.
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

void BM_Pane(benchmark::State& state) {
    const int tab = int(state.range(0));
    const qint64 lines = state.range(1);
    GrowLines(lines);
    TFrmGetWZ& p = Picker();
    if (p.PageControlQOH->currentIndex() != tab) p.PageControlQOH->setCurrentIndex(tab);
    const bool purchase = tab == 2;
    const QString sql = purchase ? p.PurchaseSQL(kItem, QStringLiteral("S1")) : p.SaleSQL(kItem);
    QString why;
    if (!ReadsKeyRange(sql, purchase ? "pur_in" : "xsd", purchase ? QStringList{"PartNumber", "Stock", "OpenLayers"}
                                                                  : QStringList{"PartNumber", "Stock"},
                       why) ||
        !ReadsKeyRange(p.StockSQL(kItem), "jxc", {"PRIMARY", "PartNumber"}, why)) {
        state.SkipWithError(("a statement reads no key range: " + why).toStdString().c_str());
        return;
    }
    TDBGridH* grid = purchase ? p.DBGridPur : p.DBGridSale;
    TListQuery& query = purchase ? p.QueryPur : p.QuerySale;
    // One warm pass of each.
    p.RefreshPane();
    ReadCells(grid);
    g_bare->Run(sql.toUtf8());
    std::vector<double> window, bare;
    long long rows = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        p.RefreshPane();
        benchmark::DoNotOptimize(ReadCells(grid));
        window.push_back(MsSince(t));
        t = Clock::now();
        rows = g_bare->Run(sql.toUtf8());
        bare.push_back(MsSince(t));
    }
    if (query.RecordCount() != rows || rows != 99) state.SkipWithError("the pane and its statement disagree");
    const double median = tarvik::bench::Median(window), bareMedian = tarvik::bench::Median(bare);
    state.counters["rows"] = double(rows);
    state.counters["ms_pane"] = median;
    state.counters["ms_bare"] = bareMedian;
    state.counters["x_bare"] = median / bareMedian;
    if (lines == 10000) g_smallMs[tab] = median;
    else if (g_smallMs.count(tab)) state.counters["x_10000"] = median / g_smallMs[tab];
}

} // namespace

// Tab 2 is the purchase pane, 3 the sales pane.
BENCHMARK(BM_Pane)
    ->ArgNames({"tab", "lines"})
    ->Args({2, 10000})
    ->Args({3, 10000})
    ->Args({2, 1000000})
    ->Args({3, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tarvik::bench::TBenchWorkstation workstation(SetupSQL());
    if (!workstation.Connected()) return 1;
    g_ws = &workstation;
    tarvik::bench::FillStockBalances();
    g_bare = std::make_unique<tarvik::bench::TBareClient>(workstation.Db->name());
    bAutoCompletePartNumber = true;
    CurrentUser.UserName = QStringLiteral("Administrator");
    CurrentUser.GoodsInfo = CurrentUser.GoodsInfoRead = 1;
    workstation.Dm->LoadWz(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_picker.reset();
    g_bare.reset();
    return 0;
}
