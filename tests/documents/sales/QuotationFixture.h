#pragma once
// The program signed in on a fresh account set with the sales editors registered, books opened
// in June 2024, two decimals, discounts entered as the percentage taken off and the rate
// following the amount; goods G (selling price 113, tax 0.13), G2 (113, with a "Retail"
// promotion from 5 at 90) and G0 (100, no tax); customer C1 with two further contacts; way of
// sale "Retail".

#include "tests/documents/trade/TradeEditorFixture.h"

#include "documents/sales/SalesDocuments.h"
#include "documents/sales/TFrmQuotation_multtaxrate.h"
#include "foundation/controls/TKeyComboBox.h"

namespace salestest {

using namespace tradetest;
using Q = TFrmQuotation_multtaxrate;

class Quotation : public TradeEditor<Q> {
protected:
    void RegisterTargets() override {
        InstallMasterData();
        InstallSalesDocuments();
        RegisterDocumentActions();
    }
    void PrepareAccountSet() override {
        bdrat = true;
        AutoVoucherFormats["QUOTATION"].AutoVoucherNO = 1;
        AutoVoucherFormats["QUOTATION"].AutoVoucherSNLen = 4;
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,SellingPrice,FCPrice,TaxRate) values "
                "('G','Gear','pcs',50,113,0,0.13),('G2','Gear 2','pcs',50,113,0,0.13),"
                "('G0','Plain','pcs',50,100,0,0)");
        db.exec("insert into customer (CustomerNO,CropName,Contact,Address,Contact_Tel,Tel,Email,Fax) values "
                "('C1','Buyer','Ann','1 Main St','555-1','555-2','ann@buyer.test','555-3')");
        db.exec("insert into other_contact_customer (CustomerNO,Contact,Mobile,Tel,Email,Fax,Address) values "
                "('C1','Bob','555-4','555-5','bob@buyer.test','555-6','2 Side St'),"
                "('C1','Cy','555-7','555-8','cy@buyer.test','555-9','3 Back St')");
        db.exec("insert into xsfs (WayOfSale) values ('Retail')");
        db.exec("insert into promotion_wz (PartNumber,issale,qty,fcprice,price,promotionfrom,promotionend,"
                "promotiontype) values ('G2',1,5,0,90,'2000-01-01','2099-12-31','Retail')");
        DM->LoadWz(true);
    }

    Q* OpenQuotation() { return OpenEditor("quotation", f); }
    // A new quotation for C1, sold "Retail".
    void NewQuotation() {
        ASSERT_NE(OpenQuotation(), nullptr);
        Click(f->ToolBtnNew);
        f->edtCustomer->setText("C1 - Buyer");
        f->edtCustomer->OnSetValue(f->edtCustomer);
        f->edtXsfs->setText("Retail");
    }
    void EnterPart(int row, const QString& part) {
        TypeInCell(g, quotcol::PartNumber, row, part);
        PressEnter(g);
        QApplication::processEvents();
    }
};

} // namespace salestest
