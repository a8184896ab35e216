#pragma once
// The quotation's account set with what a sales delivery needs beside it: discounts entered as
// the percentage paid, points rules of 10 points per 100 of goods; goods G1 (125, no tax, may
// be paid with points) with 12 in stock at W1/P1 (moving average, cost 60.00); warehouse W1
// with its one position P1, W2 with P2; customer C3 who redeems points and has 30, with two
// further contacts.

#include "QuotationFixture.h"

#include "documents/sales/TFrmSale_multtaxrate.h"
#include "foundation/common/LangFormat.h"

#include <QCheckBox>
#include <QLabel>

namespace salestest {

using D = TFrmSale_multtaxrate;

// Deliveries numbered automatically, discounts entered as the percentage paid, stock shown,
// 10 points for every 100 of goods.
inline void UseDeliverySettings(tarvik::test::TestDatabase& db) {
    bdrat = false;
    ShowQOH = 1;
    GetGoods = 100;
    UsePoints = 10;
    AutoVoucherFormats["XSCKD"].AutoVoucherNO = 1;
    AutoVoucherFormats["XSCKD"].AutoVoucherSNLen = 4;
    db.exec("insert into settings (k,v) values ('GetGoods',100),('UsePoints',10)");
}

class Delivery : public Quotation {
protected:
    void SetUp() override {
        Quotation::SetUp();
        PrepareDelivery();
    }
    void PrepareDelivery() {
        UseDeliverySettings(db);
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Cold')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName,PriceMode) values ('W1','P1','Shelf',3),"
                "('W2','P2','Floor',3)");
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,FCPrice,TaxRate,UsePoints) values "
                "('G1','Bolt','pcs',50,125,0,0,1)");
        db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,UnitPrice,FinalQuantity,FinalAmount) "
                "values ('W1','P1','G1',60,12,720)");
        db.exec("insert into customer (CustomerNO,CropName,Contact,Address,Contact_Tel,Tel,Email,Fax,UsePoints,"
                "PointsOnHand) values ('C3','Shop','Dee','4 Quay','555-10','555-11','dee@shop.test','555-12',1,30)");
        db.exec("insert into other_contact_customer (CustomerNO,Contact,Mobile,Tel,Email,Fax,Address) values "
                "('C3','Eve','555-13','555-14','eve@shop.test','555-15','5 Pier'),"
                "('C3','Fay','555-16','555-17','fay@shop.test','555-18','6 Dock')");
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
        DM->LoadWz(true);
    }
    void TearDown() override {
        Discard(d);
        GetGoods = UsePoints = 0;
        Quotation::TearDown();
    }

    D* OpenDelivery() { return OpenEditor("xsckd", d); }
    // A new delivery for C3 from W1 (its one position fills in).
    void NewDelivery() {
        ASSERT_NE(OpenDelivery(), nullptr);
        Click(d->ToolBtnNew);
        d->edtCustomer->setText("C3 - Shop");
        d->edtCustomer->OnSetValue(d->edtCustomer);
        d->edtKF->setText("W1 - Main");
        d->edtKF->OnSetValue(d->edtKF);
    }
    // Saves answering the boxes in turn (then OK); the texts shown.
    QStringList SaveAnswering(std::vector<QMessageBox::StandardButton> answers) {
        return ClickAnswering(d->ToolBtnSave, std::move(answers));
    }
    void PostDelivery() { (void)ClickAnswering(d->btnKeepAccount, {QMessageBox::Yes}); }
    // Reverses the shown delivery answering the boxes in turn; the texts shown.
    QStringList Reverse(std::vector<QMessageBox::StandardButton> answers) {
        return ClickAnswering(d->ToolButtonRed, std::move(answers));
    }
    static QString Points(const char* AKey, qint64 ANeeded, qint64 AOnHand) {
        return FormatLangText(GetLangString(AKey), {ANeeded, QStringLiteral("\r"), AOnHand, QStringLiteral("\r")});
    }

    D* d = nullptr;
};

} // namespace salestest
