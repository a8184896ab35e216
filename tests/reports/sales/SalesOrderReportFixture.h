#pragma once
// The program signed in on a fresh account set in English with goods A (default supplier S1, the
// Administrator's), 100 of it in stock at W1/P1, customers K (the Administrator's, collects
// points, 50 on hand), C2 (another owner's) and C3 (collects none), salesman E1 of department
// D1, and the sales documents of the reports' examples, saved by the writers and posted by the
// posting dispatcher.
//
// Orders (this month): SO1 for K (A 5, A 8 at a promotion price) posted, its line 1 fully and
// its line 2 partly (3) delivered by the posted delivery DL1 drawn from it; SO2 for C2 posted
// with lockQOH 1 (A 3), nothing delivered; SO3 for K unposted (A 2); SO4 for K posted (A 4),
// closed by the test with the close-order command.
// Quotations: QT1 for K (A 2 at discount rate 0, A 3 at 10 at a promotion price), QT2 without
// customer (A 1).
// Points (UseMoney 100, GetPoints 1, 10 points buy goods worth 1): D2 for K earns 12 and is posted
// first; D1 (lower number, earlier sale date) redeems 30 and is posted a second later; D3 for K
// unposted; D4 for C3 posted without points.

#include "tests/reports/stockdocs/StockInReportFixture.h"

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/LocalSettings.h"
#include "posting/CurrentPostingContext.h"
#include "reports/sales/TFrmShowOrderHz.h"
#include "reports/sales/TFrmShowOrderMx.h"
#include "reports/sales/TFrmShowPointStatement.h"
#include "reports/sales/TFrmShowQuotationMx.h"

#include <QThread>

namespace salesreports {

using namespace stockinreports;

// An order, quotation or delivery line: goods, quantity, price without tax, discount rate,
// promotion mark, and the order line a delivery draws on.
struct TSaleLine {
    QString Part;
    double Qty = 0, Price = 5, DR = 0;
    QString Promotion = {};
    QString Order = {};
    int OrderLine = 0;
};

class SalesOrderReports : public StockInReports {
protected:
    void SetUp() override {
        StockInReports::SetUp();
        MasterData();
    }
    void TearDown() override {
        bdrat = false;
        UseMoney = GetPoints = UsePoints = GetGoods = 0;
        CurrentUser.HideSellingPrice = 0;
        CurrentUser.ViewSelfCustomer = 0;
        CurrentUser.ViewSelfSupplier = 0;
        StockInReports::TearDown();
    }
    void MasterData() {
        bdrat = false;  // the writers store the rates as given
        db.exec("insert into gfdw (SupplierNo,CropName,owner) values ('S1','Own works','Administrator')");
        db.exec("update wz set SupplierNo='S1' where PartNumber='A'");
        db.exec("insert into customer (CustomerNO,CropName,owner,UsePoints,PointsOnHand) values "
                "('K','Kettle shop','Administrator',1,50),('C2','Rival shop','someone',0,0),"
                "('C3','Corner shop','Administrator',0,0)");
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Sales east'),('D2','Sales west')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Seller','D1')");
        DM->LoadSupplier(true);
        OpenMonth(thisMonth);
        Save("RK900", thisMonth, "A", 100, 5, "W1", "P1");
        Post("RK900", QDateTime(thisMonth, QTime(0, 0, 1)));
    }
    void OpenMonth(const QDate& AMonth) {
        db.exec(QString("insert ignore into pdate (System_Year,System_Month) values (%1,%2)")
                    .arg(AMonth.year())
                    .arg(AMonth.month()));
        posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(AMonth), 50);
    }

    // The line's goods, quantity, prices and amounts at 13 % tax, and the header's totals.
    template <class Line, class Header>
    static void Price(Line& l, Header& h, const TSaleLine& line) {
        l.PartNumber = line.Part;
        l.TaxRate = 0.13;
        l.Quantity = line.Qty;
        l.FCNoTaxSalePrice = line.Price / 2;
        l.NoTaxSalePrice = line.Price;
        l.DR = line.DR;
        l.DA = line.DR > 0 ? 1 : 0;
        l.NoTaxAmount = line.Qty * line.Price;
        l.Tax = l.NoTaxAmount * 0.13;
        // The amount with tax is the quantity at the price with tax less the discount.
        l.ActualAmount = l.NoTaxAmount + l.Tax - l.DA;
        l.Promotioned = line.Promotion;
        h.TotalQuantity += line.Qty;
        h.NoTaxTotalAmount += l.NoTaxAmount;
        h.TotalTax += l.Tax;
        h.TotalAmount += l.ActualAmount;
        h.TotalDA += l.DA;
    }
    void SaveOrder(const QString& no, const QString& customer, const std::vector<TSaleLine>& lines, int lockQOH = 0,
                   const QString& salesman = "E1") {
        AXSDHD d;
        auto& h = d.XSDHDHZ;
        h.VoucherNo = no;
        h.CustomerNo = customer;
        h.REPS = salesman;
        h.SaleType = "Retail";
        h.OrderDate = thisMonth.toString("yyyy-MM-dd");
        h.DeliveryDate = thisMonth.addDays(5).toString("yyyy-MM-dd");
        h.OperatDate = thisMonth.toString("yyyy-MM-dd") + " 08:00:00";
        h._Operator = "Administrator";
        h.Currency = "USD";
        h.ExchangeRate = 2;
        h.lockQOH = lockQOH;
        int n = 0;
        for (const TSaleLine& line : lines) {
            RecORDER l;
            l.VoucherNO = no;
            l.NO = ++n;
            Price(l, h, line);
            l.SaleUnitPrice = line.Price * 1.13;
            l.RemainingQuantity = line.Qty;
            h.TotalRemainingQty += line.Qty;
            d.XSDHDS.push_back(l);
        }
        QString error;
        ASSERT_TRUE(TDMStorage(*DM).SaveXSDHD(d, true, error)) << error.toStdString();
    }
    // A quotation saved by the writer, offered by the employee when given.
    void SaveQuotation(const QString& no, const QString& customer, const std::vector<TSaleLine>& lines,
                       const QString& offerer = {}) {
        AQUOTATION d;
        auto& h = d.QUOTATIONHZ;
        h.VoucherNo = no;
        h.CustomerNo = customer;
        h.OfferNO = offerer;
        h.QuotationDate = thisMonth.toString("yyyy-MM-dd");
        h.OperatDate = thisMonth.toString("yyyy-MM-dd") + " 08:00:00";
        h._Operator = "Administrator";
        int n = 0;
        for (const TSaleLine& line : lines) {
            RecQUOTATION l;
            l.VoucherNO = no;
            l.NO = ++n;
            Price(l, h, line);
            l.SalePrice = line.Price * 1.13;
            d.QUOTATIONS.push_back(l);
        }
        QString error;
        ASSERT_TRUE(TDMStorage(*DM).SaveQUOTATION(d, true, error)) << error.toStdString();
    }
    // A delivery from W1/P1 (the redeeming one pays with APoints points).
    // A delivery saved by the writer, of the salesman when given.
    void SaveDelivery(const QString& no, const QDate& saleDate, const QString& customer,
                      const std::vector<TSaleLine>& lines, int APoints = 0, const QString& salesman = {}) {
        AXSCKD d;
        auto& h = d.XSDHZ;
        h.VoucherNo = no;
        h.CustomerNo = customer;
        h.Saler = salesman;
        h.SaleDate = saleDate.toString("yyyy-MM-dd");
        h.OperatDate = saleDate.toString("yyyy-MM-dd") + " 09:00:00";
        h._Operator = "Administrator";
        h.UsePoints = APoints > 0;
        h.TotalPoints = APoints;
        int n = 0;
        for (const TSaleLine& line : lines) {
            RecXSD l;
            l.VoucherNO = no;
            l.NO = ++n;
            Price(l, h, line);
            l.SalePrice = line.Price * 1.13;
            l.WarehouseCode = "W1";
            l.PositionCode = "P1";
            l.SO_VoucherNo = line.Order;
            l.SO_NO = line.OrderLine;
            d.XSDS.push_back(l);
        }
        QString error;
        ASSERT_TRUE(TDMStorage(*DM).SaveXSCKD(d, true, error, false)) << error.toStdString();
    }
    // Posts by the dispatcher at the business date, with the account set's points settings.
    void PostSale(const QString& no, const QDateTime& when, TVoucherType type) {
        const QDateTime kept = BusinessDateTime;
        BusinessDateTime = when;
        TPostingContext ctx{DM->dmglobal, CurrentUser, PostingSettingsFromCurrentSettings(), nullptr, nullptr, DM};
        ctx.Settings.bReminderKATime = false;
        TPosting posting(ctx);
        QString error;
        const bool posted = posting.KeepingAccount(type, no, error);
        BusinessDateTime = kept;
        ASSERT_TRUE(posted) << error.toStdString();
    }
    QDateTime At(int hour) const { return QDateTime(thisMonth, QTime(hour, 0)); }

    void SeedOrders() {
        SaveOrder("SO1", "K", {{"A", 5}, {"A", 8, 5, 0, "*"}});
        SaveOrder("SO2", "C2", {{"A", 3}}, 1);
        SaveOrder("SO3", "K", {{"A", 2}});
        SaveOrder("SO4", "K", {{"A", 4}});
        for (const char* no : {"SO1", "SO2", "SO4"}) PostSale(no, At(1), vtXSDHD);
        SaveDelivery("DL1", thisMonth, "K", {{"A", 5, 5, 0, {}, "SO1", 1}, {"A", 3, 5, 0, {}, "SO1", 2}});
        PostSale("DL1", At(2), vtXSCKD);
    }
    void SeedQuotations() {
        SaveQuotation("QT1", "K", {{"A", 2}, {"A", 3, 5, 10, "*"}});
        SaveQuotation("QT2", "", {{"A", 1}});
    }
    // Returns the customer's points on hand after each posting (D2, then D1).
    QStringList SeedPoints() {
        UseMoney = 100;
        GetPoints = 1;
        UsePoints = 10;
        GetGoods = 1;
        QStringList onHand;
        // 1,200 charged without tax... 1,061.95 at 13 % tax: 12 points.
        SaveDelivery("D1", thisMonth, "K", {{"A", 1}}, 30);
        SaveDelivery("D2", thisMonth.addDays(1), "K", {{"A", 2, 531}});
        SaveDelivery("D3", thisMonth, "K", {{"A", 1}});
        SaveDelivery("D4", thisMonth, "C3", {{"A", 1}});
        PostSale("D2", At(10), vtXSCKD);
        onHand << db.rows("select PointsOnHand from customer where CustomerNO='K'").value(0).value(0);
        // The statement orders by the server's posting time, in seconds.
        QThread::msleep(1100);
        PostSale("D1", At(12), vtXSCKD);
        onHand << db.rows("select PointsOnHand from customer where CustomerNO='K'").value(0).value(0);
        PostSale("D4", At(13), vtXSCKD);
        return onHand;
    }

    template <class T>
    T* Open(const QString& AAction) {
        return OpenFromMenu<T>(AAction, "xsfx");
    }
    static QStringList InState(TBaseDataViewForm* f, int AState) {
        f->FrameDateTimeSearch1->SetStatIndex(AState);
        QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
        return Rows(f, {"VoucherNO", "NO"});
    }
};

}  // namespace salesreports
