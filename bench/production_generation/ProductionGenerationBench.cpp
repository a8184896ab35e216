// What a posted production order generates, as the operator asks for it in its editor:
// - material planning into a new stock-out ("生成领料出库单": the material preview, OK, the new
//   editor filled line by line through its line driver) for an order whose product is made of
//   100 parts, then of 1,000 (bar: at most 12x);
// - the sub-order dialog ("生成生产子订单", up to the dialog's first look, then Cancel) for an
//   order of three products over 50,000 bill lines of five levels, with 1,000,000 lines of
//   production orders, purchase orders and out requests and the month table: the statements the
//   dialog sends for one product and for three (the same number: each figure is read once for
//   all parts), and the plans of its four figure statements over the dialog's parts, each a
//   key range on PartNumber.

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchPlans.h"
#include "bench/support/BenchWorkstation.h"
#include "datamodule/DM.h"
#include "datamodule/RecUSER.h"
#include "documents/framework/VoucherOpener.h"
#include "documents/inventory/InventoryDocuments.h"
#include "documents/inventory/TFrmMOSPLIT.h"
#include "documents/inventory/TFrmOut.h"
#include "documents/inventory/TFrmPROD.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TImpStringgrid.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"
#include "posting/forms/TFrmMOBOM.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<tarvik::bench::TBenchWorkstation> g_station;
std::unique_ptr<TFrmPROD> g_form;
tarvik::bench::TMedianReport g_report;
int g_faults = 0;

// Products P01 to P13, each a tree of five levels with five parts under every part (3,905
// bill lines a product, 50,765 in all); the parts of levels one to four are made in D1 or D2.
QString BillsSQL() {
    QString sql = QStringLiteral("insert into wz (PartNumber,Name,Unit,ProdDept) select concat('P',lpad(seq,2,'0')),"
                                 "concat('Product ',seq),'pcs','D1' from seq_1_to_13;");
    for (int level = 1; level <= 5; ++level)
        sql += QStringLiteral("insert into wz (PartNumber,Name,Unit,ProdDept) select concat(w.PartNumber,'-',s.seq),"
                              "concat('Part ',w.PartNumber,'-',s.seq),'pcs',%1 from wz w,seq_1_to_5 s where "
                              "w.PartNumber like 'P%' and length(w.PartNumber)=%2;")
                   .arg(level < 5 ? QStringLiteral("if(s.seq mod 2,'D1','D2')") : QStringLiteral("NULL"))
                   .arg(3 + 2 * (level - 1));
    return sql + QStringLiteral("insert into bom (NO,PartNumber,PartNumberList,Quantity) select right(PartNumber,1),"
                                "left(PartNumber,length(PartNumber)-2),PartNumber,2 from wz where PartNumber like "
                                "'P%-%';");
}

// Lines of a kind over every goods item, APerItem each, ten to a document, every document
// posted and open; AHeadExtra/AHeadValues name more header columns.
QString OpenLinesSQL(const QString& AHeader, const QString& ALines, const QString& APrefix, int APerItem,
                     const QString& AHeadExtra = {}, const QString& AHeadValues = {}) {
    return QStringLiteral("insert into %2 (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity) select "
                          "concat('%3',lpad((w.rn*%4+s.seq) div 10,7,'0')),(w.rn*%4+s.seq) mod 10+1,w.PartNumber,2,1 "
                          "from (select PartNumber,row_number() over (order by PartNumber)-1 rn from wz) w,"
                          "seq_0_to_%5 s;"
                          "insert into %1 (VoucherNO,Operator,OperatDate,KeepingAccountDate%6) select distinct "
                          "VoucherNO,'Administrator','2024-05-10 09:00:00','2024-05-10 09:30:00'%7 from %2 where "
                          "VoucherNO like '%3%';")
        .arg(AHeader, ALines, APrefix)
        .arg(APerItem)
        .arg(APerItem - 1)
        .arg(AHeadExtra, AHeadValues);
}

// A posted production order of the lines (part, quantity; nothing produced yet).
QString OrderSQL(const QString& ANo, const QStringList& AParts) {
    QString sql = QStringLiteral("insert into productionorderhz (VoucherNO,OrderDate,PRODDept,TotalQuantity,"
                                 "TotalRemainingQty,TotalInQty,Operator,OperatDate,KeepingAccountDate,KAName) values "
                                 "('%1','2024-05-10 09:00:00','D1',%2,%2,0,'Administrator','2024-05-10 09:00:00',"
                                 "'2024-05-10 09:30:00','Administrator');")
                      .arg(ANo)
                      .arg(10 * AParts.size());
    for (int i = 0; i < AParts.size(); ++i)
        sql += QStringLiteral("insert into productionorder (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity,"
                              "InQuantity) values ('%1',%2,'%3',10,10,0);")
                   .arg(ANo)
                   .arg(i + 1)
                   .arg(AParts[i]);
    return sql;
}

QString SetupSQL() {
    return QStringLiteral(
               "insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main');"
               "insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf');"
               "insert into bm (DepartmentNO,DepartmentName) values ('D1','Works'),('D2','Assembly');"
               "insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1');"
               "insert into pdate (System_Year,System_Month) values (2024,5);"
               // Material planning: M100 made of 100 parts, M1000 of 1,000.
               "insert into wz (PartNumber,Name,Unit,ProdDept) values ('M100','Machine','pcs','D1'),"
               "('M1000','Large machine','pcs','D1');"
               "insert into wz (PartNumber,Name,Unit,UnitPrice) select concat('K',lpad(seq,4,'0')),"
               "concat('Component ',seq),'pcs',2 from seq_1_to_1000;"
               "insert into bom (NO,PartNumber,PartNumberList,Quantity) select seq,'M100',concat('K',lpad(seq,4,'0')),"
               "2 from seq_1_to_100;"
               "insert into bom (NO,PartNumber,PartNumberList,Quantity) select seq,'M1000',"
               "concat('K',lpad(seq,4,'0')),2 from seq_1_to_1000;") +
           OrderSQL(QStringLiteral("G100"), {QStringLiteral("M100")}) +
           OrderSQL(QStringLiteral("G1000"), {QStringLiteral("M1000")}) + BillsSQL() +
           OrderSQL(QStringLiteral("S1"), {QStringLiteral("P01")}) +
           OrderSQL(QStringLiteral("S3"), {QStringLiteral("P01"), QStringLiteral("P02"), QStringLiteral("P03")}) +
           // 1,000,000 open lines: 8 production and 8 purchase order lines and 4 locked out
           // request lines of every goods item.
           OpenLinesSQL(QStringLiteral("productionorderhz"), QStringLiteral("productionorder"), QStringLiteral("MO"), 8) +
           OpenLinesSQL(QStringLiteral("purchaseorderhz"), QStringLiteral("purchaseorder"), QStringLiteral("PO"), 8) +
           OpenLinesSQL(QStringLiteral("outreqhz"), QStringLiteral("outreq"), QStringLiteral("RQ"), 4,
                        QStringLiteral(",lockQOH"), QStringLiteral(",1")) +
           QStringLiteral("analyze table wz,bom,productionorder,productionorderhz,purchaseorder,purchaseorderhz,outreq,"
                          "outreqhz");
}

// Answers the next modal window as soon as it is up (checked at every pass of the event loop).
void OnModal(std::function<void(QWidget*)> AAct) {
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, AAct] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        AAct(w);
    });
    timer->start();
}

// The stock-out editors open, closed without a question.
void DiscardStockOuts() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFrmOut*>(w)) f->Discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TFrmOut* NewStockOut() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFrmOut*>(w); f && f->nowStatus == TEditStatus::desAdd) return f;
    return nullptr;
}

int FilledLines(TBaseVoucherForm* AForm) {
    int lines = 0;
    TImpStringgrid* g = AForm->sgVoucherDetail;
    const int part = g->ToColIndex(QStringLiteral("PartNumber"));
    for (int r = g->FixedRows(); r < g->RowCount(); ++r) lines += g->Cells(part, r).isEmpty() ? 0 : 1;
    return lines;
}

// "生成领料出库单" of the order shown: the preview answered with OK, the new stock-out filled.
void BM_GenerateStockOut(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    g_form->LoadVoucher(QStringLiteral("G%1").arg(parts));
    QApplication::processEvents();
    g_form->Action_MRP2Update();
    if (!g_form->Action_MRP2->isEnabled()) return state.SkipWithError("not offered");
    int lines = 0;
    tarvik::bench::MeasureWithStatements(
        state, g_report, "generate/" + std::to_string(parts), parts == 1000 ? "generate/100" : nullptr,
        [&] {
            OnModal([](QWidget* w) {
                auto* preview = qobject_cast<TFrmMOBOM*>(w);
                if (preview) preview->BitBtn1->click();
                else w->close();
            });
            g_form->Action_MRP2->trigger();
            QApplication::processEvents();
            TFrmOut* out = NewStockOut();
            lines = out ? FilledLines(out) : 0;
            if (lines != parts) state.SkipWithError("not every part generated");
        },
        [] { DiscardStockOuts(); });
    DiscardStockOuts();
    state.counters["lines"] = lines;
}

// "生成生产子订单" of the order: from the click to the dialog's first look (then Cancel).
void BM_SubOrderDialog(benchmark::State& state) {
    const QString order = QStringLiteral("S%1").arg(state.range(0));
    g_form->LoadVoucher(order);
    QApplication::processEvents();
    int rows = 0;
    QStringList parts;
    double shownAt = 0;
    Clock::time_point start;
    tarvik::bench::MeasureWithStatements(state, g_report, "sub-orders/" + order.toStdString(), nullptr, [&] {
        OnModal([&](QWidget* w) {
            auto* d = qobject_cast<TFrmMOSPLIT*>(w);
            shownAt = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (d) {
                rows = 0;
                parts.clear();
                for (int r = d->sgBOM->FixedRows(); r < d->sgBOM->RowCount(); ++r)
                    if (!d->sgBOM->Cells(mosplitcol::PartNumber, r).isEmpty()) {
                        ++rows;
                        parts << QLatin1Char('"') + d->sgBOM->Cells(mosplitcol::PartNumber, r) + QLatin1Char('"');
                    }
                d->BitBtn2->click();
            } else {
                w->close();
            }
        });
        start = Clock::now();
        g_form->Action_MOSplit->trigger();
        QApplication::processEvents();
    });
    state.counters["rows"] = rows;
    state.counters["ms_to_dialog"] = shownAt;
    // The four figure statements over the dialog's parts: each plan reads the PartNumber key
    // (a range; beyond 1,000 values the server turns the list into a table of values and
    // looks each up by the key), and each statement timed on its own.
    const QString in = parts.join(QLatin1Char(','));
    const QString figures[] = {
        QStringLiteral("select PartNumber,sum(FinalQuantity) from `202405` where PartNumber in (%1) group by "
                       "partnumber"),
        QStringLiteral("select a.PartNumber,sum(a.RemainingQuantity) from outreq a,outreqhz b where "
                       "a.voucherno=b.voucherno and b.KeepingAccountDate is not null and b.lockQOH=1 and "
                       "a.RemainingQuantity>0 and b.offset=0 and a.PartNumber in (%1) group by a.partnumber"),
        QStringLiteral("select a.PartNumber,sum(a.RemainingQuantity) from productionorder a,productionorderhz b "
                       "where a.voucherno=b.voucherno and b.KeepingAccountDate is not null and a.RemainingQuantity>0 "
                       "and b.offset=0 and a.PartNumber in (%1) group by a.partnumber"),
        QStringLiteral("select a.PartNumber,sum(a.RemainingQuantity) from purchaseorder a,purchaseorderhz b where "
                       "a.voucherno=b.voucherno and b.KeepingAccountDate is not null and a.RemainingQuantity>0 and "
                       "b.offset=0 and a.PartNumber in (%1) group by a.partnumber"),
    };
    const char* tables[] = {"202405", "a", "a", "a"};
    for (int i = 0; i < 4; ++i) {
        const QString sql = figures[i].arg(in);
        std::printf("EXPLAIN figure statement %d over %d parts\n", i + 1, rows);
        for (const tarvik::bench::TPlanRow& row : tarvik::bench::ExplainStatement(DM->dmglobal, sql))
            if (row.Table == QLatin1String(tables[i]) &&
                (!(row.Type == QLatin1String("range") || row.Type == QLatin1String("ref")) ||
                 !(row.Key.contains(QLatin1String("PartNumber"), Qt::CaseInsensitive) ||
                   (i == 0 && row.Key == QLatin1String("PRIMARY"))))) {
                std::printf("  FAULT: no key on PartNumber\n");
                ++g_faults;
            }
        const auto t = Clock::now();
        tarvik::mysql::TMyQuery q(DM->dmglobal);
        q.Open(sql);
        std::printf("  statement alone: %.1f ms, %d rows\n",
                    std::chrono::duration<double, std::milli>(Clock::now() - t).count(), q.RecordCount());
    }
}

}  // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto start = Clock::now();
    g_station = std::make_unique<tarvik::bench::TBenchWorkstation>(SetupSQL());
    if (!g_station->Connected()) return 1;
    posting::CreateMonthTable(DM->dmglobal, QStringLiteral("202405"), 255);
    DM->dmglobal.ExecSQL(QStringLiteral("insert into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,"
                                        "FinalQuantity,FinalAmount) select PartNumber,'W1','P1',2,5,10 from wz"));
    DM->dmglobal.ExecSQL(QStringLiteral("analyze table `202405`"));
    std::printf("populated %s bill lines and %s open order lines in %.1f s\n",
                qPrintable(g_station->Db->scalar("select count(*) from bom").value_or("?")),
                qPrintable(g_station->Db
                               ->scalar("select (select count(*) from productionorder)+(select count(*) from "
                                        "purchaseorder)+(select count(*) from outreq)")
                               .value_or("?")),
                std::chrono::duration<double>(Clock::now() - start).count());
    CurrentUser.UserName = "Administrator";
    CurrentUser.PRODBill = CurrentUser.DraftOutBill = CurrentUser.OutReqBill = 1;
    bAutoShowHideByItem = false;
    bAutoNewVoucher = false;
    bmultwpinvoucher = false;
    bmultbatch = false;
    FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
    ShowQOH = 0;
    DM->LoadWz(true);
    InstallInventoryDocuments();
    g_form = std::make_unique<TFrmPROD>(CMD::cmdNONE, QString());
    g_form->show();
    QApplication::processEvents();

    for (int parts : {100, 1000})
        benchmark::RegisterBenchmark("GenerateStockOut", BM_GenerateStockOut)
            ->Arg(parts)
            ->UseManualTime()
            ->Iterations(parts == 100 ? 5 : 3)
            ->Unit(benchmark::kMillisecond);
    for (int products : {1, 3})
        benchmark::RegisterBenchmark("SubOrderDialog", BM_SubOrderDialog)
            ->Arg(products)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("plans: %d faults\nbars: generating 1,000 lines at most 12x generating 100 (x_bare); the dialog's "
                "statements the same for one product and three; each figure statement a key range on PartNumber\n",
                g_faults);
    g_form.reset();
    g_station.reset();
    return 0;
}
