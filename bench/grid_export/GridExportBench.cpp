// The grid export of goods rows as a list window shows them (a data grid over the rows of a
// goods query, eight columns): 100,000 rows to ".csv" and ".xlsx", 65,535 to ".xls", each set
// against a bare pass over the same grid reading every exported display text once, in this
// run; the workbook also against the workbook writer alone writing the same cells. The
// heap an export holds at its most is measured at 25,000 and at 100,000 rows for the
// workbook: it must not grow with the rows.

#include "bench/support/BenchWorkstation.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/lists/TListQuery.h"
#include "platform/export/WorkbookWriter.h"
#include "reports/exchange/GridExport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <map>
#include <memory>
#include <vector>

using namespace tarvik::exchange;

namespace {

tarvik::bench::TBenchWorkstation* g_ws = nullptr;
std::unique_ptr<QTemporaryDir> g_out;
// Seconds of the bare pass, by rows.
std::map<int, double> g_bare;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The goods as a list shows them: a data grid over the query's rows.
struct TGoodsGrid {
    TListQuery rows;
    TDBGridH grid;
    explicit TGoodsGrid(int ARows) {
        rows.SQL = QString("select PartNumber,Name,Specification,Unit,UnitPrice,SellingPrice,TaxRate,GrossWeight "
                           "from wz order by PartNumber limit %1")
                       .arg(ARows);
        rows.Open(g_ws->Dm->dmglobal);
        grid.setObjectName(QStringLiteral("DBGrid1"));
        grid.SetDataSet(&rows);
    }
    TExportSource Source() {
        TExportSource source;
        MakeExportSource({&grid}, nullptr, {}, source);
        return source;
    }
};

// Bytes of the heap in use (the allocator's count, so freed memory it keeps is not counted).
double HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

void BM_BarePass(benchmark::State& state) {
    const int rowsWanted = static_cast<int>(state.range(0));
    TGoodsGrid goods(rowsWanted);
    TExportSource source = goods.Source();
    TExportTable& table = *source.Tables.front();
    double seconds = 0;
    qint64 characters = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        table.Begin();
        for (table.First(); !table.Eof(); table.Next())
            for (int c = 0; c < table.Columns().size(); ++c) characters += table.Text(c).size();
        table.End();
        seconds += Since(t);
    }
    benchmark::DoNotOptimize(characters);
    g_bare[rowsWanted] = seconds / double(state.iterations());
    state.counters["rows"] = table.RowCount();
}

enum class TForm { Csv, Xlsx, Xls };

void BM_Export(benchmark::State& state, TForm AForm) {
    const int rowsWanted = static_cast<int>(state.range(0));
    TGoodsGrid goods(rowsWanted);
    const QString file = g_out->filePath(AForm == TForm::Csv ? "goods.csv" : AForm == TForm::Xlsx ? "goods.xlsx" : "goods.xls");
    const auto write = [&](TExportProgress& AProgress) {
        TExportSource source = goods.Source();
        return AForm == TForm::Csv    ? WriteGridsToCsv(source, file, AProgress)
               : AForm == TForm::Xlsx ? WriteGridsToXlsx(source, file, AProgress)
                                      : WriteGridsToXls(source, file, AProgress);
    };
    double seconds = 0;
    for (auto _ : state) {
        TExportProgress progress;
        const auto t = Clock::now();
        const TExportResult result = write(progress);
        seconds += Since(t);
        if (!result.Written || result.RowsWritten != rowsWanted) state.SkipWithError("the export did not write every row");
    }
    const double perExport = seconds / double(state.iterations());
    state.counters["MB_file"] = double(QFile(file).size()) / 1e6;
    if (g_bare.count(rowsWanted)) state.counters["x_bare"] = perExport / g_bare[rowsWanted];
    // Once more, untimed: the most heap the export holds beyond what it starts with, looked at
    // after every 256 rows and at the end.
    const double before = HeapBytes();
    double peak = 0;
    TExportProgress sampled;
    sampled.Step = [&](int APosition) {
        if (APosition % 256 == 0) peak = std::max(peak, HeapBytes() - before);
        return true;
    };
    write(sampled);
    peak = std::max(peak, HeapBytes() - before);
    state.counters["MB_heap"] = peak / 1e6;
}

// The workbook writer alone writing the same cells as the ".xlsx" export (the texts and
// numbers taken from the grid beforehand, the same formats and widths): what the file
// format itself costs.
void BM_WorkbookWriterAlone(benchmark::State& state) {
    const int rowsWanted = static_cast<int>(state.range(0));
    TGoodsGrid goods(rowsWanted);
    TExportSource source = goods.Source();
    TExportTable& table = *source.Tables.front();
    const int columns = static_cast<int>(table.Columns().size());
    std::vector<QString> texts;
    std::vector<double> numbers;
    std::vector<bool> numeric;
    for (const TExportColumn& c : table.Columns())
        numeric.push_back(c.Kind == TExportValueKind::Float || c.Kind == TExportValueKind::Integer);
    table.Begin();
    for (table.First(); !table.Eof(); table.Next())
        for (int c = 0; c < columns; ++c) {
            const QString text = table.Text(c);
            texts.push_back(text);
            numbers.push_back(numeric[static_cast<size_t>(c)] ? text.toDouble() : 0);
        }
    table.End();
    const QString file = g_out->filePath("alone.xlsx");
    double seconds = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        tarvik::exporting::WorkbookWriter writer;
        writer.SetAutoWidth(true);
        if (!writer.Open(file)) state.SkipWithError("the workbook could not be made");
        lxw_format* title = writer.CellFormat(true, tarvik::exporting::WorkbookWriter::Align::Center);
        std::vector<lxw_format*> formats;
        for (int c = 0; c < columns; ++c) {
            formats.push_back(writer.CellFormat(false, numeric[static_cast<size_t>(c)]
                                                           ? tarvik::exporting::WorkbookWriter::Align::Right
                                                           : tarvik::exporting::WorkbookWriter::Align::Left,
                                                numeric[static_cast<size_t>(c)] ? QStringLiteral("0.00_)")
                                                                                : QStringLiteral("@")));
            writer.WriteText(0, c, table.Columns()[c].Title, title);
            writer.SetColumnFormat(c, formats.back());
        }
        size_t at = 0;
        for (int r = 1; r <= rowsWanted; ++r)
            for (int c = 0; c < columns; ++c, ++at) {
                if (numeric[static_cast<size_t>(c)]) writer.WriteNumber(r, c, numbers[at], formats[static_cast<size_t>(c)]);
                else writer.WriteText(r, c, texts[at], formats[static_cast<size_t>(c)]);
            }
        if (!writer.Finish()) state.SkipWithError("the workbook was not written");
        seconds += Since(t);
    }
    if (g_bare.count(rowsWanted)) state.counters["x_bare"] = seconds / double(state.iterations()) / g_bare[rowsWanted];
}

} // namespace

BENCHMARK(BM_BarePass)->ArgName("rows")->Arg(65535)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Export, csv, TForm::Csv)->ArgName("rows")->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Export, xls, TForm::Xls)->ArgName("rows")->Arg(65535)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Export, xlsx, TForm::Xlsx)
    ->ArgName("rows")->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WorkbookWriterAlone)->ArgName("rows")->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tarvik::bench::TBenchWorkstation workstation(
        "insert into wz (PartNumber,Name,Specification,Unit,UnitPrice,SellingPrice,TaxRate,GrossWeight) "
        "select concat('P',lpad(seq,8,'0')),concat('Goods ',seq,' 螺丝'),concat('M',seq % 40,'x',seq % 7),"
        "'pcs',seq % 997 + 0.25,seq % 991 + 1.5,0.13,(seq % 50) / 4 from seq_1_to_100000");
    if (!workstation.Connected()) return 1;
    g_ws = &workstation;
    g_out = std::make_unique<QTemporaryDir>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_out.reset();
    return 0;
}
