// The quotation editor where the size of its tables shows:
// - entering a part number in a new quotation for a customer sold "Retail" (typed in the part
//   cell and Enter; the sales price chain asks the promotions, the way-of-sale prices and the
//   customer's agreements) with none of those rows, then with 100,000 rows of other goods in
//   each of promotion_wz, xsfs_wz and cus_wz (bar 1.5), and the plan of each lookup, which must
//   read a key (ref or const, no scan);
// - opening the editor as its menu action does (opener, first look, the last quotation shown)
//   over 100 quotations, then over 200,000, all of one OperatDate (bar 1.5), with the rows the
//   server reads for an open (the same for both) and the time of the read that finds the last
//   quotation; and the plan of its delivery-term list, read through the key on
//   quotationhz.DeliveryTerm ("Using index for group-by").

#include "bench/support/BenchEditors.h"
#include "bench/support/BenchMedians.h"
#include "bench/support/BenchPlans.h"
#include "bench/support/BenchWorkstation.h"
#include "datamodule/DM.h"
#include "datamodule/RecUSER.h"
#include "documents/framework/VoucherOpener.h"
#include "documents/sales/SalesDocuments.h"
#include "documents/sales/TFrmQuotation_multtaxrate.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "platform/mysql/MyQuery.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFewQuotations = 100, kManyQuotations = 200000, kPriceRows = 100000, kTerms = 50;
// The argument of a baseline measured again at the end.
constexpr int kAgain = 1000000;

using Clock = std::chrono::steady_clock;

std::unique_ptr<tarvik::bench::TBenchWorkstation> g_station;
std::unique_ptr<TFrmQuotation_multtaxrate> g_form;
tarvik::bench::TMedianReport g_report;
int g_faults = 0;

// Quotations numbered AFrom to ATo for C1, one line of G each, at one of 50 delivery terms.
QString QuotationsSQL(int AFrom, int ATo) {
    return QStringLiteral("insert into quotationhz (VoucherNO,QuotationDate,CustomerNo,WayOfSale,DeliveryTerm,"
                          "TotalQuantity,NoTaxTotalAmount,TotalTax,TotalAmount,Operator,OperatDate) select "
                          "concat('B',lpad(seq,7,'0')),'2024-05-10 09:00:00','C1','Retail',concat('Term ',seq mod %1),"
                          "1,100,13,113,'Administrator','2024-05-10 09:00:00' from seq_%2_to_%3;"
                          "insert into quotation (VoucherNO,NO,PartNumber,TaxRate,Quantity,SalePrice,NoTaxSalePrice,DR,"
                          "NoTaxAmount,Tax,ActualAmount) select concat('B',lpad(seq,7,'0')),1,'G',0.13,1,113,100,100,"
                          "100,13,113 from seq_%2_to_%3;")
        .arg(kTerms)
        .arg(AFrom)
        .arg(ATo);
}

QString SetupSQL() {
    return QStringLiteral("insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,FCPrice,TaxRate) values "
                          "('G','Gear','pcs',50,113,0,0.13);"
                          "insert into customer (CustomerNO,CropName,Contact,Address) values ('C1','Buyer','Ann',"
                          "'1 Main St');"
                          "insert into xsfs (WayOfSale) values ('Retail');"
                          "insert into taxrate (TaxRate) values (0.13);") +
           QuotationsSQL(1, kFewQuotations) + QStringLiteral("analyze table quotationhz,quotation");
}

// 100,000 rows of other goods in each table the price chain asks.
QString PriceRowsSQL() {
    return QStringLiteral("insert into promotion_wz (PartNumber,issale,qty,fcprice,price,promotionfrom,promotionend,"
                          "promotiontype) select concat('X',lpad(seq,6,'0')),1,5,0,90,'2000-01-01','2099-12-31',"
                          "'Retail' from seq_1_to_%1;"
                          "insert into xsfs_wz (PartNumber,WayOfSale,SalePrice) select concat('X',lpad(seq,6,'0')),"
                          "'Retail',100 from seq_1_to_%1;"
                          "insert into cus_wz (CustomerNO,PartNumber,SalePrice) select 'C1',concat('X',lpad(seq,6,'0')),"
                          "100 from seq_1_to_%1;"
                          "analyze table promotion_wz,xsfs_wz,cus_wz")
        .arg(kPriceRows);
}

// A new quotation for C1 sold "Retail", then G typed in the first line's part cell and Enter.
void BM_EnterPart(benchmark::State& state) {
    TImpStringgrid* g = g_form->sgVoucherDetail;
    const std::string key = "enter part/" + std::to_string(state.range(0));
    tarvik::bench::MeasureWithStatements(
        state, g_report, key, state.range(0) == kPriceRows ? "enter part/0" : nullptr,
        [&] {
            tarvik::bench::TypeInCellAndEnter(*g, quotcol::PartNumber, 1, QStringLiteral("G"));
            if (g->Cells(quotcol::SalePrice, 1) != QLatin1String("113.00")) state.SkipWithError("not priced");
        },
        [&] {
            if (g_form->nowStatus != TEditStatus::desBrow) g_form->Action_Undo->trigger();
            g_form->Action_New->trigger();
            g_form->edtCustomer->setText(QStringLiteral("C1 - Buyer"));
            g_form->edtCustomer->OnSetValue(g_form->edtCustomer);
            g_form->edtXsfs->setText(QStringLiteral("Retail"));
            QApplication::processEvents();
        });
    state.SetLabel(("G priced " + g->Cells(quotcol::SalePrice, 1) + ", rows " + QString::number(g->RowCount()))
                       .toStdString());
}

// The index and table entries the server has read for the data module's connection so far.
double ServerRowsRead() {
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.Open(QStringLiteral("select sum(VARIABLE_VALUE) from information_schema.SESSION_STATUS where VARIABLE_NAME in "
                          "('HANDLER_READ_FIRST','HANDLER_READ_KEY','HANDLER_READ_LAST','HANDLER_READ_NEXT',"
                          "'HANDLER_READ_PREV','HANDLER_READ_RND','HANDLER_READ_RND_NEXT')"));
    return q.Value(0, 0).AsFloat();
}

// Opens the editor as its menu action does and closes it again: what went wrong, or nothing.
const char* OpenAndClose() {
    QPointer<TBaseVoucherForm> f = OpenVoucherForm(vtQUOTATION, CMD::cmdNONE, QString(), false);
    QApplication::processEvents();
    if (!f) return "no editor";
    const bool shown = !f->EdtDjbh->text().isEmpty();
    f->Discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown ? nullptr : "no quotation shown";
}

void BM_OpenEditor(benchmark::State& state) {
    const std::string key = "open/" + std::to_string(state.range(0));
    tarvik::bench::MeasureWithStatements(state, g_report, key, state.range(0) == kManyQuotations ? "open/100" : nullptr, [&] {
        if (const char* fault = OpenAndClose()) state.SkipWithError(fault);
    });
    // What the server does for one open, which must not grow with the quotations stored: the rows
    // it reads (index and table entries) for a further open, and the read that finds the last
    // quotation to show alone (the OperatDate key walked from its end).
    const double before = ServerRowsRead();
    OpenAndClose();
    state.counters["rows_read"] = ServerRowsRead() - before;
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        const auto t = Clock::now();
        tarvik::mysql::TMyQuery q(DM->dmglobal);
        q.Open(QStringLiteral("select VoucherNO,OperatDate from quotationhz order by OperatDate desc,VoucherNO desc limit 0,2"));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    state.counters["last_ms"] = tarvik::bench::Median(ms);
}

// Prints the plan and counts a fault when a row scans or misses the expected access.
void CheckPlan(const char* ALabel, const QString& ASQL, const QStringList& ATypes, const QString& AExtra = {}) {
    std::printf("EXPLAIN %s\n", ALabel);
    for (const tarvik::bench::TPlanRow& row : tarvik::bench::ExplainStatement(DM->dmglobal, ASQL)) {
        // A lookup by the whole primary key that finds no row reads no table at all.
        const bool noRowByKey = row.Extra.contains(QLatin1String("Impossible WHERE noticed after reading const"));
        const bool typeOk = ATypes.isEmpty() || ATypes.contains(row.Type);
        const bool extraOk = AExtra.isEmpty() || row.Extra.contains(AExtra);
        if (!noRowByKey && (row.Scans() || !typeOk || !extraOk || row.Key == QLatin1String("NULL"))) {
            std::printf("  FAULT: %s\n", ALabel);
            ++g_faults;
        }
    }
}

// The statements of the price chain (as the data module sends them) for G, which has no row in
// the price tables, and for X000050, which has one in each; and the delivery terms.
void CheckPlans() {
    const QStringList keyed = {QStringLiteral("ref"), QStringLiteral("const"), QStringLiteral("eq_ref")};
    for (const char* part : {"G", "X000050"}) {
        const QString p = QString::fromLatin1(part);
        CheckPlan(qPrintable("promotion of " + p),
                  QStringLiteral("select fcprice,price from promotion_wz where partnumber='%1' and promotiontype='Retail' "
                                 "and issale=1 and 5.00>=qty and date(now()) between promotionfrom and promotionend "
                                 "order by qty desc limit 0,1")
                      .arg(p),
                  keyed);
        CheckPlan(qPrintable("way of sale of " + p),
                  QStringLiteral("select FCSalePrice,SalePrice from xsfs_wz where partnumber='%1' and WayOfSale='Retail'")
                      .arg(p),
                  keyed);
        CheckPlan(qPrintable("customer agreement of " + p),
                  QStringLiteral("select FCSalePrice,SalePrice,DR,DRDesc from cus_wz where CustomerNo='C1' and "
                                 "partnumber='%1'")
                      .arg(p),
                  keyed);
    }
    CheckPlan("delivery terms", "select distinct DeliveryTerm from quotationhz", {}, "Using index for group-by");
}

void Register(const char* AName, void (*AFn)(benchmark::State&), int AArg) {
    tarvik::bench::RegisterTimed(AName, AFn, 9, AArg);
}

void Grow(const QString& ASQL, const char* AWhat) {
    const auto start = Clock::now();
    g_station->Db->exec(ASQL);
    std::printf("%s in %.1f s\n", AWhat, std::chrono::duration<double>(Clock::now() - start).count());
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::bench::TBenchProgram program(argc, argv);
    g_station = std::make_unique<tarvik::bench::TBenchWorkstation>(SetupSQL());
    if (!g_station->Connected()) return 1;
    CurrentUser.UserName = "Administrator";
    CurrentUser.Quotation = 1;
    bAutoShowHideByItem = false;
    bAutoNewVoucher = false;
    bAutoCompletePartNumber = false;
    bbarcode = false;
    bdrat = true;
    CalcDiscountBy = 1;
    FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = FormatDRFloat = 2;
    ShowQOH = 0;
    DM->LoadWz(true);
    DM->LoadTaxrate(true);
    InstallSalesDocuments();
    g_form = std::make_unique<TFrmQuotation_multtaxrate>(CMD::cmdNONE, QString());
    g_form->show();
    QApplication::processEvents();

    Register("EnterPart", BM_EnterPart, 0);
    Register("OpenEditor", BM_OpenEditor, kFewQuotations);
    tarvik::bench::RegisterStep("Grow", [] {
        Grow(PriceRowsSQL(), "100,000 rows of other goods in each price table");
        Grow(QuotationsSQL(kFewQuotations + 1, kManyQuotations) + QStringLiteral("analyze table quotationhz,quotation"),
             "grown to 200,000 quotations");
    });
    Register("EnterPart", BM_EnterPart, kPriceRows);
    Register("OpenEditor", BM_OpenEditor, kManyQuotations);
    tarvik::bench::RegisterStep("PlansAndNoPriceRows", [] {
        CheckPlans();
        // Entering a part again without the price rows, with the heap and the server's caches
        // as the later runs had them.
        Grow(QStringLiteral("delete from promotion_wz;delete from xsfs_wz;delete from cus_wz;"
                            "analyze table promotion_wz,xsfs_wz,cus_wz"),
             "back to no price rows");
    });
    Register("EnterPart", BM_EnterPart, kAgain);
    benchmark::RunSpecifiedBenchmarks();
    const double none1 = g_report.MedianOf("enter part/0"), none2 = g_report.MedianOf("enter part/" + std::to_string(kAgain));
    const double with = g_report.MedianOf("enter part/" + std::to_string(kPriceRows));
    std::printf("entering a part with 100,000 rows in each price table %.1f ms against the faster run without "
                "%.1f ms (%.1f, %.1f): %.2fx (bar 1.5)\n",
                with, std::min(none1, none2), none1, none2, with / std::min(none1, none2));
    const double few = g_report.MedianOf("open/100"), many = g_report.MedianOf("open/" + std::to_string(kManyQuotations));
    std::printf("opening over 200,000 quotations %.1f ms against over 100 %.1f ms: %.2fx (bar 1.5)\n", many, few,
                many / few);
    benchmark::Shutdown();
    std::printf("plans: %d faults (bar: each lookup on a key)\n", g_faults);
    if (g_form->nowStatus != TEditStatus::desBrow) g_form->Action_Undo->trigger();
    g_form.reset();
    g_station.reset();
    return 0;
}
