// Opening a window while others are open in the main window's area. The supplier list and the
// real-time stock are opened from their menu items with 0, 5 and 20 other windows open (master
// data lists, document lists and report windows), over an account set of 20,000 goods in
// stock, 3,000 suppliers and 3,000 customers. A pass runs from the menu item to the window
// shown with its rows and the events it posted handled; the window is closed again before each
// pass (not timed). The median with 5 and 20 windows open is reported beside the median with
// none of the same run ("x_bare": at most 1.2), with the statements a pass sends ("stmts":
// a window open beside it that ran its query again would show here).

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/DataSet.h"
#include "posting/AccountOpening.h"
#include "posting/MonthTable.h"
#include "posting/PostingContext.h"
#include "shell/ProgramModules.h"
#include "shell/StartUp.h"
#include "shell/TFrmLogin.h"
#include "tests/support/ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kGoods = 20000;
constexpr int kPartners = 3000;

// The windows open beside the one timed, in the order they are opened: each a window of its
// own (a list already open would only come to the front).
const char* const kOthers[] = {"customer", "bmyg",    "kfwf",     "wzwf",    "cgsqdgl", "cgdhdgl", "cgrkdgl",
                               "scdhdgl",  "scpgdgl", "rkdgl",    "cksqdgl", "ckdgl",   "quotationgl",
                               "xsdhdgl",  "xsckdgl", "dhdgl",    "cgdhmx",  "cgdhhz",  "xsdhmx",  "xsdhhz"};

// The program signed in as the Administrator on its own account set, in English.
class TBenchProgram {
public:
    explicit TBenchProgram(const QString& ASetupSQL) {
        Db.exec(ASetupSQL);
        Dir.writeFile(QStringLiteral("Lang/Lang.ini"), QByteArrayLiteral("[Default]\nLanguage=ENGLISH\n"));
        SetExePath(Dir.path());
        InvalidateLanguageStrings();
        LoadLocalSettings();
        IniWriteInteger(StockIniFileName(), "style", "Navigation", 0);
        InitProgramModules();
        RegisterShellActions();
        shelltest::WhenModal<TFrmLogin>([](TFrmLogin* login) { QTest::keyClick(login->EdtPassWord, Qt::Key_Return); });
        Start = std::make_unique<TStartUp>();
        FStarted = Start->Run() && FrmMain;
    }
    ~TBenchProgram() {
        Start.reset();
        SetExePath(QString());
    }
    bool Started() const { return FStarted; }

    tarvik::test::TestDatabase Db;
    tarvik::test::TempProgramDir Dir{tarvik::test::StockIniFor(Db.name())};
    std::unique_ptr<TStartUp> Start;

private:
    bool FStarted = false;
};

tarvik::bench::TMedianReport g_report;

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window of the area that the action opened; null when it opened none.
QWidget* OpenFromMenu(const char* AAction) {
    const QList<QMdiSubWindow*> before = FrmMain->MdiArea->subWindowList();
    FrmMain->Action(QLatin1String(AAction))->trigger();
    QApplication::processEvents();
    QMdiSubWindow* sub = FrmMain->MdiArea->activeSubWindow();
    return sub && !before.contains(sub) ? sub->widget() : nullptr;
}

void CloseWindow(QWidget* AWindow) {
    if (!AWindow) return;
    AWindow->close();
    Settle();
}

// Exactly the first AOthers of kOthers open.
bool OpenOthers(int AOthers) {
    const QList<QMdiSubWindow*> subs = FrmMain->MdiArea->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = subs.size() - 1; i >= AOthers; --i) CloseWindow(subs[i]->widget());
    for (int i = int(FrmMain->MdiArea->subWindowList().size()); i < AOthers; ++i)
        if (!OpenFromMenu(kOthers[i])) return false;
    Settle();
    return int(FrmMain->MdiArea->subWindowList().size()) == AOthers;
}

void BM_Open(benchmark::State& state, const char* AAction, int AOthers) {
    if (!OpenOthers(AOthers)) {
        state.SkipWithError("the other windows did not open");
        return;
    }
    QWidget* window = nullptr;
    bool shown = true;
    const std::string key = std::string(AAction) + "_" + std::to_string(AOthers);
    const std::string baseline = std::string(AAction) + "_0";
    tarvik::bench::MeasureWithStatements(
        state, g_report, key, AOthers == 0 ? nullptr : baseline.c_str(),
        [&] {
            window = OpenFromMenu(AAction);
            auto* list = qobject_cast<TBaseDataForm*>(window);
            shown = shown && list && list->isVisible() && list->DataSource1() && list->DataSource1()->Active();
        },
        [&] {
            CloseWindow(window);
            window = nullptr;
        });
    if (window) state.counters["rows"] = qobject_cast<TBaseDataForm*>(window)->DataSource1()->RecordCount();
    CloseWindow(window);
    state.counters["others"] = AOthers;
    if (!shown) state.SkipWithError("the window did not show its rows");
}

} // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString rows = QString::number(kGoods);
    const QString partners = QString::number(kPartners);
    TBenchProgram program(
        QStringLiteral(
            "insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main');"
            "insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf');"
            "insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (7,1,'Hardware','/1/7/');"
            "insert into wz (PartNumber,Name,Specification,Unit,UnitPrice,SellingPrice,I_CATG_ID) "
            "select concat('P',lpad(seq,7,'0')),concat('Bolt ',seq),concat('M',seq % 40),'pcs',seq % 997 + 0.125,"
            "seq % 300,7 from seq_1_to_%1;"
            "insert into gfdw (SupplierNo,CropName) select concat('S',lpad(seq,5,'0')),concat('Supplier ',seq) "
            "from seq_1_to_%2;"
            "insert into customer (CustomerNO,CropName) select concat('C',lpad(seq,5,'0')),concat('Customer ',seq) "
            "from seq_1_to_%2")
            .arg(rows, partners));
    if (!program.Started()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    // The books opened in this month, every goods item in stock.
    TPostingContext ctx{DM->dmglobal, CurrentUser, {}, nullptr, nullptr, DM};
    QString error;
    const QDate today = BusinessDateTime.date();
    if (!posting::MakeBill(ctx, today.year(), today.month(), error)) {
        std::fprintf(stderr, "the books did not open: %s\n", qPrintable(error));
        return 1;
    }
    program.Db.exec(QStringLiteral("insert into `%1` (PartNumber,UnitPrice,FirstQuantity,FirstAmount,FinalQuantity,"
                                   "FinalAmount,WarehouseCode,PositionCode) select PartNumber,1,10,10,10,10,'W1','P1' "
                                   "from wz")
                        .arg(posting::MonthTableName(today)));
    const shelltest::MessageAnswerer answerer;  // a message on the way would stop the run
    for (const char* action : {"Gfdw", "sskc"})
        for (int others : {0, 5, 20})
            benchmark::RegisterBenchmark((std::string("BM_Open/") + action + "/others:" + std::to_string(others)).c_str(),
                                         [action, others](benchmark::State& state) { BM_Open(state, action, others); })
                ->UseManualTime()
                ->Iterations(7)
                ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    OpenOthers(0);
    return 0;
}
