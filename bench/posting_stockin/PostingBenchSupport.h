#pragma once
// What the posting benchmarks share: a workstation as the program runs one (the data module's
// connection, its storage, the signed-in operator, the posting context the program builds),
// the server's own count of statements and rows read, the comparison of the rows two runs
// leave, and per-document medians with their ratios to baselines measured in the same run.

#include "foundation/common/LocalTimeZone.h"
#include "datamodule/DM.h"
#include "datamodule/storage/TDMStorage.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "posting/CurrentPostingContext.h"
#include "posting/Posting.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace postingbench {

using tarvik::mysql::TMyConnection;
using tarvik::mysql::TMyQuery;
using Clock = std::chrono::steady_clock;

// One workstation of the program: documents are saved by the data module's storage and
// posted by the posting dispatcher on the data module's connection, so that a stock-out runs
// the unpacking step the program runs.
class TProgramStation {
public:
    explicit TProgramStation(const QString& database) {
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
        dm = std::make_unique<TDM>();
        dm->dmglobal.Open(tarvik::test::connectionParams(database));
        DM = dm.get();
        user.ID = 1;
        user.UserName = QStringLiteral("bench");
        user.KeepingAccountsOfInBill = user.KeepingAccountsOfOutBill = user.KeepingAccountsOfSBill = 1;
        user.KeepingAccountsOfTransferBill = user.KeepingAccountsOfPIBill = 1;
        CurrentUser = user;
        dm->LoadWarehouseRights();
        storage = std::make_unique<TDMStorage>(*dm);
        ctx = std::make_unique<TPostingContext>(PostingContextFromCurrentSettings(dm->dmglobal));
    }
    ~TProgramStation() {
        ctx.reset();
        storage.reset();
        DM = nullptr;
    }
    TMyConnection& Conn() { return dm->dmglobal; }
    TDMStorage& Storage() { return *storage; }
    TPostingContext& Ctx() { return *ctx; }
    // The post action of the document editors.
    bool Post(TVoucherType type, const QString& no, QString& err) { return TPosting(*ctx).KeepingAccount(type, no, err); }

private:
    RecUSER user;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TDMStorage> storage;
    std::unique_ptr<TPostingContext> ctx;
};

// The session's statements and the rows the server read (index and table reads).
struct TServerWork {
    double Statements = 0, RowsRead = 0;
};

inline TServerWork ServerWork(TMyConnection& c) {
    TMyQuery q(c);
    q.Open("select sum(if(VARIABLE_NAME='QUESTIONS',VARIABLE_VALUE,0)),"
           "sum(if(VARIABLE_NAME in ('HANDLER_READ_FIRST','HANDLER_READ_KEY','HANDLER_READ_NEXT','HANDLER_READ_PREV',"
           "'HANDLER_READ_RND','HANDLER_READ_RND_NEXT'),VARIABLE_VALUE,0)) from information_schema.SESSION_STATUS");
    return {q.Value(0, 0).AsFloat(), q.Value(0, 1).AsFloat()};
}

// Sends one statement of a baseline, reading what a query returns as the program would. With
// POSTING_BENCH_TRACE set, prints the rows the server read for it.
inline void Send(TMyConnection& c, const QString& sql) {
    static const bool trace = qEnvironmentVariableIsSet("POSTING_BENCH_TRACE");
    const TServerWork before = trace ? ServerWork(c) : TServerWork{};
    const auto start = Clock::now();
    if (sql.startsWith(QStringLiteral("select"), Qt::CaseInsensitive)) {
        TMyQuery q(c);
        q.Open(sql);
    } else {
        c.ExecSQL(sql);
    }
    const double ms = std::chrono::duration<double>(Clock::now() - start).count() * 1000;
    if (trace) std::printf("  %8.2f ms %8.0f rows read: %s\n", ms, ServerWork(c).RowsRead - before.RowsRead, qPrintable(sql.left(100)));
}

// With POSTING_BENCH_PROFILE set, the statements `run` sends on `c` with their durations.
inline bool Profiled(TMyConnection& c, const std::function<bool()>& run) {
    static const bool profile = qEnvironmentVariableIsSet("POSTING_BENCH_PROFILE");
    if (!profile) return run();
    c.ExecSQL("set profiling_history_size=100, profiling=1");
    const bool ok = run();
    TMyQuery q(c);
    q.Open("show profiles");
    for (int r = 0; r < q.RecordCount(); ++r)
        std::printf("  %8.3f ms %s\n", q.Value(r, 1).AsFloat() * 1000, qPrintable(q.Value(r, 2).AsString().left(150)));
    c.ExecSQL("set profiling=0");
    return ok;
}

// Every column of the rows `sql` returns but those in `skip`, one text per row.
inline QStringList Rows(TMyConnection& c, const QString& sql, const QStringList& skip = {}) {
    TMyQuery q(c);
    q.Open(sql);
    QStringList rows;
    for (int r = 0; r < q.RecordCount(); ++r) {
        QStringList values;
        for (int f = 0; f < q.FieldCount(); ++f)
            if (!skip.contains(q.Field(f).Name, Qt::CaseInsensitive))
                values << q.Field(f).Name + u'=' + (q.Value(r, f).IsNull() ? QStringLiteral("NULL") : q.Value(r, f).AsString());
        rows << values.join(u'|');
    }
    return rows;
}

// Prints the first difference of two row lists; true when equal.
inline bool SameRows(const char* what, const QStringList& program, const QStringList& byHand) {
    if (program == byHand) return true;
    std::printf("%s differ (%lld rows from the program, %lld by hand)\n", what, qlonglong(program.size()), qlonglong(byHand.size()));
    for (qsizetype i = 0; i < std::max(program.size(), byHand.size()); ++i) {
        const QString a = i < program.size() ? program[i] : QString(), b = i < byHand.size() ? byHand[i] : QString();
        if (a == b) continue;
        std::printf(" program: %s\n hand:    %s\n", qPrintable(a), qPrintable(b));
    }
    return false;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Per-document figures of one benchmark: the median time and the server's work.
class TMedians {
public:
    // `probe`: what reading the counters itself adds between two readings.
    explicit TMedians(const TServerWork& probe) : probe(probe) {}
    void Add(double seconds, const TServerWork& before, const TServerWork& after) {
        ms.push_back(seconds * 1000);
        work.Statements += after.Statements - before.Statements - probe.Statements;
        work.RowsRead += after.RowsRead - before.RowsRead - probe.RowsRead;
    }
    double MedianMs() const { return Median(ms); }
    double Statements() const { return ms.empty() ? 0 : work.Statements / double(ms.size()); }
    double RowsRead() const { return ms.empty() ? 0 : work.RowsRead / double(ms.size()); }

private:
    TServerWork probe;
    std::vector<double> ms;
    TServerWork work;
};

// The program's runs note here how long the save took of each save and post.
inline std::vector<double>& SaveMs() {
    static std::vector<double> v;
    return v;
}

// Times `run` on `doc` and adds the time and the server's work counted on `conn` to `m`;
// false when `run` refused.
template <class Doc>
bool TimeOne(TMedians& m, TMyConnection& conn, const std::function<bool(const Doc&)>& run, const Doc& doc) {
    const TServerWork before = ServerWork(conn);
    const auto start = Clock::now();
    const bool ok = run(doc);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (ok) m.Add(seconds, before, ServerWork(conn));
    return ok;
}

// Prints the plan of `sql` in one line.
inline void PrintPlan(TMyConnection& c, const QString& title, const QString& sql) {
    TMyQuery plan(c);
    // A statement with its own settings is explained under them.
    const qsizetype settings = sql.startsWith(QStringLiteral("set statement"), Qt::CaseInsensitive) ? sql.indexOf(QStringLiteral(" for ")) + 5 : 0;
    plan.Open(QString(sql).insert(settings, QStringLiteral("explain ")));
    std::printf("%s:", qPrintable(title));
    for (int r = 0; r < plan.RecordCount(); ++r)
        std::printf(" [table=%s type=%s key=%s rows=%s extra=%s]", qPrintable(plan.Value(r, plan.FieldByName("table")).AsString()),
                    qPrintable(plan.Value(r, plan.FieldByName("type")).AsString()),
                    qPrintable(plan.Value(r, plan.FieldByName("key")).AsString()),
                    qPrintable(plan.Value(r, plan.FieldByName("rows")).AsString()),
                    qPrintable(plan.Value(r, plan.FieldByName("Extra")).AsString()));
    std::printf("\n");
}

// ---- the account set of a benchmark run, its program workstation and the baselines' connection

struct TBenchRun {
    std::unique_ptr<tarvik::test::TempProgramDir> Dir;
    std::unique_ptr<tarvik::test::TestDatabase> Db;
    std::unique_ptr<TProgramStation> Station;
    std::unique_ptr<TMyConnection> Plain;
};

inline TBenchRun& Bench() {
    static TBenchRun run;
    return run;
}

inline tarvik::test::TestDatabase& Db() { return *Bench().Db; }
inline TProgramStation& Station() { return *Bench().Station; }

// The baselines' connection, opened on first use.
inline TMyConnection& Plain() {
    TBenchRun& b = Bench();
    if (!b.Plain) {
        b.Plain = std::make_unique<TMyConnection>();
        b.Plain->Open(tarvik::test::connectionParams(b.Db->name()));
    }
    return *b.Plain;
}

inline QString Text(const QString& s) { return '\'' + s + '\''; }

// Times one case in turns: per iteration the floor, the hand-written statements and the
// program each save and post a document of their own made by `add` (not timed), the side that
// goes first changing from one iteration to the next, so that what the server does in the
// background (pages written out after a bulk load, say) weighs on the three alike. Reports the
// program's median ms per document with its statements and rows read, the baselines' medians
// and the program's ratios to them.
template <class Doc>
void RunCaseInTurns(benchmark::State& state, const std::function<Doc()>& add, void (*floor)(const Doc&),
                    void (*hand)(const Doc&), bool (*program)(const Doc&)) {
    const auto probe = [](TMyConnection& c) {
        const TServerWork idle0 = ServerWork(c), idle1 = ServerWork(c);
        return TServerWork{idle1.Statements - idle0.Statements, idle1.RowsRead - idle0.RowsRead};
    };
    struct TSide {
        TMyConnection& Conn;
        std::function<bool(const Doc&)> Run;
        TMedians M;
    };
    TSide sides[] = {{Plain(), [floor](const Doc& d) { floor(d); return true; }, TMedians(probe(Plain()))},
                     {Plain(), [hand](const Doc& d) { hand(d); return true; }, TMedians(probe(Plain()))},
                     {Station().Conn(), program, TMedians(probe(Station().Conn()))}};
    SaveMs().clear();
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            TSide& side = sides[(turn + k) % 3];
            const Doc d = add();
            if (!TimeOne<Doc>(side.M, side.Conn, side.Run, d)) {
                state.SkipWithError("refused");
                return;
            }
        }
        ++turn;
    }
    const TMedians& f = sides[0].M;
    const TMedians& h = sides[1].M;
    const TMedians& p = sides[2].M;
    state.counters["ms_median"] = p.MedianMs();
    state.counters["stmts/doc"] = p.Statements();
    state.counters["rows_read/doc"] = p.RowsRead();
    if (!SaveMs().empty()) state.counters["save_ms"] = Median(SaveMs());
    state.counters["floor_ms"] = f.MedianMs();
    state.counters["hand_ms"] = h.MedianMs();
    state.counters["hand_stmts"] = h.Statements();
    if (f.MedianMs() > 0) state.counters["x_floor"] = p.MedianMs() / f.MedianMs();
    if (h.MedianMs() > 0) state.counters["x_hand"] = p.MedianMs() / h.MedianMs();
}

// The main of a posting benchmark: the program in English at 2024-05-15 10:00 on a fresh account
// set made by `populate`; `check` first shows that the hand-written statements leave the
// program's rows, then the benchmarks run and `plans` prints the plans of the statements.
inline int BenchMain(int argc, char** argv, const std::function<void()>& populate, const std::function<bool()>& check,
                     const std::function<void()>& plans) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    BusinessDateTime = QDateTime(QDate(2024, 5, 15), QTime(10, 0));
    TBenchRun& b = Bench();
    b.Dir = std::make_unique<tarvik::test::TempProgramDir>();
    b.Dir->writeFile("Lang/Lang.ini", "[Default]\nLanguage=ENGLISH\n");
    SetExePath(b.Dir->path());
    InvalidateLanguageStrings();
    b.Db = std::make_unique<tarvik::test::TestDatabase>();
    populate();
    b.Station = std::make_unique<TProgramStation>(b.Db->name());
    int status = 1;
    if (check()) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        plans();
        status = 0;
    }
    b.Station.reset();
    b.Plain.reset();
    b.Db.reset();
    SetExePath(QString());
    return status;
}

}  // namespace postingbench
