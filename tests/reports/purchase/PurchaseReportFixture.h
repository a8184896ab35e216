#pragma once
// The program signed in on a fresh account set in English with goods A (default supplier S1,
// volume 0.1), suppliers S1 (the Administrator's) and S2 (another owner's), and the purchase
// documents of the reports' examples, saved by the writers and posted by the posting
// dispatcher: last month PI02 (A 4 @ 5 into W1/P1 from S1); this month PI01 (A 10 @ 5, 13 %,
// discount rate 10, into W1/P1 from S1), PI04 (A 6 @ 5 into W2/P2 from S2), PI03 reversing
// PI02, and PI05 (A 2 into W2/P2 from S2) left unposted. The orders: PO1 posted, its line 1
// fully and its line 2 partly received by the posted receipt PI11 drawn from it; PO2 unposted.

#include "tests/reports/stockdocs/StockInReportFixture.h"

#include "documents/framework/VoucherOpener.h"
#include "foundation/common/LocalSettings.h"
#include "reports/purchase/TFrmShowGfwzhz.h"
#include "reports/purchase/TFrmShowPur_inHz.h"
#include "reports/purchase/TFrmShowPur_inMx.h"
#include "reports/purchase/TFrmShowPurchaseorderHz.h"
#include "reports/purchase/TFrmShowPurchaseorderMx.h"

namespace purchasereports {

using namespace stockinreports;

// A receipt or order line: goods, quantity, price without tax, warehouse and position (receipts),
// and the order line it came from.
struct TLine {
    QString Part;
    double Qty = 0, Price = 5;
    QString Wh = {}, Pos = {};
    QString Order = {};
    int OrderLine = 0;
    double DR = 0;
};

class PurchaseReports : public StockInReports {
protected:
    void SetUp() override {
        StockInReports::SetUp();
        bdrat = false;  // the writer stores the rates as given
        Suppliers();
    }
    void TearDown() override {
        bdrat = false;
        CurrentUser.HidePrice = 0;
        CurrentUser.ViewSelfSupplier = 0;
        StockInReports::TearDown();
    }
    void Suppliers() {
        db.exec("insert into gfdw (SupplierNo,CropName,owner) values ('S1','Own works','Administrator'),"
                "('S2','Rival works','someone')");
        db.exec("update wz set SupplierNo='S1' where PartNumber='A'");
        DM->LoadSupplier(true);
    }
    template <class T>
    T* Open(const QString& AAction) {
        return OpenFromMenu<T>(AAction, "cgfx");
    }

    // The line's goods, quantity, prices and amounts at 13 % tax, and the header's totals.
    template <class Line, class Header>
    static void Price(Line& l, Header& h, const TLine& line) {
        l.PartNumber = line.Part;
        l.TaxRate = 0.13;
        l.Quantity = line.Qty;
        l.NoTaxCostPrice = line.Price;
        l.TaxCostPrice = line.Price * 1.13;
        l.DR = line.DR;
        l.NoTaxAmount = line.Qty * line.Price;
        l.Tax = l.NoTaxAmount * 0.13;
        l.ActualAmount = l.NoTaxAmount + l.Tax;
        l.RemainingQuantity = line.Qty;
        h.TotalQuantity += line.Qty;
        h.NoTaxTotalAmount += l.NoTaxAmount;
        h.TotalTax += l.Tax;
        h.TotalAmount += l.ActualAmount;
    }
    // A receipt saved by the writer.
    // A receipt saved by the writer, of the purchasing department and its buyer when given.
    void SaveReceipt(const QString& no, const QDate& date, const QString& supplier, const std::vector<TLine>& lines,
                     const QString& reversed = {}, const QString& department = {}, const QString& buyer = {}) {
        ACGRKD d;
        auto& h = d.CGRKDHZ;
        h.VoucherNo = no;
        h.SupplierNo = supplier;
        h.PODepartment = department;
        h.REPS = buyer;
        h.Currency = "USD";
        h.ExchangeRate = 2;
        h.WarehouseInDate = date.toString("yyyy-MM-dd");
        h.OperatDate = date.toString("yyyy-MM-dd") + " 08:00:00";
        h._Operator = "Administrator";
        h.OffsetedVoucherNO = reversed;
        int n = 0;
        for (const TLine& line : lines) {
            RecPUR_IN l;
            l.VoucherNO = no;
            l.NO = ++n;
            l.PO_VoucherNo = line.Order;
            l.PO_NO = line.OrderLine;
            l.FCNoTaxCostPrice = line.Price / 2;
            l.DA = line.DR > 0 ? 5 : 0;
            l.WarehouseCode = line.Wh;
            l.PositionCode = line.Pos;
            Price(l, h, line);
            // The amount with tax is the quantity at the price with tax less the discount.
            l.ActualAmount -= l.DA;
            h.TotalAmount -= l.DA;
            d.CGRKDS.push_back(l);
        }
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveCGRKD(d, true, error)) << error.toStdString();
    }
    // An order saved by the writer, of the purchasing department and its buyer when given.
    void SaveOrder(const QString& no, const QDate& date, const QString& supplier, const std::vector<TLine>& lines,
                   const QString& department = {}, const QString& buyer = {}) {
        ACGDHD d;
        auto& h = d.CGDHDHZ;
        h.VoucherNo = no;
        h.SupplierNo = supplier;
        h.PODepartment = department;
        h.REPS = buyer;
        h.PODate = date.toString("yyyy-MM-dd");
        h.ArrivalsDate = date.addDays(5).toString("yyyy-MM-dd");
        h.OperatDate = date.toString("yyyy-MM-dd") + " 08:00:00";
        h._Operator = "Administrator";
        int n = 0;
        for (const TLine& line : lines) {
            RecPURCHASEORDER l;
            l.VoucherNo = no;
            l.No = ++n;
            l.FCNoTaxCostPrice = line.Price;
            Price(l, h, line);
            h.TotalRemainingQty += line.Qty;
            d.CGDHDS.push_back(l);
        }
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveCGDHD(d, true, error)) << error.toStdString();
    }
    void OpenMonth(const QDate& AMonth) {
        db.exec(QString("insert ignore into pdate (System_Year,System_Month) values (%1,%2)").arg(AMonth.year()).arg(AMonth.month()));
        posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(AMonth), 50);
    }
    void SeedReceipts() {
        OpenMonth(lastMonth);
        SaveReceipt("PI02", lastMonth.addDays(2), "S1", {{"A", 4, 5, "W1", "P1"}});
        Post("PI02", QDateTime(lastMonth.addDays(2), QTime(12, 0)), vtCGRKD);
        OpenMonth(thisMonth);
        SaveReceipt("PI01", thisMonth, "S1", {{"A", 10, 5, "W1", "P1", {}, 0, 10}});
        SaveReceipt("PI04", thisMonth, "S2", {{"A", 6, 5, "W2", "P2"}});
        SaveReceipt("PI03", thisMonth, "S1", {{"A", -4, 5, "W1", "P1"}}, "PI02");
        SaveReceipt("PI05", thisMonth, "S2", {{"A", 2, 5, "W2", "P2"}});
        for (const char* no : {"PI01", "PI04", "PI03"}) Post(no, QDateTime(thisMonth, QTime(0, 0, 1)), vtCGRKD);
    }
    void SeedOrders() {
        OpenMonth(thisMonth);
        SaveOrder("PO1", thisMonth, "S1", {{"A", 5}, {"A", 8}});
        SaveOrder("PO2", thisMonth, "S2", {{"A", 3}});
        Post("PO1", QDateTime(thisMonth, QTime(0, 0, 1)), vtCGDHD);
        SaveReceipt("PI11", thisMonth, "S1", {{"A", 5, 5, "W1", "P1", "PO1", 1}, {"A", 3, 5, "W1", "P1", "PO1", 2}});
        Post("PI11", QDateTime(thisMonth, QTime(0, 0, 2)), vtCGRKD);
    }
};

}  // namespace purchasereports
