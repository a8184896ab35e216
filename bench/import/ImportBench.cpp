// The import of 100,000 goods rows into an empty goods table, from ".csv" and from ".xlsx"
// (opening the source and its checking first pass included), against a bare multi-row insert
// of the same rows in one transaction, 1,000 rows a statement, in this run; and the overwrite
// of 100,000 stored goods from ".csv" against a bare "insert ... on duplicate key update" of the
// same values.

#include "bench/support/BenchWorkstation.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/common/SqlText.h"
#include "platform/export/WorkbookWriter.h"
#include "platform/import/ConnectionString.h"
#include "platform/import/ImportSource.h"
#include "platform/mysql/MyQuery.h"
#include "reports/exchange/ImportIntoTable.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

using namespace tarvik::exchange;

namespace {

// Times ImportIntoTable against hand-built SQL on one table, wz. GoodsRows makes the texts that
// main writes to three files before the run and that BareWrite turns straight into statements, so
// both sides store the same values. The bare benchmarks leave their mean seconds in two globals,
// and the import benchmarks registered after them divide by these to report x_bare. Each pass
// empties wz before its clock starts.
constexpr int kRows = 100000;
tarvik::bench::TBenchWorkstation* g_ws = nullptr;
std::unique_ptr<QTemporaryDir> g_out;
// Mean seconds per pass of the two bare benchmarks. Zero means that one has not run, for instance
// because a name filter left it out, and x_bare is then not reported.
double g_bareInsert = 0, g_bareUpsert = 0;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

const QStringList kFields{"PartNumber", "Name", "Specification", "Unit", "UnitPrice", "SellingPrice"};

// The goods rows as texts, as the files hold them.
std::vector<QStringList> GoodsRows(int AVariant) {
    std::vector<QStringList> rows;
    rows.reserve(kRows);
    // Row 1000 of variant 0 is P00001000, Goods 1000 螺丝 "0", M0x6, pcs, 3.25, 10.5. Variant 1
    // changes only the ending of the name, to "1", and the unit price, to 4.25; the part numbers
    // stay the same, so its rows overwrite those of variant 0. The prices have at most five
    // significant digits, within the six QString::number keeps by default.
    for (int i = 0; i < kRows; ++i)
        rows.push_back({QString("P%1").arg(i, 8, 10, QLatin1Char('0')), QString("Goods %1 螺丝 \"%2\"").arg(i).arg(AVariant),
                        QString("M%1x%2").arg(i % 40).arg(i % 7), "pcs", QString::number(i % 997 + 0.25 + AVariant),
                        QString::number(i % 991 + 1.5)});
    return rows;
}

void WriteCsv(const QString& AFile, const std::vector<QStringList>& ARows) {
    QByteArray text = kFields.join(',').toUtf8() + "\r\n";
    for (const QStringList& r : ARows) {
        QStringList cells;
        // The names contain double quotes, so each quote inside a cell is doubled: Goods 7 螺丝 "0"
        // is written as "Goods 7 螺丝 ""0""".
        for (const QString& c : r) cells << '"' + QString(c).replace('"', "\"\"") + '"';
        text += cells.join(',').toUtf8() + "\r\n";
    }
    QFile f(AFile);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

void WriteXlsx(const QString& AFile, const std::vector<QStringList>& ARows) {
    tarvik::exporting::WorkbookWriter writer;
    writer.Open(AFile);
    for (int c = 0; c < kFields.size(); ++c) writer.WriteText(0, c, kFields[c]);
    for (size_t r = 0; r < ARows.size(); ++r)
        for (int c = 0; c < kFields.size(); ++c) {
            // Columns 4 and 5 are the two prices and go in as numbers, as GoodsPlan reads them.
            // Row 0 holds the titles, so data row r lands on sheet row r + 1.
            if (c >= 4) writer.WriteNumber(int(r) + 1, c, ARows[r][c].toDouble());
            else writer.WriteText(int(r) + 1, c, ARows[r][c]);
        }
    writer.Finish();
}

TImportPlan GoodsPlan(bool AOverwrite) {
    TImportPlan plan;
    plan.Table = "wz";
    // The source column index equals the position in kFields, which holds because both file
    // writers put the columns out in that order.
    for (int c = 0; c < kFields.size(); ++c)
        plan.Columns.push_back({kFields[c], c, c >= 4 ? TImportValueKind::Float : TImportValueKind::Text});
    // The same category that BareWrite gives its rows; the files have no such column.
    plan.Extra = {{"I_CATG_ID", "5"}};
    plan.OuterList = {"I_CATG_ID"};
    plan.KeyFields = {"PartNumber"};
    plan.Overwrite = AOverwrite;
    return plan;
}

void Exec(const QString& ASql) { tarvik::mysql::TMyQuery(g_ws->Dm->dmglobal).ExecSQL(ASql); }

// The bare statements: the same values built from the same texts, 1,000 rows a statement.
void BareWrite(const std::vector<QStringList>& ARows, bool AUpsert) {
    auto& conn = g_ws->Dm->dmglobal;
    // One transaction spans all the statements, so the commit is paid once per pass and not once
    // per 1,000 rows.
    conn.StartTransaction();
    // 100,000 rows make 100 statements; std::min cuts the last one short if the row count is not a
    // multiple of 1,000.
    for (size_t from = 0; from < ARows.size(); from += 1000) {
        QString sql = "insert into wz (PartNumber,Name,Specification,Unit,UnitPrice,SellingPrice,I_CATG_ID) values ";
        for (size_t r = from; r < std::min(ARows.size(), from + 1000); ++r) {
            const QStringList& row = ARows[r];
            if (r > from) sql += ',';
            // The texts are escaped because the double quotes in the names would otherwise end the
            // SQL literal. The prices stand unquoted, which works only while row[4] and row[5] are
            // plain numbers.
            sql += "(\"" + EscapeSQLStr(row[0]) + "\",\"" + EscapeSQLStr(row[1]) + "\",\"" + EscapeSQLStr(row[2]) +
                   "\",\"" + EscapeSQLStr(row[3]) + "\"," + row[4] + ',' + row[5] + ",\"5\")";
        }
        // A row whose key is already stored gets these five columns replaced; its part number and
        // category stay as they are.
        if (AUpsert)
            sql += " on duplicate key update Name=values(Name),Specification=values(Specification),Unit=values(Unit),"
                   "UnitPrice=values(UnitPrice),SellingPrice=values(SellingPrice)";
        Exec(sql);
    }
    conn.Commit();
}

// Opening the file and its table happens in here, so the callers' clocks include it. If either
// cannot be opened, default counts come back, and the callers' comparison with kRows is what
// notices it.
TImportCounts RunImport(const QString& AFile, bool AOverwrite) {
    tarvik::importing::ImportError error;
    tarvik::importing::ImportOptions options;
    options.chosenFile = AFile;
    auto source = tarvik::importing::OpenImportSource(tarvik::importing::ImportConnectionString(AFile), options, error);
    if (!source) return {};
    auto table = source->OpenTable(source->PreselectedTable(), error);
    if (!table) return {};
    return ImportIntoTable(g_ws->Dm->dmglobal, *table, GoodsPlan(AOverwrite), TImportCallbacks());
}

void BM_BareInsert(benchmark::State& state) {
    const auto rows = GoodsRows(0);
    double seconds = 0;
    for (auto _ : state) {
        // Rows left by the previous pass or by another benchmark carry the same part numbers as
        // those about to be written, so they must go first.
        Exec("delete from wz");
        const auto t = Clock::now();
        BareWrite(rows, false);
        seconds += Since(t);
    }
    g_bareInsert = seconds / double(state.iterations());
    // The counter holds only the clocked part. The time the benchmark library prints itself covers
    // the whole loop body, the delete included.
    state.counters["s"] = g_bareInsert;
}

void BM_Import(benchmark::State& state, const char* ASuffix) {
    // The suffix picks one of the files main has written: "csv" gives goods.csv.
    const QString file = g_out->filePath(QString("goods.") + ASuffix);
    double seconds = 0;
    for (auto _ : state) {
        Exec("delete from wz");
        const auto t = Clock::now();
        const TImportCounts counts = RunImport(file, false);
        seconds += Since(t);
        if (counts.Inserted != kRows) state.SkipWithError("not every row was inserted");
    }
    state.counters["s"] = seconds / double(state.iterations());
    if (g_bareInsert > 0) state.counters["x_bare"] = seconds / double(state.iterations()) / g_bareInsert;
}

void BM_BareUpsert(benchmark::State& state) {
    // Both sets have the same part numbers, so every row of the second write meets a stored one
    // and changes its name and unit price.
    const auto stored = GoodsRows(0), rows = GoodsRows(1);
    double seconds = 0;
    for (auto _ : state) {
        Exec("delete from wz");
        BareWrite(stored, false);
        const auto t = Clock::now();
        BareWrite(rows, true);
        seconds += Since(t);
    }
    g_bareUpsert = seconds / double(state.iterations());
    state.counters["s"] = g_bareUpsert;
}

void BM_Overwrite(benchmark::State& state) {
    const auto stored = GoodsRows(0);
    // Holds variant 1 of the rows, the same values BM_BareUpsert writes over variant 0.
    const QString file = g_out->filePath("changed.csv");
    double seconds = 0;
    for (auto _ : state) {
        Exec("delete from wz");
        BareWrite(stored, false);
        const auto t = Clock::now();
        const TImportCounts counts = RunImport(file, true);
        seconds += Since(t);
        if (counts.Updated != kRows) state.SkipWithError("not every row was updated");
    }
    state.counters["s"] = seconds / double(state.iterations());
    if (g_bareUpsert > 0) state.counters["x_bare"] = seconds / double(state.iterations()) / g_bareUpsert;
}

} // namespace

// Benchmarks run in the order they are registered, so each bare one must stay above those that
// divide by its result.
BENCHMARK(BM_BareInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Import, csv, "csv")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Import, xlsx, "xlsx")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareUpsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Overwrite)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tarvik::bench::TBenchWorkstation workstation;
    if (!workstation.Connected()) return 1;
    // The workstation is a local of main; the pointer is good for the benchmarks because they all
    // run before main returns.
    g_ws = &workstation;
    g_out = std::make_unique<QTemporaryDir>();
    const auto rows = GoodsRows(0);
    WriteCsv(g_out->filePath("goods.csv"), rows);
    WriteXlsx(g_out->filePath("goods.xlsx"), rows);
    WriteCsv(g_out->filePath("changed.csv"), GoodsRows(1));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_out.reset();
    return 0;
}
