#pragma once
// The out-request editor's tests: the signed-in program of the stock-in tests with a department
// and a customer, and the steps an operator takes in the editor.

#include "StockInFixture.h"

#include "documents/inventory/StockColumns.h"
#include "documents/inventory/TFrmOutReq.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"

#include <QCheckBox>

namespace stockintest {

class OutReq : public StockIn {
protected:
    void SetUp() override {
        StockIn::SetUp();
        PrepareRequests();
    }
    // Books open in June 2024, department D1 and customer C1; the goods picker behind the part
    // cell's ellipsis answers goods A.
    void PrepareRequests() {
        OpenBooks();
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Stores')");
        db.exec("insert into customer (CustomerNO,CropName) values ('C1','Buyer')");
        DM->LoadDept(true);
        DM->LoadCustomer(true);
        RegisterSelectPartNumber([](QWidget*, bool multi, const QString&, QString& out) { out = multi ? "A," : "A"; });
    }
    void TearDown() override {
        RegisterSelectPartNumber(nullptr);
        StockIn::TearDown();
    }

    static QList<TFrmOutReq*> Requests() {
        QList<TFrmOutReq*> editors;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* f = qobject_cast<TFrmOutReq*>(sub->widget())) editors << f;
        return editors;
    }
    // Opens the editor from the main window's menu: it shows the newest request.
    static TFrmOutReq* OpenRequest() {
        ClickMenuItem("crkgl", "cksqd");
        EXPECT_TRUE(WaitFor([] { return !Requests().isEmpty(); }, 10000));
        QApplication::processEvents();
        return Requests().isEmpty() ? nullptr : Requests().front();
    }
    // Opens the editor and starts a new request.
    static TFrmOutReq* OpenNew() {
        TFrmOutReq* f = OpenRequest();
        if (f) Click(f->ToolBtnNew);
        return f;
    }
    // A new request of the department (none when empty) whose first line is goods A, typed.
    static TFrmOutReq* NewWithGoodsA(const QString& dept) {
        TFrmOutReq* f = OpenNew();
        if (!f) return nullptr;
        f->edtDept->setText(dept);
        TypeInCell(f->sgVoucherDetail, rkdcol::PartNumber, 1, "A");
        PressEnter(f->sgVoucherDetail);
        return f;
    }
    // Posts the request shown (a reminder box, if any, answered yes).
    static void Post(TFrmOutReq* f) {
        const auto box = AnswerBox(nullptr, QMessageBox::Yes);
        Click(f->btnKeepAccount);
    }
    // Picks goods A into the row through the part cell's ellipsis.
    static void PickThroughEllipsis(TImpStringgrid* g, int row) {
        ClickCell(g, rkdcol::PartNumber, row);
        TImpGridInplaceEdit* e = g->InplaceEditor();
        ASSERT_TRUE(e && e->isVisible());
        QTest::mouseClick(e, Qt::LeftButton, {}, e->ButtonRect().center());
        QApplication::processEvents();
    }
    // Ticks or clears "lock stock" by a click on its box.
    static void ClickLockBox(TFrmOutReq* f) {
        QTest::mouseClick(f->CheckBoxLockQOH, Qt::LeftButton, {}, QPoint(8, f->CheckBoxLockQOH->height() / 2));
    }
    // Saves; the text of the box the save showed ("" for none).
    static QString Save(TFrmOutReq* f) {
        QString text;
        const auto box = AnswerBox(&text);
        Click(f->ToolBtnSave);
        return text;
    }
    // Request R1 of department D1, locked, not posted: A 10 (for the production order `mo`, as
    // material planning writes such a line, when one is given).
    void StoreRequest(const QString& mo = {}) {
        db.exec("insert into outreqhz (VoucherNO,OutReqDate,OutReqDept,TotalQuantity,TotalRemainingQty,lockQOH,"
                "Operator,OperatDate) values ('R1','2024-06-10 09:00:00','D1',10,10,1,'Administrator',"
                "'2024-06-10 09:00:00')");
        db.exec(QString("insert into outreq (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity,MOVoucherNO) values "
                        "('R1',1,'A',10,10,%1)")
                    .arg(mo.isEmpty() ? QString("NULL") : "'" + mo + "'"));
    }
    void SetStock(const QString& wh, const QString& pos, double qty) {
        db.exec(QString("insert into `202406` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) "
                        "values ('A','%1','%2',1,%3,%3)")
                    .arg(wh, pos)
                    .arg(qty));
    }
    QString Value(const QString& sql) { return db.scalar(sql).value_or("NULL"); }
};

} // namespace stockintest
