/*
 * Builds the fixtures that purchase tests run on: master data is written straight to the database
 * and then loaded through DM, and the editors are driven by clicks and typed cells. Order holds
 * the order editor in o, and OrderAndRequisition adds the requisition editor in p. Both type into
 * the inherited grid g, so the editor being filled must be the one g stands for. Each TearDown
 * discards its own editor before handing over to its base.
 */
#pragma once
// The receipt's account set with the purchase order editor at hand: G2 belongs to supplier S2,
// orders and requisitions are numbered automatically, employee E1 works in department D1.

#include "ReceiptFixture.h"

#include "documents/purchase/TFrmPR.h"
#include "documents/purchase/TFrmPurchaseOrder_multtaxrate.h"
#include "tests/masterdata/PickerTestSupport.h"

#include <QComboBox>

namespace purchasetest {

using O = TFrmPurchaseOrder_multtaxrate;

class Order : public Receipt {
protected:
    void SetUp() override {
        Receipt::SetUp();
        PrepareOrder();
    }
    // Kept apart from SetUp so that a fixture with another base set-up, such as one in a chosen
    // language, can still add this data. The rows go in before the Load calls, which would
    // otherwise read the tables without them.
    void PrepareOrder() {
        AutoVoucherFormats["CGDHD"].AutoVoucherNO = 1;
        AutoVoucherFormats["CGDHD"].AutoVoucherSNLen = 4;
        AutoVoucherFormats["CGSQD"].AutoVoucherNO = 1;
        AutoVoucherFormats["CGSQD"].AutoVoucherSNLen = 4;
        db.exec("insert into gfdw (SupplierNO,CropName) values ('S2','Bolts Ltd')");
        db.exec("update wz set SupplierNO='S2' where PartNumber='G2'");
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Buying')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1'),('E2','Bob','D1')");
        db.exec("insert into prtype (PrType) values ('Urgent')");
        DM->LoadSupplier(true);
        DM->LoadWz(true);
        DM->LoadEE(true);
        itemssuppliers = 1;
        bsamevendor = false;
    }
    void TearDown() override {
        Discard(o);
        // These are globals that outlive the fixture; derived fixtures change some of them, and a
        // value left behind would reach the next test.
        CurrentUser.poLimit = 0;
        itemssuppliers = 1;
        bsamevendor = false;
        Receipt::TearDown();
    }

    O* OpenOrder() { return OpenEditor("cgdhd", o); }
    // A failed ASSERT leaves only this helper, not the calling test.
    void NewOrder() {
        ASSERT_NE(OpenOrder(), nullptr);
        Click(o->ToolBtnNew);
        ASSERT_EQ(o->nowStatus, TEditStatus::desAdd);
        o->edtGfdw->setText("S1 - Acme");
    }
    void EnterOrderPart(int row, const QString& part) {
        // The part counts as entered only after Enter; the events are then processed so that
        // queued work is done before a test reads the row.
        TypeInCell(g, pocol::PartNumber, row, part);
        PressEnter(g);
        QApplication::processEvents();
    }
    QStringList SaveOrder() { return ClickAnswering(o->ToolBtnSave); }
    // The stored order O1 of S1 with the lines given (part, quantity), not posted.
    void StoreOrder(const QList<QPair<QString, double>>& lines, const QString& no = "O1") {
        double total = 0;
        for (const auto& l : lines) total += l.second;
        db.exec(QString("insert into purchaseorderhz (VoucherNO,SupplierNO,PODate,OperatDate,TotalQuantity,"
                        "TotalAmount,TotalRemainingQty,Operator,ArrivalsAddr) values ('%1','S1','2024-06-01 08:00:00',"
                        "'2024-06-01 08:00:00',%2,%3,%2,'Administrator','Dock 4')")
                    .arg(no)
                    .arg(total)
                    .arg(total * 11.3));
        // Every line has the same prices whatever its part: quantity 10 gives net 100, tax 13 and
        // amount 113, matching the header's total times 11.3. Nothing is received yet, so the
        // remaining quantity equals the ordered one. Only the second line carries the promotion
        // mark.
        for (int i = 0; i < lines.size(); ++i)
            db.exec(QString("insert into purchaseorder (VoucherNO,NO,PartNumber,TaxRate,Quantity,TaxCostPrice,"
                            "NoTaxCostPrice,DR,NoTaxAmount,Tax,ActualAmount,RemainingQuantity,InQuantity,Promotioned) "
                            "values ('%1',%2,'%3',0.13,%4,11.3,10,100,%5,%6,%7,%4,0,'%8')")
                        .arg(no)
                        .arg(i + 1)
                        .arg(lines[i].first)
                        .arg(lines[i].second)
                        .arg(lines[i].second * 10)
                        .arg(lines[i].second * 1.3)
                        .arg(lines[i].second * 11.3)
                        .arg(i == 1 ? "*" : ""));
    }

    O* o = nullptr;
};

// The requisition editor beside the order's.
class OrderAndRequisition : public Order {
protected:
    void TearDown() override {
        Discard(p);
        Order::TearDown();
    }
    TFrmPR* OpenPR() { return OpenEditor("cgsqd", p); }
    void NewPR() {
        ASSERT_NE(OpenPR(), nullptr);
        Click(p->ToolBtnNew);
        ASSERT_EQ(p->nowStatus, TEditStatus::desAdd);
        p->edtEE->setText(GetEmployeeTitl(*DM, "E1"));
        // The type has to be the one PrepareOrder put into prtype.
        p->edtsqlx->setText("Urgent");
    }
    void EnterPRPart(int row, const QString& part) {
        TypeInCell(g, prcol::PartNumber, row, part);
        PressEnter(g);
        QApplication::processEvents();
    }
    QStringList SavePR() { return ClickAnswering(p->ToolBtnSave); }

    TFrmPR* p = nullptr;
};

} // namespace purchasetest
