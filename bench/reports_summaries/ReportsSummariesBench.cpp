// The classified summaries over the report account set (1,000,000 lines per kind over six
// months: stock-ins, stock-outs, transfers, purchase requisitions, orders and receipts, sales
// orders and deliveries, production orders, job assignments and out requests; then grown to 24
// months of equal volume): each view grouped by goods (the stock views by goods and
// warehouse), month grouping, one month searched, from the search to the totals shown, against
// the same statement fetched by the bare client library in the same run (bar 1.5), and the
// 24-month figure against the 6-month one (bar 1.2). Then the plan of every view's statement
// for each of its date bases, checked: the derived tables merged into the outer select, the
// header's date key (or the line-date key) read as a range with the other table found by its
// primary key's prefix, the reversal sub-select on `OffsetedVoucherNO`, no full scan of a line
// table. Last, the stock-in dialog's opening time with 10,000 history entries.

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchReportWindows.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "reports/ReportIndexes.h"
#include "reports/summaries/StockSummaries.h"
#include "reports/summaries/TradeSummaries.h"
#include "tests/support/ReportAccountSet.h"
#include "tests/support/ServerConnection.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::bench::TPlanRow;
using tarvik::test::TReportAccountSet;

double Since(Clock::time_point AStart) { return std::chrono::duration<double>(Clock::now() - AStart).count(); }

// One view as its dialog's OK opens it: presets written, strings handed over, not yet searched.
TSummaryView* OpenView(const TSummaryMember& M, const QList<int>& AGroups, const QList<int>& ASums, int ADateBy) {
    WriteSummaryPresets(M, AGroups, ASums);
    auto* v = qobject_cast<TSummaryView*>(M.CreateView(false));
    v->FDateBy = ADateBy;
    v->FSumStr = SummarySumString(M, ASums);
    v->GroupStr = SummaryGroupString(M, AGroups, ADateBy);
    v->SetGrouping(AGroups);
    return v;
}

// What a view's plans must show.
struct TPlanRules {
    QString Lines, Header;    // the line and header tables (or their aliases)
    QStringList DateFields;   // by date basis
    QStringList LineDates;    // the bases that are columns of the lines
};

bool Is(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

QStringList PlanFaults(const std::vector<TPlanRow>& APlan, const TPlanRules& R, int ADateBy, bool AReversal) {
    QStringList faults;
    const QString dateField = R.DateFields.value(ADateBy);
    const bool onLines = R.LineDates.contains(dateField, Qt::CaseInsensitive);
    // The table read as a range on the date key, the other found by its primary key.
    const QString ranged = onLines ? R.Lines : R.Header, keyed = onLines ? R.Header : R.Lines;
    bool dateRange = false, byKey = false, reversalKey = !AReversal;
    for (const TPlanRow& row : APlan) {
        if (row.Table.startsWith(QLatin1String("<derived"))) faults << "derived table " + row.Table + " not merged";
        if ((row.Table == R.Lines || row.Table == R.Header) && Is(row.Type, "ALL"))
            faults << "full scan of " + row.Table;
        if (row.Table == ranged && Is(row.Type, "range") && row.Key.compare(dateField, Qt::CaseInsensitive) == 0)
            dateRange = true;
        if (row.Table == keyed && (Is(row.Type, "ref") || Is(row.Type, "eq_ref")) && Is(row.Key, "PRIMARY"))
            byKey = true;
        if (row.Table == R.Header && Is(row.Key, "OffsetedVoucherNO")) reversalKey = true;
    }
    if (!dateRange) faults << "no range on " + ranged + "." + dateField;
    if (!byKey) faults << keyed + " not by its primary key";
    if (!reversalKey) faults << "reversal sub-select not on OffsetedVoucherNO";
    return faults;
}

// The plans of the view's date bases, with the reversal condition when the view has it (the
// reversal button up); the number of faulty plans.
int ExplainDateBases(tarvik::mysql::TMyConnection& AConn, TSummaryView* AView, const TPlanRules& R) {
    int faulty = 0;
    const bool reversal = AView->Member().Report.ReversalButton && !AView->Member().ReversalCond.isEmpty();
    if (reversal) AView->chkHideOffset->setChecked(false);
    for (int by = 0; by < R.DateFields.size(); ++by) {
        AView->FrameDateTimeSearch1->SetDateByIndex(by);
        AView->GetBaseSQLStr();
        const QStringList faults =
            PlanFaults(tarvik::bench::ExplainWindow(AConn, AView, "by " + R.DateFields.value(by)), R, by, reversal);
        std::printf("  -> %s\n", faults.isEmpty() ? "as it should" : faults.join("; ").toUtf8().constData());
        if (!faults.isEmpty()) ++faulty;
    }
    AView->FrameDateTimeSearch1->SetDateByIndex(0);
    if (reversal) AView->chkHideOffset->setChecked(true);
    return faulty;
}

// The stock-in dialog shown and closed with 10,000 history entries in the layout file: the
// median of five openings after a warm one (ms).
double DialogOpening() {
    {
        TMemIniFile ini(GetExePath() + QStringLiteral("ColWidth.ini"));
        ini.WriteInteger(QStringLiteral("frmrkflhz"), QStringLiteral("Hiss"), 10000);
        for (int i = 0; i < 10000; ++i)
            ini.WriteString(QStringLiteral("frmrkflhz"), QStringLiteral("His%1").arg(i),
                            QStringLiteral("Part number+Warehouse+Amount+%1").arg(i));
        ini.UpdateFile();
    }
    std::vector<double> ms;
    for (int run = 0; run < 6; ++run) {
        const auto start = Clock::now();
        auto* d = new Tfrmrkflhz(nullptr);
        d->show();
        QApplication::processEvents();
        const int entries = d->PopupMenuHis->actions().size();
        d->close();
        delete d;
        if (run > 0) ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        else std::printf("dialog: %d history entries in the menu\n", entries);
    }
    return tarvik::bench::Median(ms);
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
    set.LinesPerMonth = tarvik::bench::BenchLinesPerSixMonths(6 * TReportAccountSet::kLinesPerDocument) / 6;
    BusinessDateTime = QDateTime(set.LastMonth.addDays(27), QTime(18, 0));

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(station.Db->name()));
    const auto grow = [&](int AMonths) {
        set.GrowTo(conn, tarvik::test::TReportKind::StockIn, AMonths);
        set.GrowIssuesTo(conn, AMonths);
        set.GrowPurchasesTo(conn, AMonths);
        set.GrowPlanningTo(conn, AMonths);
        set.GrowSalesTo(conn, AMonths);
    };
    auto start = Clock::now();
    set.SeedMasterData(conn);
    grow(6);
    AddReportIndexes(conn);
    std::printf("seeded %d months of %d lines per kind in %.1f s\n", set.Months, set.LinesPerMonth, Since(start));

    // Quantity and amount (the money of each kind) summed, by month; the stock views by goods
    // and warehouse (a transfer's source warehouse), the others by goods.
    struct TCase {
        const TSummaryMember* Member;
        QList<int> Groups, Sums;
        TPlanRules Rules;
    };
    const QStringList entered = {"OperatDate", "KeepingAccountDate"};
    const std::vector<TCase> cases = {
        {&Tfrmrkflhz::Member(), {4, 11}, {0, 1}, {"rkd", "rkdhz", entered + QStringList{"WarehouseInDate"}, {}}},
        {&Tfrmckflhz::Member(), {2, 9}, {0, 1}, {"ckd", "ckdhz", entered + QStringList{"WarehouseOutDate"}, {}}},
        {&Tfrmdhflhz::Member(), {2, 9}, {0, 1}, {"dhd", "dhdhz", entered + QStringList{"TransferDate"}, {}}},
        {&TFrmPRFLHZ::Member(), {2}, {0}, {"pr", "prhz", entered + QStringList{"PRDate"}, {}}},
        {&TfrmPurchaseorderflhz::Member(), {3}, {0, 2}, {"po", "pohz", entered + QStringList{"PODate", "ArrivalsDate"}, {}}},
        {&Tfrmpur_inflhz::Member(), {3}, {0, 2},
         {"pur_in", "pur_inhz", entered + QStringList{"WarehouseInDate", "ProductionDate"}, {"ProductionDate"}}},
        {&Tfrmorderflhz::Member(), {2}, {0, 2}, {"order", "orderhz", entered + QStringList{"OrderDate"}, {}}},
        {&Tfrmsaleflhz::Member(), {3}, {0, 2, 5, 6, 7}, {"xsd", "xsdhz", entered + QStringList{"SaleDate"}, {}}},
        {&TFrmPRODFLHZ::Member(), {4}, {0, 1}, {"a", "b", entered + QStringList{"OrderDate"}, {}}},
        {&TFrmOutReqFLHZ::Member(), {4}, {0, 1}, {"a", "b", entered + QStringList{"OutReqDate"}, {}}},
        {&TFrmSCPGFLHZ::Member(), {4}, {0, 1, 2, 3, 4, 5, 6},
         {"a", "b", entered + QStringList{"AssignDate", "StartDate", "EndDate"}, {"StartDate", "EndDate"}}},
    };
    std::vector<TBaseDataViewForm*> windows;
    std::vector<TSummaryView*> views;
    for (const TCase& c : cases) {
        views.push_back(OpenView(*c.Member, c.Groups, c.Sums, 1));
        windows.push_back(views.back());
    }
    tarvik::bench::ShowReportWindows(windows, true);
    tarvik::bench::TBareClient bare(station.Db->name());
    tarvik::bench::TReportWindowRuns runs;

    runs.RegisterPhase(6, windows, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();

    const auto explainAll = [&] {
        int faulty = 0, plans = 0;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            faulty += ExplainDateBases(conn, views[i], cases[i].Rules);
            plans += static_cast<int>(cases[i].Rules.DateFields.size());
        }
        std::printf("plans over %d months: %d of %d not as they should be\n", set.Months, faulty, plans);
    };
    explainAll();

    start = Clock::now();
    grow(24);
    std::printf("grown to %d months in %.1f s\n", set.Months, Since(start));
    runs.TimePhase(24, windows, bare);
    runs.PrintRatios(windows, 6, 24, 1.5, 1.2);
    explainAll();
    std::printf("stock-in dialog with 10,000 history entries opens in %.1f ms (median of 5)\n", DialogOpening());
    for (TBaseDataViewForm* w : windows) delete w;
    return 0;
}
