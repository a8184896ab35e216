// The stock-in detail and summary over the report account set (1,000,000 stock-in lines over
// six months, then grown to 24 months of equal volume): one month searched in each window,
// from the search to the totals shown, against the same statement run and fetched by the bare
// client library in the same run. Prints the medians of the warm runs, the ratios to the bare
// statement and of 24 months to 6, and the plans of the windows' statements.

#include "foundation/common/LocalTimeZone.h"
#include "bench/support/BenchReportWindows.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "reports/ReportIndexes.h"
#include "reports/stockdocs/TFrmShowRkhz.h"
#include "reports/stockdocs/TFrmShowRkmx.h"
#include "tests/support/ReportAccountSet.h"
#include "tests/support/ServerConnection.h"

#include <QApplication>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::test::TReportAccountSet;
using tarvik::bench::ExplainWindow;

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TReportBenchProgram program(argc, argv);

    tarvik::bench::TBenchWorkstation station;
    if (!station.Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    CurrentUser.InStockingDetail = CurrentUser.InStockingSummary = 1;
    const QDate today = QDate::currentDate();
    TReportAccountSet set;
    set.LastMonth = QDate(today.year(), today.month(), 1);
    BusinessDateTime = QDateTime(set.LastMonth.addDays(27), QTime(18, 0));

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(station.Db->name()));
    auto start = Clock::now();
    set.SeedMasterData(conn);
    set.GrowTo(conn, tarvik::test::TReportKind::StockIn, 6);
    AddReportIndexes(conn);
    std::printf("seeded %d months of stock-ins in %.1f s\n", set.Months,
                std::chrono::duration<double>(Clock::now() - start).count());

    auto* detail = new TFrmShowRkmx(nullptr, false);
    auto* summary = new TFrmShowRkhz(nullptr, false);
    tarvik::bench::ShowReportWindows({detail, summary}, true);
    tarvik::bench::TBareClient bare(station.Db->name());
    const std::vector<TBaseDataViewForm*> windows = {detail, summary};
    tarvik::bench::TReportWindowRuns runs;

    runs.RegisterPhase(6, windows, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();
    ExplainWindow(conn, detail);
    ExplainWindow(conn, summary);
    // Date basis 3 of the detail: the production date of the lines.
    detail->FrameDateTimeSearch1->SetDateByIndex(3);
    detail->GetBaseSQLStr();
    ExplainWindow(conn, detail);
    detail->FrameDateTimeSearch1->SetDateByIndex(0);
    // The summary without the reversal pairs: the sub-select reads the reversal key.
    summary->chkHideOffset->setChecked(false);
    ExplainWindow(conn, summary);
    summary->chkHideOffset->setChecked(true);

    start = Clock::now();
    set.GrowTo(conn, tarvik::test::TReportKind::StockIn, 24);
    std::printf("grown to %d months in %.1f s\n", set.Months, std::chrono::duration<double>(Clock::now() - start).count());
    // The library runs its registered benchmarks once per process: the grown set is timed by
    // the same runs (one warm, five measured) directly.
    runs.TimePhase(24, windows, bare);
    runs.PrintRatios(windows, 6, 24, 1.5, 1.2);
    delete detail;
    delete summary;
    return 0;
}
