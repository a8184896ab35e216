// A part number entered in the sales order editor (the line filled, priced, its stock counting
// the documents not yet posted and its quantity to produce from the open sales and purchase
// orders), first on an account set that holds no other lines, then beside 100,000 open
// sales-order lines, 100,000 open purchase-order lines and 100,000 unposted document lines
// (receipts, deliveries, stock-ins, stock-outs and transfers, 20,000 each) of other goods. The
// entry with them against the entry without (bar 1.5). Then the plans of the open-order and
// live-stock statements on the grown set: every line table read by a key on PartNumber
// ("ref"), its header by its primary key.

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchWorkstation.h"
#include "datamodule/RecUSER.h"
#include "documents/sales/TFrmOrder_multtaxrate.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Held here because the benchmark functions receive only their state. Main resets both before it
// returns: as static objects they would outlive the QApplication, and a widget must be destroyed
// before it.
std::unique_ptr<tarvik::bench::TBenchWorkstation> g_station;
std::unique_ptr<TFrmOrder_multtaxrate> g_form;
tarvik::bench::TMedianReport g_report;
// Runs on across both benchmarks, so the part numbers keep alternating from one to the next.
int g_entries = 0;
int g_faults = 0;

// Two goods in turn, so an entry puts a different part number in the line from the one before it.
const char* const kParts[] = {"G00001", "G00002"};

// Besides the two measured goods this creates X00000 to X00999, the goods that Grow spreads its
// lines over, so the added lines never belong to a measured part. The seq_0_to_999 table comes
// from MariaDB's sequence engine, both bounds included.
QString SetupSQL() {
    return QStringLiteral(
        "insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main');"
        "insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf');"
        "insert into customer (CustomerNO,CropName) values ('C1','Buyer');"
        "insert into pdate (System_Year,System_Month) values (2024,6);"
        "insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,TaxRate) values "
        "('G00001','Gear','pcs',50,113,0.13),('G00002','Wheel','pcs',40,90,0.13);"
        "insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,TaxRate) select concat('X',lpad(seq,5,'0')),"
        "concat('Other ',seq),'pcs',1,2,0.13 from seq_0_to_999");
}

// The other goods' lines: 1,000 documents of 100 lines in each line table.
void Grow(tarvik::mysql::TMyConnection& AConn) {
    // Column and value fragments start with their own comma because they are appended to a fixed
    // list; an empty pair adds nothing. ACount has to be a multiple of 100, or the last lines
    // would have no header.
    const auto lines = [&AConn](const char* AHeader, const char* ALines, const char* APrefix, const char* AHeadCols,
                                const char* AHeadValues, const char* ALineCols, const char* ALineValues, int ACount) {
        // The strings fill %1 to %4 in one call and leave %5 for the number. For 20,000 lines that
        // is 20000 / 100 - 1 = 199, giving headers 00000 to 00199 after the prefix.
        AConn.ExecSQL(QStringLiteral("insert into %1 (VoucherNO%2) select concat('%3',lpad(seq,5,'0'))%4 from "
                                     "seq_0_to_%5")
                          .arg(QLatin1String(AHeader), QLatin1String(AHeadCols), QLatin1String(APrefix),
                               QLatin1String(AHeadValues))
                          .arg(ACount / 100 - 1));
        AConn.ExecSQL(QStringLiteral("insert into %1 (VoucherNO,NO,PartNumber%2) select concat('%3',lpad(seq div 100,"
                                     "5,'0')),seq mod 100,concat('X',lpad(seq mod 1000,5,'0'))%4 from seq_0_to_%5")
                          .arg(QLatin1String(ALines), QLatin1String(ALineCols), QLatin1String(APrefix),
                               QLatin1String(ALineValues))
                          .arg(ACount - 1));
    };
    // ORDER is a reserved word in SQL, so this table needs its backticks wherever it is named.
    // RemainingQuantity equals Quantity: nothing of these orders has been delivered yet.
    lines("orderhz", "`order`", "S", ",CustomerNo", ",'C1'", ",Quantity,RemainingQuantity", ",3,3", 100000);
    lines("purchaseorderhz", "purchaseorder", "P", "", "", ",Quantity,RemainingQuantity", ",2,2", 100000);
    // No KeepingAccountDate is given to the headers from here on; the live-stock statement in main
    // picks documents by that column being null.
    lines("pur_inhz", "pur_in", "R", "", "", ",Quantity,WarehouseCode,PositionCode", ",1,'W1','P1'", 20000);
    lines("xsdhz", "xsd", "D", "", "", ",Quantity,WarehouseCode,PositionCode", ",1,'W1','P1'", 20000);
    lines("rkdhz", "rkd", "I", "", "", ",Quantity,WarehouseCode,PositionCode", ",1,'W1','P1'", 20000);
    lines("ckdhz", "ckd", "O", "", "", ",Quantity,WarehouseCode,PositionCode", ",1,'W1','P1'", 20000);
    lines("dhdhz", "dhd", "T", "", "",
          ",Quantity,SourceWarehouse,SourcePosition,TargetWarehouse,TargetPosition", ",1,'W1','P1','W1','P1'",
          20000);
    // Refreshes the optimizer's statistics after the bulk inserts, so that the timed statements
    // and the plans rest on the grown sizes and not on estimates from nearly empty tables.
    AConn.ExecSQL(QStringLiteral("analyze table `order`,orderhz,purchaseorder,purchaseorderhz,pur_in,pur_inhz,xsd,"
                                 "xsdhz,rkd,rkdhz,ckd,ckdhz,dhd,dhdhz"));
}

// One part number entered over the first line's, as the operator types it.
void EnterPart(benchmark::State& state) {
    // One warm entry and 21 measured ones make 22 per benchmark, an even number, so both
    // benchmarks start with G00001 and time the same mix of the two goods.
    const QString part = QLatin1String(kParts[g_entries++ % 2]);
    g_form->DriveCell(1, 1, part);
    const TImpStringgrid& g = *g_form->sgVoucherDetail;
    // The part number in its cell proves only that the text arrived. The quantity to produce must
    // be there too, otherwise a failed lookup would count as a fast entry.
    if (g.Cells(1, 1) != part || g.Cells(ordercol::ProductQty, 1).isEmpty()) state.SkipWithError("no line filled");
}

// The first entry is made outside the loop to keep first-use costs out of the samples. ABaseline
// is null for the run that the other one is compared with.
void Measure(benchmark::State& state, const std::string& AKey, const char* ABaseline) {
    EnterPart(state);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        EnterPart(state);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // The library expects seconds: a sample of 12 ms is passed as 0.012.
        state.SetIterationTime(ms.back() / 1000);
    }
    g_report.Report(state, AKey, ms, ABaseline);
}

void BM_EntryAlone(benchmark::State& state) { Measure(state, "entry/alone", nullptr); }

void BM_EntryBesideOtherLines(benchmark::State& state) {
    // The tables grow here and not in main because one call runs both benchmarks, and the first
    // must finish before the other lines exist. The flag keeps a repeated call from inserting the
    // same vouchers again.
    static bool grown = false;
    if (!grown) {
        Grow(DM->Connection());
        grown = true;
    }
    Measure(state, "entry/beside", "entry/alone");
}

// The plan of a statement, printed; the number of rows that break the rule: a line table not
// read by a key on PartNumber, a header not by its primary key.
int Explain(const char* ALabel, const QString& ASQL) {
    static const QStringList lineTables = {"order", "purchaseorder", "pur_in", "xsd", "rkd", "ckd", "dhd"};
    static const QStringList partKeys = {"PartNumber", "Stock", "Stock1", "Stock2", "OpenLayers"};
    std::printf("EXPLAIN %s\n", ALabel);
    tarvik::mysql::TMyQuery q(DM->Connection());
    q.Open("explain " + ASQL);
    int faults = 0;
    // The key column is null when no index is used; as the text NULL it prints and fails the key
    // checks below.
    const auto text = [&q](int r, const char* c) {
        const tarvik::mysql::TMyValue v = q.Value(r, q.FieldByName(c));
        return v.IsNull() ? QStringLiteral("NULL") : v.AsString();
    };
    for (int r = 0; r < q.RecordCount(); ++r) {
        const QString table = text(r, "table"), type = text(r, "type"), key = text(r, "key");
        // Rows that are neither line table nor header, such as a derived table or a union result,
        // pass unchecked. For a line table the type counts as well as the key, since a scan of the
        // whole index would name the same key.
        bool fine = true;
        if (lineTables.contains(table)) fine = type == "ref" && partKeys.contains(key);
        else if (table.endsWith("hz")) fine = type == "eq_ref" && key == "PRIMARY";
        std::printf("  %-16s %-8s %-12s rows=%-8s %s%s\n", table.toUtf8().constData(), type.toUtf8().constData(),
                    key.toUtf8().constData(), text(r, "rows").toUtf8().constData(),
                    text(r, "Extra").toUtf8().constData(), fine ? "" : "  <-- not by its key");
        if (!fine) ++faults;
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    // Qt picks its platform plugin when the QApplication is constructed, so this must be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_station = std::make_unique<tarvik::bench::TBenchWorkstation>(SetupSQL());
    if (!g_station->Connected()) return 1;
    // The month table, the pdate row and the business date below all name June 2024 and have to be
    // changed together.
    posting::CreateMonthTable(DM->Connection(), "202406", 255);
    DM->Connection().ExecSQL(QStringLiteral("insert into `202406` (PartNumber,WarehouseCode,PositionCode,FinalQuantity,"
                                            "FinalAmount) values ('G00001','W1','P1',8,0),('G00002','W1','P1',3,0)"));
    CurrentUser.UserName = "Administrator";
    bAutoShowHideByItem = false;
    bAutoNewVoucher = false;
    bAutoCompletePartNumber = false;
    BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
    DM->LoadWz(true);
    g_form = std::make_unique<TFrmOrder_multtaxrate>(CMD::cmdNONE, QString());
    g_form->show();
    QApplication::processEvents();
    g_form->Action_NewExecute();
    g_form->edtCustomer->setText("C1 - Buyer");
    QApplication::processEvents();
    using TBench = void (*)(benchmark::State&);
    // Registration order is run order: the entry alone has to come first, as the second benchmark
    // fills the tables.
    const std::pair<const char*, TBench> benches[] = {{"EntryAlone", BM_EntryAlone},
                                                      {"EntryBesideOtherLines", BM_EntryBesideOtherLines}};
    for (const auto& [name, fn] : benches)
        benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The statements of the open-order and live-stock figures, as the data module sends them.
    const QString part = QStringLiteral("'G00001'");
    // The plans describe the grown set only if the second benchmark has run, since that is what
    // calls Grow.
    g_faults += Explain("open sales orders (OPD)",
                        "select sum(RemainingQuantity) from `order`,`orderhz` where `order`.voucherno=orderhz.voucherno "
                        "and orderhz.offset=0 and partnumber=" + part);
    g_faults += Explain("open purchase orders (OPA)",
                        "select sum(RemainingQuantity) from purchaseorder,purchaseorderhz where "
                        "purchaseorder.voucherno=purchaseorderhz.voucherno and purchaseorderhz.offset=0 and "
                        "partnumber=" + part);
    QStringList parts;
    // Incoming documents count positive and outgoing ones negative. A transfer appears twice, once
    // leaving and once arriving, so it cancels out over all warehouses.
    const char* const sources[][5] = {{"sum(pur_in.Quantity)", "pur_in", "pur_inhz"},
                                      {"sum(xsd.Quantity)*-1", "xsd", "xsdhz"},
                                      {"sum(rkd.Quantity)", "rkd", "rkdhz"},
                                      {"sum(ckd.Quantity)*-1", "ckd", "ckdhz"},
                                      {"sum(dhd.Quantity)*-1", "dhd", "dhdhz"},
                                      {"sum(dhd.Quantity)", "dhd", "dhdhz"}};
    for (const auto& s : sources)
        parts << QString("select %1 as qty from %2 join %3 on %2.voucherno=%3.voucherno and %3.KeepingAccountDate is "
                         "null and %2.PartNumber=%4")
                     .arg(QLatin1String(s[0]), QLatin1String(s[1]), QLatin1String(s[2]), part);
    // It must be "union all": with a plain union, receipts of 5 and stock-ins of 5 would merge
    // into one row and give 5, not 10. A source without lines yields null, which the outer sum
    // skips.
    g_faults += Explain("live stock, unposted documents", "select sum(qty) from (" + parts.join(" union all ") + ") v");
    std::printf("plans: %d rows not read by their key\n", g_faults);
    std::printf("bar: the entry beside the other lines at most 1.5x the entry alone (x_bare); every line table by a "
                "PartNumber key\n");
    g_form.reset();
    g_station.reset();
    return 0;
}
