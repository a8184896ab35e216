// The stock ledgers over the report account set: month tables of 100,000 balance rows and, by
// default, 1,000,000 lines of every moving kind (purchase receipts, stock-ins, stock-outs,
// sales deliveries, transfers) over six months, then grown to 24 months of equal volume
// (TARVIK_BENCH_LINES sets the lines per kind of the six months for a smaller set).
//  - The monthly stock ledger (`kcmx`) for the latest quarter on its default view and state,
//    from the search to the totals shown, against the same statement fetched bare (bar 1.5);
//    its plan reads only the quarter's month tables.
//  - The many-goods receipt and issue ledger (`shpmx_mult`) for one month against its bare
//    statement (bar 1.5) and at 24 months against 6 (bar 1.2); its plan reads each header's
//    KeepingAccountDate key as a range and the lines by their primary key's prefix, no line
//    table in full.
//  - The one-item ledger (`shpmx`) for one goods item and month, timed the same way; its plan
//    finds every line table's rows by the part-number keys.
//  - The sign normalisation a single month's search runs, with nothing to fix, while another
//    connection holds an exclusive lock on every row of that month table: it neither waits
//    nor takes a row lock.

#include "bench/support/BenchReportWindows.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/data/DataSet.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"
#include "reports/ReportIndexes.h"
#include "reports/stock/StockReports.h"
#include "reports/stock/TFrmShowKCMX.h"
#include "reports/stock/TFrmShowShpmx.h"
#include "reports/stock/TFrmShowShpmx_mult.h"
#include "tests/support/ReportAccountSet.h"
#include "tests/support/ServerConnection.h"

#include <QApplication>
#include <QSet>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::bench::TPlanRow;
using tarvik::test::TReportAccountSet;

double Since(Clock::time_point AStart) { return std::chrono::duration<double>(Clock::now() - AStart).count(); }

const QStringList kLineTables = {"pur_in", "rkd", "ckd", "xsd", "dhd"};
const QStringList kHeaderTables = {"pur_inhz", "rkdhz", "ckdhz", "xsdhz", "dhdhz"};

// The tables a plan reads, derived tables and union results left out.
QSet<QString> PlanTables(const std::vector<TPlanRow>& APlan) {
    QSet<QString> tables;
    for (const TPlanRow& row : APlan)
        if (row.Table != QLatin1String("NULL") && !row.Table.startsWith(QLatin1Char('<'))) tables << row.Table;
    return tables;
}

// The monthly ledger's plan: the quarter's month tables and the goods and suppliers, nothing else.
QStringList KcmxFaults(const std::vector<TPlanRow>& APlan, const QStringList& AMonthTables) {
    QStringList faults;
    const QSet<QString> read = PlanTables(APlan);
    for (const QString& t : read)
        if (!AMonthTables.contains(t) && t != QLatin1String("wz") && t != QLatin1String("gfdw"))
            faults << "reads " + t;
    for (const QString& t : AMonthTables)
        if (!read.contains(t)) faults << "misses " + t;
    return faults;
}

// The many-goods ledger's plan: every header by a range on its KeepingAccountDate key, every
// line table by its primary key's prefix, none in full.
QStringList MultFaults(const std::vector<TPlanRow>& APlan) {
    QStringList faults;
    for (const TPlanRow& row : APlan)
        if (kLineTables.contains(row.Table) && row.Type == QLatin1String("ALL")) faults << "full scan of " + row.Table;
    for (int i = 0; i < kLineTables.size(); ++i) {
        bool range = false, byKey = false;
        for (const TPlanRow& row : APlan) {
            if (row.Table == kHeaderTables[i] && row.Type == QLatin1String("range") &&
                row.Key.compare(QLatin1String("KeepingAccountDate"), Qt::CaseInsensitive) == 0)
                range = true;
            if (row.Table == kLineTables[i] && (row.Type == QLatin1String("ref") || row.Type == QLatin1String("eq_ref")) &&
                row.Key == QLatin1String("PRIMARY"))
                byKey = true;
        }
        if (!range) faults << "no range on " + kHeaderTables[i] + ".KeepingAccountDate";
        if (!byKey) faults << kLineTables[i] + " not by its primary key";
    }
    return faults;
}

// The one-item ledger's plan: every line table by a key leading with PartNumber (the part
// number key or the stock key), none in full.
QStringList OneItemFaults(const std::vector<TPlanRow>& APlan) {
    QStringList faults;
    for (const QString& t : kLineTables) {
        bool byPart = false;
        for (const TPlanRow& row : APlan) {
            if (row.Table != t) continue;
            if (row.Type == QLatin1String("ALL")) faults << "full scan of " + t;
            if ((row.Type == QLatin1String("ref") || row.Type == QLatin1String("range")) &&
                (row.Key.compare(QLatin1String("PartNumber"), Qt::CaseInsensitive) == 0 ||
                 row.Key.startsWith(QLatin1String("Stock"), Qt::CaseInsensitive)))
                byPart = true;
        }
        if (!byPart) faults << t + " not by a part-number key";
    }
    return faults;
}

void PrintFaults(const char* AWhat, const QStringList& AFaults) {
    std::printf("  -> %s: %s\n", AWhat, AFaults.isEmpty() ? "as it should" : AFaults.join("; ").toUtf8().constData());
}

double Status(tarvik::mysql::TMyConnection& AConn, const char* AName) {
    tarvik::mysql::TMyQuery q(AConn);
    q.Open(QStringLiteral("show global status like '%1'").arg(QLatin1String(AName)));
    return q.RecordCount() ? q.Value(0, 1).AsFloat() : -1;
}

// A single month's ledger search runs the sign normalisation. Another connection holds an
// exclusive lock on every row of the month table, as a posting holds the rows it changes: the
// normalisation with nothing to fix must neither wait nor lock.
void NormalisationTakesNoLock(const QString& ADatabase, TFrmShowKCMX* AKcmx, const QDate& AMonth) {
    const QString table = posting::MonthTableName(AMonth);
    tarvik::mysql::TMyConnection holder;
    holder.Open(tarvik::test::connectionParams(ADatabase));
    holder.StartTransaction();
    {
        tarvik::mysql::TMyQuery q(holder);
        q.Open(QStringLiteral("select PartNumber from `%1` for update").arg(table));
        std::printf("\nnormalisation: another connection holds the locks of all %d rows of `%s`\n", q.RecordCount(),
                    table.toUtf8().constData());
    }
    // Waiting at most 5 s instead of the server's default, should anything wait.
    DM->dmglobal.ExecSQL(QStringLiteral("set session innodb_lock_wait_timeout=5"));
    const double waitsBefore = Status(holder, "Innodb_row_lock_waits");
    auto start = Clock::now();
    const bool ok = stockledger::NormaliseShortageSigns(table);
    const double bare = Since(start) * 1000;
    AKcmx->FrameDateTimeSearch1->SetDateRangeIndex(AMonth.year() * 100 + AMonth.month());
    start = Clock::now();
    AKcmx->DoSearch();
    const double search = Since(start) * 1000;
    const double waits = Status(holder, "Innodb_row_lock_waits") - waitsBefore;
    std::printf("normalisation alone %.1f ms (%s); the month's ledger search %.1f ms, %lld rows; row lock waits "
                "meanwhile %.0f -> %s\n",
                bare, ok ? "ok" : "failed", search, static_cast<long long>(AKcmx->DataSource1()->RecordCount()), waits,
                ok && waits == 0 && search < 5000 ? "no wait, no lock" : "WAITED OR FAILED");
    holder.Rollback();
    DM->dmglobal.ExecSQL(QStringLiteral("set session innodb_lock_wait_timeout=default"));
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TReportBenchProgram program(argc, argv);
    bAutoCompletePartNumber = false;

    tarvik::bench::TBenchWorkstation station;
    if (!station.Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    const QDate today = QDate::currentDate();
    TReportAccountSet set;
    set.LastMonth = QDate(today.year(), today.month(), 1);
    set.LinesPerMonth = tarvik::bench::BenchLinesPerSixMonths(6 * TReportAccountSet::kLinesPerDocument) / 6;
    BusinessDateTime = QDateTime(set.LastMonth.addDays(27), QTime(18, 0));
    const auto grow = [&set](tarvik::mysql::TMyConnection& AConn, int AMonths) {
        set.GrowTo(AConn, tarvik::test::TReportKind::StockIn, AMonths);
        set.GrowIssuesTo(AConn, AMonths);
        set.GrowPurchasesTo(AConn, AMonths);
    };

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(station.Db->name()));
    auto start = Clock::now();
    set.SeedMasterData(conn);
    grow(conn, 6);
    AddReportIndexes(conn);
    std::printf("seeded 6 month tables of %d rows and 6 months of receipts, stock-ins, stock-outs, deliveries and "
                "transfers, %d lines each per month (%d each in all) in %.1f s\n",
                TReportAccountSet::kGoods * TReportAccountSet::kPositions, set.LinesPerMonth, set.LinesPerMonth * 6,
                Since(start));

    // The latest quarter: its month tables are those the ledger may read.
    const QDate last = set.LastMonth;
    const int quarter = (last.month() - 1) / 3 + 1;
    const QDate quarterStart(last.year(), quarter * 3 - 2, 1);
    const QStringList quarterTables = stockledger::MonthTables(quarterStart, last);

    auto* kcmx = new TFrmShowKCMX(nullptr, false);
    auto* mult = new TFrmShowShpmx_mult(nullptr, false);
    auto* one = new TFrmShowShpmx(nullptr, false);
    const std::vector<TBaseDataViewForm*> windows = {kcmx, mult, one};
    tarvik::bench::ShowReportWindows(windows, false);
    kcmx->FrameDateTimeSearch1->SetDateRangeIndex(last.year() * 1000 + quarter);
    mult->FrameDateTimeSearch1->SetDateRangeIndex(26);  // this month
    one->FrameDateTimeSearch1->SetDateRangeIndex(26);
    // As its action opens it: state 1 (posted), basis 1 (the posting date).
    one->FrameDateTimeSearch1->SetStatIndex(1);
    one->FrameDateTimeSearch1->SetDateByIndex(1);
    one->EdtPartNumber->setText(QStringLiteral("G00042"));
    std::printf("kcmx: %s to %s, view %d, state %d; shpmx_mult and shpmx: %s to %s\n",
                kcmx->FromMonth().toUtf8().constData(), kcmx->ToMonth().toUtf8().constData(), kcmx->View(),
                kcmx->FrameDateTimeSearch1->StatIndex(),
                mult->FrameDateTimeSearch1->sDateTimeFrom().toUtf8().constData(),
                mult->FrameDateTimeSearch1->sDateTimeTo().toUtf8().constData());

    tarvik::bench::TBareClient bare(station.Db->name());
    tarvik::bench::TReportWindowRuns runs;
    runs.RegisterPhase(6, windows, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();

    const auto explainAll = [&] {
        kcmx->GetBaseSQLStr();
        PrintFaults("kcmx reads only the quarter's tables",
                    KcmxFaults(tarvik::bench::ExplainWindow(conn, kcmx), quarterTables));
        mult->GetBaseSQLStr();
        PrintFaults("shpmx_mult", MultFaults(tarvik::bench::ExplainWindow(conn, mult)));
        one->GetBaseSQLStr();
        PrintFaults("shpmx by part number", OneItemFaults(tarvik::bench::ExplainWindow(conn, one)));
    };
    explainAll();

    start = Clock::now();
    grow(conn, 24);
    std::printf("grown to %d months in %.1f s\n", set.Months, Since(start));
    runs.TimePhase(24, windows, bare);
    runs.PrintRatios(windows, 6, 24, 1.5, 1.2);
    std::printf("(the bar of 24 months over 6 is shpmx_mult's; the quarter's kcmx reads its own three tables)\n");
    explainAll();
    NormalisationTakesNoLock(station.Db->name(), kcmx, last);
    for (TBaseDataViewForm* w : windows) delete w;
    return 0;
}
