#pragma once
// The program signed in with the stock-in editor registered and the document lists on the
// menu; stock-ins stored in June 2024, the business month; helpers that open a list from the
// menu, select rows with the mouse and answer the boxes and dialogs the lists show.

#include "tests/documents/inventory/StockInFixture.h"

#include "datamodule/DMInvoice.h"
#include "documents/framework/VoucherGLForms.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/data/Field.h"

#include <QHeaderView>
#include <QPushButton>

namespace listtest {

using namespace stockintest;

class VoucherList : public StockIn {
protected:
    void SetUp() override {
        StockIn::SetUp();
        DateFollowsClock = false;
        BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
    }
    void TearDown() override {
        InvoiceDialog() = nullptr;
        VoucherPickerCreated() = nullptr;
        StockIn::TearDown();
    }

    // A stored stock-in dated in June: one line per warehouse given, goods A, 1 piece at 1.00.
    void StoreIn(const QString& number, const QStringList& warehouses = {"W1"}, double total = 10,
                 const QString& offseted = {}) {
        const QString no = Sql(number);
        db.exec(QString("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator,"
                        "OffsetedVoucherNO) values ('%1','2024-06-10 08:00:00','2024-06-10 08:00:00',%2,%3,"
                        "'Administrator','%4')")
                    .arg(no)
                    .arg(warehouses.size())
                    .arg(total)
                    .arg(offseted));
        for (int i = 0; i < warehouses.size(); ++i)
            db.exec(QString("insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,"
                            "PositionCode) values ('%1',%2,'A',1,1,1,'%3','%4')")
                        .arg(no)
                        .arg(i + 1)
                        .arg(warehouses[i], warehouses[i] == "W1" ? "P1" : "C1"));
    }

    template <class T>
    static QList<T*> Lists() {
        QList<T*> lists;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* f = qobject_cast<T*>(sub->widget())) lists << f;
        return lists;
    }
    // Opens a list from the document menu, as an operator does.
    template <class T>
    T* OpenList(const char* AAction) {
        const int before = Lists<T>().size();
        ClickMenuItem("crkgl", AAction);
        EXPECT_TRUE(WaitFor([before] { return Lists<T>().size() > before; }, 10000));
        QApplication::processEvents();
        return Lists<T>().isEmpty() ? nullptr : Lists<T>().back();
    }
    // The document numbers the list shows, top to bottom, as displayed.
    static QStringList Shown(TBaseVoucherGLForm* f) {
        QStringList shown;
        TListQuery& q = f->Query1;
        for (int i = 0; i < q.RecordCount(); ++i) {
            const tarvik::data::TDataSet::TRecordScope scope(q, i);
            shown << q.FieldByName("VoucherNO").DisplayText();
        }
        return shown;
    }
    static int RowOf(TBaseVoucherGLForm* f, const QString& no) {
        TListQuery& q = f->Query1;
        for (int i = 0; i < q.RecordCount(); ++i) {
            const tarvik::data::TDataSet::TRecordScope scope(q, i);
            if (q.FieldByName("VoucherNO").AsString() == no) return i;
        }
        return -1;
    }
    // Clicks the row of the number (with Ctrl: adds it to the selection).
    static void ClickRow(TBaseVoucherGLForm* f, const QString& no, Qt::KeyboardModifiers keys = {}) {
        const int row = RowOf(f, no);
        ASSERT_GE(row, 0) << no.toStdString();
        const int col = f->DBGrid1->horizontalHeader()->logicalIndex(0);
        const QRect r = f->DBGrid1->visualRect(f->DBGrid1->model()->index(row, col));
        QTest::mouseClick(f->DBGrid1->viewport(), Qt::LeftButton, keys, r.center());
        QApplication::processEvents();
    }
    // A text inside single quotes of a test statement.
    static QString Sql(QString text) { return text.replace("\\", "\\\\").replace("'", "\\'"); }
    QString Value(const QString& sql) { return db.scalar(sql).value_or("<NULL>"); }
};

} // namespace listtest
