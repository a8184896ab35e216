// The stock-out, transfer and department reports over the report account set: by default
// 1,000,000 lines each of stock-outs (ckd) and transfers (dhd) over six months (the set's
// issues also hold as many sales delivery lines), grown to 24 months of equal volume
// (TARVIK_BENCH_LINES sets the lines per kind of the six months for a smaller set). Two thirds
// of the stock-out lines drew batches (a third of those from two), the batches named by their
// receipts; drawers in 500 departments under one, goods in ten categories.
//
// Measured against the bare client library in the same run, medians of the warm runs:
// - each of the eight windows searched for one month, from the search to the totals shown,
//   against its own statement run and fetched (bar 1.5), and the 24-month figure against the
//   6-month one (bar 1.2);
// - the stock-out detail's current line moved down 1,000 times with the Down key (the batch
//   pane reads the line's batches at each move) against the same statements the pane sent,
//   run and fetched one by one (bar 2 per move);
// - a department with 500 sub-departments expanded with the Right key in the drawer summary's
//   tree against the level's statement (bar 2).
// Then the plans: each window for each date basis (the header's date key as a range, the lines
// by their primary key's prefix, no full scan of ckd or dhd) and the pane's lookup (batchtrace
// by its OutVoucherNO key, kcmx by its primary key).

#include "bench/support/BenchBareGrid.h"
#include "bench/support/BenchReportWindows.h"
#include "bench/support/BenchWorkstation.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "reports/ReportIndexes.h"
#include "reports/TBatchPane.h"
#include "reports/TDeptTreeFLViewForm.h"
#include "reports/stockdocs/TFrmShowCkhz.h"
#include "reports/stockdocs/TFrmShowCkmx.h"
#include "reports/stockdocs/TFrmShowDhmx.h"
#include "reports/stockdocs/TFrmShowGrlyhz.h"
#include "tests/support/ReportAccountSet.h"
#include "tests/support/ServerConnection.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::bench::TPlanRow;
using tarvik::test::TReportAccountSet;

double Since(Clock::time_point AStart) { return std::chrono::duration<double>(Clock::now() - AStart).count(); }
double MsSince(Clock::time_point AStart) {
    return std::chrono::duration<double, std::milli>(Clock::now() - AStart).count();
}

constexpr int kDepartments = 500;  // under D1
constexpr int kDrawers = 200;
constexpr int kMoves = 1000;

// Departments, drawers and goods categories. D1 (the set's) gets 500 departments, every fifth
// with a department of its own below; 200 drawers P000..P199 spread over them.
void SeedPeople(tarvik::mysql::TMyConnection& AConn) {
    const QString code = QStringLiteral(
        "concat(substr('EFGHIJKLMNOPQRSTUVWXYZ',seq div 36+1,1),substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ',"
        "seq mod 36+1,1))");
    AConn.ExecSQL(QStringLiteral("insert into bm (DepartmentNO,DepartmentName,DepartmentPNO) "
                                 "select %1,concat('Works ',seq),'D1' from seq_0_to_%2")
                      .arg(code)
                      .arg(kDepartments - 1));
    // seq 500..599 below the departments 0, 5, 10, ...
    AConn.ExecSQL(QStringLiteral("insert into bm (DepartmentNO,DepartmentName,DepartmentPNO) "
                                 "select %1,concat('Team ',seq),"
                                 "concat(substr('EFGHIJKLMNOPQRSTUVWXYZ',(seq-%2)*5 div 36+1,1),"
                                 "substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ',(seq-%2)*5 mod 36+1,1)) "
                                 "from seq_%2_to_%3")
                      .arg(code)
                      .arg(kDepartments)
                      .arg(kDepartments + kDepartments / 5 - 1));
    AConn.ExecSQL(QStringLiteral("insert into person (WorkingNO,Name,DepartmentNO) select concat('P',lpad(seq,3,'0')),"
                                 "concat('Drawer ',seq),%1 from seq_0_to_%2")
                      .arg(QString(code).replace(QStringLiteral("seq"), QStringLiteral("(seq*7 mod %1)").arg(kDepartments)))
                      .arg(kDrawers - 1));
    AConn.ExecSQL(QStringLiteral("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) "
                                 "select 10+seq,0,concat('Class ',seq),concat('/',10+seq,'/') from seq_0_to_9"));
    // Every eleventh goods item has no category.
    AConn.ExecSQL(QStringLiteral("update wz set I_CATG_ID=if(cast(substr(PartNumber,2) as unsigned) mod 11=0,null,"
                                 "10+cast(substr(PartNumber,2) as unsigned) mod 10)"));
}

// The stock-outs' drawers by their number (every twentieth none): the same for a document
// before and after the set grows.
void AssignDrawers(tarvik::mysql::TMyConnection& AConn) {
    AConn.ExecSQL(QStringLiteral("update ckdhz set DrawerNO=if(cast(substr(VoucherNO,6) as unsigned) mod 20=9,'',"
                                 "concat('P',lpad(cast(substr(VoucherNO,6) as unsigned) mod %1,3,'0')))")
                      .arg(kDrawers));
}

// The batches the stock-out lines of month AIndex drew: lines 1, 2, 4, 5, 7, 8 and 10 of each
// document one batch, lines 2, 5 and 8 a second one too, lines 3, 6 and 9 none. A batch comes
// from a stock-in ("In") or a purchase receipt ("pur_in") and is mostly exhausted.
void AddBatches(tarvik::mysql::TMyConnection& AConn, const TReportAccountSet& ASet, int AIndex) {
    const QString yymm = ASet.Month(AIndex).toString(QStringLiteral("yyMM"));
    const long long base = 2LL * AIndex * (ASet.LinesPerMonth / TReportAccountSet::kLinesPerDocument) *
                           TReportAccountSet::kLinesPerDocument;
    const QString line = QStringLiteral("(cast(substr(ckd.VoucherNO,6) as unsigned)*10+ckd.NO-1)");
    const QString lines = QStringLiteral("from ckd where ckd.VoucherNO like 'C%1%' and ").arg(yymm);
    for (const int second : {0, 1}) {
        const QString id = QStringLiteral("%1+2*%2+%3").arg(base).arg(line).arg(second + 1);
        const QString which = second ? QStringLiteral("ckd.NO mod 3=2") : QStringLiteral("ckd.NO mod 3<>0");
        AConn.ExecSQL(QStringLiteral("insert into kcmx (id,LotNo,ProductionDate,StockingDate,PartNumber,WarehouseCode,"
                                     "PositionCode,Quantity,VoucherName,InVoucherNO) "
                                     "select %1,concat('L%2',substr(ckd.VoucherNO,6),ckd.NO,%3),'%4','%4',"
                                     "ckd.PartNumber,ckd.WarehouseCode,ckd.PositionCode,if(ckd.NO=1,1,0),"
                                     "if(ckd.NO mod 2=1,'In','pur_in'),concat('R%2',substr(ckd.VoucherNO,6)) %5%6")
                          .arg(id, yymm)
                          .arg(second)
                          .arg(ASet.Month(AIndex).addDays(-3).toString(QStringLiteral("yyyy-MM-dd")), lines, which));
        AConn.ExecSQL(QStringLiteral("insert into batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) "
                                     "select ckd.VoucherNO,ckd.NO,%1,if(ckd.NO mod 3=2,ckd.Quantity/2,ckd.Quantity),"
                                     "'Out' %2%3")
                          .arg(id, lines, which));
    }
}

// Grows the set's issues to AMonths months with their batches and drawers.
void GrowTo(tarvik::mysql::TMyConnection& AConn, TReportAccountSet& ASet, int AMonths) {
    const int from = ASet.IssueMonths;
    ASet.GrowIssuesTo(AConn, AMonths);
    for (int m = from; m < AMonths; ++m) AddBatches(AConn, ASet, m);
    AssignDrawers(AConn);
    AConn.ExecSQL(QStringLiteral("analyze table ckd,ckdhz,dhd,dhdhz,kcmx,batchtrace,person,bm,wz,wz_catg"));
}

// What a window's plans must show: the tables of its lines and header.
struct TPlanRules {
    TBaseDataViewForm* Window;
    QString Lines, Header;
    QStringList DateFields;
};

QStringList PlanFaults(const std::vector<TPlanRow>& APlan, const TPlanRules& R, const QString& ADateField) {
    QStringList faults;
    bool dateRange = false, linesByKey = false;
    for (const TPlanRow& row : APlan) {
        if (row.Table == R.Lines && row.Type == QLatin1String("ALL")) faults << "full scan of " + R.Lines;
        if (row.Table == R.Header && row.Type == QLatin1String("range") &&
            row.Key.compare(ADateField, Qt::CaseInsensitive) == 0)
            dateRange = true;
        if (row.Table == R.Lines && (row.Type == QLatin1String("ref") || row.Type == QLatin1String("eq_ref")) &&
            row.Key == QLatin1String("PRIMARY"))
            linesByKey = true;
    }
    if (!dateRange) faults << "no range on " + R.Header + "." + ADateField;
    if (!linesByKey) faults << "lines not by their primary key";
    return faults;
}

// The plan of every date basis of each window, checked; prints the count of faulty plans.
void ExplainAll(tarvik::mysql::TMyConnection& AConn, const std::vector<TPlanRules>& ARules, int AMonths) {
    int faulty = 0, plans = 0;
    for (const TPlanRules& r : ARules) {
        TBaseDataViewForm* w = r.Window;
        const QStringList& fields = r.DateFields;
        for (int by = 0; by < fields.size(); ++by) {
            w->FrameDateTimeSearch1->SetDateByIndex(by);
            w->GetBaseSQLStr();
            const QStringList faults =
                PlanFaults(tarvik::bench::ExplainWindow(AConn, w, "by " + fields.value(by)), r, fields.value(by));
            std::printf("  -> %s\n", faults.isEmpty() ? "as it should" : faults.join("; ").toUtf8().constData());
            if (!faults.isEmpty()) ++faulty;
            ++plans;
        }
        w->FrameDateTimeSearch1->SetDateByIndex(0);
        w->GetBaseSQLStr();
    }
    std::printf("plans over %d months: %d of %d not as they should be\n", AMonths, faulty, plans);
}

// The session's statements counted by the server (its Com_select).
long long Selects(tarvik::mysql::TMyConnection& AConn) {
    tarvik::mysql::TMyQuery q(AConn);
    q.Open(QStringLiteral("show global status like 'Com_select'"));
    return q.RecordCount() ? q.Value(0, 1).AsString().toLongLong() : 0;
}

// The stock-out detail's current line moved down kMoves times from its first line with the
// Down key, as the operator does; ASent gets the statement the pane ran at each move.
double MoveDown(TFrmShowCkmx* AForm, QStringList* ASent) {
    TDBGridH* grid = AForm->DBGrid1;
    int column = 0;
    while (column < grid->model()->columnCount() && grid->isColumnHidden(column)) ++column;
    grid->setCurrentIndex(grid->model()->index(0, column));
    QApplication::processEvents();
    const auto start = Clock::now();
    for (int i = 0; i < kMoves; ++i) {
        QTest::keyClick(grid, Qt::Key_Down);
        if (ASent) ASent->push_back(AForm->Batches->Query2.SQL);
    }
    const double ms = MsSince(start);
    // What the moves left to paint, outside the figure.
    QApplication::processEvents();
    return ms;
}

// Moving through the lines against the pane's statements fetched bare, one warm run and five.
void TimeMoves(tarvik::mysql::TMyConnection& AConn, TFrmShowCkmx* AForm, tarvik::bench::TBareClient& ABare,
               int AMonths) {
    QStringList sent;
    const long long before = Selects(AConn);
    MoveDown(AForm, &sent);  // warm, and the statements the bare client replays
    const long long selects = Selects(AConn) - before;
    int withBatches = 0;
    std::vector<QByteArray> statements;
    for (const QString& s : sent) statements.push_back(s.toUtf8());
    std::vector<double> window, bare;
    for (int run = 0; run < 6; ++run) {
        const double w = MoveDown(AForm, nullptr);
        auto start = Clock::now();
        withBatches = 0;
        for (const QByteArray& s : statements)
            if (ABare.Run(s) > 0) ++withBatches;
        const double b = MsSince(start);
        if (run == 0) continue;  // the bare client's warm run
        window.push_back(w);
        bare.push_back(b);
    }
    const double w = tarvik::bench::Median(window) / kMoves, b = tarvik::bench::Median(bare) / kMoves;
    std::printf("\nbatch pane over %d months: %d moves (%d lines with batches), %lld statements sent by the window "
                "(%.2f per move); per move window %.3f ms, bare lookup %.3f ms, ratio %.2f (bar 2.0)\n",
                AMonths, kMoves, withBatches, selects, double(selects) / kMoves, w, b, b > 0 ? w / b : 0);

    // Where a move's time goes, on the first line (it drew batches): the pane's statement
    // through the program's own query class, and the pane's whole refresh without a move.
    TDBGridH* grid = AForm->DBGrid1;
    int column = 0;
    while (column < grid->model()->columnCount() && grid->isColumnHidden(column)) ++column;
    grid->setCurrentIndex(grid->model()->index(1, column));
    grid->setCurrentIndex(grid->model()->index(0, column));
    QApplication::processEvents();
    const QString first = AForm->Batches->Query2.SQL;
    auto start = Clock::now();
    for (int i = 0; i < kMoves; ++i) {
        tarvik::mysql::TMyQuery q(DM->dmglobal);
        q.Open(first);
    }
    const double query = MsSince(start) / kMoves;
    start = Clock::now();
    for (int i = 0; i < kMoves; ++i) AForm->Batches->DataSource1DataChange();
    const double pane = MsSince(start) / kMoves;
    start = Clock::now();
    const QByteArray firstBytes = first.toUtf8();
    for (int i = 0; i < kMoves; ++i) ABare.Run(firstBytes);
    const double one = MsSince(start) / kMoves;
    std::printf("per move on one line: bare %.3f ms, the program's query class %.3f ms, the pane's refresh %.3f ms; "
                "the rest of a move (the grid's own move) about %.3f ms\n",
                one, query, pane, w - pane);

    // The floor: what a plain table view of the grid's size over as many rows pays per Down key,
    // and with the bare lookup beside it.
    int shown = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) ++shown;
    const double view = tarvik::bench::BareGridMsPerMove(grid->size(), grid->DefaultRowHeight(), grid->model()->rowCount(),
                                                         shown, shown ? grid->horizontalHeader()->length() / shown : 80,
                                                         kMoves, false);
    std::printf("a plain table view of the grid's size over %d rows: %.3f ms per Down key; with the bare lookup %.3f ms "
                "per move, ratio %.2f (the floor)\n",
                grid->model()->rowCount(), view, view + b, b > 0 ? (view + b) / b : 0);
    // The same view with the bare lookup of the move's line after each key, as a window pays
    // them: one beside the other.
    const double both = tarvik::bench::BareGridMsPerMove(
        grid->size(), grid->DefaultRowHeight(), grid->model()->rowCount(), shown,
        shown ? grid->horizontalHeader()->length() / shown : 80, kMoves, false,
        [&](int AMove) { ABare.Run(statements[size_t(AMove) % statements.size()]); });
    std::printf("the plain table view with the bare lookup after each key: %.3f ms per move, ratio %.2f to the bare "
                "lookup alone (the floor); the window against it %.2f\n",
                both, b > 0 ? both / b : 0, both > 0 ? w / both : 0);
}

// The drawer summary's tree: D1's level (500 departments) expanded with the Right key against
// the level's statement, one warm run and five.
void TimeTreeLevel(TFrmShowGrlyhz* AForm, tarvik::bench::TBareClient& ABare) {
    QTreeWidget* tree = AForm->TreeView1;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    root->setExpanded(true);
    QTreeWidgetItem* works = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0).startsWith(QLatin1String("[D1]"))) works = root->child(i);
    if (!works) {
        std::printf("tree: D1 not found\n");
        return;
    }
    tree->setCurrentItem(works);
    QApplication::processEvents();
    const QByteArray sql = DepartmentLevelSQL(QStringLiteral("D1")).toUtf8();
    std::vector<double> window, bare;
    int children = 0;
    long long rows = 0;
    for (int run = 0; run < 6; ++run) {
        // Folded, with the level not loaded, as before the first expansion.
        works->setExpanded(false);
        qDeleteAll(works->takeChildren());
        new QTreeWidgetItem(works);
        QApplication::processEvents();
        auto start = Clock::now();
        QTest::keyClick(tree, Qt::Key_Right);
        const double w = MsSince(start);
        children = works->childCount();
        QApplication::processEvents();
        start = Clock::now();
        rows = ABare.Run(sql);
        const double b = MsSince(start);
        if (run == 0) continue;
        window.push_back(w);
        bare.push_back(b);
    }
    // The whole company again, as the window's searches are timed.
    tree->setCurrentItem(root);
    QApplication::processEvents();
    const double w = tarvik::bench::Median(window), b = tarvik::bench::Median(bare);
    std::printf("\ndepartment level: %d departments shown (%lld rows bare); window %.2f ms, bare %.2f ms, ratio %.2f "
                "(bar 2.0)\n",
                children, rows, w, b, b > 0 ? w / b : 0);
}

// The pane's lookup of a line with two batches, and the level's statement.
void ExplainLookups(tarvik::mysql::TMyConnection& AConn, const TReportAccountSet& ASet) {
    const QString no = QStringLiteral("C%1%2").arg(ASet.Month(0).toString(QStringLiteral("yyMM"))).arg(3, 5, 10, QLatin1Char('0'));
    const QStringList statements = {
        QStringLiteral("select kcmx.LotNo,kcmx.VoucherName,batchtrace.Quantity,kcmx.InVoucherNO from batchtrace,kcmx "
                       "where batchtrace.id=kcmx.id and batchtrace.outvoucherno=\"%1\" and "
                       "batchtrace.VoucherName=\"Out\" and batchtrace.no=2")
            .arg(no),
        DepartmentLevelSQL(QStringLiteral("D1"))};
    for (const QString& s : statements) {
        std::printf("EXPLAIN %s\n", s.toUtf8().constData());
        tarvik::mysql::TMyQuery q(AConn);
        q.Open("explain " + s);
        bool trace = false, batch = false;
        for (int r = 0; r < q.RecordCount(); ++r) {
            const auto text = [&](const char* c) {
                const tarvik::mysql::TMyValue v = q.Value(r, q.FieldByName(c));
                return v.IsNull() ? QStringLiteral("NULL") : v.AsString();
            };
            std::printf("  table=%s type=%s key=%s ref=%s rows=%s Extra=%s\n", text("table").toUtf8().constData(),
                        text("type").toUtf8().constData(), text("key").toUtf8().constData(),
                        text("ref").toUtf8().constData(), text("rows").toUtf8().constData(),
                        text("Extra").toUtf8().constData());
            if (text("table") == "batchtrace" && text("type") == "ref" && text("key") == "OutVoucherNO") trace = true;
            if (text("table") == "kcmx" && text("type") == "eq_ref" && text("key") == "PRIMARY") batch = true;
        }
        if (s.startsWith("select kcmx"))
            std::printf("  -> %s\n", trace && batch ? "batchtrace by OutVoucherNO, kcmx by its primary key"
                                                    : "NOT batchtrace by OutVoucherNO and kcmx by its primary key");
    }
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TReportBenchProgram program(argc, argv);

    tarvik::bench::TBenchWorkstation station;
    if (!station.Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    CurrentUser.OutStockingDetail = CurrentUser.OutStockingSummary = 1;
    CurrentUser.TransferStockingDetail = CurrentUser.TransferStockingSummary = 1;
    CurrentUser.IndividualDrawingSummary = CurrentUser.DivDrawingSummary = CurrentUser.DivClassificationSummary = 1;
    const QDate today = QDate::currentDate();
    TReportAccountSet set;
    set.LastMonth = QDate(today.year(), today.month(), 1);
    set.LinesPerMonth = tarvik::bench::BenchLinesPerSixMonths(6 * TReportAccountSet::kLinesPerDocument * 10) / 6;
    BusinessDateTime = QDateTime(set.LastMonth.addDays(27), QTime(18, 0));

    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(station.Db->name()));
    auto start = Clock::now();
    set.SeedMasterData(conn);
    SeedPeople(conn);
    GrowTo(conn, set, 6);
    AddReportIndexes(conn);
    tarvik::mysql::TMyQuery count(conn);
    count.Open(QStringLiteral("select (select count(*) from ckd),(select count(*) from dhd),(select count(*) from "
                              "batchtrace),(select count(*) from kcmx)"));
    std::printf("seeded 6 months of issues, %d lines of each kind per month: %s stock-out lines, %s transfer lines, "
                "%s withdrawals of %s batches in %.1f s\n",
                set.LinesPerMonth, count.Value(0, 0).AsString().toUtf8().constData(),
                count.Value(0, 1).AsString().toUtf8().constData(), count.Value(0, 2).AsString().toUtf8().constData(),
                count.Value(0, 3).AsString().toUtf8().constData(), Since(start));

    auto* ckmx = new TFrmShowCkmx(nullptr, false);
    auto* ckhz = new TFrmShowCkhz(nullptr, false);
    auto* dhmx = new TFrmShowDhmx(nullptr, false);
    auto* drhz = new TFrmShowDrhz(nullptr, false);
    auto* dchz = new TFrmShowdchz(nullptr, false);
    auto* grlyhz = new TFrmShowGrlyhz(nullptr, false);
    auto* bmflhz = new TFrmshowbmflhz(nullptr, false);
    auto* bmwzhz = new TFrmShowBmwzhz(nullptr, false);
    const std::vector<TBaseDataViewForm*> windows = {ckmx, ckhz, dhmx, drhz, dchz, grlyhz, bmflhz, bmwzhz};
    tarvik::bench::ShowReportWindows(windows, true);
    tarvik::bench::TBareClient bare(station.Db->name());
    tarvik::bench::TReportWindowRuns runs;

    // For profiling: TARVIK_BENCH_PROFILE "pane" moves through the lines three times, "tree"
    // expands the department level 40 times, "details" searches the stock-out and transfer
    // details ten times each; nothing else is run.
    const QByteArray profile = qgetenv("TARVIK_BENCH_PROFILE");
    if (!profile.isEmpty()) {
        if (profile == "pane") {
            ckmx->DoSearch();
            for (int i = 0; i < 3; ++i) TimeMoves(conn, ckmx, bare, 6);
        } else if (profile == "tree") {
            for (int i = 0; i < 40; ++i) TimeTreeLevel(grlyhz, bare);
        } else {
            for (int i = 0; i < 10; ++i) {
                auto at = Clock::now();
                ckmx->DoSearch();
                const double ms1 = MsSince(at);
                at = Clock::now();
                dhmx->DoSearch();
                std::printf("stock-out detail %.1f ms, transfer detail %.1f ms\n", ms1, MsSince(at));
            }
        }
        for (TBaseDataViewForm* w : windows) delete w;
        return 0;
    }
    runs.RegisterPhase(6, windows, bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();

    const std::vector<TPlanRules> rules = {
        {ckmx, "ckd", "ckdhz", TFrmShowCkmx::Definition().DateFields},
        {ckhz, "ckd", "ckdhz", TFrmShowCkhz::Definition().DateFields},
        {dhmx, "dhd", "dhdhz", TFrmShowDhmx::Definition().DateFields},
        {drhz, "dhd", "dhdhz", TFrmShowDrhz::Definition().DateFields},
        {dchz, "dhd", "dhdhz", TFrmShowdchz::Definition().DateFields},
        {grlyhz, "ckd", "ckdhz", TFrmShowGrlyhz::Definition().DateFields},
        {bmflhz, "ckd", "ckdhz", TFrmshowbmflhz::Definition().DateFields},
        {bmwzhz, "ckd", "ckdhz", TFrmShowBmwzhz::Definition().DateFields}};
    ExplainAll(conn, rules, 6);
    ExplainLookups(conn, set);
    ckmx->DoSearch();
    TimeMoves(conn, ckmx, bare, 6);
    TimeTreeLevel(grlyhz, bare);

    start = Clock::now();
    GrowTo(conn, set, 24);
    std::printf("grown to %d months in %.1f s\n", set.IssueMonths, Since(start));
    runs.TimePhase(24, windows, bare);
    runs.PrintRatios(windows, 6, 24, 1.5, 1.2);
    ExplainAll(conn, rules, 24);
    ExplainLookups(conn, set);
    ckmx->DoSearch();
    TimeMoves(conn, ckmx, bare, 24);
    for (TBaseDataViewForm* w : windows) delete w;
    return 0;
}
