#pragma once
// The program signed in on a fresh account set with the purchase receipt editor registered,
// books opened in June 2024, two decimals, discounts entered as the percentage paid and the
// rate following the amount; goods G1 (tax 0.13, purchase price 10, supplier S1), G2 and G3,
// warehouse W1 with its one position P1 and W2 with P2 and P3.

#include "tests/documents/trade/TradeEditorFixture.h"

#include "datamodule/DMTitles.h"
#include "documents/purchase/PurchaseDocuments.h"
#include "documents/purchase/TFrmPur_in_multtaxrate.h"
#include "platform/mysql/MyQuery.h"

#include <QCheckBox>

namespace purchasetest {

using namespace tradetest;
using R = TFrmPur_in_multtaxrate;

class Receipt : public TradeEditor<R> {
protected:
    void RegisterTargets() override {
        InstallMasterData();
        InstallPurchaseDocuments();
        RegisterDocumentActions();
    }
    void PrepareAccountSet() override {
        bdrat = false;
        AutoVoucherFormats["CGRKD"].AutoVoucherNO = 1;
        AutoVoucherFormats["CGRKD"].AutoVoucherSNLen = 4;
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Cold')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf'),"
                "('W2','P2','Floor'),('W2','P3','Rack')");
        db.exec("insert into gfdw (SupplierNO,CropName) values ('S1','Acme')");
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,TaxRate,SupplierNO) values "
                "('G1','Bolt','pcs',10,0.13,'S1'),('G2','Nut','pcs',4,0,'S1'),('G3','Nail','pcs',2,0.06,'S1'),"
                "('H1','Hook','pcs',1,0.13,'S1'),('H2','Hinge','pcs',1,0.13,'S1')");
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
        DM->LoadSupplier(true);
        DM->LoadWz(true);
    }

    R* OpenReceipt() { return OpenEditor("cgrkd", f); }
    // New receipt of S1 into W1 (its one position fills in).
    void NewReceipt() {
        ASSERT_NE(OpenReceipt(), nullptr);
        Click(f->ToolBtnNew);
        f->edtGfdw->setText("S1 - Acme");
        f->edtKF->setText("W1 - Main");
        f->edtKF->OnSetValue(f->edtKF);
    }
    // Types the part number into the row's part cell and leaves it by Enter.
    void EnterPart(int row, const QString& part) {
        TypeInCell(g, pincol::PartNumber, row, part);
        PressEnter(g);
        QApplication::processEvents();
    }
    // The stored receipt R1 of S1 with one line of G1 (10 at 11.30, DA 5), and a second line
    // in W2/P2 when asked.
    void StoreR1(bool secondPlace = false) {
        db.exec("insert into pur_inhz (VoucherNO,SupplierNO,WarehouseInDate,OperatDate,TotalQuantity,TotalDA,"
                "NoTaxTotalAmount,TotalTax,TotalAmount,Operator) values ('R1','S1','2024-06-01 08:00:00',"
                "'2024-06-01 08:00:00',10,5,95.58,12.42,108,'Administrator')");
        db.exec("insert into pur_in (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,NoTaxCostPrice,DR,DA,"
                "NoTaxAmount,Tax,ActualAmount,WarehouseCode,PositionCode,LotNO) values "
                "('R1',1,'G1',0.13,10,11.3,10,95.58,5,95.58,12.42,108,'W1','P1','L1')");
        if (secondPlace)
            db.exec("insert into pur_in (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,NoTaxCostPrice,DR,DA,"
                    "NoTaxAmount,Tax,ActualAmount,WarehouseCode,PositionCode,LotNO) values "
                    "('R1',2,'G3',0.06,1,2.12,2,100,0,2,0.12,2.12,'W2','P2','L1')");
    }
};

} // namespace purchasetest
