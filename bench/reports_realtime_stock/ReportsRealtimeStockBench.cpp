// The real-time stock over the report account set (month tables of 100,000 rows, 1,000,000
// stock-in lines and as many purchase order lines with open remainders over six months, then
// grown to 24 months of equal volume): view 2 at a cut-off in the latest month, from the search
// to the totals shown, against the same statement run and fetched by the bare client library
// in the same run; view 0 (open orders and last dates) and the stock ledger of the latest
// month timed directly. Prints the medians, the ratios to the bare statement and of 24 months
// to 6, and the plans of the windows' statements.

#include "bench/support/BenchReportWindows.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "reports/ReportIndexes.h"
#include "reports/stock/TFrmShowSSKC.h"
#include "tests/support/ReportAccountSet.h"
#include "tests/support/ServerConnection.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::test::TReportAccountSet;
using tarvik::bench::ExplainWindow;

// One warm search, then five; prints the median and the rows.
void TimeSearch(const char* ALabel, TBaseDataViewForm* AWindow, int AMonths) {
    AWindow->DoSearch();
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        AWindow->DoSearch();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s %d months: median %.1f ms, %d rows\n", ALabel, AMonths, ms[2], AWindow->DataSource1()->RecordCount());
}

void TimeOthers(TFrmShowSSKC* stock, TFrmShowdiyKCMX* ledger, int months) {
    stock->cboQOHView->setCurrentIndex(0);
    TimeSearch("real-time stock view 0", stock, months);
    stock->cboQOHView->setCurrentIndex(2);
    TimeSearch("stock ledger of the latest month", ledger, months);
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TReportBenchProgram program(argc, argv);

    tarvik::bench::TBenchWorkstation station;
    if (!station.Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    const QDate today = QDate::currentDate();
    TReportAccountSet set;
    set.LastMonth = QDate(today.year(), today.month(), 1);
    BusinessDateTime = QDateTime(set.LastMonth.addDays(27), QTime(18, 0));

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(station.Db->name()));
    const int first = qEnvironmentVariableIntValue("TARVIK_BENCH_MONTHS") > 0 ? qEnvironmentVariableIntValue("TARVIK_BENCH_MONTHS") : 6;
    const int grown = first * 4;
    auto start = Clock::now();
    set.SeedMasterData(conn);
    set.GrowTo(conn, tarvik::test::TReportKind::StockIn, first);
    set.GrowPurchasesTo(conn, first);
    AddReportIndexes(conn);
    std::printf("seeded %d months in %.1f s\n", set.Months, std::chrono::duration<double>(Clock::now() - start).count());

    auto* stock = new TFrmShowSSKC(nullptr, false);
    auto* ledger = new TFrmShowdiyKCMX(nullptr, false);
    tarvik::bench::ShowReportWindows({stock, ledger}, false);
    // The cut-off in the latest month, by posting date; the ledger over the latest month.
    stock->FrameDateTimeSearch1->SetdtDateTimeTo(BusinessDateTime);
    stock->FrameDateTimeSearch1->SetDateByIndex(1);
    stock->FrameDateTimeSearch1->SetStatIndex(0);
    ledger->FrameDateTimeSearch1->SetDateRangeIndex(26);
    ledger->FrameDateTimeSearch1->SetStatIndex(0);
    tarvik::bench::TBareClient bare(station.Db->name());
    const std::vector<TBaseDataViewForm*> windows = {stock};
    tarvik::bench::TReportWindowRuns runs;

    runs.RegisterPhase(first, windows, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();
    TimeOthers(stock, ledger, first);
    ExplainWindow(conn, stock);
    stock->cboQOHView->setCurrentIndex(0);
    ExplainWindow(conn, stock);
    stock->cboQOHView->setCurrentIndex(2);
    ExplainWindow(conn, ledger);

    start = Clock::now();
    set.GrowTo(conn, tarvik::test::TReportKind::StockIn, grown);
    set.GrowPurchasesTo(conn, grown);
    std::printf("grown to %d months in %.1f s\n", set.Months, std::chrono::duration<double>(Clock::now() - start).count());
    runs.TimePhase(grown, windows, bare);
    TimeOthers(stock, ledger, grown);
    runs.PrintRatios(windows, first, grown, 1.5, 1.2);
    delete stock;
    delete ledger;
    return 0;
}
