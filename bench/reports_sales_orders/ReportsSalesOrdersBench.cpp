// The sales order detail and summary, the quotation detail and the customer points statement
// over the report account set (1,000,000 order lines, 1,000,000 quotation lines and 1,000,000
// delivery lines over six months, a tenth of the delivery headers moving points, then grown to
// 24 months of equal volume): one month searched in each window, from the search to the rows
// shown, against the same statement fetched by the bare client library in the same run and
// timed in turns with it (bar 1.5), and the 24-month figure against the 6-month one (bar 1.2). Then the plan of every
// window's statement for each of its date bases, checked: the header's date key (or the
// orders' delivery date) read as a range, the lines found by their primary key's prefix, the
// points statement on the deliveries' posting date, no full scan of `order`, `quotation` or
// `xsdhz`.

#include "bench/support/BenchReportWindows.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "reports/ReportIndexes.h"
#include "reports/sales/TFrmShowOrderHz.h"
#include "reports/sales/TFrmShowOrderMx.h"
#include "reports/sales/TFrmShowPointStatement.h"
#include "reports/sales/TFrmShowQuotationMx.h"
#include "tests/support/ReportAccountSet.h"
#include "tests/support/ServerConnection.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::bench::TPlanRow;
using tarvik::test::TReportAccountSet;

double Since(Clock::time_point AStart) { return std::chrono::duration<double>(Clock::now() - AStart).count(); }

// What a window's plans must show.
struct TPlanRules {
    QString Lines, Header;   // the tables (or aliases) of the lines (none: the header alone) and the header
    QStringList DateFields;  // by date basis
    QString FullTable;       // the table that must never be read in full
};

QStringList PlanFaults(const std::vector<TPlanRow>& APlan, const TPlanRules& R, int ADateBy) {
    QStringList faults;
    const QString dateField = R.DateFields.value(ADateBy);
    bool dateRange = false, linesByKey = R.Lines.isEmpty();
    for (const TPlanRow& row : APlan) {
        if ((row.Table == R.FullTable || row.Table == R.Lines || row.Table == R.Header) && row.Type == QLatin1String("ALL"))
            faults << "full scan of " + row.Table;
        if (row.Table == R.Header && row.Type == QLatin1String("range") &&
            row.Key.compare(dateField, Qt::CaseInsensitive) == 0)
            dateRange = true;
        if (row.Table == R.Lines && (row.Type == QLatin1String("ref") || row.Type == QLatin1String("eq_ref")) &&
            row.Key == QLatin1String("PRIMARY"))
            linesByKey = true;
    }
    if (!dateRange) faults << "no range on " + R.Header + "." + dateField;
    if (!linesByKey) faults << "lines not by their primary key";
    return faults;
}

// The plans of the window's date bases (AFixed: only the basis the window keeps), checked; the
// number of faulty plans.
int ExplainDateBases(tarvik::mysql::TMyConnection& AConn, TBaseDataViewForm* AWindow, const TPlanRules& R,
                     int AFixed = -1) {
    int faulty = 0;
    for (int by = 0; by < R.DateFields.size(); ++by) {
        if (AFixed >= 0 && by != AFixed) continue;
        AWindow->FrameDateTimeSearch1->SetDateByIndex(by);
        AWindow->GetBaseSQLStr();
        const QStringList faults =
            PlanFaults(tarvik::bench::ExplainWindow(AConn, AWindow, "by " + R.DateFields.value(by)), R, by);
        std::printf("  -> %s\n", faults.isEmpty() ? "as it should" : faults.join("; ").toUtf8().constData());
        if (!faults.isEmpty()) ++faulty;
    }
    AWindow->FrameDateTimeSearch1->SetDateByIndex(AFixed >= 0 ? AFixed : 0);
    return faulty;
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TReportBenchProgram program(argc, argv);

    tarvik::bench::TBenchWorkstation station;
    if (!station.Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    CurrentUser.OrderDetail = CurrentUser.OrderTotal = CurrentUser.QuotationDetail = CurrentUser.PointsStatement = 1;
    const QDate today = QDate::currentDate();
    TReportAccountSet set;
    set.LastMonth = QDate(today.year(), today.month(), 1);
    set.LinesPerMonth = tarvik::bench::BenchLinesPerSixMonths(6 * TReportAccountSet::kLinesPerDocument) / 6;
    BusinessDateTime = QDateTime(set.LastMonth.addDays(27), QTime(18, 0));

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(station.Db->name()));
    auto start = Clock::now();
    set.SeedMasterData(conn);
    set.GrowSalesTo(conn, 6);
    AddReportIndexes(conn);
    std::printf("seeded %d months of sales orders, quotations and deliveries in %.1f s\n", set.SaleMonths, Since(start));

    auto* orders = new TFrmShowOrderMx(nullptr, false);
    auto* orderSums = new TFrmShowOrderHz(nullptr, false);
    auto* quotations = new TFrmShowQuotationMx(nullptr, false);
    auto* points = new TFrmShowPointStatement(nullptr, false);
    const std::vector<TBaseDataViewForm*> windows = {orders, orderSums, quotations, points};
    tarvik::bench::ShowReportWindows(windows, true);
    tarvik::bench::TBareClient bare(station.Db->name());
    tarvik::bench::TReportWindowRuns runs;

    runs.RegisterPhaseInTurns(6, windows, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();

    const QStringList orderDates = {"OperatDate", "KeepingAccountDate", "OrderDate", "DeliveryDate"};
    const TPlanRules orderRules{"so", "sohz", orderDates, "order"};
    const TPlanRules quotationRules{"quotation", "quotationhz", {"OperatDate", "KeepingAccountDate", "QuotationDate"},
                                    "quotation"};
    const TPlanRules pointRules{{}, "xsdhz", {"OperatDate", "KeepingAccountDate"}, "xsdhz"};
    const auto explainAll = [&] {
        int faulty = ExplainDateBases(conn, orders, orderRules);
        faulty += ExplainDateBases(conn, orderSums, orderRules);
        faulty += ExplainDateBases(conn, quotations, quotationRules);
        faulty += ExplainDateBases(conn, points, pointRules, 1);
        std::printf("plans over %d months: %d of 12 not as they should be\n", set.SaleMonths, faulty);
    };
    explainAll();

    start = Clock::now();
    set.GrowSalesTo(conn, 24);
    std::printf("grown to %d months in %.1f s\n", set.SaleMonths, Since(start));
    runs.TimePhaseInTurns(24, windows, bare);
    runs.PrintRatios(windows, 6, 24, 1.5, 1.2);
    explainAll();
    for (TBaseDataViewForm* w : windows) delete w;
    return 0;
}
