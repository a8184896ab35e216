#pragma once
// Material planning's tests: the stock-out program (books open in June 2024, W1/P1, goods A,
// departments D1 and D2 with receivers E1 and E2) with a product P made of 2 A (A issued only
// within the order's quota) and the posted production order PO3 of 10 P, to which a saved
// stock-out K0 already issued 5 A; 100 A in stock. Helpers open the two editors from the menu,
// show a stored document through Find, run the material menu and answer the preview.

#include "StockOutFixture.h"

#include "documents/inventory/TFrmOutReq.h"
#include "documents/inventory/TFrmPROD.h"
#include "documents/inventory/TFrmScpgd.h"
#include "posting/forms/TFrmMOBOM.h"

#include <QMenu>
#include <QPushButton>

namespace stockintest {

class MaterialPlanning : public StockOut {
protected:
    void SetUp() override {
        StockOut::SetUp();
        db.exec("update wz set SOQuotaLimit=1 where PartNumber='A'");
        // P and Q are made in D2, S in D1; R has no department.
        db.exec("insert into wz (PartNumber,Name,Unit,ProdDept) values ('P','Pump','pcs','D2'),('Q','Quad','pcs','D2'),"
                "('S','Shaft','pcs','D1'),('R','Rack','pcs',NULL)");
        db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,'P','A',2),(1,'Q','A',1),"
                "(2,'Q','S',1),(1,'R','B',1)");
        DM->LoadWz(true);
        PostStockIn("S1", "A", {{"", 100}}, 1.5);
        StoreOrder("PO3", "P", 10, 10, true);
        Issue("K0", "A", 5, "PO3");
    }
    void TearDown() override {
        CurrentUser.OutReqBill = 1;
        RegisterVoucherEditor("TFrmPR", nullptr);
        StockOut::TearDown();
    }

    // A production order of one line of the part; posted or not.
    void StoreOrder(const QString& no, const QString& part, double qty, double remaining, bool posted) {
        const QString ka = posted ? "'2024-06-10 09:30:00','Administrator'" : "NULL,''";
        db.exec(QString("insert into productionorderhz (VoucherNO,OrderDate,PRODDept,TotalQuantity,TotalRemainingQty,"
                        "TotalInQty,Operator,OperatDate,KeepingAccountDate,KAName) values ('%1','2024-06-10 09:00:00',"
                        "'D2',%2,%3,%4,'Administrator','2024-06-10 09:00:00',%5)")
                    .arg(no)
                    .arg(qty)
                    .arg(remaining)
                    .arg(qty - remaining)
                    .arg(ka));
        db.exec(QString("insert into productionorder (VoucherNO,NO,PartNumber,Quantity,UnitPrice,Amount,InQuantity,"
                        "RemainingQuantity) values ('%1',1,'%2',%3,0,0,%4,%5)")
                    .arg(no, part)
                    .arg(qty)
                    .arg(qty - remaining)
                    .arg(remaining));
    }
    // A saved (unposted) stock-out of one line issuing the part to the order.
    void Issue(const QString& no, const QString& part, double qty, const QString& order) {
        db.exec(QString("insert into ckdhz (VoucherNO,WarehouseOutDate,DrawerNO,TotalQuantity,Operator,OperatDate) "
                        "values ('%1','2024-06-11 09:00:00','E1',%2,'Administrator','2024-06-11 09:00:00')")
                    .arg(no)
                    .arg(qty));
        db.exec(QString("insert into ckd (VoucherNO,NO,PartNumber,Quantity,UnitPrice,Amount,WarehouseCode,PositionCode,"
                        "MOVoucherNO) values ('%1',1,'%2',%3,0,0,'W1','P1','%4')")
                    .arg(no, part)
                    .arg(qty)
                    .arg(order));
    }

    TFrmPROD* OpenOrder() { return OpenThroughMenu<TFrmPROD>("scdhd"); }
    TFrmScpgd* OpenJob() { return OpenThroughMenu<TFrmScpgd>("scpgd"); }

    // Find through the tool bar: the kind's picker lists every document, the number's row is
    // clicked and Select taken.
    static void Find(TBaseVoucherForm* f, const QString& no) {
        VoucherPickerCreated() = [](TBaseVoucherGLForm& p) {
            p.FrameDateTimeSearch1->SetDateRangeIndex(4);
            p.FrameDateTimeSearch1->SetStatIndex(0);
        };
        OnNextModal([no](QWidget* w) {
            auto* p = qobject_cast<TBaseVoucherGLForm*>(w);
            if (!p) return (void)w->close();
            int row = -1;
            for (int k = 0; k < p->Query1.RecordCount(); ++k) {
                const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
                if (p->Query1.FieldByName("VoucherNO").AsString() == no) row = k;
            }
            if (row < 0) return (void)p->reject();
            const int col = p->DBGrid1->horizontalHeader()->logicalIndex(0);
            const QRect r = p->DBGrid1->visualRect(p->DBGrid1->model()->index(row, col));
            QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
        });
        Click(f->ToolBtnSearch);
        QApplication::processEvents();
        VoucherPickerCreated() = nullptr;
    }

    // What the preview listed: "part|needed|issued" per row with a part number.
    struct TPreviewed {
        bool Shown = false;
        QStringList Rows;
    };
    // Pops the menu up through the button and clicks the item; the preview, when it comes, is
    // read (after AInPreview, which may click its buttons) and closed with OK or Cancel.
    static TPreviewed RunMenuItem(QToolButton* AButton, QMenu* AMenu, QAction* AItem, bool AOK = true,
                                  std::function<void(TFrmMOBOM*)> AInPreview = {}) {
        TPreviewed seen;
        Click(AButton);
        QApplication::processEvents();
        EXPECT_TRUE(AMenu->isVisible()) << "the menu pops up";
        if (!AMenu->isVisible()) return seen;
        EXPECT_EQ(AMenu->pos(), AButton->mapToGlobal(QPoint(0, AButton->height()))) << "at the lower left corner";
        OnNextModal([&seen, AOK, AInPreview](QWidget* w) {
            auto* p = qobject_cast<TFrmMOBOM*>(w);
            if (!p) return (void)w->close();
            seen.Shown = true;
            if (AInPreview) AInPreview(p);
            for (int r = 1; r < p->sgBOM->RowCount(); ++r)
                if (!p->sgBOM->Cells(1, r).isEmpty())
                    seen.Rows << p->sgBOM->Cells(1, r) + "|" + p->sgBOM->Cells(8, r) + "|" +
                                     QString::number(p->sgBOM->GetFloatValue(10, r));
            QTest::mouseClick(AOK ? p->BitBtn1 : p->BitBtn2, Qt::LeftButton);
        });
        QTest::mouseClick(AMenu, Qt::LeftButton, {}, AMenu->actionGeometry(AItem).center());
        QApplication::processEvents();
        return seen;
    }
    // The generated editor of the class (the one entering a new document), or nullptr.
    template <class TForm>
    static TForm* NewEditorOf() {
        for (TForm* f : EditorsOf<TForm>())
            if (f->nowStatus == TEditStatus::desAdd) return f;
        return nullptr;
    }
    // "part|quantity|OUTMONO" of the grid's lines.
    static QStringList Lines(TBaseVoucherForm* f) {
        TImpStringgrid* g = f->sgVoucherDetail;
        const int part = g->ToColIndex("PartNumber"), qty = g->ToColIndex("Quantity"), mo = g->ToColIndex("OUTMONO");
        QStringList lines;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r)
            if (!g->Cells(part, r).isEmpty())
                lines << g->Cells(part, r) + "|" + g->Cells(qty, r) + (mo >= 0 ? "|" + g->Cells(mo, r) : QString());
        return lines;
    }
};

} // namespace stockintest
