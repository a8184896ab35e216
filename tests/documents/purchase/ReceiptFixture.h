#pragma once
// The program signed in on a fresh account set with the purchase receipt editor registered,
// books opened in June 2024, two decimals, discounts entered as the percentage paid and the
// rate following the amount; goods G1 (tax 0.13, purchase price 10, supplier S1), G2 and G3,
// warehouse W1 with its one position P1 and W2 with P2 and P3.

#include "tests/documents/inventory/BoxAnswers.h"
#include "tests/documents/inventory/StockInFixture.h"
#include "tests/support/ShellTestSupport.h"

#include "datamodule/DMTitles.h"
#include "datamodule/RecUSER.h"
#include "documents/purchase/PurchaseDocuments.h"
#include "documents/purchase/TFrmPur_in_multtaxrate.h"
#include "foundation/common/DBSettings.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/MasterDataModule.h"
#include "platform/mysql/MyQuery.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLocale>
#include <QTimeEdit>

namespace purchasetest {

using namespace stockintest;
using R = TFrmPur_in_multtaxrate;

class Receipt : public StockIn {
protected:
    void RegisterTargets() override {
        InstallMasterData();
        InstallPurchaseDocuments();
        RegisterDocumentActions();
    }
    void SetUp() override {
        SignedIn::SetUp();
        PrepareReceipt();
    }
    void SetUpInLanguage(const char* ALanguage) {
        UseFolder(dir, QString::fromLatin1(ALanguage));
        RegisterShellActions();
        RegisterTargets();
        StartSignedIn(start);
        PrepareReceipt();
    }
    void PrepareReceipt() {
        bAutoNewVoucher = false;
        bAutoShowHideByItem = false;
        bAutoMatchWhse = false;
        bbarcode = false;
        bAutoCompletePartNumber = false;
        bqtyCRLF = false;
        bCopyVoucherTitle = false;
        bmultwpinvoucher = false;
        bmultbatch = false;
        bdrat = false;
        CalcDiscountBy = 1;
        bCopyLastTaxRate = true;
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = FormatDRFloat = 2;
        ShowQOH = 0;
        FLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DateFollowsClock = false;
        BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
        AutoVoucherFormats["CGRKD"].AutoVoucherNO = 1;
        AutoVoucherFormats["CGRKD"].AutoVoucherSNLen = 4;
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Cold')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf'),"
                "('W2','P2','Floor'),('W2','P3','Rack')");
        db.exec("insert into gfdw (SupplierNO,CropName) values ('S1','Acme')");
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,TaxRate,SupplierNO) values "
                "('G1','Bolt','pcs',10,0.13,'S1'),('G2','Nut','pcs',4,0,'S1'),('G3','Nail','pcs',2,0.06,'S1'),"
                "('H1','Hook','pcs',1,0.13,'S1'),('H2','Hinge','pcs',1,0.13,'S1')");
        db.exec("insert into taxrate (TaxRate) values (0.13),(0.06)");
        db.exec("insert into pdate (System_Year,System_Month) values (2024,6)");
        posting::CreateMonthTable(DM->Connection(), "202406", 255);
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
        DM->LoadSupplier(true);
        DM->LoadWz(true);
        DM->LoadTaxrate(true);
        TBaseVoucherForm::OnBeep = [this] { ++beeps; };
    }
    void TearDown() override {
        if (f) f->Discard();
        f = nullptr;
        CurrentUser.HidePrice = 0;
        ClearPickedGoods();
        QLocale::setDefault(FLocale);
        StockIn::TearDown();
    }

    R* OpenReceipt() { return OpenThroughMenu<R>("cgrkd"); }
    // New receipt of S1 into W1 (its one position fills in).
    void NewReceipt() {
        f = OpenReceipt();
        ASSERT_NE(f, nullptr);
        g = f->sgVoucherDetail;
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
    // The line's cells of these columns, joined by "|".
    QString Cells(int row, std::initializer_list<int> cols) const {
        QStringList t;
        for (int c : cols) t << g->Cells(c, row);
        return t.join('|');
    }
    QString Value(const QString& sql) { return db.scalar(sql).value_or("<NULL>"); }
    // Saves, answering any box with OK; the texts shown.
    QStringList Save() {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolBtnSave);
        QStringList shown;
        for (const TShownBox& b : boxes->Shown) shown << b.Text;
        return shown;
    }
    // Posts the shown receipt, answering the confirmation with yes.
    void Post() {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(f->btnKeepAccount);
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

    R* f = nullptr;
    TImpStringgrid* g = nullptr;
    int beeps = 0;
    QLocale FLocale;
};

} // namespace purchasetest
