// Saving and reading back a 500-line production order and a 500-line sales delivery through
// the storage writers and readers, against hand-written SQL that does the same: two INSERT
// statements in one transaction writing the same values (checked first: both leave the same
// rows), then the header and the lines read back with one query each, every value taken out.
// Figures: ms per document and the ratio to the hand-written SQL of the same kind measured in
// the same run.

#include "foundation/common/LocalTimeZone.h"
#include "datamodule/DM.h"
#include "datamodule/storage/TDMStorage.h"
#include "platform/mysql/MyQuery.h"
#include "tests/support/StockIni.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

namespace {

// Measures the storage layer's save and read of a document against plain SQL doing the same work.
// main sets up a test database, lets SameRows compare what both ways store, and starts the
// benchmarks only if the rows agree. Each hand-written benchmark leaves its seconds per document
// in a global, which the storage benchmark of the same kind then divides by, so the registration
// order matters. The document builders and the THandKind statements describe the same values twice
// and have to be changed together.
constexpr int kLines = 500;
std::unique_ptr<tarvik::test::TestDatabase> g_db;
std::unique_ptr<tarvik::test::TempProgramDir> g_dir;
std::unique_ptr<TDM> g_dm;
std::unique_ptr<TDMStorage> g_st;
double g_handSCDHD = 0, g_handXSCKD = 0;  // seconds per document of the baselines
// Shared by the comparison and all benchmarks, so no two documents of a run get the same number,
// even when the library calls a benchmark function again with more iterations.
int g_serial = 0;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
// The first number is B00000001; the serial is padded to eight digits.
QString NextNO() { return QStringLiteral("B%1").arg(++g_serial, 8, 10, QLatin1Char('0')); }
// Part(7) is G00007. The goods table, the documents and the hand-written lines all take their part
// numbers from here, so they refer to the same goods.
QString Part(int i) { return QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0')); }

ASCDHD ProductionOrder(const QString& no) {
    ASCDHD d;
    d.SCDHDHZ.VoucherNo = no;
    d.SCDHDHZ.OrderDate = "2024-03-05";
    d.SCDHDHZ.OperatDate = "2024-03-05 9:07:08";
    d.SCDHDHZ.Memo = "生产";
    for (int i = 1; i <= kLines; ++i) {
        RecPROD l;
        l.VoucherNo = no;
        l.No = i;
        l.PartNumber = Part(i);
        l.Quantity = i;
        l.UnitPrice = 2.5;
        l.Amount = 2.5 * i;
        l.RemainingQuantity = i;
        l.Memo = "行备注";
        // The one reserved text that is not empty; ReservedValues puts its "x" at the same index.
        l.Reserved[3] = "x";
        d.SCDHDS.push_back(l);
    }
    return d;
}

// The counterpart of kSalesDelivery. Fields left unset here still have a value in the statement,
// such as NULL for SO_VoucherNo and 100 for DR, and SameRows shows whether the storage writes the
// same.
AXSCKD SalesDelivery(const QString& no) {
    AXSCKD d;
    d.XSDHZ.VoucherNo = no;
    d.XSDHZ.SaleDate = "2024-03-05";
    d.XSDHZ.OperatDate = "2024-03-05 9:07:08";
    d.XSDHZ.CustomerNo = "C1";
    for (int i = 1; i <= kLines; ++i) {
        RecXSD l;
        l.VoucherNO = no;
        l.NO = i;
        l.PartNumber = Part(i);
        l.Quantity = i;
        l.SalePrice = 10.5;
        l.ActualAmount = 10.5 * i;
        l.TaxRate = 0.13;
        l.WarehouseCode = "01";
        l.PositionCode = "001";
        l.Memo = "行备注";
        d.XSDS.push_back(l);
    }
    return d;
}

// Every value of the rows `sql` returns, as text, one list per row.
QStringList Rows(const QString& sql) {
    // Reads through the connection of g_dm, the same one the hand-written statements use.
    tarvik::mysql::TMyQuery q(g_dm->Connection());
    q.Open(sql);
    QStringList rows;
    for (int r = 0; r < q.RecordCount(); ++r) {
        QStringList values;
        // NULL is spelled out, so that a column left NULL on one side and empty on the other shows
        // up as a difference.
        for (int f = 0; f < q.FieldCount(); ++f)
            values << (q.Value(r, f).IsNull() ? QStringLiteral("NULL") : q.Value(r, f).AsString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// One kind's tables and the hand-written statements that save a document of it.
struct THandKind {
    QString HeaderTable, LineTable;
    QString Header, LineHead, LineFormat;  // %1 number; line: %1 number, %2 line, %3 goods, %4 quantity, %5 amount
    double Price;
};

// The reserved text columns of a production order line, as the storage writes them: empty but
// the fourth.
constexpr int kLineReserved = 70;
// Yields Reserved0 to Reserved69 in rising order. ReservedValues must follow the same order and
// count, because an INSERT pairs columns and values by position.
QString ReservedNames() {
    QStringList names;
    for (int i = 0; i < kLineReserved; ++i) names << QString("Reserved%1").arg(i);
    return names.join(',');
}
QString ReservedValues() {
    QStringList values;
    for (int i = 0; i < kLineReserved; ++i) values << (i == 3 ? "\"x\"" : "\"\"");
    return values.join(',');
}

// LineHead and LineFormat are joined from the reserved lists once, before main runs. The line has
// 8 columns of its own and 70 reserved ones. Marker %4 stands twice, for the quantity and the
// remaining quantity.
const THandKind kProductionOrder{
    "productionorderhz", "productionorder",
    "insert into productionorderhz (VoucherNO,PVoucherNO,OrderDate,WayOfProduction,OperatDate,Memo,Reserved0,Reserved1,Reserved2,Reserved3,Reserved4) values "
    "(\"%1\",\"\",\"2024-03-05\",\"\",\"2024-03-05 9:07:08\",\"生产\",\"\",\"\",\"\",\"\",\"\")",
    "insert into productionorder (VoucherNo,No,PartNumber,UnitPrice,Quantity,Amount,RemainingQuantity,Memo," + ReservedNames() + ") values ",
    "(\"%1\",%2,\"%3\",2.50,%4,%5,%4,\"行备注\"," + ReservedValues() + ")", 2.5};

// The price appears both as the literal 10.50 in the line and as the last member, from which the
// amounts are worked out; the two must agree.
const THandKind kSalesDelivery{
    "xsdhz", "xsd",
    "insert into `xsdhz` (VoucherNo,SaleDate,CustomerNo,WayOfSale,ShipType,ArrivalsAddr,QuotationNo,Currency,InvoiceType,InvoiceNO,"
    "InvoiceMemo,OperatDate,Memo,Reserved0,Reserved1,Reserved2,Reserved3,Reserved4) values (\"%1\",\"2024-03-05\",\"C1\",\"\",\"\",\"\","
    "\"\",\"\",\"\",\"\",\"\",\"2024-03-05 9:07:08\",\"\",\"\",\"\",\"\",\"\",\"\")",
    "insert into `xsd` (VoucherNo,No,PartNumber,SO_VoucherNo,Quantity,SalePrice,DR,DRDesc,ActualAmount,TaxRate,WarehouseCode,PositionCode,"
    "Memo,Reserved0,Reserved1,Reserved2,Reserved3,Reserved4) values ",
    "(\"%1\",%2,\"%3\",NULL,%4,10.50,100,\"\",%5,0.1300,\"01\",\"001\",\"行备注\",\"\",\"\",\"\",\"\",\"\")", 10.5};

// The same rows with two statements in one transaction, built the plainest way.
void HandSave(const THandKind& k, const QString& no) {
    auto& c = g_dm->Connection();
    // Header and lines are committed together, so the baseline pays for one commit per document.
    c.StartTransaction();
    c.ExecSQL(k.Header.arg(no));
    QString sql = k.LineHead;
    for (int i = 1; i <= kLines; ++i) {
        // All lines go into a single INSERT, so a comma stands before every row but the first.
        if (i > 1)
            sql += ',';
        sql += k.LineFormat.arg(no).arg(i).arg(Part(i)).arg(i).arg(QString::number(k.Price * i, 'f', 2));
    }
    c.ExecSQL(sql);
    c.Commit();
}

// The header and the lines read back, every value taken out as the readers take them.
void HandRead(const THandKind& k, const QString& no) {
    // The header comes first, then the lines in line order, with a query object of its own for
    // each statement.
    for (const QString& sql : {QStringLiteral("select * from `%1` where VoucherNO=\"%2\"").arg(k.HeaderTable, no),
                               QStringLiteral("select * from `%1` where VoucherNO=\"%2\" order by NO").arg(k.LineTable, no)}) {
        tarvik::mysql::TMyQuery q(g_dm->Connection());
        q.Open(sql);
        // DoNotOptimize keeps the compiler from dropping the conversions, whose results nobody
        // uses.
        for (int r = 0; r < q.RecordCount(); ++r)
            for (int f = 0; f < q.FieldCount(); ++f)
                benchmark::DoNotOptimize(q.Value(r, f).AsString());
    }
}

// The read looks for the number that was just saved, so the save has to come first. SaveAndRead
// times the same pair of steps.
void HandWritten(const THandKind& k, const QString& no) {
    HandSave(k, no);
    HandRead(k, no);
}

// The rows of a document without its number.
QStringList Saved(const THandKind& k, const QString& no) {
    // The header row comes first in the list and the line rows follow, so equal positions can be
    // compared.
    QStringList rows = Rows(QStringLiteral("select * from `%1` where VoucherNO=\"%2\"").arg(k.HeaderTable, no));
    rows << Rows(QStringLiteral("select * from `%1` where VoucherNO=\"%2\" order by NO").arg(k.LineTable, no));
    // The two documents compared have different numbers; with both replaced by # only real
    // differences remain.
    rows.replaceInStrings(no, QStringLiteral("#"));
    return rows;
}

// The hand-written statements leave the rows the storage leaves.
bool SameRows(const char* what, const THandKind& k, const std::function<bool(const QString&)>& save) {
    // Each way saves under its own number, so both documents stand in the tables side by side.
    const QString program = NextNO(), hand = NextNO();
    // A failed save counts as a mismatch, and main then starts no benchmark.
    if (!save(program))
        return false;
    HandSave(k, hand);
    const QStringList a = Saved(k, program), b = Saved(k, hand);
    std::printf("%s: hand-written statements leave the storage's rows: %s\n", what, a == b ? "yes" : "NO");
    // Prints at most three differing pairs and stops at the shorter list. Lists of different
    // length are unequal even if no pair is printed.
    for (qsizetype i = 0, shown = 0; i < std::min(a.size(), b.size()) && shown < 3; ++i)
        if (a[i] != b[i]) {
            std::printf(" storage: %s\n hand:    %s\n", qPrintable(a[i]), qPrintable(b[i]));
            ++shown;
        }
    return a == b;
}

void BM_HandWrittenProductionOrder(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        // The number is made before the clock starts, so only the database work is timed.
        const QString no = NextNO();
        const auto start = Clock::now();
        HandWritten(kProductionOrder, no);
        seconds += Since(start);
    }
    // The library may call this function several times with growing iteration counts; the last
    // call's average is the one that stays.
    g_handSCDHD = seconds / double(state.iterations());
    state.counters["ms/doc"] = g_handSCDHD * 1000;
}

// Saves a new document of `make` and reads it back, per iteration; `baseline` is the
// hand-written figure of the same kind.
template <class Doc, class Save, class Read>
void SaveAndRead(benchmark::State& state, Doc (*make)(const QString&), Save save, Read read, double baseline) {
    double seconds = 0;
    for (auto _ : state) {
        // Building the 500 lines is not timed.
        const Doc d = make(NextNO());
        const auto start = Clock::now();
        QString error;
        // A fresh document per iteration, so nothing from an earlier read is left in it.
        Doc back;
        if (!save(d, error) || !read(d, back)) {
            // After SkipWithError the loop must be left at once, and no figures are set for this
            // run.
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        seconds += Since(start);
    }
    const double perDoc = seconds / double(state.iterations());
    state.counters["ms/doc"] = perDoc * 1000;
    if (baseline > 0)
        state.counters["x_hand"] = perDoc / baseline;
}

// g_handSCDHD is passed by value at this call, so the hand-written benchmark must have finished by
// then; if it was filtered out, the value is 0 and x_hand is not shown.
void BM_SaveAndReadProductionOrder(benchmark::State& state) {
    SaveAndRead(
        state, ProductionOrder, [](const ASCDHD& d, QString& e) { return g_st->SaveSCDHD(d, true, e); },
        [](const ASCDHD& d, ASCDHD& back) { return g_st->GetASCDHD(d.SCDHDHZ.VoucherNo, back); }, g_handSCDHD);
}

void BM_HandWrittenSalesDelivery(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        const QString no = NextNO();
        const auto start = Clock::now();
        HandWritten(kSalesDelivery, no);
        seconds += Since(start);
    }
    g_handXSCKD = seconds / double(state.iterations());
    state.counters["ms/doc"] = g_handXSCKD * 1000;
}

// The lambda passes the same arguments as the check in main, so the call that is timed is the one
// whose rows were compared.
void BM_SaveAndReadSalesDelivery(benchmark::State& state) {
    SaveAndRead(
        state, SalesDelivery, [](const AXSCKD& d, QString& e) { return g_st->SaveXSCKD(d, true, e, false); },
        [](const AXSCKD& d, AXSCKD& back) { return g_st->GetAXSCKD(d.XSDHZ.VoucherNo, back); }, g_handXSCKD);
}

// Each baseline is registered just before the storage benchmark that divides by it.
BENCHMARK(BM_HandWrittenProductionOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveAndReadProductionOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HandWrittenSalesDelivery)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveAndReadSalesDelivery)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prepares everything the documents refer to. The database comes first because the ini is made
// from its name, and the settings are loaded after the program path points to the folder with that
// ini.
void SetUpAccountSet() {
    g_db = std::make_unique<tarvik::test::TestDatabase>();
    g_dir = std::make_unique<tarvik::test::TempProgramDir>(tarvik::test::StockIniFor(g_db->name()));
    SetExePath(g_dir->path());
    LoadLocalSettings();
    QString goods = "INSERT INTO wz (PartNumber,Name,Unit) VALUES ";
    for (int i = 1; i <= kLines; ++i)
        goods += QString("%1('%2','物料%3','个')").arg(i > 1 ? "," : "", Part(i)).arg(i);
    // The goods cover G00001 to G00500, one for each line; the warehouse, position and customer
    // are those the sales delivery names.
    g_db->exec(goods + ";INSERT INTO kfm (WarehouseCode) VALUES ('01');"
                       "INSERT INTO hw (WarehouseCode,PositionCode,PriceMode) VALUES ('01','001',2);"
                       "INSERT INTO customer (CustomerNO,CropName) VALUES ('C1','客户')");
    g_dm = std::make_unique<TDM>();
    // The global DM is set before connecting and cleared again in main before the object is
    // destroyed.
    DM = g_dm.get();
    if (!g_dm->ConnectDB())
        qFatal("cannot connect");
    g_st = std::make_unique<TDMStorage>(*g_dm);
}

} // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    SetUpAccountSet();
    QString error;
    // The && skips the delivery check when the order check fails. Both checks save under numbers
    // of their own, so their documents do not clash with those of the benchmarks.
    const bool same =
        SameRows("production order", kProductionOrder,
                 [&](const QString& no) { return g_st->SaveSCDHD(ProductionOrder(no), true, error); }) &&
        SameRows("sales delivery", kSalesDelivery,
                 [&](const QString& no) { return g_st->SaveXSCKD(SalesDelivery(no), true, error, false); });
    if (!same)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Taken down in reverse order of setup: the storage before the data module it was built on,
    // and the database last.
    g_st.reset();
    DM = nullptr;
    g_dm.reset();
    g_dir.reset();
    g_db.reset();
    return 0;
}
