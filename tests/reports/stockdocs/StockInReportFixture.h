#pragma once
// The program signed in on a fresh account set in English, with goods A (volume 0.1) and the
// stock-ins of the reports' examples saved by the writer and posted by the posting
// dispatcher: RK002 (A 4 @ 5 into W1/P1) last month, then this month RK001 (A 10 @ 5 into
// W1/P1), RK004 (A 6 @ 5 into W2/P2) and RK003 reversing RK002.

#include "tests/support/SignedInFixture.h"

#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/ListPrinting.h"
#include "documents/framework/ReportFolder.h"
#include "documents/inventory/TFrmIN.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "posting/MonthTable.h"
#include "posting/Posting.h"
#include "reports/stockdocs/TFrmShowRkhz.h"
#include "reports/stockdocs/TFrmShowRkmx.h"
#include "shell/ProgramModules.h"
#include "shell/StartUp.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"

#include <QCheckBox>
#include <QFile>
#include <functional>
#include <vector>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

#include "tests/support/QtPrinters.h"

namespace stockinreports {

using namespace shelltest;

class StockInReports : public SignedIn {
protected:
    QDate thisMonth, lastMonth;

    void SetUp() override { StartIn("ENGLISH"); }

    void StartIn(const char* ALanguage) {
        UseFolder(dir, QString::fromLatin1(ALanguage));
        InitProgramModules();
        RegisterShellActions();
        StartSignedIn(start);
        ASSERT_NE(FrmMain, nullptr);
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
        bAutoShowHideByItem = false;
        itemssuppliers = 0;
        const QDate today = BusinessDateTime.date();
        thisMonth = QDate(today.year(), today.month(), 1);
        lastMonth = thisMonth.addMonths(-1);
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Cold')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf'),"
                "('W2','P2','Rack')");
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,csize) values ('A','Bolt','pcs',5,0.1)");
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
    }
    void TearDown() override {
        itemssuppliers = 0;
        SignedIn::TearDown();
    }

    // Saves a stock-in of one line per part by the writer.
    void Save(const QString& no, const QDate& date, const QString& part, double qty, double price,
              const QString& wh, const QString& pos, const QString& reversed = {}, const QString& supplier = {},
              const QString& lot = {}, const QString& stocker = {}) {
        ARKD d;
        d.RKDHZ.VoucherNO = no;
        d.RKDHZ.WarehouseInDate = date.toString("yyyy-MM-dd");
        d.RKDHZ.OperatDate = date.toString("yyyy-MM-dd") + " 08:00:00";
        d.RKDHZ._Operator = "Administrator";
        d.RKDHZ.OffsetedVoucherNO = reversed;
        d.RKDHZ.SupplierNO = supplier;
        d.RKDHZ.StockerNO = stocker;
        d.RKDHZ.TotalQuantity = qty;
        d.RKDHZ.TotalAmount = qty * price;
        RecRKD l;
        l.VoucherNO = no;
        l.NO = 1;
        l.PartNumber = part;
        l.UnitPrice = price;
        l.Quantity = qty;
        l.Amount = qty * price;
        l.WarehouseCode = wh;
        l.PositionCode = pos;
        l.LotNo = lot;
        d.RKDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveRKD(d, true, error, false)) << error.toStdString();
    }
    // A stock-out of (goods, quantity) lines at 5 from W1/P1, saved by the writer and posted.
    void SaveStockOut(const QString& no, const QDate& date, const std::vector<std::pair<QString, double>>& lines,
                      const QString& customer = {}, const QString& drawer = {}, const QString& reversed = {}) {
        ACKD d;
        d.CKDHZ.VoucherNO = no;
        d.CKDHZ.WarehouseOutDate = date.toString("yyyy-MM-dd");
        d.CKDHZ.OperatDate = date.toString("yyyy-MM-dd") + " 10:00:00";
        d.CKDHZ._Operator = "Administrator";
        d.CKDHZ.CustomerNO = customer;
        d.CKDHZ.DrawerNO = drawer;
        d.CKDHZ.OffsetedVoucherNO = reversed;
        int n = 0;
        for (const auto& [part, qty] : lines) {
            RecCKD l;
            l.VoucherNO = no;
            l.No = ++n;
            l.PartNumber = part;
            l.UnitPrice = 5;
            l.Quantity = qty;
            l.Amount = 5 * qty;
            l.WarehouseCode = "W1";
            l.PositionCode = "P1";
            d.CKDHZ.TotalQuantity += qty;
            d.CKDHZ.TotalAmount += l.Amount;
            d.CKDS.push_back(l);
        }
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveCKD(d, true, error, false)) << error.toStdString();
        Post(no, QDateTime(date, QTime(11, 0)), vtCKD);
    }
    // The operator may read only the warehouses listed (none: an empty list).
    void ReadableOnly(const QStringList& AWarehouses) {
        db.exec(QString("delete from wr where ID=%1").arg(CurrentUser.ID));
        db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'ZZ',0,0)").arg(CurrentUser.ID));
        for (const QString& w : AWarehouses)
            db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'%2',1,1)")
                        .arg(CurrentUser.ID)
                        .arg(w));
        DM->LoadWarehouseRights();
        DM->GetReadableWarehouseList(true);
    }
    // The operator may read only the departments listed, as a row of the operators window's
    // department rights each.
    void ReadableDepartmentsOnly(const QStringList& ADepartments) {
        db.exec(QString("delete from br where ID=%1").arg(CurrentUser.ID));
        for (const QString& d : ADepartments)
            db.exec(QString("insert into br (ID,DepartmentNO,`read`,`write`) values (%1,'%2',1,1)")
                        .arg(QString::number(CurrentUser.ID), d));
        DM->LoadDeptRights();
        DM->GetReadableDepartmentList(true);
    }
    // A report window of the operator's rights, as its case of a table names it: the menu item
    // that opens it, the column read after its refresh and the values his own document and the
    // other department's document put there.
    struct TRightsCase {
        const char* Action;
        std::function<TBaseDataViewForm*()> Open;  // from the menu item
        const char* Field;
        const char* Own;
        const char* Other;
    };
    // Each window of the table opened from its menu item and refreshed shows the row of his own
    // document and none of the other department's.
    static void ExpectOwnRowsOnly(const std::vector<TRightsCase>& ACases) {
        for (const TRightsCase& c : ACases) {
            SCOPED_TRACE(c.Action);
            TBaseDataViewForm* f = c.Open();
            ASSERT_NE(f, nullptr);
            QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
            ASSERT_TRUE(f->DataSource1() && f->DataSource1()->Active());
            const QStringList values = Rows(f, {c.Field});
            EXPECT_TRUE(values.contains(c.Own)) << values.join('|').toStdString() << "\n" << f->Query1.SQL.toStdString();
            EXPECT_FALSE(values.contains(c.Other)) << values.join('|').toStdString() << "\n"
                                                   << f->Query1.SQL.toStdString();
            f->parentWidget()->close();
            QApplication::processEvents();
        }
    }
    // Places the shipped template of the window's section in the program folder.
    void UseShippedTemplate(const QString& ALanguage, const QString& ASection) {
        const QString rel = QString("report/%1/%2.fr3").arg(ALanguage, ASection);
        QFile shipped(qEnvironmentVariable("TARVIK_SOURCE_DIR") + "/resources/" + rel);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << rel.toStdString();
        dir.writeFile(rel, shipped.readAll());
    }
    // The window printed through its standard template into the PDF; the PDF's text.
    static QString PrintedText(TBaseDataViewForm* f, const QString& APdf) {
        QStringList messages;
        RunListReport(*f, StdReportFileName(f->Section()), [&APdf, &messages](tarvik::report::Report& r) {
            r.OnMessage = [&messages](const QString& m) { messages << m; };
            EXPECT_TRUE(r.ExportToPdf(APdf)) << r.LastError().toStdString();
        });
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        return PdfText(APdf);
    }
    // Posts a stored document by the posting dispatcher at the business date.
    void Post(const QString& no, const QDateTime& when, TVoucherType type = vtRKD) {
        const QDateTime kept = BusinessDateTime;
        BusinessDateTime = when;
        TPostingContext ctx{DM->dmglobal, CurrentUser, {}, nullptr, nullptr, DM};
        ctx.Settings.bReminderKATime = false;
        TPosting posting(ctx);
        QString error;
        const bool posted = posting.KeepingAccount(type, no, error);
        BusinessDateTime = kept;
        ASSERT_TRUE(posted) << error.toStdString();
    }
    // The stock-ins of the examples.
    void SeedExamples() {
        db.exec(QString("insert into pdate (System_Year,System_Month) values (%1,%2)")
                    .arg(lastMonth.year())
                    .arg(lastMonth.month()));
        posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(lastMonth), 50);
        posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(thisMonth), 50);
        Save("RK002", lastMonth.addDays(2), "A", 4, 5, "W1", "P1");
        Post("RK002", QDateTime(lastMonth.addDays(2), QTime(12, 0)));
        db.exec(QString("insert into pdate (System_Year,System_Month) values (%1,%2)")
                    .arg(thisMonth.year())
                    .arg(thisMonth.month()));
        Save("RK001", thisMonth, "A", 10, 5, "W1", "P1");
        Save("RK004", thisMonth, "A", 6, 5, "W2", "P2");
        Save("RK003", thisMonth, "A", -4, 5, "W1", "P1", "RK002");
        for (const char* no : {"RK001", "RK004", "RK003"}) Post(no, QDateTime(thisMonth, QTime(0, 0, 1)));
    }

    template <class T>
    static QList<T*> Windows() {
        QList<T*> found;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* f = qobject_cast<T*>(sub->widget())) found << f;
        return found;
    }
    // Opens a report from the main window's menu, as an operator does; the newest window.
    template <class T>
    T* OpenFromMenu(const QString& AAction, const QString& AMenu = "kcsjfx") {
        const qsizetype before = Windows<T>().size();
        ClickMenuItem(AMenu, AAction);
        EXPECT_TRUE(WaitFor([&] { return Windows<T>().size() > before; }, 10000));
        QApplication::processEvents();
        return Windows<T>().isEmpty() ? nullptr : Windows<T>().back();
    }

    // The display texts of the shown rows, one "a|b|..." line per row, sorted.
    static QStringList Rows(TBaseDataViewForm* f, const QStringList& fields) {
        QStringList rows;
        tarvik::data::TDataSet* ds = f->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            QStringList cells;
            for (const QString& field : fields) cells << ds->FieldByName(field).DisplayText();
            rows << cells.join('|');
        }
        rows.sort();
        return rows;
    }
    // The totals row's text under the column of the field.
    static QString Total(TBaseDataViewForm* f, const QString& field) {
        return f->sgTotal->Cells(f->DBGrid1->ToColIdx(field), 0);
    }
    static int RowOf(TBaseDataViewForm* f, const QString& field, const QString& value) {
        tarvik::data::TDataSet* ds = f->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            if (ds->FieldByName(field).AsString() == value) return r;
        }
        return -1;
    }
    // Double-clicks the row with the mouse.
    static void DoubleClickRow(TBaseDataViewForm* f, int row) {
        TDBGridH* grid = f->DBGrid1;
        int column = 0;
        while (column < grid->model()->columnCount() && grid->isColumnHidden(column)) ++column;
        grid->scrollTo(grid->model()->index(row, column));
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    }
};

}  // namespace stockinreports
