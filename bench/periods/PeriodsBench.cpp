// Stock-take generation, carry-over and undo over 24 months of history, each month table with
// TARVIK_BENCH_PERIOD_ROWS balance rows (100,000 by default), 1,000 posted stock-ins and 1,000
// posted stock-outs of 10 lines a month. Each operation runs once on the prepared books; its
// time is printed with the ratio to a bare full-table update of the current month table,
// measured in the same run.

#include "foundation/common/LocalTimeZone.h"
#include "foundation/common/BusinessDateTime.h"
#include "tests/support/ServerConnection.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "posting/CarryOver.h"
#include "posting/MonthTable.h"
#include "posting/StockTake.h"
#include "posting/UndoPeriod.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace tarvik::mysql;

namespace {

// Prepares two years of bookkeeping data and times the month-end operations on it. Populate writes
// the master data, month tables and documents through g_conn; the four benchmarks then work on
// that one database in registration order. Each starts from the books the previous one left: the
// plain update sets g_baselineMs, the stock-take is generated for the open month, that month is
// carried over, and the undo goes back to the first month. Reordering them, or running one alone,
// changes what is measured.
constexpr int kMonths = 24, kPositions = 10, kDocsPerMonth = 1000, kLinesPerDoc = 10;
// An unset, non-numeric, zero or negative variable gives 100,000. Populate rounds down to whole
// goods: 105 gives 10 goods at 10 positions, so 100 rows.
int Rows() {
    const int rows = qEnvironmentVariableIntValue("TARVIK_BENCH_PERIOD_ROWS");
    return rows > 0 ? rows : 100000;
}

std::unique_ptr<tarvik::test::TestDatabase> g_db;
std::unique_ptr<TMyConnection> g_conn;
RecUSER g_user;
double g_baselineMs = 0;

TMyConnectionParams Params() {
    return tarvik::test::connectionParams(g_db->name());
}

// Month(0) is June 2022 and Month(23) is May 2024, the last one prepared.
QDate Month(int i) { return QDate(2022, 6, 1).addMonths(i); }

// Warehouse positions and goods come first, because each month table is filled by selecting from
// them.
void Populate() {
    g_db = std::make_unique<tarvik::test::TestDatabase>();
    g_conn = std::make_unique<TMyConnection>();
    auto& c = *g_conn;
    c.Open(Params());
    const int goods = Rows() / kPositions;
    c.ExecSQL("insert into kfm (WarehouseCode,WarehouseName) values ('A','Main')");
    // Positions run from 000 to 009; the first two get PriceMode 2 and the others 3.
    c.ExecSQL(QString("insert into hw (WarehouseCode,PositionCode,PriceMode) select 'A',lpad(seq,3,'0'),if(seq<2,2,3) from seq_0_to_%1").arg(kPositions - 1));
    c.ExecSQL(QString("insert into wz (PartNumber,Name,UnitPrice,SellingPrice) select concat('G',lpad(seq,6,'0')),'goods',1,2 from seq_0_to_%1").arg(goods - 1));
    for (int i = 0; i < kMonths; ++i) {
        const QDate m = Month(i);
        const QString T = posting::MonthTableName(m);
        posting::CreateMonthTable(c, T, 255);
        // Joining wz and hw without a condition gives one row per good and position, 10,000 x 10
        // by default. The figures balance: 100 + 10 - 10 = 100 pieces and 200 + 20 - 20 = 200 in
        // amount.
        c.ExecSQL(QString("insert into `%1` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FirstQuantity,FirstAmount,InStockingQuantity,InStockingAmount,"
                          "OutStockingQuantity,OutStockingAmount,FinalQuantity,FinalAmount) select PartNumber,'A',PositionCode,2,100,200,10,20,10,20,100,200 from wz,hw").arg(T));
        // The last month gets only its year and month, which leaves it as the current one; the
        // earlier months also get dates.
        const bool current = i == kMonths - 1;
        const QString day = m.toString("yyyy-MM-15");
        c.ExecSQL(current ? QString("insert into pdate (System_Year,System_Month) values (%1,%2)").arg(m.year()).arg(m.month())
                          : QString("insert into pdate values (%1,%2,'%3','%3','%3','','')").arg(m.year()).arg(m.month()).arg(day));
        // The number is the letter, the month index and four digits: document 12 of month 5 is
        // R50012, of month 12 R120012. The fixed width keeps numbers of different months apart.
        // Filling KeepingAccountDate makes the headers posted.
        for (const auto& [hz, date, prefix] : {std::tuple{"rkdhz", "WarehouseInDate", "R"}, std::tuple{"ckdhz", "WarehouseOutDate", "C"}})
            c.ExecSQL(QString("insert into %1 (VoucherNO,%2,KeepingAccountDate) select concat('%3',%4,lpad(seq,4,'0')),'%5','%5' from seq_0_to_%6")
                          .arg(hz, date, prefix).arg(i).arg(day).arg(kDocsPerMonth - 1));
        // Pairs every document with every line number, which gives 1,000 x 10 = 10,000 lines a
        // month.
        const QString lines = QString("from seq_0_to_%1 d, seq_0_to_%2 l").arg(kDocsPerMonth - 1).arg(kLinesPerDoc - 1);
        const QString part = QString("concat('G',lpad((d.seq*%1+l.seq) mod %2,6,'0'))").arg(kLinesPerDoc).arg(goods);
        c.ExecSQL(QString("insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount) "
                          "select concat('R',%1,lpad(d.seq,4,'0')),l.seq+1,%2,'A',lpad(l.seq,3,'0'),1,2,2 %3").arg(i).arg(part, lines));
        // Every stock-out line drew one piece from the stock-in line of the same place.
        c.ExecSQL(QString("insert into ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity,UnitPrice,Amount,F_VoucherType,F_VoucherNO,F_NO) "
                          "select concat('C',%1,lpad(d.seq,4,'0')),l.seq+1,%2,'A',lpad(l.seq,3,'0'),1,2,2,'rkd',concat('R',%1,lpad(d.seq,4,'0')),l.seq+1 %3")
                      .arg(i).arg(part, lines));
        // Records on the stock-in side the one piece that each stock-out line drew. The four
        // underscores match exactly four characters, so month 1 finds R10012 but not R120012 of
        // month 12.
        c.ExecSQL(QString("update rkd set QuantityOut=1 where VoucherNO like 'R%1____'").arg(i));
    }
}

using Clock = std::chrono::steady_clock;

// Each operation gets a fresh context over the shared connection and user.
TPostingContext Ctx() { return TPostingContext{*g_conn, g_user, {}, nullptr}; }

// An operation that returns false marks the benchmark as failed. With a baseline of 400 ms, an
// operation of 1,000 ms is reported as x_update 2.5.
void Run(benchmark::State& state, const std::function<bool()>& op, bool baseline = false) {
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!op()) state.SkipWithError("operation refused");
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double ms = seconds * 1000 / double(state.iterations());
    if (baseline) g_baselineMs = ms;
    state.counters["ms"] = ms;
    state.counters["rows/month"] = Rows();
    if (!baseline && g_baselineMs > 0) state.counters["x_update"] = ms / g_baselineMs;
}

const QDate kCurrent = Month(kMonths - 1);

// Writes two columns in every row of the current month table, as a yardstick for one full pass
// over it.
void BM_BareMonthTableUpdate(benchmark::State& state) {
    Run(state, [] {
        g_conn->ExecSQL(QString("update `%1` set BillQuantity=FinalQuantity,BillAmount=FinalAmount").arg(posting::MonthTableName(kCurrent)));
        return true;
    }, true);
}

void BM_GenStockTakeTable(benchmark::State& state) {
    Run(state, [] {
        auto ctx = Ctx();
        QString err;
        // Sets the global business time to 28 May 2024, 20:00, which lies inside the open month.
        BusinessDateTime = QDateTime(kCurrent.addDays(27), QTime(20, 0));
        return posting::GenStockTakeTable(ctx, BusinessDateTime, true, err);
    });
}

void BM_CarryOver(benchmark::State& state) {
    Run(state, [] {
        auto ctx = Ctx();
        QString err;
        return posting::CarryOver(ctx, err);
    });
}

// Names June 2022 as the target, so the undo covers all the prepared months, including the one
// BM_CarryOver has just closed.
void BM_UnCarryOverTwentyFourMonths(benchmark::State& state) {
    Run(state, [] {
        auto ctx = Ctx();
        QString err;
        return posting::UnCarryOver(ctx, Month(0).year(), Month(0).month(), true, err);
    });
}

}  // namespace

// One iteration each, because an operation changes the books and a second pass would start from a
// different state.
BENCHMARK(BM_BareMonthTableUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenStockTakeTable)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarryOver)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnCarryOverTwentyFourMonths)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto t0 = Clock::now();
    Populate();
    std::printf("books of %d months prepared in %.1f s\n", kMonths, std::chrono::duration<double>(Clock::now() - t0).count());
    benchmark::RunSpecifiedBenchmarks();
    // The connection is closed before the database object it points to is destroyed.
    g_conn.reset();
    g_db.reset();
    return 0;
}
