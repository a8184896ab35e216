// The purchase receipt detail, summary and per-supplier summary and the purchase order detail
// and summary over the report account set (1,000,000 receipt lines and 1,000,000 order lines
// over six months, then grown to 24 months of equal volume): one month searched in each
// window, from the search to the totals shown, against the same statement fetched by the bare
// client library in the same run (bar 1.5), and the 24-month figure against the 6-month one
// (bar 1.2). Then the plan of every window's statement for each of its four date bases, with
// the reversal sub-select where the window has one, checked: the date key read as a range
// (the header's, or the lines' production date and the orders' arrival date), the lines found
// by their primary key's prefix, the sub-select on the reversal key, no full scan of the line
// tables.

#include "foundation/common/LocalTimeZone.h"
#include "bench/support/BenchReportWindows.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "reports/ReportIndexes.h"
#include "reports/purchase/TFrmShowGfwzhz.h"
#include "reports/purchase/TFrmShowPur_inHz.h"
#include "reports/purchase/TFrmShowPur_inMx.h"
#include "reports/purchase/TFrmShowPurchaseorderHz.h"
#include "reports/purchase/TFrmShowPurchaseorderMx.h"
#include "tests/support/ReportAccountSet.h"
#include "tests/support/ServerConnection.h"

#include <QApplication>
#include <QToolButton>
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
    QString Lines, Header;      // the tables (or aliases) of the lines and of the header
    QStringList DateFields;     // by date basis
    QString LineDateField;      // the basis read on the lines' own key
    bool ReversalSubSelect = false;
};

// The faults of one plan, empty when it reads as it should.
QStringList PlanFaults(const std::vector<TPlanRow>& APlan, const TPlanRules& R, int ADateBy) {
    QStringList faults;
    const QString dateField = R.DateFields.value(ADateBy);
    const QString dateTable = dateField == R.LineDateField ? R.Lines : R.Header;
    bool dateRange = false, linesByKey = false, reversalKey = !R.ReversalSubSelect;
    for (const TPlanRow& row : APlan) {
        if (row.Table == R.Lines && row.Type == QLatin1String("ALL")) faults << "full scan of " + R.Lines;
        if (row.Table == dateTable && row.Type == QLatin1String("range") &&
            row.Key.compare(dateField, Qt::CaseInsensitive) == 0)
            dateRange = true;
        if (row.Table == R.Lines && (row.Type == QLatin1String("ref") || row.Type == QLatin1String("eq_ref")) &&
            row.Key == QLatin1String("PRIMARY"))
            linesByKey = true;
        if (row.Table == R.Header && row.Key.compare(QLatin1String("OffsetedVoucherNO"), Qt::CaseInsensitive) == 0)
            reversalKey = true;
    }
    if (!dateRange) faults << "no range on " + dateTable + "." + dateField;
    // Read by the lines' own date key, the lines lead and the headers follow by theirs.
    if (dateTable != R.Lines && !linesByKey) faults << "lines not by their primary key";
    if (!reversalKey) faults << "reversal sub-select not on OffsetedVoucherNO";
    return faults;
}

// The plans of every date basis, checked; the number of faulty plans.
int ExplainDateBases(tarvik::mysql::TMyConnection& AConn, TBaseDataViewForm* AWindow, const TPlanRules& R) {
    int faulty = 0;
    // The reversal pairs left out: the summaries' statement carries the sub-select.
    const bool shown = AWindow->chkHideOffset->isChecked();
    AWindow->chkHideOffset->setChecked(false);
    for (int by = 0; by < 4; ++by) {
        AWindow->FrameDateTimeSearch1->SetDateByIndex(by);
        AWindow->GetBaseSQLStr();
        const QStringList faults =
            PlanFaults(tarvik::bench::ExplainWindow(AConn, AWindow, "by " + R.DateFields.value(by)), R, by);
        std::printf("  -> %s\n", faults.isEmpty() ? "as it should" : faults.join("; ").toUtf8().constData());
        if (!faults.isEmpty()) ++faulty;
    }
    AWindow->FrameDateTimeSearch1->SetDateByIndex(0);
    AWindow->chkHideOffset->setChecked(shown);
    return faulty;
}

// How the seeded orders stand: lines open, completed and closed, and receipts drawn.
void PrintOrderStates(tarvik::mysql::TMyConnection& AConn) {
    tarvik::mysql::TMyQuery q(AConn);
    q.Open(QStringLiteral(
        "select sum(h.KeepingAccountDate is not null and l.RemainingQuantity>0 and h.`offset`=0),"
        "sum(h.KeepingAccountDate is not null and l.RemainingQuantity<=0 and h.`offset`=0),sum(h.`offset`=1),"
        "sum(h.KeepingAccountDate is null),(select count(*) from pur_in where PO_VoucherNO<>''),"
        "(select count(*) from pur_in) from purchaseorder l join purchaseorderhz h on l.VoucherNO=h.VoucherNO"));
    std::printf("order lines open %s, completed %s, closed %s, unposted %s; receipt lines drawn %s of %s\n",
                q.Value(0, 0).AsString().toUtf8().constData(), q.Value(0, 1).AsString().toUtf8().constData(),
                q.Value(0, 2).AsString().toUtf8().constData(), q.Value(0, 3).AsString().toUtf8().constData(),
                q.Value(0, 4).AsString().toUtf8().constData(), q.Value(0, 5).AsString().toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TReportBenchProgram program(argc, argv);

    tarvik::bench::TBenchWorkstation station;
    if (!station.Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    CurrentUser.PurchaseInDetail = CurrentUser.PurchaseInTotal = CurrentUser.PurchaseInGFWZTotal = 1;
    CurrentUser.PurchaseOrderDetail = CurrentUser.PurchaseOrderTotal = 1;
    const QDate today = QDate::currentDate();
    TReportAccountSet set;
    set.LastMonth = QDate(today.year(), today.month(), 1);
    set.LinesPerMonth = tarvik::bench::BenchLinesPerSixMonths(6 * TReportAccountSet::kLinesPerDocument) / 6;
    BusinessDateTime = QDateTime(set.LastMonth.addDays(27), QTime(18, 0));

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(station.Db->name()));
    auto start = Clock::now();
    set.SeedMasterData(conn);
    set.GrowPurchasesTo(conn, 6);
    AddReportIndexes(conn);
    std::printf("seeded %d months of purchase orders and receipts in %.1f s\n", set.PurchaseMonths, Since(start));
    PrintOrderStates(conn);

    auto* receipts = new TFrmShowPur_inMx(nullptr, false);
    auto* receiptSums = new TFrmShowPur_inHz(nullptr, false);
    auto* supplierSums = new TFrmShowGfwzhz(nullptr, false);
    auto* orders = new TFrmShowPurchaseorderMx(nullptr, false);
    auto* orderSums = new TFrmShowPurchaseorderHz(nullptr, false);
    const std::vector<TBaseDataViewForm*> windows = {receipts, receiptSums, supplierSums, orders, orderSums};
    tarvik::bench::ShowReportWindows(windows, true);
    tarvik::bench::TBareClient bare(station.Db->name());
    tarvik::bench::TReportWindowRuns runs;

    runs.RegisterPhase(6, windows, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();

    const QStringList receiptDates = {"OperatDate", "KeepingAccountDate", "WarehouseInDate", "ProductionDate"};
    const QStringList orderDates = {"OperatDate", "KeepingAccountDate", "PODate", "ArrivalsDate"};
    const TPlanRules receiptDetail{"pur_in", "pur_inhz", receiptDates, "ProductionDate", false};
    const TPlanRules receiptSummary{"pur_in", "pur_inhz", receiptDates, "ProductionDate", true};
    const TPlanRules orderRules{"po", "pohz", orderDates, QString(), false};
    // The plans of every window and date basis: a month is a sixth of the set, then after
    // growing a 24th.
    const auto explainAll = [&] {
        int faulty = ExplainDateBases(conn, receipts, receiptDetail);
        faulty += ExplainDateBases(conn, receiptSums, receiptSummary);
        faulty += ExplainDateBases(conn, supplierSums, receiptSummary);
        faulty += ExplainDateBases(conn, orders, orderRules);
        faulty += ExplainDateBases(conn, orderSums, orderRules);
        std::printf("plans over %d months: %d of 20 not as they should be\n", set.PurchaseMonths, faulty);
    };
    explainAll();

    start = Clock::now();
    set.GrowPurchasesTo(conn, 24);
    std::printf("grown to %d months in %.1f s\n", set.PurchaseMonths, Since(start));
    runs.TimePhase(24, windows, bare);
    runs.PrintRatios(windows, 6, 24, 1.5, 1.2);
    explainAll();
    for (TBaseDataViewForm* w : windows) delete w;
    return 0;
}
