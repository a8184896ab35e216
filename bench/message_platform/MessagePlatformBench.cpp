// The message platform's inbox and the navigation page's reminders over large tables, each
// against the same statements run and fetched by the bare client in the same run:
//  - an inbox of 10,000 messages (half with attachments) among 100,000: LoadInBox, which lists
//    the box and opens its first message, at most 1.5x the list statement and the first
//    message's three statements; the list reads the key OwnerID;
//  - the reminders' document counts and sums over 100,000 headers of each of the twelve kinds
//    and the four stock counts, at most 1.2x the same statements.

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TListView.h"
#include "platform/mysql/MyQuery.h"
#include "shell/TFrmNavigate.h"
#include "shell/TfrmMsgPlatform.h"

#include <QApplication>
#include <QTableWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using tarvik::mysql::TMyQuery;
using Clock = std::chrono::steady_clock;

// Builds a database with large message and document tables, then times two screen loads against
// plain SQL equivalents. main fills the tables through Setup, publishes the workstation in g_ws
// and runs two pairs of benchmarks: the bare half of a pair goes through Fetch, the other half
// calls the form's own method. Both halves clock every iteration themselves and hand the times to
// g_medians under a key. The bare half is registered first because the program half names its key
// as the baseline. g_ws points at a local of main, so it is usable only while the benchmarks and
// PrintPlan run.
tarvik::bench::TBenchWorkstation* g_ws = nullptr;
tarvik::bench::TMedianReport g_medians;

// kMessages must stay a multiple of kOwners: 100,000 / 10 gives each owner exactly 10,000
// messages, the number BM_Inbox_LoadInBox checks for.
constexpr int kMessages = 100000, kOwners = 10, kHeaders = 100000;

// Setup fills these tables and BM_Reminders_Bare counts them, so a table added here needs
// VoucherNO and KeepingAccountDate, and InvoiceDate too unless the loop there excludes it.
const char* const kCountTables[] = {"prhz", "pur_inhz", "rkdhz", "ckdhz", "dhdhz", "quotationhz", "xsdhz"};
const char* const kSumTables[] = {"purchaseorderhz", "productionorderhz", "scpgdhz", "outreqhz", "orderhz"};

// Owners are dealt out in turn: sequence 0 goes to owner 1, 9 to owner 10 and 10 to owner 1 again.
// The sender row must exist, because the inbox list joins user on SenderID and would drop messages
// without a match.
QString Setup() {
    // The sender of every message is an operator of its own.
    QString sql = QString("insert into user (ID,UserName) values (2,'sender');"
                          "insert into inbox (OwnerID,SenderID,title,datetime,`read`,body) "
                          "select 1+seq % %1,2,concat('message ',seq),now() - interval seq minute,seq % 3=0,repeat('text ',40) "
                          "from seq_0_to_%2;")
                      .arg(kOwners)
                      .arg(kMessages - 1);
    // Half of the first operator's messages carry a small file.
    sql += "insert into attachments_inbox (ID,FileName,FileBody) select ID,concat('file',ID,'.txt'),repeat('x',200) "
           "from inbox where OwnerID=1 and ID % 2=0;";
    // Every fourth header gets no KeepingAccountDate, so 25,000 of the 100,000 inserted into each
    // table count as null.
    for (const char* t : kCountTables)
        sql += QString("insert into %1 (VoucherNO,KeepingAccountDate) select concat('V',seq),if(seq % 4=0,null,'2024-05-01') from seq_1_to_%2;")
                   .arg(QLatin1String(t))
                   .arg(kHeaders);
    // Header 4 has no date and falls into the second sum of the bare statement; header 7 has a
    // date but offset 1, so the third sum leaves it out.
    for (const char* t : kSumTables)
        sql += QString("insert into %1 (VoucherNO,KeepingAccountDate,`offset`) select concat('V',seq),if(seq % 4=0,null,'2024-05-01'),seq % 7=0 "
                       "from seq_1_to_%2;")
                   .arg(QLatin1String(t))
                   .arg(kHeaders);
    // Refreshes the index statistics after the bulk inserts, so that the optimizer plans the inbox
    // statements from current figures.
    sql += "analyze table inbox,attachments_inbox";
    return sql;
}

// baseline is the key of an earlier run to compare with; nullptr marks a run that is a baseline
// itself.
void Report(benchmark::State& state, const std::string& key, const std::vector<double>& ms, const char* baseline) {
    g_medians.Report(state, key, ms, baseline);
}

// Converts every cell to a string, so the bare side pays for reading the rows and not just for the
// query. DoNotOptimize keeps the compiler from dropping the unused results.
void Fetch(const QString& sql) {
    TMyQuery q(g_ws->Dm->dmglobal);
    q.Open(sql);
    for (int r = 0; r < q.RecordCount(); ++r)
        for (int c = 0; c < q.FieldCount(); ++c) benchmark::DoNotOptimize(q.Value(r, c).AsString());
}

// The list statement and the first message's three statements, by the bare client.
void BM_Inbox_Bare(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        // Each pass is clocked on its own because a median needs the single times, not the
        // library's total.
        const auto t = Clock::now();
        // OwnerID=1 must agree with the CurrentUser.ID set in main, or the two sides would list
        // different boxes.
        Fetch("select inbox.ID,inbox.`read`,concat(inbox.SenderID,\" - \",user.username) as username,inbox.title,inbox.datetime,"
              "exists(select 1 from attachments_inbox a where a.ID=inbox.ID) as hasAtch from inbox force index (OwnerID),user "
              "where inbox.SenderID=user.id and OwnerID=1 order by inbox.ID");
        g_ws->Dm->dmglobal.ExecSQL("update inbox set `read`=1 where id=1");
        Fetch("select body from inbox where id=1");
        Fetch("select ID,FileName from attachments_inbox where id=1 order by RowID");
        ms.push_back(std::chrono::duration<double>(Clock::now() - t).count() * 1000);
    }
    Report(state, "inbox_bare", ms, nullptr);
}

void BM_Inbox_LoadInBox(benchmark::State& state) {
    // Built before the loop, so constructing the form stays out of the times.
    TfrmMsgPlatform w;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t = Clock::now();
        w.LoadInBox();
        ms.push_back(std::chrono::duration<double>(Clock::now() - t).count() * 1000);
    }
    // Checked once after the timing; a list of another length would make the ratio compare unequal
    // work.
    if (w.lstInBox->topLevelItemCount() != kMessages / kOwners) state.SkipWithError("the inbox lists another number of messages");
    Report(state, "inbox_program", ms, "inbox_bare");
}

// One pass sends 28 statements: two for each of seven tables, a third for four of them, five sums,
// the latest month, two limit counts and two shelf-life counts.
void BM_Reminders_Bare(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t = Clock::now();
        for (const char* table : kCountTables) {
            const QString tb = QLatin1String(table);
            Fetch("select count(*) from `" + tb + "`");
            Fetch("select count(*) from `" + tb + "`\nwhere KeepingAccountDate is null");
            if (tb != "prhz" && tb != "dhdhz" && tb != "quotationhz") Fetch("select count(*) from `" + tb + "`\nwhere InvoiceDate is null");
        }
        // One scan yields the total, the unposted and the posted but still open headers. For
        // scpgdhz the open quantity is computed from two columns instead of read from
        // TotalRemainingQty.
        for (const char* table : kSumTables)
            Fetch(QString("select sum(1),sum(if(KeepingAccountDate is null,1,0)),sum(if(KeepingAccountDate is not null and %1 and `offset`=0,1,0)) from %2")
                      .arg(QLatin1String(QByteArray(table) == "scpgdhz" ? "TotalQuantity-TotalInQty>0" : "TotalRemainingQty>0"), QLatin1String(table)));
        Fetch("select system_year,system_month from pdate order by system_year desc,system_month desc limit 1");
        // Before the books are opened the month table is missing: both counts fail and read 0.
        for (const char* limit : {"jxc.FinalQuantity<wz.LowerLimit", "jxc.FinalQuantity>wz.UpperLimit"}) {
            // The exception is swallowed inside the timed span, so the failed round trips still
            // count towards the pass.
            try {
                Fetch(QString("select count(*) from `999912` jxc,`wz`\nwhere jxc.partnumber=wz.partnumber and %1").arg(QLatin1String(limit)));
            } catch (const std::exception&) {
            }
        }
        // Rounding leaves out tiny remainders: 0.004 becomes 0.00. Goods made 25 days ago with a
        // shelf life of 30 days expire in 5 days and are counted here; the next statement takes
        // those already expired.
        Fetch("select count(*) from `kcmx`,`wz`\nwhere kcmx.partnumber=wz.partnumber and round(kcmx.Quantity,2)<>0 and "
              "date_add(productiondate,INTERVAL wz.shelflife DAY) between date(now()) and date_add(date(now()),INTERVAL 7 DAY)");
        Fetch("select count(*) from `kcmx`,`wz`\nwhere kcmx.partnumber=wz.partnumber and round(kcmx.Quantity,2)<>0 and "
              "date_add(productiondate,INTERVAL wz.shelflife DAY)<date(now())");
        ms.push_back(std::chrono::duration<double>(Clock::now() - t).count() * 1000);
    }
    Report(state, "reminders_bare", ms, nullptr);
}

void BM_Reminders_Page(benchmark::State& state) {
    TFrmNavigate page;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t = Clock::now();
        page.btnRefreshClick();
        ms.push_back(std::chrono::duration<double>(Clock::now() - t).count() * 1000);
    }
    if (page.sgBillCount->item(2, 1)->text() != QString::number(kHeaders)) state.SkipWithError("the purchase orders were not counted");
    Report(state, "reminders_program", ms, "reminders_bare");
}

// Real time is used because the work is largely waiting for the server, which this process's CPU
// time would not show.
BENCHMARK(BM_Inbox_Bare)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Inbox_LoadInBox)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reminders_Bare)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reminders_Page)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// Explains the inbox join without its display columns, so that the output shows which key each
// table was read by.
void PrintPlan() {
    TMyQuery q(g_ws->Dm->dmglobal);
    q.Open("explain select inbox.ID from inbox force index (OwnerID),user where inbox.SenderID=user.id and OwnerID=1 order by inbox.ID");
    for (int r = 0; r < q.RecordCount(); ++r)
        std::printf("inbox plan: table=%s type=%s key=%s rows=%s\n", qPrintable(q.Value(r, q.FieldByName("table")).AsString()),
                    qPrintable(q.Value(r, q.FieldByName("type")).AsString()), qPrintable(q.Value(r, q.FieldByName("key")).AsString()),
                    qPrintable(q.Value(r, q.FieldByName("rows")).AsString()));
}

}  // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    // Must exist before any widget, and the benchmarks construct two forms.
    QApplication app(argc, argv);
    tarvik::bench::TBenchWorkstation ws(Setup());
    if (!ws.Connected()) return 1;
    g_ws = &ws;
    CurrentUser.ID = 1;
    ws.Dm->LoadWarehouse(true);
    ws.Dm->LoadPosition(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintPlan();
    // Cleared before ws is destroyed at the end of main, so that no dangling pointer remains.
    g_ws = nullptr;
    return 0;
}
