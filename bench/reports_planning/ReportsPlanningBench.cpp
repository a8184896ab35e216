// The planning reports over the report account set: purchase requisitions, production orders,
// job assignments and out requests (by default 1,000,000 lines of each over six months, then
// grown to 24 months of equal volume; TARVIK_BENCH_LINES sets the lines per kind of the six
// months for a smaller set). Each detail and summary searched for one month, from the search
// to the totals shown, against the same statement fetched by the bare client library in the
// same run (bar 1.5), and the 24-month figure against the 6-month one (bar 1.2). Then the plan
// of every window's statement for each of its date bases, checked: a header date read as a
// range on the header's key with the lines found by their primary key's prefix, a line date
// (need, due, start or end date) read as a range on the lines' own key, no full scan of a line
// table.

#include "bench/support/BenchReportWindows.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "reports/ReportIndexes.h"
#include "reports/planning/PlanningReports.h"
#include "tests/support/ReportAccountSet.h"
#include "tests/support/ServerConnection.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::bench::TPlanRow;
using tarvik::test::TReportAccountSet;

double Since(Clock::time_point AStart) { return std::chrono::duration<double>(Clock::now() - AStart).count(); }

// What a window's plans must show: the tables (or aliases) of its lines and header, its date
// bases and those of them on the lines.
struct TPlanRules {
    TBaseDataViewForm* Window;
    QString Lines, Header;
    QStringList DateFields;
    QStringList LineDateFields;
};

// The faults of one plan, empty when it reads as it should.
QStringList PlanFaults(const std::vector<TPlanRow>& APlan, const TPlanRules& R, int ADateBy) {
    QStringList faults;
    const QString dateField = R.DateFields.value(ADateBy);
    const bool onLines = R.LineDateFields.contains(dateField);
    const QString dateTable = onLines ? R.Lines : R.Header;
    bool dateRange = false, linesByKey = false;
    for (const TPlanRow& row : APlan) {
        if (row.Table == R.Lines && row.Type == QLatin1String("ALL")) faults << "full scan of " + R.Lines;
        if (row.Table == dateTable && row.Type == QLatin1String("range") &&
            row.Key.compare(dateField, Qt::CaseInsensitive) == 0)
            dateRange = true;
        if (row.Table == R.Lines && (row.Type == QLatin1String("ref") || row.Type == QLatin1String("eq_ref")) &&
            row.Key == QLatin1String("PRIMARY"))
            linesByKey = true;
    }
    if (!dateRange) faults << "no range on " + dateTable + "." + dateField;
    if (!onLines && !linesByKey) faults << "lines not by their primary key";
    return faults;
}

// The plans of every date basis of the window, checked; the number of faulty plans.
int ExplainDateBases(tarvik::mysql::TMyConnection& AConn, const TPlanRules& R, int& APlans) {
    int faulty = 0;
    TBaseDataViewForm* w = R.Window;
    for (int by = 0; by < R.DateFields.size(); ++by) {
        w->FrameDateTimeSearch1->SetDateByIndex(by);
        w->GetBaseSQLStr();
        const QStringList faults = PlanFaults(tarvik::bench::ExplainWindow(AConn, w, "by " + R.DateFields.value(by)), R, by);
        std::printf("  -> %s\n", faults.isEmpty() ? "as it should" : faults.join("; ").toUtf8().constData());
        if (!faults.isEmpty()) ++faulty;
        ++APlans;
    }
    w->FrameDateTimeSearch1->SetDateByIndex(0);
    w->GetBaseSQLStr();
    return faulty;
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TReportBenchProgram program(argc, argv);

    tarvik::bench::TBenchWorkstation station;
    if (!station.Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    CurrentUser.PRDetail = CurrentUser.PRODDetail = CurrentUser.OutReqDetail = 1;
    const QDate today = QDate::currentDate();
    TReportAccountSet set;
    set.LastMonth = QDate(today.year(), today.month(), 1);
    set.LinesPerMonth = tarvik::bench::BenchLinesPerSixMonths(6 * TReportAccountSet::kLinesPerDocument) / 6;
    BusinessDateTime = QDateTime(set.LastMonth.addDays(27), QTime(18, 0));

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(station.Db->name()));
    auto start = Clock::now();
    set.SeedMasterData(conn);
    set.GrowPlanningTo(conn, 6);
    AddReportIndexes(conn);
    std::printf("seeded 6 months of requisitions, production orders, job assignments and out requests, %d lines "
                "each per month (%d each in all) in %.1f s\n",
                set.LinesPerMonth, set.LinesPerMonth * 6, Since(start));

    auto* prLines = new TFrmShowPRMX(nullptr, false);
    auto* prSums = new TFrmShowPRHZ(nullptr, false);
    auto* moLines = new TFrmShowPRODMX(nullptr, false);
    auto* moSums = new TFrmShowPRODHz(nullptr, false);
    auto* jobLines = new TFrmShowScpgMX(nullptr, false);
    auto* jobSums = new TFrmShowScpgEEHz(nullptr, false);
    auto* reqLines = new TFrmShowOutReqMX(nullptr, false);
    auto* reqSums = new TFrmShowOutReqHZ(nullptr, false);
    const std::vector<TBaseDataViewForm*> windows = {prLines, prSums, moLines, moSums, jobLines, jobSums, reqLines, reqSums};
    tarvik::bench::ShowReportWindows(windows, true);
    tarvik::bench::TBareClient bare(station.Db->name());
    tarvik::bench::TReportWindowRuns runs;

    runs.RegisterPhase(6, windows, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();

    const std::vector<TPlanRules> rules = {
        {prLines, "pr", "prhz", TFrmShowPRMX::Definition().DateFields, {"TimeLimit"}},
        {prSums, "pr", "prhz", TFrmShowPRHZ::Definition().DateFields, {}},
        {moLines, "mo", "mohz", TFrmShowPRODMX::Definition().DateFields, {"TimeLimit"}},
        {moSums, "mo", "mohz", TFrmShowPRODHz::Definition().DateFields, {}},
        {jobLines, "pg", "pghz", TFrmShowScpgMX::Definition().DateFields, {"StartDate", "EndDate"}},
        {jobSums, "scpgd", "scpgdhz", TFrmShowScpgEEHz::Definition().DateFields, {"StartDate", "EndDate"}},
        {reqLines, "outreq", "outreqhz", TFrmShowOutReqMX::Definition().DateFields, {"TimeLimit"}},
        {reqSums, "outreq", "outreqhz", TFrmShowOutReqHZ::Definition().DateFields, {}}};
    const auto explainAll = [&] {
        int faulty = 0, plans = 0;
        for (const TPlanRules& r : rules) faulty += ExplainDateBases(conn, r, plans);
        std::printf("plans over %d months: %d of %d not as they should be\n", set.PlanningMonths, faulty, plans);
    };
    explainAll();

    start = Clock::now();
    set.GrowPlanningTo(conn, 24);
    std::printf("grown to %d months in %.1f s\n", set.PlanningMonths, Since(start));
    runs.TimePhase(24, windows, bare);
    runs.PrintRatios(windows, 6, 24, 1.5, 1.2);
    explainAll();
    for (TBaseDataViewForm* w : windows) delete w;
    return 0;
}
