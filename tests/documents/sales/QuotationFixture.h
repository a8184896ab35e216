#pragma once
// The program signed in on a fresh account set with the sales editors registered, books opened
// in June 2024, two decimals, discounts entered as the percentage taken off and the rate
// following the amount; goods G (selling price 113, tax 0.13), G2 (113, with a "Retail"
// promotion from 5 at 90) and G0 (100, no tax); customer C1 with two further contacts; way of
// sale "Retail".

#include "tests/documents/inventory/BoxAnswers.h"
#include "tests/documents/inventory/StockInFixture.h"
#include "tests/support/ShellTestSupport.h"

#include "datamodule/RecUSER.h"
#include "documents/sales/SalesDocuments.h"
#include "documents/sales/TFrmQuotation_multtaxrate.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/MasterDataModule.h"

#include <QDateEdit>
#include <QLocale>
#include <QTimeEdit>

namespace salestest {

using namespace stockintest;
using Q = TFrmQuotation_multtaxrate;

class Quotation : public StockIn {
protected:
    void RegisterTargets() override {
        InstallMasterData();
        InstallSalesDocuments();
        RegisterDocumentActions();
    }
    void SetUp() override {
        SignedIn::SetUp();
        PrepareQuotation();
    }
    void SetUpInLanguage(const char* ALanguage) {
        UseFolder(dir, QString::fromLatin1(ALanguage));
        RegisterShellActions();
        RegisterTargets();
        StartSignedIn(start);
        PrepareQuotation();
    }
    void PrepareQuotation() {
        bAutoNewVoucher = false;
        bAutoShowHideByItem = false;
        bAutoMatchWhse = false;
        bbarcode = false;
        bAutoCompletePartNumber = false;
        bqtyCRLF = false;
        bCopyVoucherTitle = false;
        bmultwpinvoucher = false;
        bmultbatch = false;
        bdrat = true;
        CalcDiscountBy = 1;
        bCopyLastTaxRate = true;
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = FormatDRFloat = 2;
        ShowQOH = 0;
        FLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DateFollowsClock = false;
        BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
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
        db.exec("insert into taxrate (TaxRate) values (0.13),(0.06)");
        db.exec("insert into pdate (System_Year,System_Month) values (2024,6)");
        posting::CreateMonthTable(DM->Connection(), "202406", 255);
        DM->LoadWz(true);
        DM->LoadTaxrate(true);
        TBaseVoucherForm::OnBeep = [this] { ++beeps; };
    }
    void TearDown() override {
        if (f) f->Discard();
        f = nullptr;
        CurrentUser.HidePrice = 0;
        CurrentUser.HideSellingPrice = 0;
        CurrentUser.NoEditSalePrice = 0;
        CurrentUser.NoEditDR = 0;
        QLocale::setDefault(FLocale);
        StockIn::TearDown();
    }

    Q* OpenQuotation() { return OpenThroughMenu<Q>("quotation"); }
    // A new quotation for C1, sold "Retail".
    void NewQuotation() {
        f = OpenQuotation();
        ASSERT_NE(f, nullptr);
        g = f->sgVoucherDetail;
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
    QString Cells(int row, std::initializer_list<int> cols) const {
        QStringList t;
        for (int c : cols) t << g->Cells(c, row);
        return t.join('|');
    }
    QString Value(const QString& sql) { return db.scalar(sql).value_or("<NULL>"); }
    QStringList Save() {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(f->ToolBtnSave);
        QStringList shown;
        for (const TShownBox& b : boxes->Shown) shown << b.Text;
        return shown;
    }
    void Post() {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(f->btnKeepAccount);
    }

    Q* f = nullptr;
    TImpStringgrid* g = nullptr;
    int beeps = 0;
    QLocale FLocale;
};

} // namespace salestest
