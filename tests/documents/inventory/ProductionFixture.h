#pragma once
// The production order's and the job assignment's tests: the signed-in program of the
// stock-in tests with two production departments, goods with a processing price, workers, a
// posted sales order, and the steps an operator takes in the two editors.

#include "BoxAnswers.h"
#include "StockInFixture.h"

#include "documents/inventory/StockColumns.h"
#include "documents/inventory/TFrmPROD.h"
#include "documents/inventory/TFrmScpgd.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "foundation/language/Language.h"
#include "datamodule/RecUSER.h"
#include "foundation/common/LangFormat.h"
#include "masterdata/GoodsRoutines.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace stockintest {

class Production : public StockIn {
protected:
    void SetUp() override {
        StockIn::SetUp();
        PrepareProduction();
    }
    // Books open in June 2024; departments D1 and D2; goods X (price 2.5, processing price
    // 3.5, foreign-currency price 4, selling price 6) and Y; the goods picker behind the part
    // cell's ellipsis answers the goods in FPicked.
    void PrepareProduction() {
        OpenBooks();
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Assembly'),('D2','Paint')");
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,ProcessingPrice,FCPrice,SellingPrice) values "
                "('X','Frame','pcs',2.5,3.5,4,6),('Y','Wheel','pcs',1,1.25,0,0)");
        DM->LoadDept(true);
        Picked() = "X";
        RegisterSelectPartNumber([](QWidget*, bool multi, const QString&, QString& out) {
            out = multi ? Picked() + "," : Picked();
        });
    }
    void TearDown() override {
        RegisterSelectPartNumber(nullptr);
        CurrentUser.HidePrice = 0;
        StockIn::TearDown();
    }
    static QString& Picked() {
        static QString picked;
        return picked;
    }

    // Opens the editor from the stock menu: it shows the newest document of its kind.
    TFrmPROD* OpenOrder() { return OpenThroughMenu<TFrmPROD>("scdhd"); }
    TFrmScpgd* OpenJob() { return OpenThroughMenu<TFrmScpgd>("scpgd"); }
    TFrmPROD* NewOrder() {
        TFrmPROD* f = OpenOrder();
        if (f) Click(f->ToolBtnNew);
        return f;
    }
    TFrmScpgd* NewJob() {
        TFrmScpgd* f = OpenJob();
        if (f) Click(f->ToolBtnNew);
        return f;
    }
    // Picks the goods FPicked into the row through the part cell's ellipsis.
    static void PickThroughEllipsis(TImpStringgrid* g, int row) {
        ClickCell(g, rkdcol::PartNumber, row);
        TImpGridInplaceEdit* e = g->InplaceEditor();
        ASSERT_TRUE(e && e->isVisible());
        QTest::mouseClick(e, Qt::LeftButton, {}, e->ButtonRect().center());
        QApplication::processEvents();
    }
    // Types the part number into the row's part cell and leaves it by Enter.
    static void TypePart(TImpStringgrid* g, int row, const QString& part) {
        ClickCell(g, rkdcol::PartNumber, row);
        ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->isVisible());
        g->InplaceEditor()->selectAll();
        QTest::keyClicks(g->InplaceEditor(), part);
        QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Chooses the date in the floating date control over the cell, typed section by section.
    static void PickDate(TImpStringgrid* g, QDateEdit* date, int col, int row, const QDate& day) {
        ClickCell(g, col, row);
        ASSERT_TRUE(WaitFor([date] { return date->isVisible(); }, 2000));
        date->setFocus();
        const std::pair<QDateTimeEdit::Section, QString> typed[] = {
            {QDateTimeEdit::YearSection, day.toString("yyyy")},
            {QDateTimeEdit::MonthSection, day.toString("MM")},
            {QDateTimeEdit::DaySection, day.toString("dd")}};
        for (const auto& [section, text] : typed) {
            date->setSelectedSection(section);
            QTest::keyClicks(date, text);
        }
    }
    // Saves; the text of the box the save showed ("" for none).
    static QString Save(TBaseVoucherForm* f) {
        QString text;
        const auto box = AnswerBox(&text);
        Click(f->ToolBtnSave);
        return text;
    }
    // Posts the document shown (a reminder box, if any, answered yes).
    static void Post(TBaseVoucherForm* f) {
        const auto box = AnswerBox(nullptr, QMessageBox::Yes);
        Click(f->btnKeepAccount);
    }
    // Double-clicks the cell; the browse-mode input, if one comes, is answered with the text
    // (nullptr: cancelled). True when an input came.
    static bool DoubleClickAndAnswer(TImpStringgrid* g, int col, int row, const QString* text) {
        bool asked = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&poll, &asked, text] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || d->objectName() != QStringLiteral("FrmInputQuery")) return;
            poll.stop();
            asked = true;
            if (!text) {
                d->reject();
                return;
            }
            if (auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))) {
                memo->setFocus();
                memo->selectAll();
                QTest::keyClick(memo, Qt::Key_Delete);
                QTest::keyClicks(memo, *text);
            } else if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("Edit1")); edit && edit->isVisible()) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, *text);
            }
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        poll.start();
        ClickCell(g, col, row);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        QTest::qWait(150);
        QApplication::processEvents();
        return asked;
    }

    // A posted production order MO1 of department D1: X 5 due 2026-03-01, Y 2.
    void StoreOrder(const QString& no = "MO1", const QString& parent = {}) {
        db.exec(QString("insert into productionorderhz (VoucherNO,PVoucherNO,OrderDate,PRODDept,TotalQuantity,"
                        "TotalRemainingQty,Operator,OperatDate,KeepingAccountDate,KAName) values ('%1','%2',"
                        "'2024-06-10 09:00:00','D1',7,7,'Administrator','2024-06-10 09:00:00','2024-06-10 09:30:00',"
                        "'Administrator')")
                    .arg(no, parent));
        db.exec(QString("insert into productionorder (VoucherNO,NO,PartNumber,Quantity,UnitPrice,Amount,"
                        "RemainingQuantity,TimeLimit) values ('%1',1,'X',5,3.5,17.5,5,'2026-03-01'),"
                        "('%1',2,'Y',2,1.25,2.5,2,NULL)")
                    .arg(no));
    }
    // A posted sales order with lines of (part, quantity), drawn by nothing yet; memo and spares.
    void StoreSalesOrder(const QString& no, const QList<std::pair<QString, double>>& lines) {
        const QString escaped = QString(no).replace("\\", "\\\\").replace("\"", "\\\"");
        db.exec(QString("insert into orderhz (VoucherNO,OrderDate,OperatDate,KeepingAccountDate,TotalQuantity,"
                        "TotalRemainingQty,Memo,Reserved0,Reserved4,Operator) values (\"%1\",'2024-06-05',"
                        "'2024-06-05 08:00:00','2024-06-05 09:00:00',7,7,'rush','spare0','spare4','Administrator')")
                    .arg(escaped));
        int n = 0;
        for (const auto& [part, qty] : lines)
            db.exec(QString("insert into `order` (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity,ProductQty) "
                            "values (\"%1\",%2,'%3',%4,%4,1)")
                        .arg(escaped)
                        .arg(++n)
                        .arg(part)
                        .arg(qty));
    }
    // The grid's lines as "part|quantity|amount|remaining", empty rows left out.
    static QStringList Lines(TImpStringgrid* g) {
        QStringList lines;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r)
            if (!g->Cells(rkdcol::PartNumber, r).isEmpty())
                lines << g->Cells(rkdcol::PartNumber, r) + "|" + g->Cells(rkdcol::Quantity, r) + "|" +
                             g->Cells(rkdcol::Amount, r) + "|" + g->Cells(scdcol::RemainingQuantity, r);
        return lines;
    }
    QString Value(const QString& sql) { return db.scalar(sql).value_or("NULL"); }

    // Find through the tool bar: the kind's picker lists every document, the number's row is
    // clicked and Select taken; the picker's class name.
    static QString FindThroughPicker(TBaseVoucherForm* f, const QString& no) {
        QString picker;
        VoucherPickerCreated() = [](TBaseVoucherGLForm& p) {
            p.FrameDateTimeSearch1->SetDateRangeIndex(4);
            p.FrameDateTimeSearch1->SetStatIndex(0);
        };
        OnNextModal([no, &picker](QWidget* w) {
            auto* p = qobject_cast<TBaseVoucherGLForm*>(w);
            if (!p) return (void)w->close();
            picker = QString::fromLatin1(p->metaObject()->className());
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
        return picker;
    }
};

} // namespace stockintest
