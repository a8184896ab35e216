// The sales delivery editor, opened as its menu action opens it, against its honest baselines,
// each timed in turn with what it is compared to:
// - loading a stored delivery of 2,000 lines (as navigation and the list load it) against the
//   data module's reader `GetAXSCKD` called bare on it, with the paints of the line grid per
//   load (bars 2 and 1); opening it from the list (a new editor showing the number) beside;
// - its Save command after Edit against the writer `SaveXSCKD` called bare with the same
//   delivery (bar 2);
// - a part number typed into a new delivery's first line and Enter (line filled, priced by the
//   sales chain, its stock with ShowQOH 2: posted plus the documents not yet posted) on an
//   account set without document lines (the stored delivery removed first), then beside 100,000 unposted lines of other goods
//   (20,000 in each of receipts, deliveries, stock-ins, stock-outs and transfers) (bar 1.5,
//   against the faster of the runs without, before and after); and the plan of the stock
//   statement the entry sent: every line table read by a key on PartNumber ("ref"), every
//   header by its primary key.

#include "bench/support/BenchEditors.h"
#include "bench/support/BenchPlans.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/VoucherOpener.h"
#include "documents/sales/SalesDocuments.h"
#include "documents/sales/TFrmSale_multtaxrate.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MonthTable.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPointer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kLines = 2000;
constexpr int kOtherLines = 100000;
const QString kDelivery = QStringLiteral("D000001");
// The arguments of the entry's cases: no other lines, beside them, and none again.
constexpr int kNone = 0, kBeside = kOtherLines, kNoneAgain = 1;

using Clock = std::chrono::steady_clock;

std::unique_ptr<tarvik::bench::TBenchWorkstation> g_station;
QPointer<TFrmSale_multtaxrate> g_form;
tarvik::bench::TMedianReport g_report;
int g_entries = 0;

const char* const kParts[] = {"A1", "A2"};

QString SetupSQL() {
    return QStringLiteral(
               "insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main');"
               "insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf');"
               "insert into customer (CustomerNO,CropName,Contact,Address) values ('C1','Buyer','Ann','1 Main St');"
               "insert into taxrate (TaxRate) values (0.13);"
               "insert into pdate (System_Year,System_Month) values (2024,6);"
               "insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,TaxRate) values "
               "('A1','Gear','pcs',50,113,0.13),('A2','Wheel','pcs',40,90.4,0.13);"
               "insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,TaxRate) select "
               "concat('D',lpad(seq,5,'0')),concat('Sold ',seq),'pcs',10,22.6,0.13 from seq_1_to_%1;"
               "insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,TaxRate) select "
               "concat('X',lpad(seq,5,'0')),concat('Other ',seq),'pcs',1,2,0.13 from seq_0_to_999;"
               // The delivery: 2,000 lines from W1/P1, not posted; quantities 1 to 20 and prices
               // 20.00 to 56.00 vary by line.
               "insert into xsdhz (VoucherNO,CustomerNo,SaleDate,OperatDate,Operator) values ('%2','C1',"
               "'2024-06-10 09:00:00','2024-06-10 09:00:00','Administrator');"
               "insert into xsd (VoucherNO,NO,PartNumber,TaxRate,Quantity,SalePrice,NoTaxSalePrice,DR,DA,NoTaxAmount,"
               "Tax,ActualAmount,WarehouseCode,PositionCode) select '%2',seq,concat('D',lpad(seq,5,'0')),0.13,q,"
               "round(p*1.13,2),p,100,0,q*p,round(q*p*0.13,2),q*p+round(q*p*0.13,2),'W1','P1' from (select seq,"
               "seq mod 20+1 q,20+seq mod 37 p from seq_1_to_%1) l;"
               "update xsdhz h,(select sum(Quantity) q,sum(NoTaxAmount) n,sum(Tax) t,sum(ActualAmount) a from xsd "
               "where VoucherNO='%2') s set h.TotalQuantity=s.q,h.NoTaxTotalAmount=s.n,h.TotalTax=s.t,"
               "h.TotalAmount=s.a where h.VoucherNO='%2';"
               "analyze table xsd,xsdhz,wz")
        .arg(kLines)
        .arg(kDelivery);
}

// 100,000 unposted lines of other goods in W1/P1: 200 documents of 100 lines in each of the five
// line tables that move stock.
QString OtherLinesSQL() {
    struct TKind {
        const char *Header, *Lines, *Prefix, *PlaceColumns, *PlaceValues;
    };
    const TKind kinds[] = {{"pur_inhz", "pur_in", "R", "WarehouseCode,PositionCode", "'W1','P1'"},
                           {"xsdhz", "xsd", "S", "WarehouseCode,PositionCode", "'W1','P1'"},
                           {"rkdhz", "rkd", "I", "WarehouseCode,PositionCode", "'W1','P1'"},
                           {"ckdhz", "ckd", "O", "WarehouseCode,PositionCode", "'W1','P1'"},
                           {"dhdhz", "dhd", "T", "SourceWarehouse,SourcePosition,TargetWarehouse,TargetPosition",
                            "'W1','P1','W1','P1'"}};
    const int perKind = kOtherLines / 5;
    QString sql;
    QStringList tables;
    for (const TKind& k : kinds) {
        sql += QStringLiteral("insert into %1 (VoucherNO) select concat('%2',lpad(seq,6,'0')) from seq_0_to_%3;"
                              "insert into %4 (VoucherNO,NO,PartNumber,Quantity,%5) select concat('%2',lpad(seq div "
                              "100,6,'0')),seq mod 100+1,concat('X',lpad(seq mod 1000,5,'0')),1,%6 from seq_0_to_%7;")
                   .arg(QLatin1String(k.Header), QLatin1String(k.Prefix))
                   .arg(perKind / 100 - 1)
                   .arg(QLatin1String(k.Lines), QLatin1String(k.PlaceColumns), QLatin1String(k.PlaceValues))
                   .arg(perKind - 1);
        tables << QLatin1String(k.Header) << QLatin1String(k.Lines);
    }
    return sql + "analyze table " + tables.join(',');
}

// No document lines at all (the stored delivery's go too).
QString NoOtherLinesSQL() {
    return QStringLiteral("delete from pur_in;delete from pur_inhz;delete from xsd;delete from xsdhz;delete from rkd;"
                          "delete from rkdhz;delete from ckd;delete from ckdhz;delete from dhd;delete from dhdhz;"
                          "analyze table pur_in,pur_inhz,xsd,xsdhz,rkd,rkdhz,ckd,ckdhz,dhd,dhdhz");
}

void Grow(const QString& ASQL, const char* AWhat) {
    const auto start = Clock::now();
    g_station->Db->exec(ASQL);
    std::printf("%s in %.1f s\n", AWhat, std::chrono::duration<double>(Clock::now() - start).count());
}

// --- loading and saving -----------------------------------------------------------------------

void BM_Load(benchmark::State& state) {
    TDMStorage storage(*DM);
    tarvik::bench::MeasureEditorLoad(state, g_report, "load/editor", *g_form, kDelivery, kLines, "load/bare", [&] {
        AXSCKD doc;
        if (!storage.GetAXSCKD(kDelivery, doc) || doc.XSDS.size() != kLines) state.SkipWithError("no delivery");
        benchmark::DoNotOptimize(doc);
    });
}

// As the list's double click opens it: a new editor showing the delivery, then closed.
void BM_OpenFromList(benchmark::State& state) {
    tarvik::bench::MeasureWithStatements(state, g_report, "open from list/editor", "load/bare", [&] {
        QPointer<TBaseVoucherForm> f = OpenVoucherForm(vtXSCKD, CMD::cmdVIEW, kDelivery, false);
        QApplication::processEvents();
        if (!f) return state.SkipWithError("no editor");
        if (f->sgVoucherDetail->RowCount() != kLines + f->sgVoucherDetail->FixedRows())
            state.SkipWithError("not every line shown");
        f->Discard();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// The stored delivery as the bare writer and the editor each leave it.
QString StoredDelivery() {
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.Open(QStringLiteral("select count(*),round(sum(Quantity),2),round(sum(ActualAmount),2),"
                          "round(sum(NoTaxSalePrice),2),group_concat(distinct concat(WarehouseCode,'/',PositionCode)) "
                          "from xsd where VoucherNO='%1'")
               .arg(kDelivery));
    QStringList cells;
    for (int c = 0; c < 5; ++c) cells << q.Value(0, c).AsString();
    return cells.join(' ');
}

void BM_Save(benchmark::State& state) {
    TDMStorage storage(*DM);
    AXSCKD doc;
    storage.GetAXSCKD(kDelivery, doc);
    doc.OldVoucherNO = kDelivery;
    tarvik::bench::MeasureEditorSave(state, g_report, "save/editor", *g_form, kDelivery, "save/bare", [&] {
        QString error;
        if (!storage.SaveXSCKD(doc, false, error, false)) state.SkipWithError(error.toStdString().c_str());
    });
    const QString editor = StoredDelivery();
    // The bare writer stores the delivery as read; the editor's must come out the same.
    QString error;
    storage.SaveXSCKD(doc, false, error, false);
    const QString bare = StoredDelivery();
    state.SetLabel(("stored " + editor).toStdString());
    if (editor != bare) state.SkipWithError(("the editor stored other lines than the bare writer: " + bare).toStdString().c_str());
}

// --- entering a part --------------------------------------------------------------------------

// The last live-stock statement the data module wrote to the day's log, as it sent it (the log
// breaks long lines).
QString LastStockStatement() {
    QFile log(GetExePath() + QStringLiteral("log/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
              QStringLiteral(".txt"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(log.readAll());
    const qsizetype at = text.lastIndexOf(QLatin1String("\tselect sum(qty) from ("));
    if (at < 0) return {};
    text = text.mid(at + 1).remove(QStringLiteral("\r\n"));
    const qsizetype end = text.indexOf(QLatin1String(") v"));
    return end < 0 ? QString() : text.left(end + 3);
}

// A part typed into the first line of a new delivery for C1 from W1/P1 and Enter (the new
// delivery made before, not timed); the line must be priced and show the stock of the figure.
void BM_EnterPart(benchmark::State& state) {
    TImpStringgrid* g = g_form->sgVoucherDetail;
    const std::string key = "enter part/" + std::to_string(state.range(0));
    const char* baseline = state.range(0) == kBeside ? "enter part/0" : nullptr;
    QString part;
    ShowQOH = 2;
    tarvik::bench::MeasureWithStatements(
        state, g_report, key, baseline,
        [&] {
            tarvik::bench::TypeInCellAndEnter(*g, xsdcol::PartNumber, 1, part);
            const QString stock = TBaseVoucherForm::FormatQty(GetDocQOH(*DM, part, "W1", "P1", QString()));
            if (g->Cells(xsdcol::NoTaxSalePrice, 1).isEmpty() || g->Cells(xsdcol::QOH, 1) != stock)
                state.SkipWithError(("not filled: " + g->Cells(xsdcol::PartNumber, 1) + " priced " +
                                     g->Cells(xsdcol::NoTaxSalePrice, 1) + ", stock " + g->Cells(xsdcol::QOH, 1) +
                                     " for " + stock)
                                        .toStdString()
                                        .c_str());
        },
        [&] {
            part = QLatin1String(kParts[g_entries++ % 2]);
            // The window the operator types into (the list's editors were opened and closed).
            g_form->activateWindow();
            if (g_form->nowStatus != TEditStatus::desBrow) g_form->Action_Undo->trigger();
            g_form->Action_New->trigger();
            g_form->edtCustomer->setText(QStringLiteral("C1 - Buyer"));
            g_form->edtCustomer->OnSetValue(g_form->edtCustomer);
            g_form->edtKF->setText(QStringLiteral("W1 - Main"));
            g_form->edtKF->OnSetValue(g_form->edtKF);
            QApplication::processEvents();
        });
    state.SetLabel((part + " at " + g->Cells(xsdcol::NoTaxSalePrice, 1) + ", stock " + g->Cells(xsdcol::QOH, 1) +
                    ", rows " + QString::number(g->RowCount()))
                       .toStdString());
}

// The plan of the entry's stock statement: the number of rows that break the rule.
int CheckStockPlan() {
    static const QStringList lineTables = {"pur_in", "xsd", "rkd", "ckd", "dhd"};
    static const QStringList partKeys = {"PartNumber", "Stock", "Stock1", "Stock2", "OpenLayers"};
    const QString sql = LastStockStatement();
    std::printf("EXPLAIN the stock statement of the last entry%s\n", sql.isEmpty() ? ": none found in the log" : "");
    if (sql.isEmpty()) return 1;
    int faults = 0;
    for (const tarvik::bench::TPlanRow& row : tarvik::bench::ExplainStatement(DM->dmglobal, sql)) {
        bool fine = true;
        if (lineTables.contains(row.Table)) fine = row.Type == QLatin1String("ref") && partKeys.contains(row.Key);
        else if (row.Table.endsWith(QLatin1String("hz")))
            fine = row.Type == QLatin1String("eq_ref") && row.Key == QLatin1String("PRIMARY");
        if (!fine) {
            std::printf("  FAULT: %s not read by its key\n", row.Table.toUtf8().constData());
            ++faults;
        }
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TBenchProgram program(argc, argv);
    g_station = std::make_unique<tarvik::bench::TBenchWorkstation>(SetupSQL());
    if (!g_station->Connected()) return 1;
    posting::CreateMonthTable(DM->dmglobal, QStringLiteral("202406"), 255);
    DM->dmglobal.ExecSQL(QStringLiteral("insert into `202406` (PartNumber,WarehouseCode,PositionCode,UnitPrice,"
                                        "FinalQuantity,FinalAmount) values ('A1','W1','P1',50,8,400),"
                                        "('A2','W1','P1',40,3,120)"));
    CurrentUser.UserName = "Administrator";
    CurrentUser.DraftSellingBill = 1;
    bAutoShowHideByItem = false;
    bAutoNewVoucher = false;
    bAutoCompletePartNumber = false;
    bAutoMatchWhse = false;
    bbarcode = false;
    FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = FormatDRFloat = 2;
    BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
    for (void (TDM::*load)(bool) : {&TDM::LoadWz, &TDM::LoadTaxrate, &TDM::LoadWarehouse, &TDM::LoadPosition,
                                    &TDM::LoadCustomer})
        (DM->*load)(true);
    InstallSalesDocuments();
    // The editor as the menu action opens it: the last delivery shown.
    g_form = qobject_cast<TFrmSale_multtaxrate*>(OpenVoucherForm(vtXSCKD, CMD::cmdNONE, QString(), false));
    if (!g_form) return 1;
    g_form->resize(1200, 800);
    QApplication::processEvents();

    using tarvik::bench::RegisterTimed;
    RegisterTimed("Load", BM_Load, 9);
    RegisterTimed("OpenFromList", BM_OpenFromList, 7);
    RegisterTimed("Save", BM_Save, 9);
    tarvik::bench::RegisterStep("NoDocumentLines", [] { Grow(NoOtherLinesSQL(), "the stored delivery removed"); });
    RegisterTimed("EnterPart", BM_EnterPart, 41, kNone);
    tarvik::bench::RegisterStep("OtherLines", [] { Grow(OtherLinesSQL(), "100,000 unposted lines of other goods"); });
    RegisterTimed("EnterPart", BM_EnterPart, 41, kBeside);
    int faults = 0;
    tarvik::bench::RegisterStep("PlanAndNoOtherLines", [&faults] {
        faults = CheckStockPlan();
        Grow(NoOtherLinesSQL(), "back to no other lines");
    });
    RegisterTimed("EnterPart", BM_EnterPart, 41, kNoneAgain);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double none1 = g_report.MedianOf("enter part/0"), none2 = g_report.MedianOf("enter part/1");
    const double beside = g_report.MedianOf("enter part/" + std::to_string(kBeside));
    std::printf("entering a part beside 100,000 unposted lines %.1f ms against the faster run without %.1f ms "
                "(%.1f, %.1f): %.2fx (bar 1.5)\n",
                beside, std::min(none1, none2), none1, none2, beside / std::min(none1, none2));
    std::printf("plan of the stock statement: %d faults (bar: every line table by a PartNumber key)\n", faults);
    std::printf("bars: the editor's load and Save at most 2x the bare reader and writer (x_bare); one paint per "
                "load\n");
    if (g_form->nowStatus != TEditStatus::desBrow) g_form->Action_Undo->trigger();
    g_form->Discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_station.reset();
    return 0;
}
