// Printing a posted sales delivery of 2,000 lines, each of which drew two lots, to a PDF file
// with the shipped template: with its band of the lots (each lot's discount, amounts and tax)
// against the same template without that band, in the same run. The lot records come from the
// lots the reader loaded with the delivery, made afresh before each print: the band adds no
// statement. Figures: ms per print, statements per print and the ratio to the baseline (at
// most 2).

#include "bench/support/BenchPrints.h"
#include "bench/support/BenchWorkstation.h"
#include "documents/sales/TFrmSale_multtaxrate.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kLines = 2000;
std::unique_ptr<tarvik::bench::TBenchWorkstation> g_ws;
std::unique_ptr<TFrmSale_multtaxrate> g_form;
QString g_withLots, g_without, g_pdf;
double g_baseline = 0;


QByteArray Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) qFatal("cannot write %s", qPrintable(path));
}

// The posted delivery BIG of customer C1: 2,000 lines of G1 (5 at 113, 13 % tax, 95 % paid)
// from 01/001, each drawn from two lots of 2 and 3.
QString SetupSQL() {
    QStringList lines, lots, traces;
    for (int n = 1; n <= kLines; ++n) {
        lines << QString("('BIG',%1,'G1',0.13,5,113,100,95,28.25,475,61.75,536.75,'01','001')").arg(n);
        for (int k = 0; k < 2; ++k) {
            const int id = 2 * (n - 1) + k + 1;
            lots << QString("(%1,'L%1','2024-01-01','G1','01','001',0,'rkd','IN1')").arg(id);
            traces << QString("('BIG',%1,%2,%3,'Sale')").arg(n).arg(id).arg(k ? 3 : 2);
        }
    }
    return "INSERT INTO kfm (WarehouseCode,WarehouseName) VALUES ('01','Main');"
           "INSERT INTO hw (WarehouseCode,PositionCode,PositionName) VALUES ('01','001','Shelf');"
           "INSERT INTO wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,TaxRate,PickMode) VALUES "
           "('G1','Bolt M8','pcs',50,113,0.13,1);"
           "INSERT INTO customer (CustomerNO,CropName,PointsOnHand) VALUES ('C1','Buyer',12345);"
           "INSERT INTO xsdhz (VoucherNO,CustomerNo,ArrivalsAddr,SaleDate,OperatDate,TotalQuantity,TotalDA,"
           "NoTaxTotalAmount,TotalTax,TotalAmount,Operator,KAName,KeepingAccountDate) VALUES ('BIG','C1',"
           "'Li - 1 Main St - 139 - 010 - li@x.cn','2024-02-01','2024-02-01',10000,56500,950000,123500,1073500,"
           "'tester','tester','2024-02-01');"
           "INSERT INTO xsd (VoucherNO,NO,PartNumber,TaxRate,Quantity,SalePrice,NoTaxSalePrice,DR,DA,NoTaxAmount,Tax,"
           "ActualAmount,WarehouseCode,PositionCode) VALUES " +
           lines.join(',') +
           ";INSERT INTO kcmx (id,LotNo,ProductionDate,PartNumber,WarehouseCode,PositionCode,Quantity,VoucherName,"
           "InVoucherNO) VALUES " +
           lots.join(',') + ";INSERT INTO batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) VALUES " +
           traces.join(',');
}

double Print(benchmark::State& state, const QString& AFile) {
    return tarvik::bench::MeasurePrints(state, *g_form, AFile, g_pdf);
}

void BM_WithoutLotBand(benchmark::State& state) { g_baseline = Print(state, g_without); }

void BM_WithLotBand(benchmark::State& state) {
    const double seconds = Print(state, g_withLots);
    if (g_baseline > 0) state.counters["ratio"] = seconds / g_baseline;
}

BENCHMARK(BM_WithoutLotBand)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_WithLotBand)->Unit(benchmark::kMillisecond)->MinTime(5.0);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_ws = std::make_unique<tarvik::bench::TBenchWorkstation>(SetupSQL());
    if (!g_ws->Connected()) qFatal("cannot connect");
    CurrentUser.UserName = "tester";
    // Printed again and again: no question before each print.
    bReprint = false;
    const QByteArray shipped = Read(QCoreApplication::applicationDirPath() + "/report/ENGLISH/FrmSale_multtaxrate.fr3");
    const QString withLots = QString::fromUtf8(shipped);
    QString without = withLots;
    without.remove(QRegularExpression(R"(  <Band type="MasterData" name="MasterData2".*?</Band>\n)",
                                      QRegularExpression::DotMatchesEverythingOption));
    if (without == withLots) qFatal("the shipped template has no band of the lots");
    g_withLots = g_ws->Dir->path() + "lots.fr3";
    g_without = g_ws->Dir->path() + "plain.fr3";
    g_pdf = g_ws->Dir->path() + "print.pdf";
    Write(g_withLots, shipped);
    Write(g_without, without.toUtf8());
    g_form = std::make_unique<TFrmSale_multtaxrate>(CMD::cmdNONE, QString());
    g_form->show();
    g_form->LoadVoucher("BIG");
    if (g_form->sgVoucherDetail->RowCount() != kLines + 1) qFatal("the delivery was not loaded");
    if (g_form->fAllBaths.size() != 2 * kLines) qFatal("the lots were not loaded");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_form.reset();
    g_ws.reset();
    return 0;
}
