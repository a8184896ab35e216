#pragma once
// The program signed in with the stock-out editors registered, the books open in June 2024 and
// the places, goods and stock helpers of the transfer tests; departments D1 and D2 with the
// receivers E1 and E2, customer C1 with one further contact, and the locked request R1 of D1
// (A 10 at 2.00), posted. Helpers open the stock-out from the menu, draw requests, save and
// post, answering the boxes and the batch picker.

#include "TransferFixture.h"

#include "datamodule/DMTitles.h"
#include "documents/inventory/TFrmOut.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "posting/forms/TFrmGetSer.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTableWidget>

namespace stockintest {

class StockOut : public Transfer {
protected:
    void SetUp() override {
        Transfer::SetUp();
        AutoVoucherFormats["CKD"].AutoVoucherNO = 1;
        AutoVoucherFormats["CKD"].AutoVoucherSNLen = 4;
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Stores'),('D2','Works')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1'),('E2','Bob','D2')");
        db.exec("insert into customer (CustomerNO,CropName,Contact,Address,Contact_Tel,Tel,Email,Fax) values "
                "('C1','Buyer','Lee','1 Road','13900','021','lee@buyer','f1'),('C2','Short','Wu','3 Way','','','','')");
        db.exec("insert into other_contact_customer (CustomerNO,Contact,Address,Mobile,Tel,Email,Fax) values "
                "('C1','Ma','2 Lane','13800','022','ma@buyer','f2')");
        DM->LoadDept(true);
        DM->LoadEE(true);
        DM->LoadCustomer(true);
        StoreRequest("R1", "D1", 10, 2);
    }
    void TearDown() override {
        CurrentUser.HidePrice = 0;
        bAutoMatchWhse = false;
        Transfer::TearDown();
    }

    // A locked, posted request of the department: A at the quantity and price.
    void StoreRequest(const QString& no, const QString& dept, double qty, double price) {
        db.exec(QString("insert into outreqhz (VoucherNO,OutReqDate,OutReqDept,TotalQuantity,TotalAmount,"
                        "TotalRemainingQty,lockQOH,Operator,OperatDate,KAName,KeepingAccountDate,Memo) values "
                        "('%1','2024-06-10 09:00:00','%2',%3,%4,%3,1,'Administrator','2024-06-10 09:00:00',"
                        "'Administrator','2024-06-10 09:30:00','for %1')")
                    .arg(no, dept)
                    .arg(qty)
                    .arg(qty * price));
        db.exec(QString("insert into outreq (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,OutQuantity,"
                        "RemainingQuantity) values ('%1',1,'A',%2,%3,%4,0,%3)")
                    .arg(no)
                    .arg(price)
                    .arg(qty)
                    .arg(qty * price));
    }

    static QList<TFrmOut*> StockOuts() { return EditorsOf<TFrmOut>(); }
    TFrmOut* OpenStockOut() { return OpenThroughMenu<TFrmOut>("ckd"); }
    // A new stock-out from W1/P1 (none for the editor with a place per line).
    TFrmOut* OpenNewStockOut() {
        TFrmOut* f = OpenStockOut();
        if (!f) return nullptr;
        Click(f->ToolBtnNew);
        if (f->edtKF) {
            f->edtKF->setText(GetWarehouseTitl(*DM, "W1"));
            f->edtHw->setText(GetPositionTitl(*DM, "W1", "P1"));
        }
        return f;
    }
    static void SetReceiver(TFrmOut* f, const QString& workingNO) {
        f->edtEE->setText(GetEmployeeTitl(*DM, workingNO));
    }
    static void TypePart(TFrmOut* f, int row, const QString& part) {
        TypeInCell(f->sgVoucherDetail, f->Col(rkdcol::PartNumber), row, part);
        PressEnter(f->sgVoucherDetail);
    }
    static void TypeQuantity(TFrmOut* f, int row, const QString& qty) {
        Retype(f->sgVoucherDetail, f->Col(rkdcol::Quantity), row, qty);
    }

    // What the request picker showed when a draw opened it.
    struct TDrawn {
        bool Opened = false;
        int State = -1, Range = -1;
        QString Department;
        QStringList Listed;
    };
    // Draws through 引用出库申请单: the picker's rows of the numbers are clicked and Select taken.
    static TDrawn DrawRequests(TFrmOut* f, const QStringList& numbers) {
        TDrawn d;
        VoucherPickerCreated() = [&d](TBaseVoucherGLForm& p) {
            d.Opened = true;
            d.State = p.FrameDateTimeSearch1->StatIndex();
            d.Range = p.FrameDateTimeSearch1->DateRangeIndex();
            if (p.FrameDepartmentFilter1) d.Department = p.FrameDepartmentFilter1->cboDepartment->text();
        };
        if (!f->edtEE->text().trimmed().isEmpty()) {
            OnNextModal([&d, numbers](QWidget* w) {
                auto* p = qobject_cast<TBaseVoucherGLForm*>(w);
                if (!p) return (void)w->close();
                for (int k = 0; k < p->Query1.RecordCount(); ++k) {
                    const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
                    d.Listed << p->Query1.FieldByName("VoucherNO").AsString();
                }
                const int col = p->DBGrid1->horizontalHeader()->logicalIndex(0);
                bool first = true;
                for (const QString& n : numbers) {
                    const int row = d.Listed.indexOf(n);
                    if (row < 0) continue;
                    const QRect r = p->DBGrid1->visualRect(p->DBGrid1->model()->index(row, col));
                    QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton,
                                      first ? Qt::NoModifier : Qt::ControlModifier, r.center());
                    first = false;
                }
                QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
            });
        }
        Click(f->btnMorePO);
        QApplication::processEvents();
        VoucherPickerCreated() = nullptr;
        return d;
    }

    // Saves; the texts of the boxes the save showed, answered in turn.
    static QStringList SaveOut(TFrmOut* f, std::vector<QMessageBox::StandardButton> answers = {}) {
        const auto boxes = AnswerBoxes(std::move(answers));
        Click(f->ToolBtnSave);
        QStringList texts;
        for (const TShownBox& b : boxes->Shown) texts << b.Text;
        return texts;
    }
    // Posts the document shown: the confirmation answered yes, the batch picker (when the
    // posting opens it) answered with all its batches; the texts of the boxes after the
    // confirmation, and whether the batch picker showed.
    static QStringList PostOut(TBaseVoucherForm* f, bool* APickerShown = nullptr) {
        auto poll = std::make_unique<QTimer>();
        poll->setInterval(20);
        QStringList texts;
        bool confirmed = false, picker = false;
        QObject::connect(poll.get(), &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            // The posting shows its one batch picker again for each line taken by batches.
            if (auto* lots = qobject_cast<TFrmGetSer*>(w)) {
                picker = true;
                lots->DBGrid1->selectAll();
                QTest::mouseClick(lots->BtnSelect, Qt::LeftButton);
                return;
            }
            if (w->property("answered").toBool()) return;
            w->setProperty("answered", true);
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) return (void)w->close();
            if (!confirmed) {
                confirmed = true;
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                return;
            }
            texts << box->text();
            box->accept();
        });
        poll->start();
        Click(f->btnKeepAccount);
        if (APickerShown) *APickerShown = picker;
        return texts;
    }
    // The shown text answers the language key's format (its placeholders any text).
    static bool IsLangText(const QString& AText, const char* AKey) {
        QStringList pieces;
        for (const QString& piece : GetLangString(QLatin1String(AKey)).split(QRegularExpression(R"(%[0-9.]*[sdnfg])")))
            pieces << QRegularExpression::escape(piece);
        const QString pattern = pieces.join(QStringLiteral(".*"));
        return QRegularExpression("^" + pattern + "$", QRegularExpression::DotMatchesEverythingOption)
            .match(AText)
            .hasMatch();
    }
    // OutQuantity|RemainingQuantity of R1's line and TotalOutQty|TotalRemainingQty of its header.
    QString RequestState(const QString& no = "R1") {
        return Value("select concat_ws('|',round(l.OutQuantity,2),round(l.RemainingQuantity,2),"
                     "round(h.TotalOutQty,2),round(h.TotalRemainingQty,2)) from outreq l join outreqhz h on "
                     "h.VoucherNO=l.VoucherNO where l.VoucherNO='" + no + "'");
    }
    // Quantity|amount issued and the final figures of the month row.
    QString OutMonthRow(const QString& part, const QString& wh, const QString& pos) {
        return Value(QString("select concat_ws('|',round(OutStockingQuantity,2),round(OutStockingAmount,2),round(FinalQuantity,2),"
                             "round(FinalAmount,2)) from `202406` where PartNumber='%1' and WarehouseCode='%2' and "
                             "PositionCode='%3'")
                         .arg(part, wh, pos));
    }
};

} // namespace stockintest
