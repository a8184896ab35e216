#pragma once
// The quotation's account set with the sales order editor at hand: sales orders numbered
// automatically, warehouse W1 with position P1, salesman E1 in department D1 and the blocked
// E9, and the stock figures of a part set as needed: posted balances, receipts not yet posted,
// open sales and purchase orders. Stock is shown as posted (ShowQOH 1).

#include "QuotationFixture.h"

#include "documents/framework/VoucherGLForms.h"
#include "documents/sales/TFrmOrder_multtaxrate.h"
#include "tests/documents/framework/ModalWindows.h"

#include <QCheckBox>

namespace salestest {

using O = TFrmOrder_multtaxrate;

class SalesOrder : public Quotation {
protected:
    void SetUp() override {
        Quotation::SetUp();
        PrepareOrder();
    }
    void PrepareOrder() {
        AutoVoucherFormats["XSDHD"].AutoVoucherNO = 1;
        AutoVoucherFormats["XSDHD"].AutoVoucherSNLen = 4;
        ShowQOH = 1;
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf')");
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Sales')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO,block) values ('E1','Ann','D1',0),('E9','Eve','D1',1)");
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
        DM->LoadEE(true);
    }
    void TearDown() override {
        Discard(o);
        ShowQOH = 0;
        CurrentUser.KeepingAccountsOfSOBill = 1;
        Quotation::TearDown();
    }

    O* OpenOrder() { return OpenEditor("xsdhd", o); }
    // A new order for C1, sold "Retail", under contract "HT-1" by E1.
    void NewOrder() {
        ASSERT_NE(OpenOrder(), nullptr);
        Click(o->ToolBtnNew);
        ASSERT_EQ(o->nowStatus, TEditStatus::desAdd);
        o->EdtHtbh->setText("HT-1");
        o->edtCustomer->setText("C1 - Buyer");
        o->edtCustomer->OnSetValue(o->edtCustomer);
        o->edtXsfs->setText("Retail");
        o->edtEE->setText("E1 - Ann - Sales");
    }
    QStringList SaveOrder() { return ClickAnswering(o->ToolBtnSave); }
    QStringList PostOrder() { return ClickAnswering(o->btnKeepAccount, {QMessageBox::Yes}); }

    // --- stock figures of a part
    void Balance(const QString& part, double qty) {
        db.exec(QString("insert into `202406` (PartNumber,WarehouseCode,PositionCode,FirstQuantity,FinalQuantity,"
                        "FinalAmount) values ('%1','W1','P1',0,%2,0)")
                    .arg(part)
                    .arg(qty));
    }
    void UnpostedReceipt(const QString& part, double qty) {
        const QString no = QString("R%1").arg(++documents);
        db.exec(QString("insert into pur_inhz (VoucherNO,SupplierNO,WarehouseInDate,OperatDate,Operator) values "
                        "('%1','','2024-06-10 09:00:00','2024-06-10 09:00:00','Administrator')")
                    .arg(no));
        db.exec(QString("insert into pur_in (VoucherNO,NO,PartNumber,Quantity,WarehouseCode,PositionCode) values "
                        "('%1',1,'%2',%3,'W1','P1')")
                    .arg(no, part)
                    .arg(qty));
    }
    // A sales order not closed with its whole quantity open; posted or not.
    void OpenSalesOrder(const QString& part, double qty, bool posted = false) {
        const QString no = QString("SO%1").arg(++documents);
        db.exec(QString("insert into orderhz (VoucherNO,CustomerNo,OrderDate,OperatDate,TotalQuantity,"
                        "TotalRemainingQty,Operator,KeepingAccountDate) values ('%1','C1','2024-06-10 09:00:00',"
                        "'2024-06-10 09:00:00',%2,%2,'Administrator',%3)")
                    .arg(no)
                    .arg(qty)
                    .arg(posted ? "'2024-06-10 10:00:00'" : "NULL"));
        db.exec(QString("insert into `order` (VoucherNO,NO,PartNumber,TaxRate,Quantity,RemainingQuantity) values "
                        "('%1',1,'%2',0.13,%3,%3)")
                    .arg(no, part)
                    .arg(qty));
    }
    void OpenPurchaseOrder(const QString& part, double qty) {
        const QString no = QString("PO%1").arg(++documents);
        db.exec(QString("insert into purchaseorderhz (VoucherNO,SupplierNO,PODate,OperatDate,TotalQuantity,"
                        "TotalRemainingQty,Operator) values ('%1','','2024-06-10 09:00:00','2024-06-10 09:00:00',%2,%2,"
                        "'Administrator')")
                    .arg(no)
                    .arg(qty));
        db.exec(QString("insert into purchaseorder (VoucherNO,NO,PartNumber,TaxRate,Quantity,RemainingQuantity) values "
                        "('%1',1,'%2',0.13,%3,%3)")
                    .arg(no, part)
                    .arg(qty));
    }
    // The posted quotation QP1 of C1 in USD at 7.1: G, G2 (promotion price, line memo, discount
    // text, a spare field) and G0, ten of each.
    void StorePostedQuotation() {
        db.exec("insert into quotationhz (VoucherNO,CustomerNo,QuotationDate,OperatDate,WayOfSale,Currency,"
                "ExchangeRate,TotalQuantity,NoTaxTotalAmount,TotalTax,TotalAmount,Operator,KAName,KeepingAccountDate) "
                "values ('QP1','C1','2024-06-12 09:00:00','2024-06-12 09:00:00','Retail','USD',7.1,30,2796.46,"
                "263.54,3060,'Administrator','Administrator','2024-06-12 10:00:00')");
        db.exec("insert into quotation (VoucherNO,NO,PartNumber,TaxRate,Quantity,FCNoTaxSalePrice,SalePrice,"
                "NoTaxSalePrice,DR,DRDesc,DA,NoTaxAmount,Tax,ActualAmount,Memo,Reserved1,Promotioned) values "
                "('QP1',1,'G',0.13,10,0,113,100,100,'',0,1000,130,1130,'',NULL,''),"
                "('QP1',2,'G2',0.13,10,0,90,79.65,95.5,'5 off',40.5,760.62,98.88,859.5,'rush','spare','*'),"
                "('QP1',3,'G0',0,10,0,100,100,100,'',0,1000,0,1000,'',NULL,'')");
    }

    // The numbers the sales-order picker lists in the state item given.
    static QStringList OrderPickerRows(int state) {
        VoucherPickerCreated() = [state](TBaseVoucherGLForm& p) { p.FrameDateTimeSearch1->SetStatIndex(state); };
        QStringList listed;
        OnNextModal([&listed](QWidget* w) {
            if (auto* p = qobject_cast<TBaseVoucherGLForm*>(w))
                for (int k = 0; k < p->Query1.RecordCount(); ++k) {
                    const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
                    listed << p->Query1.FieldByName("VoucherNO").AsString();
                }
            return w->close();
        });
        QString no;
        SelectVoucherNO(vtXSDHD, no);
        VoucherPickerCreated() = nullptr;
        return listed;
    }

    O* o = nullptr;
    int documents = 0;
};

} // namespace salestest
