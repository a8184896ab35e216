// The 10,000-line report prepared once and exported to every format. Each export's time is
// set against the preparation of the same report; the image formats also against drawing
// the same pages into images, and the data formats against their writer alone writing the
// same cells. Every figure is the median of its passes, all measured in this run.

#include "foundation/common/LocalTimeZone.h"
#include "platform/export/DbfWriter.h"
#include "platform/export/DelimitedTextWriter.h"
#include "platform/export/ExportFile.h"
#include "platform/export/OdsWriter.h"
#include "platform/export/TXLSWriter.h"
#include "platform/export/WorkbookWriter.h"
#include "platform/export/XmlSpreadsheetWriter.h"
#include "platform/report/PageExports.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTable.h"
#include "platform/report/UserDataSet.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <map>
#include <optional>

using namespace tarvik::report;
namespace ex = tarvik::exporting;

namespace {

constexpr int kLines = 10000;
constexpr int kPasses = 3;
constexpr int kQuickPasses = 15;  // the data formats take milliseconds: more passes steady their medians

// A4 with a header, a footer and 6 mm lines: about 43 lines and so some 230 pages.
const QByteArray kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<TarvikReport version="1">
  <Page width="210" height="297" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10"/>
  <Band type="PageHeader" height="8">
    <Text width="60" height="6" bold="true">Part number</Text>
    <Text left="60" width="60" height="6" bold="true">Description</Text>
    <Text left="120" width="25" height="6" hAlign="right" bold="true">Qty</Text>
    <Text left="150" width="30" height="6" bold="true">Date</Text>
  </Band>
  <Band type="MasterData" height="6" dataSet="Lines">
    <Text width="60" height="6">[&lt;Lines."PartNumber"&gt;]</Text>
    <Text left="60" width="60" height="6">[&lt;Lines."Name"&gt;]</Text>
    <Text left="120" width="25" height="6" hAlign="right">[&lt;Lines."Qty"&gt;]</Text>
    <Text left="150" width="30" height="6" format="yyyy-mm-dd">[&lt;Lines."Date"&gt;]</Text>
  </Band>
  <Band type="PageFooter" height="8"><Text width="60" height="6">Page [PageNo]</Text></Band>
</TarvikReport>
)";

struct Fixture {
    QTemporaryDir dir;
    std::vector<QVariantMap> rows;
    std::unique_ptr<UserDataSet> lines;
    Report report;
    std::optional<PreparedReport> prepared;
    int row = 0;

    Fixture()
    {
        for (int i = 1; i <= kLines; ++i)
            rows.push_back({{QStringLiteral("PartNumber"), QStringLiteral("WZ%1").arg(i, 6, 10, QLatin1Char('0'))},
                            {QStringLiteral("Name"), i % 2 ? QStringLiteral("螺丝钉 M%1").arg(i % 40) : QStringLiteral("Bolt %1").arg(i)},
                            {QStringLiteral("Qty"), i * 0.25},
                            {QStringLiteral("Date"), QDate(2026, 1, 1).addDays(i % 365)}});
        lines = std::make_unique<UserDataSet>(QStringLiteral("Lines"));
        lines->OnFirst = [this] { row = 0; };
        lines->OnNext = [this] { ++row; };
        lines->OnPrior = [this] { --row; };
        lines->OnCheckEOF = [this] { return row >= kLines; };
        lines->OnGetValue = [this](const QString& name, QVariant& value) {
            if (row < kLines)
                value = rows[static_cast<size_t>(row)].value(name);
        };
        lines->Fields = rows.front().keys();
        QFile file(dir.filePath(QStringLiteral("Lines.fr3")));
        file.open(QIODevice::WriteOnly);
        file.write(kTemplate);
        file.close();
        report.LoadFromFile(file.fileName());
        report.AddDataSet(lines.get());
        report.OnMessage = [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };
    }

    const PreparedReport& Prepared()
    {
        if (!prepared)
            prepared = report.PrepareReport();
        return *prepared;
    }
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

std::map<std::string, double> g_median;  // seconds
// The processor time of the whole program (every thread) of each, median seconds: the image
// exports write pages on several threads, and on a busy machine the time they take depends
// on what the other programs leave them.
std::map<std::string, double> g_cpu;

using Clock = std::chrono::steady_clock;

double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class Body>
void Measure(benchmark::State& state, const std::string& name, Body body)
{
    std::vector<double> times, cpu;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double startCpu = ProcessSeconds();
        body();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        cpu.push_back(ProcessSeconds() - startCpu);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    const double median = times[times.size() / 2];
    g_median[name] = median;
    g_cpu[name] = cpu[cpu.size() / 2];
    state.counters["median_ms"] = median * 1000;
    state.counters["cpu_ms"] = g_cpu[name] * 1000;
    if (g_median.count("prepare") && name != "prepare")
        state.counters["x_prepare"] = median / g_median["prepare"];
}

// The preparation the exports are set against: the program's first ones, whose memory the
// system gives it page by page as they fill it (most of their time on this machine).
void BM_Prepare(benchmark::State& state, const char* name)
{
    Fixture& f = TheFixture();
    Measure(state, name, [&] {
        auto prepared = f.report.PrepareReport();
        benchmark::DoNotOptimize(prepared);
        f.prepared = std::move(prepared);
    });
    state.counters["pages"] = static_cast<double>(f.Prepared().pages.size());
}

void BM_RenderImages(benchmark::State& state)
{
    const PreparedReport& prepared = TheFixture().Prepared();
    Measure(state, "render", [&] {
        for (const PreparedPage& page : prepared.pages) {
            QImage image = pages::PageImage(page, 96);
            benchmark::DoNotOptimize(image);
        }
    });
}

// The cells of the report's table, decided once, for the writers alone.
struct Cell {
    int row, column;
    bool number;
    QString text;
    double value;
};

std::vector<Cell> Cells(bool numbers, bool skipHeader, QStringList* header)
{
    const ReportTable table = TableOfPages(TheFixture().Prepared());
    std::vector<Cell> cells;
    int row = 0;
    for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
        if (skipHeader && r == table.headerRow) {
            *header = table.rows[static_cast<size_t>(r)];
            continue;
        }
        const QStringList& texts = table.rows[static_cast<size_t>(r)];
        for (int c = 0; c < texts.size(); ++c) {
            bool isNumber = false;
            const double value = texts[c].toDouble(&isNumber);
            cells.push_back({row, c, numbers && isNumber && !texts[c].startsWith(QLatin1Char('0')), texts[c], value});
        }
        ++row;
    }
    return cells;
}

std::unique_ptr<ex::SheetWriter> WriterFor(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Xls: return std::make_unique<ex::XlsSheetWriter>();
    case ExportFormat::Xlsx: return std::make_unique<ex::WorkbookWriter>();
    case ExportFormat::Xml: return std::make_unique<ex::XmlSpreadsheetWriter>();
    case ExportFormat::Ods: return std::make_unique<ex::OdsWriter>();
    case ExportFormat::Dbf: return std::make_unique<ex::DbfWriter>(936);
    default: {
        ex::DelimitedTextOptions csv;
        csv.separator = QLatin1Char(';');
        csv.byteOrderMark = true;
        return std::make_unique<ex::DelimitedTextWriter>(csv);
    }
    }
}

std::string Key(ExportFormat format) { return ExportFormatExtension(format).toStdString(); }

void BM_WriterAlone(benchmark::State& state, ExportFormat format)
{
    const bool dbf = format == ExportFormat::Dbf;
    QStringList header;
    const std::vector<Cell> cells = Cells(!dbf && format != ExportFormat::Csv, dbf, &header);
    const QString path = TheFixture().dir.filePath(QStringLiteral("alone.") + ExportFormatExtension(format));
    Measure(state, "writer_" + Key(format), [&] {
        auto writer = WriterFor(format);
        writer->Open(path, 4);
        if (dbf)
            static_cast<ex::DbfWriter&>(*writer).SetFieldNames(header);
        for (const Cell& cell : cells) {
            if (cell.number)
                writer->WriteNumber(cell.row, cell.column, cell.value);
            else
                writer->WriteText(cell.row, cell.column, cell.text);
        }
        if (!writer->Finish())
            state.SkipWithError(writer->ErrorString().toStdString().c_str());
    });
}

void BM_Export(benchmark::State& state, ExportFormat format)
{
    const PreparedReport& prepared = TheFixture().Prepared();
    const QString path = TheFixture().dir.filePath(QStringLiteral("report.") + ExportFormatExtension(format));
    ExportOptions options;
    options.codePage = 936;
    Measure(state, "export_" + Key(format), [&] {
        const ExportResult result = WritePreparedReport(prepared, format, path, options);
        if (!result.ok)
            state.SkipWithError(result.error.toStdString().c_str());
    });
    const std::string writer = "writer_" + Key(format);
    if (g_median.count(writer))
        state.counters["x_writer"] = g_median["export_" + Key(format)] / g_median[writer];
    if (IsImageFormat(format) && g_median.count("render"))
        state.counters["x_render"] = g_median["export_" + Key(format)] / g_median["render"];
}

// The file system's part of an image export: a file of a page's size (page 1 in the format)
// written under a temporary name and renamed over the last run's file, once per page, on one
// thread. No drawing, no encoding.
void BM_PageFilesAlone(benchmark::State& state, ExportFormat format)
{
    const PreparedReport& prepared = TheFixture().Prepared();
    const QString path = TheFixture().dir.filePath(QStringLiteral("alone.") + ExportFormatExtension(format));
    QByteArray bytes;
    {
        pages::ImageBuffers buffers;
        QString error;
        pages::WritePageImage(pages::PageImage(prepared.pages.front(), 96), format, path, error, buffers);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
    }
    Measure(state, "files_" + Key(format), [&] {
        for (size_t p = 0; p < prepared.pages.size(); ++p) {
            ex::ExportFile target(PageFileName(path, static_cast<int>(p) + 1));
            QFile file;
            if (!target.Open(file) || file.write(bytes) != bytes.size() || !file.flush()) {
                state.SkipWithError("not written");
                return;
            }
            file.close();
            target.Commit();
        }
    });
    state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024;
}

const std::vector<ExportFormat> kDataFormats = {ExportFormat::Xls, ExportFormat::Xlsx, ExportFormat::Xml,
                                                ExportFormat::Csv, ExportFormat::Ods, ExportFormat::Dbf};

void Register()
{
    benchmark::RegisterBenchmark("Prepare", BM_Prepare, "prepare")->Iterations(kPasses)->Unit(benchmark::kMillisecond);
    // The same preparation again, on memory the earlier ones gave back to the program: what
    // a later preparation costs. Printed beside the first for every format.
    benchmark::RegisterBenchmark("PrepareAgain", BM_Prepare, "prepare_again")
        ->Iterations(kPasses)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderPagesToImages", BM_RenderImages)->Iterations(kPasses)->Unit(benchmark::kMillisecond);
    for (ExportFormat format : kDataFormats)
        benchmark::RegisterBenchmark(("WriterAlone/" + Key(format)).c_str(), BM_WriterAlone, format)
            ->Iterations(kQuickPasses)
            ->Unit(benchmark::kMillisecond);
    // The formats of one file each first, the page images last: the hundreds of megabytes the
    // image files put on the disk are written back while later files are replaced, which
    // would weigh on the few milliseconds of the data formats.
    const auto registerExport = [](ExportFormat format) {
        const bool quick = std::find(kDataFormats.begin(), kDataFormats.end(), format) != kDataFormats.end() ||
                           format == ExportFormat::SimpleText;
        benchmark::RegisterBenchmark(("Export/" + Key(format)).c_str(), BM_Export, format)
            ->Iterations(quick ? kQuickPasses : kPasses)
            ->Unit(benchmark::kMillisecond);
    };
    for (ExportFormat format : ExportFormats())
        if (format != ExportFormat::Mail && !IsImageFormat(format))
            registerExport(format);
    for (ExportFormat format : {ExportFormat::Bmp, ExportFormat::Jpeg, ExportFormat::Tiff, ExportFormat::Gif})
        benchmark::RegisterBenchmark(("PageFilesAlone/" + Key(format)).c_str(), BM_PageFilesAlone, format)
            ->Iterations(kPasses)
            ->Unit(benchmark::kMillisecond);
    for (ExportFormat format : ExportFormats())
        if (IsImageFormat(format))
            registerExport(format);
}

// The limits the exports are held to, printed with the figures.
void Summary()
{
    const double prepare = g_median["prepare"], again = g_median["prepare_again"], render = g_median["render"];
    std::printf("\n%-8s %10s %10s %10s %10s %10s %10s  limits\n", "format", "ms", "x_prepare", "x_again", "x_other",
                "cpu_ms", "cpu_x");
    for (ExportFormat format : ExportFormats()) {
        if (format == ExportFormat::Mail)
            continue;
        const std::string key = Key(format);
        const double t = g_median["export_" + key];
        double limit = 1.5;
        if (std::find(kDataFormats.begin(), kDataFormats.end(), format) != kDataFormats.end() ||
            format == ExportFormat::SimpleText)
            limit = 0.5;
        if (format == ExportFormat::Odt)
            limit = 3;
        double other = 0, otherLimit = 0;
        if (IsImageFormat(format)) {
            other = t / render;
            otherLimit = 1.5;
        } else if (g_median.count("writer_" + key)) {
            other = t / g_median["writer_" + key];
            otherLimit = 2;
        }
        const bool ok = IsImageFormat(format) ? other <= otherLimit : (t / prepare <= limit && (otherLimit == 0 || other <= otherLimit));
        if (IsImageFormat(format))
            std::printf("%-8s %10.1f %10.2f %10.2f %10.2f %10.1f %10.2f  the page files alone, written and renamed\n",
                        ("(" + key + ")").c_str(), g_median["files_" + key] * 1000,
                        g_median["files_" + key] / prepare, g_median["files_" + key] / again,
                        g_median["files_" + key] / render,
                        g_cpu["files_" + key] * 1000, g_cpu["files_" + key] / g_cpu["render"]);
        const std::string limits = IsImageFormat(format)
                                       ? "x_render<=1.5"
                                       : "x_prepare<=" + QString::number(limit).toStdString() +
                                             (otherLimit > 0 ? ", x_writer<=2" : "");
        // The same ratio in processor time of all threads: the images' to drawing them, the
        // others' to the preparation.
        const double cpu = g_cpu["export_" + key];
        const double cpuRatio = cpu / (IsImageFormat(format) ? g_cpu["render"] : g_cpu["prepare"]);
        std::printf("%-8s %10.1f %10.2f %10.2f %10.2f %10.1f %10.2f  %s %s\n", key.c_str(), t * 1000, t / prepare,
                    t / again, other, cpu * 1000, cpuRatio, limits.c_str(), ok ? "ok" : "OVER");
    }
    std::printf("prepare %.1f ms (cpu %.1f ms), again %.1f ms, %zu pages; drawing the pages into images %.1f ms "
                "(cpu %.1f ms)\n",
                prepare * 1000, g_cpu["prepare"] * 1000, again * 1000, TheFixture().Prepared().pages.size(),
                render * 1000, g_cpu["render"] * 1000);
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    Summary();
    benchmark::Shutdown();
    return 0;
}
