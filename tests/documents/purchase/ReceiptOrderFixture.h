#pragma once
// The order's account set with a posted purchase order O1 of S1 entered through the order
// editor (G1, 10 at 10 without tax, tax 0.13) with department D1, buyer E1, purchase type
// "Urgent", currency USD at 7.20; and the receipts' way of drawing orders through the picker.

#include "OrderFixture.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/VoucherGLForms.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFramePartnerFilter.h"

#include <QHeaderView>

namespace purchasetest {

// What the picker showed when it came up.
struct TPickerSeen {
    bool Shown = false;
    int State = -1, DateRange = -1;
    QString Supplier;
    QStringList Listed;  // the numbers of its rows, in list order
};

class ReceiptFromOrder : public Order {
protected:
    void SetUp() override {
        Order::SetUp();
        PrepareOrderO1();
    }
    void PrepareOrderO1() {
        NewOrder();
        if (HasFatalFailure()) return;
        o->edtDept->setText("D1 - Buying");
        o->edtEE->setText(GetEmployeeTitl(*DM, "E1"));
        o->edtCglx->setText("Urgent");
        o->edtCurrency->setText("USD");
        o->edtExchangeRate->setText("7.20");
        EnterOrderPart(1, "G1");
        Retype(g, pocol::Quantity, 1, "10");
        ASSERT_EQ(SaveOrder(), QStringList());
        o1 = o->EdtDjbh->text();
        (void)ClickAnswering(o->btnKeepAccount, {QMessageBox::Yes});
        ASSERT_EQ(Value("select KeepingAccountDate is not null from purchaseorderhz where VoucherNO='" + o1 + "'"), "1");
        Discard(o);
        g = nullptr;
    }
    void TearDown() override {
        CurrentUser.MoreThanOrder = 1;
        Order::TearDown();
    }

    // Presses 引用采购订单: in the picker the rows of the numbers are clicked (Ctrl for the
    // further ones) and Select taken, or the picker is cancelled.
    TPickerSeen Pull(const QStringList& numbers, bool cancel = false) {
        TPickerSeen seen;
        OnNextModal([&seen, numbers, cancel](QWidget* w) {
            auto* p = qobject_cast<TBaseVoucherGLForm*>(w);
            if (!p) return void(w->close());
            seen.Shown = true;
            seen.State = p->FrameDateTimeSearch1->StatIndex();
            seen.DateRange = p->FrameDateTimeSearch1->DateRangeIndex();
            seen.Supplier = p->FrameSupplierFilter1 ? p->FrameSupplierFilter1->edtGfdw->text() : QString();
            for (int k = 0; k < p->Query1.RecordCount(); ++k) {
                const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
                seen.Listed << p->Query1.FieldByName("VoucherNO").AsString();
            }
            if (cancel) return void(p->reject());
            const int col = p->DBGrid1->horizontalHeader()->logicalIndex(0);
            bool first = true;
            for (const QString& n : numbers) {
                if (!seen.Listed.contains(n)) continue;
                const QRect r = p->DBGrid1->visualRect(p->DBGrid1->model()->index(seen.Listed.indexOf(n), col));
                QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton,
                                  first ? Qt::NoModifier : Qt::ControlModifier, r.center());
                first = false;
            }
            QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
        });
        Click(f->btnMorePO);
        QApplication::processEvents();
        return seen;
    }
    // The receipt's data rows with a part number as "order/line part quantity amounts".
    QStringList Drawn() const {
        QStringList lines;
        const auto c = [this](int base, int row) { return g->Cells(f->Col(base), row); };
        for (int r = 1; r < g->RowCount(); ++r) {
            if (c(pincol::PartNumber, r).isEmpty()) continue;
            lines << QStringList{c(pincol::PO, r) + "/" + c(pincol::PO_NO, r), c(pincol::PartNumber, r),
                                 c(pincol::Quantity, r), c(pincol::NoTaxAmount, r), c(pincol::Tax, r),
                                 c(pincol::ActualAmount, r)}
                         .join(' ');
        }
        return lines;
    }
    // The order line's and header's received and open quantities: "in open | in open".
    QString OrderFigures(const QString& no) {
        return Value("select concat(round(l.InQuantity,2),' ',round(l.RemainingQuantity,2),' | ',round(h.TotalInQty,2),"
                     "' ',round(h.TotalRemainingQty,2)) from purchaseorder l join purchaseorderhz h on "
                     "h.VoucherNO=l.VoucherNO where l.VoucherNO='" + no + "' and l.NO=1");
    }
    // A new receipt of S1 into W1 with O1 drawn.
    void NewReceiptWithO1() {
        NewReceipt();
        if (HasFatalFailure()) return;
        Pull({o1});
    }

    QString o1;
};

} // namespace purchasetest
