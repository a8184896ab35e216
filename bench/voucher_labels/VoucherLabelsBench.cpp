// Preparing the labels of a stock-in line of 10,000 units (one record per unit, the goods
// item's part number, name, unit and price on each) against the same template over a plain
// 10,000-record data set that answers the same values, in the same run. Figures: ms per
// preparation, the ratio to the baseline, and the heap the per-unit records hold against what
// a copy of the goods record per unit would take.

#include "bench/support/BenchWorkstation.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/TFrmIN.h"
#include "foundation/controls/TImpStringgrid.h"
#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

// The page checks of both benchmarks and the size of a full copy rest on this count. The stock-in
// line that main inserts carries the same 10000 as a literal in its SQL, so the two must change
// together or BM_EditorLabels stops with an error.
constexpr int kUnits = 10000;
std::unique_ptr<tarvik::bench::TBenchWorkstation> g_ws;
std::unique_ptr<TFrmIN> g_form;
QString g_labels, g_plain;
// Seconds per preparation, left by BM_PlainDataSet for BM_EditorLabels; 0 means that no baseline
// has run.
double g_baseline = 0;

using Clock = std::chrono::steady_clock;

// The sizes give one page per record: a page 40 high less margins of 2 and 2 leaves 36, which
// holds one band of 30 but not a second. A lower band or a higher page would break the page
// checks.
QByteArray LabelTemplate(const QString& dataSet) {
    // The brackets and quotes of the field expression are escaped because it becomes element text
    // in the XML.
    const QString f = QStringLiteral("[&lt;%1.&quot;%2&quot;&gt;]");
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarvikReport version=\"1\">\n"
               "<Page width=\"60\" height=\"40\" leftMargin=\"2\" topMargin=\"2\" rightMargin=\"2\" bottomMargin=\"2\"/>\n"
               "<Band type=\"MasterData\" height=\"30\" dataSet=\"%1\">"
               "<Text width=\"56\" height=\"6\">%2</Text><Text top=\"6\" width=\"56\" height=\"6\">%3 %4</Text>"
               "<Text top=\"12\" width=\"56\" height=\"6\">%5</Text></Band>\n</TarvikReport>\n")
        .arg(dataSet, f.arg(dataSet, "PartNumber"), f.arg(dataSet, "Name"), f.arg(dataSet, "Unit"),
             f.arg(dataSet, "UnitPrice"))
        .toUtf8();
}

void Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) qFatal("cannot write %s", qPrintable(path));
}

// The baseline's data set: 10,000 records answering the goods item's values by name.
class PlainRecords : public tarvik::report::UserDataSet {
public:
    // The callbacks share FPos through the captured this, so the object must stay in place and
    // outlive the report reading it.
    PlainRecords() : UserDataSet(QStringLiteral("Plain")) {
        OnFirst = [this] { FPos = 0; };
        OnNext = [this] { ++FPos; };
        OnPrior = [this] { --FPos; };
        OnCheckEOF = [this] { return FPos >= kUnits; };
        OnGetValue = [this](const QString& name, QVariant& value) {
            // Valid positions are 0 to 9999. Past them, or for an unknown name, the value stays as
            // the caller passed it. The four answers repeat the goods row main inserts, so both
            // templates print the same text.
            if (FPos >= kUnits) return;
            if (name.compare(QLatin1String("PartNumber"), Qt::CaseInsensitive) == 0) value = QStringLiteral("G1");
            else if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) value = QStringLiteral("Bolt M8");
            else if (name.compare(QLatin1String("Unit"), Qt::CaseInsensitive) == 0) value = QStringLiteral("pcs");
            else if (name.compare(QLatin1String("UnitPrice"), Qt::CaseInsensitive) == 0) value = 2.5;
        };
    }

private:
    int FPos = 0;
};

// A failed preparation gives -1, which can't equal kUnits, so one comparison catches both
// failures.
int Pages(std::optional<tarvik::report::PreparedReport>& prepared) {
    return prepared ? static_cast<int>(prepared->pages.size()) : -1;
}

void BM_PlainDataSet(benchmark::State& state) {
    PlainRecords plain;
    tarvik::report::Report report;
    report.LoadFromFile(g_plain);
    report.AddDataSet(&plain);
    // Loading the template and adding the data set stay outside the measured time.
    const auto start = Clock::now();
    for (auto _ : state) {
        auto prepared = report.PrepareReport();
        if (Pages(prepared) != kUnits) state.SkipWithError("not one page per record");
    }
    g_baseline = std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
    state.counters["ms/prepare"] = g_baseline * 1000;
}

void BM_EditorLabels(benchmark::State& state) {
    double seconds = 0;
    // The time covers all of RunVoucherReport, not just the preparation inside its callback.
    const auto start = Clock::now();
    for (auto _ : state)
        g_form->RunVoucherReport(g_labels, [&state](tarvik::report::Report& report) {
            auto prepared = report.PrepareReport();
            if (Pages(prepared) != kUnits) state.SkipWithError("not one label per unit");
        });
    seconds = std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
    state.counters["ms/prepare"] = seconds * 1000;
    // Without a baseline, as when a filter leaves it out, no ratio is given. 60 ms against 50 ms
    // would give 1.2.
    if (g_baseline > 0) state.counters["ratio"] = seconds / g_baseline;
    // The heap the per-unit records take, against a copy of the goods record per unit.
    TVoucherPrint& p = g_form->PrintState();
    const size_t before = mallinfo2().uordblks;
    p.frxUserDataSetByQTY.First();
    const size_t after = mallinfo2().uordblks;
    // The sizes are unsigned: had the heap shrunk, the plain difference would wrap to a huge
    // number, so 0 is reported.
    state.counters["records_bytes"] = double(after > before ? after - before : 0);
    // sizeof leaves out heap memory that the record's members may own, so this is a lower bound
    // for the copies.
    state.counters["copies_bytes"] = double(sizeof(RecWZ)) * kUnits;
    state.counters["labels"] = p.fItemArray.Count();
}

// Benchmarks run in the order registered; the baseline must come first for the ratio to exist.
BENCHMARK(BM_PlainDataSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EditorLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin when the application object is built, so this must come
    // before it. No display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_ws = std::make_unique<tarvik::bench::TBenchWorkstation>(
        "INSERT INTO kfm (WarehouseCode,WarehouseName) VALUES ('01','Main');"
        "INSERT INTO hw (WarehouseCode,PositionCode,PositionName) VALUES ('01','001','Shelf');"
        "INSERT INTO wz (PartNumber,Name,Unit,UnitPrice) VALUES ('G1','Bolt M8','pcs',2.5);"
        "INSERT INTO rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator) "
        "VALUES ('BIG','2024-02-01','2024-02-01',10000,25000,'tester');"
        "INSERT INTO rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode) "
        "VALUES ('BIG',1,'G1',2.5,10000,25000,'01','001')");
    if (!g_ws->Connected()) qFatal("cannot connect");
    CurrentUser.UserName = "tester";
    g_labels = g_ws->Dir->path() + "labels.fr3";
    g_plain = g_ws->Dir->path() + "plain.fr3";
    Write(g_labels, LabelTemplate(QStringLiteral("frxUserDataSetByQTY")));
    Write(g_plain, LabelTemplate(QStringLiteral("Plain")));
    g_form = std::make_unique<TFrmIN>(CMD::cmdNONE, QString());
    g_form->show();
    g_form->LoadVoucher("BIG");
    // One stock-in line fills two grid rows, so any other count means that the load failed.
    if (g_form->sgVoucherDetail->RowCount() != 2) qFatal("the stock-in was not loaded");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The form goes while the data module and the application still exist; left to static
    // destruction, the widget would outlive the QApplication.
    g_form.reset();
    g_ws.reset();
    return 0;
}
