// The real-time stock over the report account set (month tables of 100,000 rows; 1,000,000
// lines per moving kind over six months: stock-ins, purchase receipts, stock-outs, deliveries
// and transfers, with purchase orders; then grown to 24 months of equal volume;
// TARVIK_BENCH_LINES sets fewer lines for a trial). Sales orders, out requests and production
// orders (with their deliveries, quotations, requisitions and assignments) are seeded for the
// first six months only, so that view 0's open-order branches read real lines without the set
// doubling its size. As in a firm's history, only the orders of the latest two months hold
// open remainders; the earlier ones are done in full. View 2 at a cut-off in the middle of the latest month,
// from the search to the totals shown, against the same statement run and fetched by the bare
// client library in the same run, the two in turns (so that neither runs on a buffer pool the
// other has just filled, nor alone pays for the one the growth left); view 0 (open orders and last dates) and the stock ledger of
// the latest month timed directly, with each branch of their union timed on its own and its
// share, beside the earlier statements (view 0's last dates and the ledger's figures from every
// line met with its header, every branch row met with the goods) run in the same phase and
// giving the same rows. Prints the medians, the ratios to the bare statement and of 24 months to 6 (as soon
// as view 2 is measured at 24 months), and the plans of the statements, each with whether it
// reads as it should.

#include "bench/support/BenchMedians.h"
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
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::bench::TPlanRow;
using tarvik::test::TReportAccountSet;

double Since(Clock::time_point AStart) { return std::chrono::duration<double>(Clock::now() - AStart).count(); }

// How many times the statements that read the history are timed: one warm run, then three
// (seconds to tens of seconds each over the six months). Over the grown set the ledger, where
// each run takes minutes, is timed once (TARVIK_BENCH_GROWN_RUNS=3 for the median there too);
// view 0 keeps its warm run and three.
int g_runs = 3;
int g_ledgerRuns = 3;

// The window's search run as often as the phase says; prints the median and the rows, and
// returns the median.
double TimeSearch(const char* ALabel, TBaseDataViewForm* AWindow, int AMonths) {
    if (g_runs > 1) AWindow->DoSearch();
    std::vector<double> ms;
    for (int i = 0; i < g_runs; ++i) {
        const auto start = Clock::now();
        AWindow->DoSearch();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double median = tarvik::bench::Median(ms);
    std::printf("%s %d months: median %.1f ms, %d rows\n", ALabel, AMonths, median, AWindow->DataSource1()->RecordCount());
    return median;
}

// The moving kinds' line and header tables.
const QStringList kLines = {"pur_in", "rkd", "ckd", "xsd", "dhd"};
const QStringList kHeaders = {"pur_inhz", "rkdhz", "ckdhz", "xsdhz", "dhdhz"};
const QStringList kOrderLines = {"purchaseorder", "order", "outreq", "productionorder"};

bool IsMonthTable(const QString& ATable) {
    static const QRegularExpression month(QStringLiteral("^\\d{6}$"));
    return month.match(ATable).hasMatch();
}
// The row reads its table by the key: a range or a lookup (a rowid filter of a second key
// beside it, "range|filter", counts by the first).
bool ByKey(const TPlanRow& R, const char* AKey) {
    const QString type = R.Type.section(QLatin1Char('|'), 0, 0);
    return (type == QLatin1String("ref") || type == QLatin1String("eq_ref") || type == QLatin1String("range") ||
            type == QLatin1String("ref_or_null")) &&
           R.Key.section(QLatin1Char('|'), 0, 0).compare(QLatin1String(AKey), Qt::CaseInsensitive) == 0;
}

// What a branch of the union does, read from its text.
enum class TBranchKind { MonthTable, Correction, Unposted, Order, LastDates, Goods, Opening, History };

TBranchKind KindOf(const QString& ABranch) {
    static const QRegularExpression month(QStringLiteral("from `\\d{6}`"));
    if (month.match(ABranch).hasMatch()) return TBranchKind::MonthTable;
    // The ledger's passes read the lines through the same key as view 0's last dates.
    if (ABranch.contains(QLatin1String("as FirstQuantity")) && !ABranch.contains(QLatin1String("from qckc"))) return TBranchKind::History;
    if (ABranch.contains(QLatin1String("force index (LastDates)"))) return TBranchKind::LastDates;
    if (ABranch.contains(QLatin1String("from qckc"))) return TBranchKind::Opening;
    if (ABranch.contains(QLatin1String("from wz"))) return TBranchKind::Goods;
    if (ABranch.contains(QLatin1String("RemainingQuantity<>0"))) return TBranchKind::Order;
    if (ABranch.contains(QLatin1String("KeepingAccountDate is null"))) return TBranchKind::Unposted;
    if (ABranch.contains(QLatin1String("KeepingAccountDate is not null"))) return TBranchKind::Correction;
    if (ABranch.contains(QLatin1String("as lastInDate"))) return TBranchKind::LastDates;
    return TBranchKind::History;
}

// A branch's name: what it reads and what for.
QString BranchName(const QString& ABranch) {
    static const QRegularExpression from(QStringLiteral("from (`?\\w+`?)"));
    static const QRegularExpression place(QStringLiteral("(\\w+) as WarehouseCode"));
    const QString table = from.match(ABranch).captured(1);
    const QString side = place.match(ABranch).captured(1);
    const QString where = side.startsWith(QLatin1String("Source")) ? QStringLiteral(" source")
                          : side.startsWith(QLatin1String("Target")) ? QStringLiteral(" target")
                                                                     : QString();
    switch (KindOf(ABranch)) {
    case TBranchKind::MonthTable: return QStringLiteral("month table ") + table;
    case TBranchKind::Opening: return QStringLiteral("opening stock");
    case TBranchKind::Goods: return QStringLiteral("goods without stock");
    case TBranchKind::Order:
        return table + (ABranch.contains(QLatin1String("lockQOH")) ? QStringLiteral(" locked") : QStringLiteral(" open lines"));
    case TBranchKind::Unposted: return table + where + QStringLiteral(" unposted up to the cut-off");
    case TBranchKind::Correction: return table + where + QStringLiteral(" posted after the cut-off");
    case TBranchKind::LastDates:
        if (ABranch.contains(QLatin1String("force index (LastDates)"))) {
            static const QRegularExpression lines(QStringLiteral("from (\\w+) l force index \\(LastDates\\)"));
            return lines.match(ABranch).captured(1) + (ABranch.contains(QLatin1String("as lastInDate,NULL")) ? QStringLiteral(" last receipt")
                                                                                                            : QStringLiteral(" last issue")) +
                   QStringLiteral(" by the lines' key");
        }
        return table + where + QStringLiteral(" last dates");
    case TBranchKind::History: return table + where + QStringLiteral(" opening, movement and closing");
    }
    return table;
}

// The faults of a plan's rows that read the moving kinds' lines and headers to correct a
// month table: a header by its posting moment (a range, or the unposted ones by null; on the
// business basis the range of its own date after the cut-off serves as well, or both keys
// merged), the lines by their primary key's prefix.
void CorrectionFaults(const std::vector<TPlanRow>& APlan, QStringList& AFaults) {
    const QStringList businessDates = {"WarehouseInDate", "WarehouseInDate", "WarehouseOutDate", "SaleDate", "TransferDate"};
    for (const TPlanRow& r : APlan) {
        if (kLines.contains(r.Table) && !ByKey(r, "PRIMARY"))
            AFaults << QStringLiteral("%1 lines read %2 by %3, not by their primary key").arg(r.Table, r.Type, r.Key);
        const int header = int(kHeaders.indexOf(r.Table));
        if (header < 0) continue;
        const bool merged = r.Type == QLatin1String("index_merge") && r.Key.contains(QLatin1String("KeepingAccountDate"));
        if (!merged && !ByKey(r, "KeepingAccountDate") && !ByKey(r, businessDates[header].toLatin1().constData()))
            AFaults << QStringLiteral("%1 read %2 by %3, not by its dates").arg(r.Table, r.Type, r.Key);
    }
}

int MonthTables(const std::vector<TPlanRow>& APlan) {
    return int(std::count_if(APlan.begin(), APlan.end(), [](const TPlanRow& r) { return IsMonthTable(r.Table); }));
}

// The faults of a branch's plan by what the branch does. The last dates and the ledger's
// passes read every posted line by their design: their lines only need to meet their headers
// by a key.
QStringList BranchFaults(TBranchKind AKind, const std::vector<TPlanRow>& APlan) {
    QStringList faults;
    switch (AKind) {
    case TBranchKind::MonthTable:
        if (MonthTables(APlan) != 1) faults << QStringLiteral("%1 month tables read").arg(MonthTables(APlan));
        break;
    case TBranchKind::Correction:
    case TBranchKind::Unposted: CorrectionFaults(APlan, faults); break;
    case TBranchKind::Order:
        // The order's lines are a, its headers b.
        for (const TPlanRow& r : APlan) {
            if (r.Table == QLatin1String("a") && (!ByKey(r, "RemainingQuantity") || !r.Extra.contains(QLatin1String("Using index"))))
                faults << QStringLiteral("lines read %1 by %2 (%3), not by RemainingQuantity alone").arg(r.Type, r.Key, r.Extra);
            if (r.Table == QLatin1String("b") && !ByKey(r, "PRIMARY"))
                faults << QStringLiteral("headers read %1 by %2, not by their primary key").arg(r.Type, r.Key);
        }
        break;
    case TBranchKind::LastDates:
        // By the lines' key: each goods item's lines through (goods, date, posting moment).
        if (std::any_of(APlan.begin(), APlan.end(), [](const TPlanRow& r) { return kLines.contains(r.Table) || r.Table == QLatin1String("l"); })) {
            for (const TPlanRow& r : APlan)
                if ((kLines.contains(r.Table) || r.Table == QLatin1String("l")) && !ByKey(r, "LastDates") && !ByKey(r, "PRIMARY"))
                    faults << QStringLiteral("lines read %1 by %2, not by their key").arg(r.Type, r.Key);
            break;
        }
        [[fallthrough]];
    case TBranchKind::History: {
        bool joined = false, headers = false;
        for (const TPlanRow& r : APlan) {
            if ((kLines.contains(r.Table) || kHeaders.contains(r.Table)) && ByKey(r, "PRIMARY")) joined = true;
            if (kHeaders.contains(r.Table)) headers = true;
        }
        if (headers && !joined) faults << QStringLiteral("lines and headers not joined by a key");
        // Read alone, by the posting moment each carries, the lines come from the key that
        // holds their goods, moment, places and figures, never from their rows.
        if (!headers)
            for (const TPlanRow& r : APlan)
                if (kLines.contains(r.Table) && (r.Key.compare(QLatin1String("LastDates"), Qt::CaseInsensitive) != 0 ||
                                                 !r.Extra.contains(QLatin1String("Using index"))))
                    faults << QStringLiteral("%1 lines read %2 by %3 (%4), not from the key of their figures").arg(r.Table, r.Type, r.Key, r.Extra);
        break;
    }
    case TBranchKind::Goods:
    case TBranchKind::Opening: break;
    }
    return faults;
}

void PrintVerdict(const QStringList& AFaults, bool AByDesign = false) {
    std::printf("  -> %s\n", !AFaults.isEmpty() ? AFaults.join(QStringLiteral("; ")).toUtf8().constData()
                             : AByDesign      ? "as it should (reads the history by its design)"
                                              : "as it should");
}

// The plan of view 2's whole statement: the corrections on their keys, one month table.
int ExplainView2(tarvik::mysql::TMyConnection& AConn, TFrmShowSSKC* AStock, const char* ABasis) {
    const std::vector<TPlanRow> plan = tarvik::bench::ExplainWindow(AConn, AStock, QStringLiteral("view 2 ") + ABasis);
    QStringList faults;
    CorrectionFaults(plan, faults);
    if (MonthTables(plan) != 1) faults << QStringLiteral("%1 month tables read").arg(MonthTables(plan));
    PrintVerdict(faults);
    return faults.isEmpty() ? 0 : 1;
}

// Each branch's plan on its own; the number of faulty plans, the plans counted in APlans.
int ExplainBranches(tarvik::mysql::TMyConnection& AConn, const char* ALabel, const stockmoment::TStockStatement& AStatement,
                    int& APlans) {
    int faulty = 0;
    for (const QString& b : AStatement.Branches) {
        const TBranchKind kind = KindOf(b);
        std::printf("EXPLAIN %s branch: %s\n", ALabel, BranchName(b).toUtf8().constData());
        const QStringList faults = BranchFaults(kind, tarvik::bench::ExplainStatement(AConn, b));
        PrintVerdict(faults, kind == TBranchKind::LastDates || kind == TBranchKind::History);
        ++APlans;
        if (!faults.isEmpty()) ++faulty;
    }
    return faulty;
}

// A statement run by the bare client as often as the phase says: the median.
double BareMedian(tarvik::bench::TBareClient& ABare, const QString& ASQL) {
    const QByteArray sql = ASQL.toUtf8();
    if (g_runs > 1) ABare.Run(sql);
    std::vector<double> ms;
    for (int i = 0; i < g_runs; ++i) {
        const auto start = Clock::now();
        ABare.Run(sql);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return tarvik::bench::Median(ms);
}

// Each branch run on its own by the bare client: its median and its share of the branches'
// sum.
void TimeBranches(tarvik::bench::TBareClient& ABare, const char* ALabel, const stockmoment::TStockStatement& AStatement,
                  int AMonths, double AWhole) {
    std::vector<double> medians;
    double sum = 0;
    for (const QString& b : AStatement.Branches) {
        medians.push_back(BareMedian(ABare, b));
        sum += medians.back();
    }
    std::printf("%s %d months: whole statement bare %.1f ms, its branches alone %.1f ms\n", ALabel, AMonths, AWhole, sum);
    for (size_t i = 0; i < medians.size(); ++i)
        std::printf("  %-52s %10.1f ms %5.1f %%\n", BranchName(AStatement.Branches[int(i)]).toUtf8().constData(), medians[i],
                    sum > 0 ? 100 * medians[i] / sum : 0);
    std::printf("  the union summed per goods and place, joined to the goods and fetched: the whole less its branches "
                "%.1f ms\n",
                AWhole - sum);
}

// How many of each order kind's lines are still open: the share the RemainingQuantity key
// leaves to read, against which the server weighs reading every header.
void PrintOpenLines(tarvik::mysql::TMyConnection& AConn) {
    for (const QString& t : kOrderLines) {
        tarvik::mysql::TMyQuery q(AConn);
        q.Open(QStringLiteral("select count(*),sum(RemainingQuantity<>0) from `%1`").arg(t));
        const double all = q.Value(0, 0).AsFloat(), open = q.Value(0, 1).AsFloat();
        std::printf("%s: %.0f lines, %.0f open (%.1f %%)\n", t.toUtf8().constData(), all, open, all > 0 ? 100 * open / all : 0);
    }
}

// The plans of every statement the windows send: view 2 on both bases as a whole, view 0's
// and the ledger's branches each on its own.
void ExplainAll(tarvik::mysql::TMyConnection& AConn, TFrmShowSSKC* AStock, TFrmShowdiyKCMX* ALedger, int AMonths) {
    int plans = 2;
    int faulty = ExplainView2(AConn, AStock, "by posting date");
    AStock->FrameDateTimeSearch1->SetDateByIndex(0);
    faulty += ExplainView2(AConn, AStock, "by business date");
    AStock->cboQOHView->setCurrentIndex(0);
    tarvik::bench::ExplainWindow(AConn, AStock, QStringLiteral("view 0 by business date, whole (its branches below)"));
    faulty += ExplainBranches(AConn, "view 0 by business date", stockmoment::RealtimeStockSQL(AStock->Question()), plans);
    AStock->FrameDateTimeSearch1->SetDateByIndex(1);
    faulty += ExplainBranches(AConn, "view 0 by posting date", stockmoment::RealtimeStockSQL(AStock->Question()), plans);
    AStock->cboQOHView->setCurrentIndex(2);
    faulty += ExplainBranches(AConn, "stock ledger", stockmoment::StockRangeSQL(ALedger->Question()), plans);
    std::printf("plans over %d months: %d of %d not as they should be\n", AMonths, faulty, plans);
    PrintOpenLines(AConn);
}

// The window's statement run bare: its median.
double TimeBare(tarvik::bench::TBareClient& ABare, const char* ALabel, TBaseDataViewForm* AWindow, int AMonths) {
    const double median = BareMedian(ABare, AWindow->BuildSQL());
    std::printf("%s %d months: bare statement median %.1f ms\n", ALabel, AMonths, median);
    return median;
}

// View 0 and the ledger of the latest month: the windows' searches, their bare statements
// and their branches.
void TimeOthers(tarvik::mysql::TMyConnection& AConn, tarvik::bench::TBareClient& ABare, TFrmShowSSKC* AStock, TFrmShowdiyKCMX* ALedger,
                int AMonths) {
    AStock->cboQOHView->setCurrentIndex(0);
    TimeSearch("real-time stock view 0", AStock, AMonths);
    const double view0 = TimeBare(ABare, "real-time stock view 0", AStock, AMonths);
    TimeBranches(ABare, "real-time stock view 0", stockmoment::RealtimeStockSQL(AStock->Question()), AMonths, view0);
    // The baseline: the earlier statement, whose last-date branches meet every line with its
    // header and whose branch rows each meet the goods.
    stockmoment::TStockQuestion earlier = AStock->Question();
    earlier.LastDatesByKey = earlier.SumBeforeGoods = false;
    const QString old = stockmoment::RealtimeStockSQL(earlier).Full();
    const double oldMs = BareMedian(ABare, old);
    std::printf("real-time stock view 0 %d months: %.1f ms, the earlier statement %.1f ms (%.3fx)\n", AMonths, view0, oldMs,
                oldMs > 0 ? view0 / oldMs : 0);
    TimeBranches(ABare, "real-time stock view 0, the earlier statement", stockmoment::RealtimeStockSQL(earlier), AMonths, oldMs);
    const auto digest = [&](const QString& ASQL, const QString& AColumns) {
        tarvik::mysql::TMyQuery q(AConn);
        q.Open(QStringLiteral("select count(*),sum(crc32(concat_ws('|',%1))) from (%2) x").arg(AColumns, ASQL));
        return q.Value(0, 0).AsString() + QLatin1Char('/') + q.Value(0, 1).AsString();
    };
    const auto compare = [&](const char* ALabel, const QString& ANew, const QString& AOld, const QString& AColumns) {
        const QString now = digest(ANew, AColumns), before = digest(AOld, AColumns);
        std::printf("%s %d months: rows (count/checksum) %s, the earlier statement's %s: %s\n", ALabel, AMonths, now.toUtf8().constData(),
                    before.toUtf8().constData(), now == before ? "the same" : "DIFFERENT");
    };
    compare("real-time stock view 0", AStock->BuildSQL(), old,
            QStringLiteral("PartNumber,round(Quantity,4),ifnull(lastInDate,'-'),ifnull(lastOutDate,'-'),round(WaitProdQty,4),round(LockQty,4),"
                           "round(WaitOutQty,4),round(WaitInQty,4),round(amount,4)"));
    AStock->cboQOHView->setCurrentIndex(2);
    const int view0Runs = g_runs;
    g_runs = g_ledgerRuns;
    TimeSearch("stock ledger of the latest month", ALedger, AMonths);
    const double ledger = TimeBare(ABare, "stock ledger of the latest month", ALedger, AMonths);
    TimeBranches(ABare, "stock ledger of the latest month", stockmoment::StockRangeSQL(ALedger->Question()), AMonths, ledger);
    // The baseline: the earlier statement, whose lines each meet their header for its posting
    // moment and whose branch rows each meet the goods.
    stockmoment::TRangeQuestion earlierRange = ALedger->Question();
    earlierRange.SumBeforeGoods = earlierRange.PostedLines = false;
    const QString oldLedger = stockmoment::StockRangeSQL(earlierRange).Full();
    const double oldLedgerMs = BareMedian(ABare, oldLedger);
    std::printf("stock ledger of the latest month %d months: %.1f ms, the earlier statement %.1f ms (%.3fx)\n", AMonths, ledger, oldLedgerMs,
                oldLedgerMs > 0 ? ledger / oldLedgerMs : 0);
    compare("stock ledger of the latest month", ALedger->BuildSQL(), oldLedger,
            QStringLiteral("PartNumber,WarehouseCode,PositionCode,round(FirstQuantity,4),round(FirstAmount,4),round(InStockingQuantity,4),"
                           "round(OutStockingQuantity,4),round(SaleQuantity,4),round(TranferQuantity,4),round(FinalQuantity,4),"
                           "round(FinalAmount,4)"));
    g_runs = view0Runs;
}

// Every moving kind the statements read up to AMonths months; with AOrders the kinds of order
// view 0 waits on besides the purchase orders as well.
void Grow(tarvik::mysql::TMyConnection& AConn, TReportAccountSet& ASet, int AMonths, bool AOrders) {
    const auto timed = [](const char* AWhat, const std::function<void()>& AGrow) {
        const auto start = Clock::now();
        AGrow();
        std::printf("  %s in %.1f s\n", AWhat, Since(start));
    };
    timed("stock-ins", [&] { ASet.GrowTo(AConn, tarvik::test::TReportKind::StockIn, AMonths); });
    timed("purchase orders and receipts", [&] { ASet.GrowPurchasesTo(AConn, AMonths); });
    timed("stock-outs, deliveries and transfers", [&] { ASet.GrowIssuesTo(AConn, AMonths); });
    if (!AOrders) return;
    timed("sales orders, quotations and deliveries", [&] { ASet.GrowSalesTo(AConn, AMonths); });
    timed("requisitions, production orders, assignments and out requests", [&] { ASet.GrowPlanningTo(AConn, AMonths); });
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TReportBenchProgram program(argc, argv);

    tarvik::bench::TBenchWorkstation station;
    if (!station.Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    const QDate today = QDate::currentDate();
    TReportAccountSet set;
    set.LinesPerMonth = tarvik::bench::BenchLinesPerSixMonths(6000) / 6;
    set.LastMonth = QDate(today.year(), today.month(), 1);
    set.OpenMonths = 2;
    BusinessDateTime = QDateTime(set.LastMonth.addDays(27), QTime(18, 0));

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(station.Db->name()));
    const int first = qEnvironmentVariableIntValue("TARVIK_BENCH_MONTHS") > 0 ? qEnvironmentVariableIntValue("TARVIK_BENCH_MONTHS") : 6;
    const int grown = first * 4;
    auto start = Clock::now();
    set.SeedMasterData(conn);
    Grow(conn, set, first, true);
    AddReportIndexes(conn);
    std::printf("seeded %d months of %d lines per moving kind in %.1f s\n", set.Months, set.LinesPerMonth, Since(start));

    auto* stock = new TFrmShowSSKC(nullptr, false);
    auto* ledger = new TFrmShowdiyKCMX(nullptr, false);
    tarvik::bench::ShowReportWindows({stock, ledger}, false);
    // The cut-off in the middle of the latest month (so that its corrections take back half a
    // month of documents), by posting date; the ledger over the latest month.
    stock->FrameDateTimeSearch1->SetdtDateTimeTo(QDateTime(set.LastMonth.addDays(14), QTime(12, 0)));
    stock->FrameDateTimeSearch1->SetDateByIndex(1);
    stock->FrameDateTimeSearch1->SetStatIndex(0);
    ledger->FrameDateTimeSearch1->SetDateRangeIndex(26);
    ledger->FrameDateTimeSearch1->SetStatIndex(0);
    tarvik::bench::TBareClient bare(station.Db->name());
    const std::vector<TBaseDataViewForm*> windows = {stock};
    tarvik::bench::TReportWindowRuns runs;

    runs.RegisterPhaseInTurns(first, windows, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();
    ExplainAll(conn, stock, ledger, first);
    // TARVIK_BENCH_OTHERS=last: view 0 and the ledger timed at 24 months only (they take minutes
    // each); =none: not timed at all.
    const QByteArray others = qgetenv("TARVIK_BENCH_OTHERS");
    const bool othersFirst = others != "last" && others != "none";
    if (othersFirst) TimeOthers(conn, bare, stock, ledger, first);

    start = Clock::now();
    Grow(conn, set, grown, false);
    std::printf("grown to %d months in %.1f s\n", set.Months, Since(start));
    runs.TimePhaseInTurns(grown, windows, bare);
    runs.PrintRatios(windows, first, grown, 1.5, 1.2);
    ExplainAll(conn, stock, ledger, grown);
    g_ledgerRuns = qEnvironmentVariableIntValue("TARVIK_BENCH_GROWN_RUNS") > 1 ? 3 : 1;
    std::printf("the ledger over %d months: %s\n", grown, g_ledgerRuns == 1 ? "one run each, not warmed" : "median of three after a warm run");
    if (others != "none") TimeOthers(conn, bare, stock, ledger, grown);
    delete stock;
    delete ledger;
    return 0;
}
