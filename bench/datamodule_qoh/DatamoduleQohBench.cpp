// The real on-hand figure of every line of a 200-line document, over 1,000,000 document line
// rows (posted stock-ins, stock-outs, sales deliveries and transfers, with the creation
// script's indexes) and a month table of 100,000 balance rows, against hand-written SQL that
// gives the same figure with the same reads: per line the current period, the month table's
// presence, then the posted balance and the unposted documents' quantities in one statement.
// Checks that both give the same figures; prints ms per document and the ratio.

#include "foundation/common/LocalTimeZone.h"
#include "datamodule/DM.h"
#include "tests/support/ServerConnection.h"
#include "datamodule/DMStockFigures.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tarvik::mysql;

namespace {

constexpr int kGoods = 10000, kPositions = 10;  // 100,000 balance rows
// Each line's index within its document, 0 to 9, also serves as its position code, so this must
// not exceed kPositions, or lines would name positions that Populate does not create.
constexpr int kLinesPerDoc = 10;
// Posted documents per kind; 10 lines each: 1,000,000 line rows in all.
constexpr int kStockIns = 40000, kStockOuts = 30000, kDeliveries = 20000, kTransfers = 10000;
// Part numbers step by 37 modulo kGoods; 199 * 37 = 7363 is still below 10,000, so all 200 lines
// name different goods.
constexpr int kDocLines = 200;

std::unique_ptr<tarvik::test::TestDatabase> g_db;

struct TLine {
    QString Part, Warehouse, Position;
};
// Filled once by Populate and then walked by both RealByHand and RealFigures, so the two ways
// answer for the same lines in the same order.
std::vector<TLine> g_lines;

// Needs g_db, so it can be called only once Populate has created the database.
TMyConnectionParams Params() {
    return tarvik::test::connectionParams(g_db->name());
}

// Posted documents of one kind with 10 lines each, spread over every goods item and position.
void PostedDocuments(TMyConnection& c, const QString& header, const QString& lines, const QString& prefix, int docs,
                     const QString& placeColumns, const QString& placeValues) {
    // The date in KeepingAccountDate is what marks these documents as posted: the hand-written sum
    // takes only headers where it is null, so these rows add volume to the tables without changing
    // a figure.
    c.ExecSQL(QString("insert into %1 (VoucherNO,KeepingAccountDate) select concat('%2',lpad(seq,7,'0')),"
                      "'2024-05-01' from seq_0_to_%3")
                  .arg(header, prefix).arg(docs - 1));
    c.ExecSQL(QString("insert into %1 (VoucherNO,NO,PartNumber,%2,Quantity) select concat('%3',lpad(d.seq,7,'0')),"
                      "l.seq+1,concat('G',lpad((d.seq*%4+l.seq) mod %5,6,'0')),%6,1 from seq_0_to_%7 d, seq_0_to_%8 l")
                  .arg(lines, placeColumns, prefix)
                  .arg(kLinesPerDoc)
                  .arg(kGoods)
                  .arg(placeValues)
                  .arg(docs - 1)
                  .arg(kLinesPerDoc - 1));
}

void Populate() {
    g_db = std::make_unique<tarvik::test::TestDatabase>();
    TMyConnection c;
    c.Open(Params());
    c.ExecSQL("insert into kfm (WarehouseCode,WarehouseName) values ('A','Main'),('B','Second')");
    c.ExecSQL(QString("insert into hw (WarehouseCode,PositionCode) select 'A',lpad(seq,3,'0') from seq_0_to_%1")
                  .arg(kPositions - 1));
    c.ExecSQL(QString("insert into wz (PartNumber,Name) select concat('G',lpad(seq,6,'0')),'goods' from seq_0_to_%1")
                  .arg(kGoods - 1));
    // The newest period names the month table, so this row and the 202405 created next must agree.
    c.ExecSQL("insert into pdate (System_Year,System_Month) values (2024,5)");
    posting::CreateMonthTable(c, "202405", 255);
    // The join without a condition pairs each of the 10,000 goods with each of the 10 positions,
    // and each pair starts with 100 on hand.
    c.ExecSQL("insert into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) "
              "select PartNumber,'A',PositionCode,2,100,200 from wz,hw");
    const QString place = "lpad(l.seq,3,'0')";
    PostedDocuments(c, "rkdhz", "rkd", "R", kStockIns, "WarehouseCode,PositionCode", "'A'," + place);
    PostedDocuments(c, "ckdhz", "ckd", "C", kStockOuts, "WarehouseCode,PositionCode", "'A'," + place);
    PostedDocuments(c, "xsdhz", "xsd", "S", kDeliveries, "WarehouseCode,PositionCode", "'A'," + place);
    PostedDocuments(c, "dhdhz", "dhd", "D", kTransfers, "SourceWarehouse,SourcePosition,TargetWarehouse,TargetPosition",
                    "'A'," + place + ",'B'," + place);
    // The document being entered: an unposted stock-out of 200 lines.
    c.ExecSQL("insert into ckdhz (VoucherNO) values ('NEW')");
    // Each of these lines takes 1 from its own place, so by hand every figure is 100 - 1 = 99 and
    // the document sums to 19,800.
    c.ExecSQL(QString("insert into ckd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode,Quantity) select 'NEW',"
                      "seq+1,concat('G',lpad(seq*37 mod %1,6,'0')),'A',lpad(seq mod %2,3,'0'),1 from seq_0_to_%3")
                  .arg(kGoods)
                  .arg(kPositions)
                  .arg(kDocLines - 1));
    TMyQuery q(c);
    q.Open("select PartNumber,WarehouseCode,PositionCode from ckd where VoucherNO='NEW' order by NO");
    for (int r = 0; r < q.RecordCount(); ++r)
        g_lines.push_back({q.Value(r, 0).AsString(), q.Value(r, 1).AsString(), q.Value(r, 2).AsString()});
}

using Clock = std::chrono::steady_clock;

// Baseline: the real figure of each line by hand, three statements per line.
double RealByHand(TMyConnection& c) {
    double sum = 0;
    for (const TLine& l : g_lines) {
        // The period and the table check are repeated for each line on purpose: the baseline has
        // to make the same reads as the program, not the fewest possible.
        TMyQuery period(c);
        period.Open("select System_Year,System_Month from pdate order by System_Year desc,System_Month desc limit 1");
        // The month is padded to two digits: 2024 and 5 give 202405, where plain joining would
        // give 20245.
        const QString table = QString("%1%2").arg(period.Value(0, 0).AsInteger()).arg(period.Value(0, 1).AsInteger(), 2, 10, QChar('0'));
        TMyQuery exists(c);
        exists.Open("select count(*) from information_schema.TABLES where TABLE_SCHEMA=database() and TABLE_NAME='" + table + "'");
        // Without the month table the statement below would fail, so such a line counts as zero.
        if (exists.Value(0, 0).AsInteger() == 0) continue;
        const auto at = [&](const char* lines, const char* wh, const char* pos) {
            return QString("%1.PartNumber='%2' and %1.%3='%4' and %1.%5='%6'").arg(lines, l.Part, wh, l.Warehouse, pos, l.Position);
        };
        // A sum without grouping returns one row even when nothing matches, holding null; the
        // outer sum skips nulls, and its ifnull covers the case where all six branches are null.
        const auto unposted = [&](const char* sign, const char* lines, const char* header, const char* wh, const char* pos) {
            return QString("select %1sum(%2.Quantity) qty from %2 join %3 on %2.VoucherNO=%3.VoucherNO and %3.KeepingAccountDate is null and %4")
                .arg(sign, lines, header, at(lines, wh, pos));
        };
        TMyQuery q(c);
        // Transfers appear twice, leaving the source and arriving at the target. The branches need
        // union all, since a plain union would merge two equal quantities into one. The balance
        // subquery must find at most one row per place.
        q.Open(QString("select ifnull((select FinalQuantity from `%1` b where %2),0)+ifnull((select sum(qty) from (%3) v),0)")
                   .arg(table, at("b", "WarehouseCode", "PositionCode"),
                        QStringList{unposted("", "pur_in", "pur_inhz", "WarehouseCode", "PositionCode"),
                                    unposted("-", "xsd", "xsdhz", "WarehouseCode", "PositionCode"),
                                    unposted("", "rkd", "rkdhz", "WarehouseCode", "PositionCode"),
                                    unposted("-", "ckd", "ckdhz", "WarehouseCode", "PositionCode"),
                                    unposted("-", "dhd", "dhdhz", "SourceWarehouse", "SourcePosition"),
                                    unposted("", "dhd", "dhdhz", "TargetWarehouse", "TargetPosition")}
                            .join(" union all ")));
        sum += q.Value(0, 0).AsFloat();
    }
    return sum;
}

double RealFigures(TDM& dm) {
    double sum = 0;
    for (const TLine& l : g_lines) sum += GetRealQOH(dm, l.Part, l.Warehouse, l.Position);
    return sum;
}

void BM_RealFiguresByHand(benchmark::State& state) {
    // Connecting stays outside the loop, so one iteration is one whole document of 200 lines.
    TMyConnection c;
    c.Open(Params());
    for (auto _ : state) benchmark::DoNotOptimize(RealByHand(c));
}

void BM_GetRealQOH(benchmark::State& state) {
    TDM dm;
    // Opens the module's connection directly with the test parameters, so no stock.ini is needed.
    dm.dmglobal.Open(Params());
    for (auto _ : state) benchmark::DoNotOptimize(RealFigures(dm));
}

// Milliseconds per document of a body, averaged over some runs.
template <class Body>
double MsPerDocument(Body body, int runs) {
    // Wall clock time, so waiting for the server is included.
    const auto start = Clock::now();
    for (int i = 0; i < runs; ++i) body();
    return std::chrono::duration<double>(Clock::now() - start).count() * 1000 / runs;
}

// Real time is reported because the processor time of this process would leave out the server's
// work.
BENCHMARK(BM_RealFiguresByHand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GetRealQOH)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QTemporaryDir programDir;  // the daily log of the statements goes here
    // Must come before Populate, whose statements are already logged. The slash is added because
    // QTemporaryDir gives its path without one.
    SetExePath(programDir.path() + "/");
    const auto start = Clock::now();
    Populate();
    std::printf("populated %d balance rows and %d line rows in %.1f s\n", kGoods * kPositions,
                (kStockIns + kStockOuts + kDeliveries + kTransfers) * kLinesPerDoc + kDocLines,
                std::chrono::duration<double>(Clock::now() - start).count());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The same two bodies timed side by side, with the ratio.
    TMyConnection c;
    c.Open(Params());
    TDM dm;
    dm.dmglobal.Open(Params());
    // Compares the results and also gives both ways an untimed pass before the timing below.
    const double byHand = RealByHand(c), program = RealFigures(dm);
    std::printf("same figures by hand and by GetRealQOH: %s (%.2f, %.2f)\n", std::abs(byHand - program) < 1e-6 ? "yes" : "NO", byHand,
                program);
    const double baseline = MsPerDocument([&] { RealByHand(c); }, 5);
    const double real = MsPerDocument([&] { RealFigures(dm); }, 5);
    std::printf("200-line document: real figures by hand %.1f ms, GetRealQOH %.1f ms, ratio %.2f\n", baseline, real,
                real / baseline);
    // Released here, since a global would otherwise be destroyed only after main has ended and app
    // is gone.
    g_db.reset();
    return 0;
}
