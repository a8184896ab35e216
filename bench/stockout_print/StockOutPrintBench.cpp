// Printing a posted stock-out of 1,000 lines, each of which took two batches, to a PDF file:
// the template that prints every line's batches ("Batchs") and a band of the batches, against
// the same template without "Batchs", in the same run. The batches are answered from what the
// reader loaded with the document, not read again per printed line. Figures: ms per print and
// the ratio to the baseline (at most 1.5).

#include "bench/support/BenchPrints.h"
#include "bench/support/BenchWorkstation.h"
#include "documents/inventory/TFrmOut.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times printing one loaded stock-out to PDF through two report templates that differ in a single
// text. main builds the test workstation from SetupSQL, writes both templates into its folder and
// loads the document once into g_form; both benchmarks then print that same form through Print.
// The plain run leaves its time in g_baseline and the other run divides by it, so the plain one
// has to come first.
constexpr int kLines = 1000;
std::unique_ptr<tarvik::bench::TBenchWorkstation> g_ws;
std::unique_ptr<TFrmOut> g_form;
QString g_withBatchs, g_without, g_pdf;
double g_baseline = 0;


// The report is XML, so brackets and quotes inside an expression are escaped: the NO text reads
// [<frxUserDataSet1."NO">] once parsed. ABatchs decides only what marker %5 becomes. The batch
// band MasterData2 is in both results, so both runs pay for it and the ratio shows the cost of
// [Batchs] alone.
QByteArray Template(bool ABatchs) {
    const QString line = QStringLiteral("[&lt;frxUserDataSet1.&quot;%1&quot;&gt;]");
    const QString batch = QStringLiteral("[&lt;frxUserDataSetByBatchs.&quot;%1&quot;&gt;]");
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarvikReport version=\"1\">\n"
               "<Page width=\"210\" height=\"297\" leftMargin=\"10\" topMargin=\"10\" rightMargin=\"10\" bottomMargin=\"10\"/>\n"
               "<Band type=\"ReportTitle\" height=\"8\"><Text width=\"190\" height=\"6\">[VoucherNO] [DrawerNO]</Text></Band>\n"
               "<Band type=\"MasterData\" name=\"MasterData1\" height=\"7\" canGrow=\"true\" dataSet=\"frxUserDataSet1\">"
               "<Text width=\"10\" height=\"6\">%1</Text><Text left=\"10\" width=\"30\" height=\"6\">%2</Text>"
               "<Text left=\"40\" width=\"20\" height=\"6\">%3</Text><Text left=\"60\" width=\"20\" height=\"6\">%4</Text>"
               "%5</Band>\n"
               "<Band type=\"MasterData\" name=\"MasterData2\" height=\"7\" dataSet=\"frxUserDataSetByBatchs\">"
               "<Text width=\"40\" height=\"6\">%6</Text><Text left=\"40\" width=\"30\" height=\"6\">%7</Text>"
               "<Text left=\"70\" width=\"30\" height=\"6\">%8</Text></Band>\n"
               "<Band type=\"ReportSummary\" height=\"8\"><Text width=\"190\" height=\"6\">[RMBDX]</Text></Band>\n"
               "</TarvikReport>\n")
        .arg(line.arg("NO"), line.arg("PartNumber"), line.arg("Quantity"), line.arg("Amount"),
             ABatchs ? QStringLiteral("<Text left=\"80\" width=\"100\" height=\"6\" canGrow=\"true\">[Batchs]</Text>")
                     : QString(),
             batch.arg("LotNO"), batch.arg("Quantity"), batch.arg("Amount"))
        .toUtf8();
}

void Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    // A short write counts as a failure too, since a cut-off template would make the figures
    // worthless.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) qFatal("cannot write %s", qPrintable(path));
}

// The posted stock-out BIG: 1,000 lines of G1 from 01/001, each drawn from two batches.
QString SetupSQL() {
    QStringList lines, lots, traces;
    for (int n = 1; n <= kLines; ++n) {
        lines << QString("('BIG',%1,'G1',2.5,10,25,'01','001')").arg(n);
        for (int k = 0; k < 2; ++k) {
            const int id = 2 * (n - 1) + k + 1;
            lots << QString("(%1,'L%1','2024-01-01','G1','01','001',0,'rkd','IN1')").arg(id);
            // The shares 4 and 6 add up to the line's quantity of 10.
            traces << QString("('BIG',%1,%2,%3,'Out')").arg(n).arg(id).arg(k ? 6 : 4);
        }
    }
    // The header totals are written out for 1,000 lines of quantity 10 and amount 25, so they have
    // to change together with kLines.
    return "INSERT INTO kfm (WarehouseCode,WarehouseName) VALUES ('01','Main');"
           "INSERT INTO hw (WarehouseCode,PositionCode,PositionName) VALUES ('01','001','Shelf');"
           "INSERT INTO wz (PartNumber,Name,Unit,UnitPrice,PickMode) VALUES ('G1','Bolt M8','pcs',2.5,3);"
           "INSERT INTO ckdhz (VoucherNO,WarehouseOutDate,OperatDate,TotalQuantity,TotalAmount,Operator,KAName,"
           "KeepingAccountDate) VALUES ('BIG','2024-02-01','2024-02-01',10000,25000,'tester','tester','2024-02-01');"
           "INSERT INTO ckd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode) VALUES " +
           lines.join(',') +
           ";INSERT INTO kcmx (id,LotNo,ProductionDate,PartNumber,WarehouseCode,PositionCode,Quantity,VoucherName,"
           "InVoucherNO) VALUES " +
           lots.join(',') + ";INSERT INTO batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) VALUES " +
           traces.join(',');
}

double Print(benchmark::State& state, const QString& AFile) {
    return tarvik::bench::MeasurePrints(state, *g_form, AFile, g_pdf);
}

void BM_WithoutBatchs(benchmark::State& state) { g_baseline = Print(state, g_without); }

void BM_WithBatchs(benchmark::State& state) {
    const double seconds = Print(state, g_withBatchs);
    // Without a baseline, as when a command-line filter leaves the plain benchmark out, no ratio
    // is shown.
    if (g_baseline > 0) state.counters["ratio"] = seconds / g_baseline;
}

// Benchmarks run in the order they are registered, which puts the baseline first.
BENCHMARK(BM_WithoutBatchs)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WithBatchs)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while QApplication is constructed, so this must be set
    // before; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_ws = std::make_unique<tarvik::bench::TBenchWorkstation>(SetupSQL());
    if (!g_ws->Connected()) qFatal("cannot connect");
    CurrentUser.UserName = "tester";
    // Printed again and again: no question before each print.
    bReprint = false;
    g_withBatchs = g_ws->Dir->path() + "batchs.fr3";
    g_without = g_ws->Dir->path() + "plain.fr3";
    g_pdf = g_ws->Dir->path() + "print.pdf";
    Write(g_withBatchs, Template(true));
    Write(g_without, Template(false));
    g_form = std::make_unique<TFrmOut>(CMD::cmdNONE, QString());
    g_form->show();
    g_form->LoadVoucher("BIG");
    // The grid holds one row more than the document has lines.
    if (g_form->sgVoucherDetail->RowCount() != kLines + 1) qFatal("the stock-out was not loaded");
    if (g_form->fAllBaths.size() != 2 * kLines) qFatal("the batches were not loaded");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The form goes before the workstation it was loaded from, and both go before app, because
    // widgets must not outlive the QApplication.
    g_form.reset();
    g_ws.reset();
    return 0;
}
