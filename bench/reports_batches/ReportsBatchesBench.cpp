// The batch stock report and the stock age analysis over the report account set with
// 1,000,000 batch rows, 95 % of them exhausted and drawn by withdrawals: each window's search
// (from the search to the totals shown) against its own statement run and fetched by the bare
// client library in the same run; then 1,000,000 more exhausted batches (the batch report's
// time follows the batches shown), then the batch report with the receipts' suppliers. Prints
// the medians, the ratios and the plans, with the pane's lookup of one batch's withdrawals.

#include "foundation/common/LocalTimeZone.h"
#include "bench/support/BenchReportWindows.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "reports/ReportIndexes.h"
#include "reports/stock/TFrmKlfx.h"
#include "reports/stock/TFrmShowKcpcslmx.h"
#include "tests/support/ReportAccountSet.h"
#include "tests/support/ServerConnection.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::test::TReportAccountSet;
using tarvik::bench::ExplainWindow;

// ARows batch rows from id AFrom on: every twentieth stocked, the others exhausted, in 5,000
// goods and 20 positions, lots of the month's stock-ins, produced over the last 700 days.
void AddBatches(tarvik::mysql::TMyConnection& AConn, const QString& AYymm, int AFrom, int ARows) {
    AConn.ExecSQL(QStringLiteral(
                      "insert into kcmx (id,LotNo,ProductionDate,StockingDate,PartNumber,WarehouseCode,PositionCode,Quantity,"
                      "VoucherName,InVoucherNO) select %1+seq+1,concat('L',seq div 10 mod 16666),curdate() - interval (seq mod 700) day,"
                      "now() - interval (seq mod 700) day,concat('G',lpad(seq mod 5000,5,'0')),'W1',"
                      "concat('P',lpad(seq mod 20+1,2,'0')),if(seq mod 20=0,1+seq mod 7,0),'In',"
                      "concat('R','%2',lpad(seq div 10 mod 16666,5,'0')) from seq_0_to_%3")
                      .arg(AFrom)
                      .arg(AYymm)
                      .arg(ARows - 1));
    // What drew the exhausted ones.
    AConn.ExecSQL(QStringLiteral("insert into batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) "
                                 "select concat('C',lpad(id div 10,9,'0')),id mod 10+1,id,3,'Out' from kcmx "
                                 "where id>%1 and Quantity=0")
                      .arg(AFrom));
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TReportBenchProgram program(argc, argv);

    tarvik::bench::TBenchWorkstation station;
    if (!station.Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    CurrentUser.StockQuantityDetail = CurrentUser.AgeOfStock = 1;
    const QDate today = QDate::currentDate();
    TReportAccountSet set;
    set.LastMonth = QDate(today.year(), today.month(), 1);
    BusinessDateTime = QDateTime::currentDateTime();

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(station.Db->name()));
    auto start = Clock::now();
    set.SeedMasterData(conn);
    set.GrowTo(conn, tarvik::test::TReportKind::StockIn, 1);
    // Purchase receipts too: with the receipts' suppliers the report looks a lot up in both
    // receipt tables, and only over rows does the plan of that look-up tell anything.
    set.GrowPurchasesTo(conn, 1);
    conn.ExecSQL(QStringLiteral("update wz set shelflife=365,pickmode=1"));
    const QString yymm = set.LastMonth.toString(QStringLiteral("yyMM"));
    AddBatches(conn, yymm, 0, 1000000);
    AddReportIndexes(conn);
    conn.ExecSQL(QStringLiteral("analyze table kcmx,batchtrace,rkd,rkdhz,pur_in,pur_inhz,wz,gfdw"));
    std::printf("seeded 1,000,000 batches in %.1f s\n", std::chrono::duration<double>(Clock::now() - start).count());

    auto* batches = new TFrmShowKcpcslmx(nullptr, false);
    auto* ages = new TFrmShowKlfx(nullptr, false);
    ages->FDateField = QStringLiteral("ProductionDate");
    for (TBaseDataViewForm* w : {static_cast<TBaseDataViewForm*>(batches), static_cast<TBaseDataViewForm*>(ages)}) {
        w->resize(1200, 800);
        w->show();
        QApplication::processEvents();
    }
    // The pane follows the current batch while the windows are timed, as on screen.
    tarvik::bench::TBareClient bare(station.Db->name());
    const std::vector<TBaseDataViewForm*> windows = {batches, ages};
    tarvik::bench::TReportWindowRuns runs;
    runs.RegisterPhase(1, windows, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();
    ExplainWindow(conn, batches);
    ExplainWindow(conn, ages);
    {
        tarvik::mysql::TMyQuery q(conn);
        q.Open(QStringLiteral("explain select outvoucherno,no,quantity,VoucherName from batchtrace where batchtrace.id=40"));
        for (int r = 0; r < q.RecordCount(); ++r)
            std::printf("EXPLAIN pane: table=%s type=%s key=%s rows=%s\n",
                        q.Value(r, q.FieldByName("table")).AsString().toUtf8().constData(),
                        q.Value(r, q.FieldByName("type")).AsString().toUtf8().constData(),
                        q.Value(r, q.FieldByName("key")).AsString().toUtf8().constData(),
                        q.Value(r, q.FieldByName("rows")).AsString().toUtf8().constData());
    }

    // Twice the batches, the stocked ones the same: 1,000,000 more exhausted.
    start = Clock::now();
    conn.ExecSQL(QStringLiteral("insert into kcmx (LotNo,ProductionDate,StockingDate,PartNumber,WarehouseCode,PositionCode,"
                                "Quantity,VoucherName,InVoucherNO) select LotNo,ProductionDate,StockingDate,PartNumber,"
                                "WarehouseCode,PositionCode,0,VoucherName,InVoucherNO from kcmx"));
    conn.ExecSQL(QStringLiteral("analyze table kcmx"));
    std::printf("grown to 2,000,000 batches in %.1f s\n", std::chrono::duration<double>(Clock::now() - start).count());
    runs.TimePhase(2, windows, bare);
    std::printf("\nphase 1: 1,000,000 batches; phase 2: 2,000,000 (the same stocked ones). The age analysis reads\n"
                "every batch in one pass by design, so its growth follows the table.\n");
    runs.PrintRatios(windows, 1, 2, 1.5, 1.2);

    // The receipts' suppliers: phase 3 is the batch report with itemssuppliers 1.
    itemssuppliers = 1;
    ExplainWindow(conn, batches, QStringLiteral("with the receipts' suppliers"));
    runs.TimePhase(3, {batches}, bare);
    std::printf("\nphase 3: the batch report of phase 2 with the receipts' suppliers\n");
    runs.PrintRatios({batches}, 2, 3, 1.5, 1.5);
    delete batches;
    delete ages;
    return 0;
}
