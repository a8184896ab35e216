// The stock-in detail and summary over the report account set (1,000,000 stock-in lines over
// six months, then grown to 24 months of equal volume): one month searched in each window,
// from the search to the totals shown, against the same statement run and fetched by the bare
// client library in the same run. Prints the medians of the warm runs, the ratios to the bare
// statement and of 24 months to 6, and the plans of the windows' statements.

#include "bench/support/BenchMedians.h"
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
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <mysql.h>

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::test::TReportAccountSet;

std::map<std::string, std::vector<double>> g_ms;  // per benchmark name, ms of each warm run

using tarvik::bench::Median;

// The statement sent and every row fetched, by the client library alone.
class TBareClient {
public:
    explicit TBareClient(const QString& ADatabase) : FDatabase(ADatabase) { Connect(); }
    ~TBareClient() { mysql_close(FMysql); }
    long long Run(const QByteArray& ASQL) {
        // The growth between the phases keeps this connection idle for minutes: a lost
        // connection is opened again once.
        if (mysql_ping(FMysql) != 0) {
            mysql_close(FMysql);
            Connect();
        }
        if (mysql_real_query(FMysql, ASQL.constData(), ASQL.size()) != 0) {
            std::fprintf(stderr, "bare client: %s\n", mysql_error(FMysql));
            return -1;
        }
        MYSQL_RES* res = mysql_store_result(FMysql);
        if (!res) {
            std::fprintf(stderr, "bare client: %s\n", mysql_error(FMysql));
            return -1;
        }
        long long rows = 0;
        const unsigned fields = mysql_num_fields(res);
        unsigned long bytes = 0;
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long* lengths = mysql_fetch_lengths(res);
            for (unsigned i = 0; i < fields; ++i) bytes += row[i] ? lengths[i] : 0;
            ++rows;
        }
        benchmark::DoNotOptimize(bytes);
        mysql_free_result(res);
        return rows;
    }

private:
    void Connect() {
        const auto p = tarvik::test::connectionParams(FDatabase);
        FMysql = mysql_init(nullptr);
        mysql_options(FMysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (!mysql_real_connect(FMysql, p.Server.toUtf8().constData(), p.Username.toUtf8().constData(),
                                p.Password.toUtf8().constData(), p.Database.toUtf8().constData(), p.Port, nullptr, 0))
            std::fprintf(stderr, "bare client: %s\n", mysql_error(FMysql));
        mysql_query(FMysql, "set sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'");
    }
    QString FDatabase;
    MYSQL* FMysql = nullptr;
};

void Measure(benchmark::State& state, const std::string& key, const std::function<long long()>& run) {
    std::printf("warming %s\n", key.c_str());
    run();  // warm: caches and buffer pool
    long long rows = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        rows = run();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        g_ms[key].push_back(ms);
    }
    state.counters["rows"] = double(rows);
}

// One warm run, then five timed ones, kept under the key.
void TimedRuns(const std::string& key, const std::function<long long()>& run) {
    std::printf("warming %s\n", key.c_str());
    run();
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const long long rows = run();
        g_ms[key].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (i == 0) std::printf("%s: %lld rows\n", key.c_str(), rows);
    }
}

void RegisterPhase(int AMonths, TBaseDataViewForm* ADetail, TBaseDataViewForm* ASummary, TBareClient& ABare) {
    for (TBaseDataViewForm* w : {ADetail, ASummary}) {
        const std::string name = w->Section().toStdString() + "/" + std::to_string(AMonths) + "m";
        benchmark::RegisterBenchmark((name + "/window").c_str(), [w, name](benchmark::State& s) {
            Measure(s, name + "/window", [w] {
                w->DoSearch();
                return (long long)w->DataSource1()->RecordCount();
            });
        })->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/bare").c_str(), [w, name, &ABare](benchmark::State& s) {
            const QByteArray sql = w->BuildSQL().toUtf8();
            Measure(s, name + "/bare", [&ABare, sql] { return ABare.Run(sql); });
        })->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    }
}

void Explain(tarvik::mysql::TMyConnection& AConn, TBaseDataViewForm* AWindow) {
    std::printf("EXPLAIN %s\n", AWindow->Section().toUtf8().constData());
    std::fflush(stdout);
    tarvik::mysql::TMyQuery q(AConn);
    q.Open("explain " + AWindow->BuildSQL());
    for (int r = 0; r < q.RecordCount(); ++r) {
        QStringList cells;
        for (const char* c : {"id", "select_type", "table", "type", "key", "key_len", "ref", "rows", "Extra"}) {
            const tarvik::mysql::TMyValue v = q.Value(r, q.FieldByName(c));
            cells << QString("%1=%2").arg(c, v.IsNull() ? QStringLiteral("NULL") : v.AsString());
        }
        std::printf("  %s\n", cells.join(' ').toUtf8().constData());
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
    itemssuppliers = 0;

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
    for (TBaseDataViewForm* w : {static_cast<TBaseDataViewForm*>(detail), static_cast<TBaseDataViewForm*>(summary)}) {
        w->resize(1200, 800);
        w->show();
        QApplication::processEvents();
        w->FrameDateTimeSearch1->SetDateRangeIndex(26);  // this month
    }
    TBareClient bare(station.Db->name());

    RegisterPhase(6, detail, summary, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();
    Explain(conn, detail);
    Explain(conn, summary);
    // Date basis 3 of the detail: the production date of the lines.
    detail->FrameDateTimeSearch1->SetDateByIndex(3);
    detail->GetBaseSQLStr();
    Explain(conn, detail);
    detail->FrameDateTimeSearch1->SetDateByIndex(0);
    // The summary without the reversal pairs: the sub-select reads the reversal key.
    summary->chkHideOffset->setChecked(false);
    Explain(conn, summary);
    summary->chkHideOffset->setChecked(true);

    start = Clock::now();
    set.GrowTo(conn, tarvik::test::TReportKind::StockIn, 24);
    std::printf("grown to %d months in %.1f s\n", set.Months, std::chrono::duration<double>(Clock::now() - start).count());
    // The library runs its registered benchmarks once per process: the grown set is timed by
    // the same runs (one warm, five measured) directly.
    for (TBaseDataViewForm* w : {static_cast<TBaseDataViewForm*>(detail), static_cast<TBaseDataViewForm*>(summary)}) {
        const std::string name = w->Section().toStdString() + "/24m";
        const QByteArray sql = w->BuildSQL().toUtf8();
        TimedRuns(name + "/window", [w] {
            w->DoSearch();
            return (long long)w->DataSource1()->RecordCount();
        });
        TimedRuns(name + "/bare", [&bare, sql] { return bare.Run(sql); });
    }

    std::printf("\nmedians of the warm runs (ms)\n");
    for (const char* w : {"FrmShowRkmx", "FrmShowRkhz"}) {
        const std::string s6 = std::string(w) + "/6m", s24 = std::string(w) + "/24m";
        const double win6 = Median(g_ms[s6 + "/window"]), bare6 = Median(g_ms[s6 + "/bare"]);
        const double win24 = Median(g_ms[s24 + "/window"]), bare24 = Median(g_ms[s24 + "/bare"]);
        std::printf("%s: 6 months window %.1f bare %.1f ratio %.2f (bar 1.5); 24 months window %.1f bare %.1f "
                    "ratio %.2f; 24/6 months %.2f (bar 1.2)\n",
                    w, win6, bare6, bare6 > 0 ? win6 / bare6 : 0, win24, bare24, bare24 > 0 ? win24 / bare24 : 0,
                    win6 > 0 ? win24 / win6 : 0);
    }
    delete detail;
    delete summary;
    return 0;
}
