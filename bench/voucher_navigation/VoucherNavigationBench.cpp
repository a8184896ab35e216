// The stock-in editor paging through 100,000 stored stock-ins (Top, 20 Next steps and
// Bottom, each step reading the next place in entry order from the OperatDate key and loading
// and showing that document) and loading a 1,000-line stock-in, against hand-written
// statements that read the same rows in the same run: the place, the header, the lines, their
// goods, whether a reversal names the document and its attachment count. Figures: ms per pass,
// the ratio to the baseline, and statements and rows read per pass for both. The plans of the
// place reads are printed: each walks the OperatDate key from its place without a filesort.

#include "datamodule/DM.h"
#include "documents/inventory/TFrmIN.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/mysql/MyQuery.h"
#include "tests/support/StockIni.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kHeaders = 100000;
constexpr int kLines = 1000;
constexpr int kNextSteps = 20;
std::unique_ptr<tarvik::test::TestDatabase> g_db;
std::unique_ptr<tarvik::test::TempProgramDir> g_dir;
std::unique_ptr<TDM> g_dm;
std::unique_ptr<TFrmIN> g_form;
double g_handNavigation = 0, g_handLoad = 0;  // seconds per pass of the baselines

using Clock = std::chrono::steady_clock;
using tarvik::mysql::TMyQuery;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The session's statements and the rows the server read for them.
struct TServerWork {
    double Statements = 0, RowsRead = 0;
};

TServerWork ServerWork() {
    TMyQuery q(g_dm->dmglobal);
    q.Open("select sum(if(VARIABLE_NAME='QUESTIONS',VARIABLE_VALUE,0)),"
           "sum(if(VARIABLE_NAME in ('HANDLER_READ_FIRST','HANDLER_READ_KEY','HANDLER_READ_NEXT','HANDLER_READ_PREV',"
           "'HANDLER_READ_RND','HANDLER_READ_RND_NEXT'),VARIABLE_VALUE,0)) from information_schema.SESSION_STATUS");
    return {q.Value(0, 0).AsFloat(), q.Value(0, 1).AsFloat()};
}

// Times the passes of `pass` and reports ms, statements and rows read per pass, and the ratio to
// the baseline's seconds when one is given.
template <class Pass>
double Measure(benchmark::State& state, const char* unit, double baseline, Pass pass) {
    const TServerWork before = ServerWork();
    const TServerWork probe0 = ServerWork();
    const TServerWork probe = {probe0.Statements - before.Statements, probe0.RowsRead - before.RowsRead};
    const auto start = Clock::now();
    for (auto _ : state) pass();
    const double seconds = Since(start) / double(state.iterations());
    const TServerWork after = ServerWork();
    const double n = double(state.iterations());
    state.counters[unit] = seconds * 1000;
    state.counters["stmts"] = (after.Statements - probe0.Statements - probe.Statements) / n;
    state.counters["rows_read"] = (after.RowsRead - probe0.RowsRead - probe.RowsRead) / n;
    if (baseline > 0) state.counters["ratio"] = seconds / baseline;
    return seconds;
}

void Read(const QString& sql) {
    TMyQuery q(g_dm->dmglobal);
    q.Open(sql);
    benchmark::DoNotOptimize(q.RecordCount());
}

// A document read by hand: the header, the lines, their goods, whether a reversal names it
// and its attachments.
void HandLoad(const QString& no) {
    Read("select * from rkdhz where VoucherNO=\"" + no + "\"");
    TMyQuery lines(g_dm->dmglobal);
    lines.Open("select * from rkd where VoucherNO=\"" + no + "\" order by NO");
    QStringList parts;
    const int part = lines.FieldByName("PartNumber");
    for (int r = 0; r < lines.RecordCount(); ++r) parts << "\"" + lines.Value(r, part).AsString() + "\"";
    Read("select PartNumber,Name,Specification,description1,description2,description3,Unit,ProducingArea,SupplierNO,"
         "PickMode,QtyDescMode,CSize,BSize,GrossWeight,NetWeight,block,encrypt from wz where PartNumber in (" +
         parts.join(',') + ")");
    Read("select count(*) from rkdhz where OffsetedVoucherNO=\"" + no + "\"");
    Read("select count(*) from attachments_voucher where TableName=\"rkdhz\" and VoucherNO=\"" + no + "\"");
}

// The place a step of the navigation reads, by hand: the first two entries of the OperatDate key
// in the order given from the condition's place on; the number and date of the first.
struct THandPlace {
    QString No, Date;
};

THandPlace HandPlace(const QString& where, const char* order) {
    TMyQuery q(g_dm->dmglobal);
    q.Open("select VoucherNO,OperatDate from rkdhz" + where + " order by " + order + " limit 0,2");
    return {q.Value(0, 0).AsString(), q.Value(0, 1).AsString()};
}

QString After(const THandPlace& p) {
    return QString(" where OperatDate>\"%1\" or (OperatDate=\"%1\" and VoucherNO>\"%2\")").arg(p.Date, p.No);
}

void BM_HandWrittenNavigation(benchmark::State& state) {
    g_handNavigation = Measure(state, "ms/pass", 0, [] {
        THandPlace place = HandPlace("", "OperatDate,VoucherNO");  // Top
        HandLoad(place.No);
        for (int i = 1; i <= kNextSteps; ++i) {
            place = HandPlace(After(place), "OperatDate,VoucherNO");
            HandLoad(place.No);
        }
        HandLoad(HandPlace("", "OperatDate desc,VoucherNO desc").No);  // Bottom
    });
}

void BM_EditorNavigation(benchmark::State& state) {
    Measure(state, "ms/pass", g_handNavigation, [&state] {
        g_form->Action_TopExecute();
        for (int i = 0; i < kNextSteps; ++i) g_form->Action_NextExecute();
        g_form->Action_BottomExecute();
        if (g_form->GetVoucherNO() != QString("N%1").arg(kHeaders, 6, 10, QLatin1Char('0')))
            state.SkipWithError("not at the last stock-in");
    });
}

void BM_HandWrittenLoad(benchmark::State& state) {
    g_handLoad = Measure(state, "ms/doc", 0, [] { HandLoad("BIG"); });
}

void BM_EditorLoad(benchmark::State& state) {
    Measure(state, "ms/doc", g_handLoad, [&state] {
        g_form->LoadVoucher("BIG");
        if (g_form->sgVoucherDetail->RowCount() != kLines + 1) state.SkipWithError("not the 1,000 lines");
    });
}

BENCHMARK(BM_HandWrittenNavigation)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EditorNavigation)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HandWrittenLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EditorLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void SetUpAccountSet() {
    g_db = std::make_unique<tarvik::test::TestDatabase>();
    g_dir = std::make_unique<tarvik::test::TempProgramDir>(tarvik::test::StockIniFor(g_db->name()));
    SetExePath(g_dir->path());
    LoadLocalSettings();
    bAutoShowHideByItem = false;
    g_db->exec("INSERT INTO kfm (WarehouseCode,WarehouseName) VALUES ('01','Main');"
               "INSERT INTO hw (WarehouseCode,PositionCode,PositionName) VALUES ('01','001','Shelf');"
               "INSERT INTO wz (PartNumber,Name,Unit,UnitPrice) SELECT concat('G',seq),concat('Goods ',seq),'pcs',1 "
               "FROM seq_1_to_1000;"
               "INSERT INTO rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator) "
               "SELECT concat('N',lpad(seq,6,'0')), '2024-01-01' + interval seq minute, "
               "'2024-01-01' + interval seq minute, 1, 1, 'tester' FROM seq_1_to_100000;"
               "INSERT INTO rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode) "
               "SELECT concat('N',lpad(seq,6,'0')), 1, concat('G',1 + seq % 1000), 1, 1, 1, '01', '001' "
               "FROM seq_1_to_100000;"
               "INSERT INTO rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator) "
               "VALUES ('BIG','2024-02-01','2024-02-01',1000,1000,'tester');"
               "INSERT INTO rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode) "
               "SELECT 'BIG', seq, concat('G',seq), 1, 1, 1, '01', '001' FROM seq_1_to_1000;"
               "ANALYZE TABLE rkdhz, rkd");
    g_dm = std::make_unique<TDM>();
    DM = g_dm.get();
    if (!g_dm->ConnectDB()) qFatal("cannot connect");
    CurrentUser.UserName = "tester";
    CurrentUser.DraftInBill = 1;

    // The place reads from the first, the middle and the last stock-in, and from the end.
    const QString places[] = {
        "select VoucherNO,OperatDate from rkdhz order by OperatDate desc,VoucherNO desc limit 0,2",
        "select VoucherNO,OperatDate from rkdhz" + After({"N050000", "2024-02-04 17:20:00"}) +
            " order by OperatDate,VoucherNO limit 0,2",
        "select VoucherNO,OperatDate from rkdhz where OperatDate<\"2024-02-04 17:20:00\" or OperatDate is null or "
        "(OperatDate=\"2024-02-04 17:20:00\" and VoucherNO<\"N050000\") order by OperatDate desc,VoucherNO desc limit 0,2"};
    for (const QString& sql : places) {
        tarvik::mysql::TMyQuery explain(g_dm->dmglobal);
        explain.Open("explain " + sql);
        const int type = explain.FieldByName("type"), key = explain.FieldByName("key"),
                  extra = explain.FieldByName("Extra");
        std::printf("EXPLAIN place read: type=%s key=%s extra=%s\n", qPrintable(explain.Value(0, type).AsString()),
                    qPrintable(explain.Value(0, key).AsString()), qPrintable(explain.Value(0, extra).AsString()));
    }

    g_form = std::make_unique<TFrmIN>(CMD::cmdNONE, QString());
    g_form->show();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpAccountSet();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_form.reset();
    DM = nullptr;
    g_dm.reset();
    g_dir.reset();
    g_db.reset();
    return 0;
}
