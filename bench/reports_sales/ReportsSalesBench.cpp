// The sales delivery detail, both delivery summaries, the performance per salesman and the
// sales per month and per day over the report account set (1,000,000 delivery lines over six
// months with their posted cost, the lines of every tenth delivery drawing a batch, then grown
// to 24 months of equal volume): one month searched in each window, from the search to the
// totals shown, against the same statement fetched by the bare client library in the same run
// (bar 1.5), and the 24-month figure against the 6-month one (bar 1.2). Then the plan of every
// window's statement for each date basis, checked: the header's date key read as a range, the
// lines found by their primary key's prefix, the reversal sub-select on the reversal key, no
// full scan of `xsd`. Last, moving through 1,000 rows of the detail, each move rereading the
// batches the line drew, against the same batch statement sent bare (bar 2 per move).

#include "bench/support/BenchBareGrid.h"
#include "bench/support/BenchReportWindows.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "reports/ReportIndexes.h"
#include "reports/TBatchPane.h"
#include "reports/sales/SalesDeliveryReports.h"
#include "reports/sales/SalesPeriodReports.h"
#include "tests/support/ReportAccountSet.h"
#include "tests/support/ServerConnection.h"

#include <QApplication>
#include <QHeaderView>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::bench::TPlanRow;
using tarvik::test::TReportAccountSet;

double Since(Clock::time_point AStart) { return std::chrono::duration<double>(Clock::now() - AStart).count(); }

const QStringList kDateFields = {"OperatDate", "KeepingAccountDate", "SaleDate"};

// The lines of every tenth delivery of the months [AFrom, ATo) each drew one batch of a
// stock-in: the batch row and its trace under the out movement "Sale".
void AddSaleBatches(tarvik::mysql::TMyConnection& AConn, const TReportAccountSet& ASet, int AFrom, int ATo) {
    for (int m = AFrom; m < ATo; ++m) {
        const QString yymm = ASet.Month(m).toString(QStringLiteral("yyMM"));
        const QString id = QStringLiteral("%1+substr(VoucherNO,6,5)*10+NO-1").arg((m + 1) * 1000000);
        const QString lines =
            QStringLiteral("from xsd where VoucherNO like 'S%1%' and substr(VoucherNO,6,5) mod 10=3").arg(yymm);
        AConn.ExecSQL(QStringLiteral("insert into kcmx (id,LotNo,ProductionDate,StockingDate,PartNumber,WarehouseCode,"
                                     "PositionCode,Quantity,VoucherName,InVoucherNO) select %1,concat('L',substr("
                                     "VoucherNO,2)),'%2','%2',PartNumber,WarehouseCode,PositionCode,0,'In',concat('R',"
                                     "substr(VoucherNO,2)) ")
                          .arg(id, ASet.Month(m).toString(QStringLiteral("yyyy-MM-dd"))) +
                      lines);
        AConn.ExecSQL(QStringLiteral("insert into batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) "
                                     "select VoucherNO,NO,%1,Quantity,'Sale' ")
                          .arg(id) +
                      lines);
    }
    AConn.ExecSQL(QStringLiteral("analyze table kcmx,batchtrace"));
}

// What the plans of a window must show.
struct TPlanRules {
    bool Reversal = false;  // the statement leaves the reversal pairs out by a sub-select
};

QStringList PlanFaults(const std::vector<TPlanRow>& APlan, const TPlanRules& R, int ADateBy) {
    QStringList faults;
    const QString dateField = kDateFields.value(ADateBy);
    bool dateRange = false, linesByKey = false, reversalByKey = !R.Reversal;
    for (const TPlanRow& row : APlan) {
        if (row.Table == QLatin1String("xsd") && row.Type == QLatin1String("ALL")) faults << "full scan of xsd";
        if (row.Table == QLatin1String("xsdhz") && row.Type == QLatin1String("ALL"))
            faults << "full scan of xsdhz";
        if (row.Table == QLatin1String("xsdhz") && row.Type == QLatin1String("range") &&
            row.Key.compare(dateField, Qt::CaseInsensitive) == 0)
            dateRange = true;
        if (row.Table == QLatin1String("xsd") && (row.Type == QLatin1String("ref") || row.Type == QLatin1String("eq_ref")) &&
            row.Key == QLatin1String("PRIMARY"))
            linesByKey = true;
        if (row.Table == QLatin1String("xsdhz") && row.Key.compare(QLatin1String("OffsetedVoucherNO"), Qt::CaseInsensitive) == 0)
            reversalByKey = true;
    }
    if (!dateRange) faults << "no range on xsdhz." + dateField;
    if (!linesByKey) faults << "lines not by their primary key";
    if (!reversalByKey) faults << "reversal sub-select not on OffsetedVoucherNO";
    return faults;
}

// The plans of the window's date bases, checked (with AReversal also with the reversal button
// up); the number of faulty plans, the plans counted in APlans.
int ExplainDateBases(tarvik::mysql::TMyConnection& AConn, TBaseDataViewForm* AWindow, bool AReversal, int& APlans) {
    int faulty = 0;
    for (const bool up : AReversal ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
        AWindow->chkHideOffset->setChecked(!up);
        for (int by = 0; by < kDateFields.size(); ++by) {
            AWindow->FrameDateTimeSearch1->SetDateByIndex(by);
            AWindow->GetBaseSQLStr();
            const QString label = "by " + kDateFields.value(by) + (up ? " without reversal pairs" : "");
            const QStringList faults =
                PlanFaults(tarvik::bench::ExplainWindow(AConn, AWindow, label), TPlanRules{up}, by);
            std::printf("  -> %s\n", faults.isEmpty() ? "as it should" : faults.join("; ").toUtf8().constData());
            ++APlans;
            if (!faults.isEmpty()) ++faulty;
        }
    }
    AWindow->chkHideOffset->setChecked(true);
    AWindow->FrameDateTimeSearch1->SetDateByIndex(0);
    AWindow->GetBaseSQLStr();
    return faulty;
}

// Moving through the detail's first AMoves rows, as the operator does row by row: each move
// rereads the line's batches and repaints. Against it the pane's statement of the same lines
// sent bare.
// With AUnpaintedOnly the unpainted moves alone are run, twenty times (for profiling).
void TimeBatchMoves(TFrmShowSaleMx* ADetail, tarvik::bench::TBareClient& ABare, int AMoves,
                    bool AUnpaintedOnly = false) {
    ADetail->DoSearch();
    tarvik::data::TDataSet& lines = ADetail->Query1;
    std::vector<QByteArray> statements;
    int withBatches = 0;
    lines.First();
    for (int i = 0; i < AMoves && !lines.Eof(); ++i, lines.Next()) {
        statements.push_back(QStringLiteral("select kcmx.LotNo,kcmx.VoucherName,batchtrace.Quantity,kcmx.InVoucherNO "
                                            "from batchtrace,kcmx where batchtrace.id=kcmx.id and "
                                            "batchtrace.outvoucherno=\"%1\" and batchtrace.VoucherName=\"Sale\" and "
                                            "batchtrace.no=%2")
                                 .arg(EscapeSQLStr(lines.FieldByName(QStringLiteral("VoucherNO")).AsString()))
                                 .arg(lines.FieldByName(QStringLiteral("NO")).AsInteger())
                                 .toUtf8());
    }
    // AShown: every move is painted before the next (the operator's pace); else the moves alone,
    // each rereading the batches.
    const auto window = [&](bool AShown) {
        lines.First();
        QApplication::processEvents();
        withBatches = 0;
        const auto start = Clock::now();
        for (size_t i = 1; i < statements.size(); ++i) {
            lines.Next();
            if (AShown) QApplication::processEvents();
            if (ADetail->Batches->PanelDetail->isVisibleTo(ADetail)) ++withBatches;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        QApplication::processEvents();
        return ms / double(statements.size() - 1);
    };
    const auto bare = [&] {
        const auto start = Clock::now();
        for (size_t i = 1; i < statements.size(); ++i) ABare.Run(statements[i]);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(statements.size() - 1);
    };
    if (AUnpaintedOnly) {
        std::vector<double> alone;
        for (int i = 0; i < 20; ++i) alone.push_back(window(false));
        std::printf("moving through %zu detail rows unpainted: %.3f ms per move\n", statements.size() - 1,
                    tarvik::bench::Median(alone));
        return;
    }
    window(true);
    window(false);
    bare();
    std::vector<double> shown, alone, b;
    for (int i = 0; i < 5; ++i) {
        shown.push_back(window(true));
        alone.push_back(window(false));
        b.push_back(bare());
    }
    const double ms = tarvik::bench::Median(shown), ma = tarvik::bench::Median(alone), mb = tarvik::bench::Median(b);
    std::printf("moving through %zu detail rows (%d with batches): per move painted %.3f ms, unpainted %.3f ms, bare "
                "batch lookup %.3f ms; ratios %.2f and %.2f (bar 2.0)\n",
                statements.size() - 1, withBatches, ms, ma, mb, mb > 0 ? ms / mb : 0, mb > 0 ? ma / mb : 0);

    // The floor: a plain table view of the grid's size over as many rows, moved by the Down key
    // painted and unpainted, with the bare lookup beside it.
    TDBGridH* grid = ADetail->DBGrid1;
    int columns = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) ++columns;
    const int width = columns ? grid->horizontalHeader()->length() / columns : 80;
    const int moves = int(statements.size() - 1);
    const double vs = tarvik::bench::BareGridMsPerMove(grid->size(), grid->DefaultRowHeight(), grid->model()->rowCount(),
                                                       columns, width, moves, true);
    const double va = tarvik::bench::BareGridMsPerMove(grid->size(), grid->DefaultRowHeight(), grid->model()->rowCount(),
                                                       columns, width, moves, false);
    std::printf("a plain table view of the grid's size over %d rows: per Down key painted %.3f ms, unpainted %.3f ms; "
                "with the bare lookup ratios %.2f and %.2f (the floor)\n",
                grid->model()->rowCount(), vs, va, mb > 0 ? (vs + mb) / mb : 0, mb > 0 ? (va + mb) / mb : 0);
    // The same view with the bare lookup of the row moved to after each key, as a window pays
    // them: one beside the other.
    const auto lookup = [&](int AMove) { ABare.Run(statements[size_t(AMove) % statements.size()]); };
    const double bs = tarvik::bench::BareGridMsPerMove(grid->size(), grid->DefaultRowHeight(), grid->model()->rowCount(),
                                                       columns, width, moves, true, lookup);
    const double ba = tarvik::bench::BareGridMsPerMove(grid->size(), grid->DefaultRowHeight(), grid->model()->rowCount(),
                                                       columns, width, moves, false, lookup);
    std::printf("the plain table view with the bare lookup after each key: per move painted %.3f ms, unpainted %.3f ms; "
                "ratios %.2f and %.2f to the bare lookup alone (the floor); the window against it %.2f and %.2f\n",
                bs, ba, mb > 0 ? bs / mb : 0, mb > 0 ? ba / mb : 0, bs > 0 ? ms / bs : 0, ba > 0 ? ma / ba : 0);
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TReportBenchProgram program(argc, argv);

    tarvik::bench::TBenchWorkstation station;
    if (!station.Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    CurrentUser.SellingDetail = 1;
    const QDate today = QDate::currentDate();
    TReportAccountSet set;
    set.LinesPerMonth = tarvik::bench::BenchLinesPerSixMonths(6000) / 6;
    set.LastMonth = QDate(today.year(), today.month(), 1);
    BusinessDateTime = QDateTime(set.LastMonth.addDays(27), QTime(18, 0));

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(station.Db->name()));
    auto start = Clock::now();
    set.SeedMasterData(conn);
    set.GrowIssuesTo(conn, 6);
    AddSaleBatches(conn, set, 0, 6);
    AddReportIndexes(conn);
    std::printf("seeded %d months of %d delivery lines (and as many stock-out and transfer lines) in %.1f s\n",
                set.IssueMonths, set.LinesPerMonth, Since(start));

    auto* detail = new TFrmShowSaleMx(nullptr, false);
    auto* summary = new TFrmShowSaleHz(nullptr, false);
    auto* perCustomer = new TFrmShowxskhwzhz(nullptr, false);
    auto* performance = new TFrmShowXsyj(nullptr, false);
    auto* months = new TFrmShowMonthSaleroom(nullptr, false);
    auto* days = new TFrmShowDailySale(nullptr, false);
    const std::vector<TBaseDataViewForm*> windows = {detail, summary, perCustomer, performance, months, days};
    tarvik::bench::ShowReportWindows(windows, true);
    tarvik::bench::TBareClient bare(station.Db->name());
    tarvik::bench::TReportWindowRuns runs;

    // For profiling: TARVIK_BENCH_PROFILE "moves" moves through the detail's rows three times,
    // "unpainted" only unpainted (a smaller set through TARVIK_BENCH_LINES); nothing else is run.
    const QByteArray profile = qgetenv("TARVIK_BENCH_PROFILE");
    if (profile == "moves" || profile == "unpainted") {
        for (int i = 0; i < 3; ++i) TimeBatchMoves(detail, bare, 1001, profile == "unpainted");
        for (TBaseDataViewForm* w : windows) delete w;
        return 0;
    }
    runs.RegisterPhase(6, windows, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();

    const auto explainAll = [&] {
        int plans = 0;
        int faulty = ExplainDateBases(conn, detail, false, plans);
        for (TBaseDataViewForm* w : {static_cast<TBaseDataViewForm*>(summary), static_cast<TBaseDataViewForm*>(perCustomer),
                                     static_cast<TBaseDataViewForm*>(performance), static_cast<TBaseDataViewForm*>(months),
                                     static_cast<TBaseDataViewForm*>(days)})
            faulty += ExplainDateBases(conn, w, true, plans);
        std::printf("plans over %d months: %d of %d not as they should be\n", set.IssueMonths, faulty, plans);
    };
    explainAll();
    TimeBatchMoves(detail, bare, 1001);

    start = Clock::now();
    set.GrowIssuesTo(conn, 24);
    AddSaleBatches(conn, set, 6, 24);
    std::printf("grown to %d months in %.1f s\n", set.IssueMonths, Since(start));
    runs.TimePhase(24, windows, bare);
    runs.PrintRatios(windows, 6, 24, 1.5, 1.2);
    explainAll();
    TimeBatchMoves(detail, bare, 1001);
    for (TBaseDataViewForm* w : windows) delete w;
    return 0;
}
