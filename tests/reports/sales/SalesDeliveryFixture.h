#pragma once
// The program signed in on a fresh account set in English, with goods A and B, warehouses
// W1/P1 and W2/P2, customers K1 and K2, and deliveries saved by the writer and posted by the
// posting dispatcher over stock brought in by posted stock-ins, so that every cost is the one
// posting stored.

#include "tests/reports/stockdocs/StockInReportFixture.h"

#include "datamodule/storage/TradeVoucherRecords.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "reports/sales/SalesDeliveryReports.h"
#include "reports/sales/SalesPeriodReports.h"

namespace salesreports {

using namespace stockinreports;

// A delivery line: goods, quantity, price without tax, place, tax rate and promotion mark.
struct TSale {
    QString Part;
    double Qty = 0, Price = 10;
    QString Wh = "W1", Pos = "P1";
    double TaxRate = 0;
    QString Promotion = {};
};

class SalesReports : public StockInReports {
protected:
    void SetUp() override {
        StockInReports::SetUp();
        SalesSetUp();
    }
    void SalesSetUp() {
        bdrat = false;
        OpenMonthTable(thisMonth);
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice) values ('B','Nut','pcs',5)");
        db.exec("update hw set PriceMode=3");
        db.exec("insert into customer (CustomerNO,CropName,owner) values ('K1','First buyer','Administrator'),"
                "('K2','Second buyer','someone')");
        DM->LoadCustomer(true);
    }
    void TearDown() override {
        CurrentUser.HidePrice = 0;
        CurrentUser.HideSellingPrice = 0;
        StockInReports::TearDown();
    }
    void OpenMonthTable(const QDate& AMonth) {
        db.exec(QString("insert ignore into pdate (System_Year,System_Month) values (%1,%2)")
                    .arg(AMonth.year())
                    .arg(AMonth.month()));
        posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(AMonth), 50);
    }
    // Stock of the goods brought in at the unit cost by a posted stock-in.
    void Stock(const QString& no, const QString& part, double qty, double cost, const QString& wh = "W1",
               const QString& pos = "P1", const QString& lot = {}, const QDate& date = {}) {
        const QDate on = date.isValid() ? date : thisMonth;
        Save(no, on, part, qty, cost, wh, pos, {}, {}, lot);
        Post(no, QDateTime(on, QTime(7, 0)));
    }
    // A delivery saved by the writer; posted unless APost is false.
    void Deliver(const QString& no, const QDate& date, const QString& customer, const std::vector<TSale>& lines,
                 const QString& saler = {}, const QString& reversed = {}, bool APost = true,
                 const QDate& saleDate = {}) {
        AXSCKD d;
        auto& h = d.XSDHZ;
        h.VoucherNo = no;
        h.SaleDate = (saleDate.isValid() ? saleDate : date).toString("yyyy-MM-dd");
        h.OperatDate = date.toString("yyyy-MM-dd") + " 09:00:00";
        h.Currency = "USD";
        h.ExchangeRate = 2;
        h.CustomerNo = customer;
        h.Saler = saler;
        h.WayOfSale = "Retail";
        h._Operator = "Administrator";
        h.OffsetedVoucherNO = reversed;
        int n = 0;
        for (const TSale& s : lines) {
            RecXSD l;
            l.VoucherNO = no;
            l.NO = ++n;
            l.PartNumber = s.Part;
            l.TaxRate = s.TaxRate;
            l.Quantity = s.Qty;
            l.NoTaxSalePrice = s.Price;
            l.SalePrice = s.Price * (1 + s.TaxRate);
            l.FCNoTaxSalePrice = s.Price / 2;
            l.NoTaxAmount = s.Qty * s.Price;
            l.Tax = l.NoTaxAmount * s.TaxRate;
            l.ActualAmount = l.NoTaxAmount + l.Tax;
            l.RemainingQuantity = s.Qty;
            l.WarehouseCode = s.Wh;
            l.PositionCode = s.Pos;
            l.Promotioned = s.Promotion;
            h.TotalQuantity += s.Qty;
            h.NoTaxTotalAmount += l.NoTaxAmount;
            h.TotalTax += l.Tax;
            h.TotalAmount += l.ActualAmount;
            d.XSDS.push_back(l);
        }
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveXSCKD(d, true, error, false)) << error.toStdString();
        if (APost) Post(no, QDateTime(date, QTime(10, 0)), vtXSCKD);
    }
    template <class T>
    T* Open(const QString& AAction) {
        return OpenFromMenu<T>(AAction, "xsfx");
    }
    // Goes back to the window by its tab in the main window's strip, as the operator does.
    static void ClickTabOf(QWidget* f) {
        QTabBar* tabs = FrmMain->TabCtrlWindows;
        int tab = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).trimmed() == f->windowTitle()) tab = i;
        ASSERT_GE(tab, 0) << f->windowTitle().toStdString();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        QApplication::processEvents();
    }
    static void Refresh(TBaseDataViewForm* f) { QTest::mouseClick(f->btnRefresh, Qt::LeftButton); }
    // The one value of a statement.
    QString Scalar(const QString& ASQL) { return db.scalar(ASQL).value_or(QString()); }
    // The display text of the field in the row whose key field holds the value.
    static QString Cell(TBaseDataViewForm* f, const QString& keyField, const QString& key, const QString& field) {
        const int row = RowOf(f, keyField, key);
        if (row < 0) return "<no row " + key + ">";
        tarvik::data::TDataSet* ds = f->DataSource1();
        const tarvik::data::TDataSet::TRecordScope s(*ds, row);
        return ds->FieldByName(field).DisplayText();
    }
};

}  // namespace salesreports
