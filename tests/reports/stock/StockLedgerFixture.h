/*
 * Puts documents through the program's own storage, posting and month-closing code, and drives the
 * report windows that show the result. Starting up only inserts master data; the books stay
 * unopened until a test calls SeedBooks or runs the steps itself. Saving and posting are separate:
 * a document is written under its number, then posted by that number and its type. The steps share
 * the global BusinessDateTime, which is moved forward before each stage. The window helpers find a
 * report among the main window's MDI children, set its period or goods, and read its rows, totals
 * or printed text.
 */
#pragma once
// The program signed in on a fresh account set in English, with goods A (category Hardware)
// and B (no category) in W1/P1, and the books of the ledgers' examples, every document saved
// by its writer and posted by the posting dispatcher: the books opened in January 2025;
// January: stock-in RK1 of A 100 @ 1, stock-out CK1 of A 40; February: sales delivery XS1 of
// A 20 (cost 20); March: stock-in RK2 of A 10 @ 1. January and February are closed without a
// count and carried over; March is the current period.

#include "tests/support/SignedInFixture.h"

#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/ListPrinting.h"
#include "documents/framework/ReportFolder.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "posting/AccountOpening.h"
#include "posting/CarryOver.h"
#include "posting/MonthTable.h"
#include "posting/Posting.h"
#include "posting/ProfitLoss.h"
#include "posting/StockTake.h"
#include "reports/stock/TFrmShowKCMX.h"
#include "reports/stock/TFrmShowShpmx.h"
#include "reports/stock/TFrmShowShpmx_mult.h"
#include "shell/ProgramModules.h"
#include "shell/StartUp.h"
#include "tests/documents/framework/PdfOutput.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

#include "tests/support/QtPrinters.h"

namespace stockledgers {

using namespace shelltest;

// The helpers that save and post use ASSERT, which leaves only the helper it stands in; the
// calling test runs on unless it checks for the failure itself.
class StockLedgers : public SignedIn {
protected:
    void SetUp() override { StartIn("ENGLISH"); }

    // Takes the language as a parameter, so a fixture that overrides SetUp can start in another
    // one. The folder is chosen before the modules are initialised and the program starts.
    void StartIn(const char* ALanguage) {
        UseFolder(dir, QString::fromLatin1(ALanguage));
        InitProgramModules();
        RegisterShellActions();
        StartSignedIn(start);
        ASSERT_NE(FrmMain, nullptr);
        // Two decimals for quantities, prices and amounts, so that the display texts a test
        // compares are fixed.
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
        bAutoShowHideByItem = false;
        bAutoCompletePartNumber = false;
        itemssuppliers = 0;
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf')");
        // The path lists the category numbers from the parent down: 1, then 7 itself.
        db.exec("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values "
                "(7,1,'Hardware','/1/7/')");
        // A's lower limit of 60 is above the 50 pieces SeedBooks leaves in stock, while B has a
        // limit of 0 and no stock.
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,I_CATG_ID,LowerLimit,UpperLimit) values "
                "('A','Bolt','pcs',1,7,60,1000),('B','Nut','pcs',1,0,0,1000)");
        // The inserts bypass the data module, so its warehouse and position lists are loaded
        // again.
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
    }
    void TearDown() override {
        // BusinessDateTime is global; without this the date a test set with At would carry over
        // into the next test.
        BusinessDateTime = QDateTime::currentDateTime();
        bAutoCompletePartNumber = false;
        SignedIn::TearDown();
    }

    // Built anew for each step, so it takes CurrentUser as it stands at that moment.
    TPostingContext Ctx() {
        TPostingContext ctx{DM->dmglobal, CurrentUser, {}, nullptr, nullptr, DM};
        ctx.Settings.bReminderKATime = false;
        return ctx;
    }
    // The hour matters at month end, where 21 o'clock puts the business time after the
    // stock-take's 20:00.
    void At(int y, int m, int d, int h = 10) { BusinessDateTime = QDateTime(QDate(y, m, d), QTime(h, 0)); }

    // Writes a header and a single line, so the header totals are simply that line's: 100 @ 1
    // gives a quantity of 100 and an amount of 100. It does not post.
    void SaveStockIn(const QString& no, const QDate& date, const QString& part, double qty, double price,
                     const QString& wh = "W1", const QString& pos = "P1") {
        ARKD d;
        d.RKDHZ.VoucherNO = no;
        d.RKDHZ.WarehouseInDate = date.toString("yyyy-MM-dd");
        d.RKDHZ.OperatDate = date.toString("yyyy-MM-dd") + " 08:00:00";
        d.RKDHZ._Operator = "Administrator";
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
        d.RKDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveRKD(d, true, error, false)) << error.toStdString();
    }
    // Gives a quantity but no price or amount, unlike the stock-in.
    void SaveStockOut(const QString& no, const QDate& date, const QString& part, double qty) {
        ACKD d;
        d.CKDHZ.VoucherNO = no;
        d.CKDHZ.WarehouseOutDate = date.toString("yyyy-MM-dd");
        d.CKDHZ.OperatDate = date.toString("yyyy-MM-dd") + " 10:00:00";
        d.CKDHZ._Operator = "Administrator";
        d.CKDHZ.TotalQuantity = qty;
        RecCKD l;
        l.VoucherNO = no;
        l.No = 1;
        l.PartNumber = part;
        l.Quantity = qty;
        l.WarehouseCode = "W1";
        l.PositionCode = "P1";
        d.CKDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveCKD(d, true, error, false)) << error.toStdString();
    }
    void SaveDelivery(const QString& no, const QDate& date, const QString& part, double qty) {
        AXSCKD d;
        d.XSDHZ.VoucherNo = no;
        d.XSDHZ.SaleDate = date.toString("yyyy-MM-dd");
        d.XSDHZ.OperatDate = date.toString("yyyy-MM-dd") + " 09:00:00";
        d.XSDHZ._Operator = "Administrator";
        d.XSDHZ.TotalQuantity = qty;
        // The sale price of 3 differs from the cost of 1, so a ledger that mixes up the two shows
        // it: 20 pieces sell for 60 and cost 20.
        d.XSDHZ.TotalAmount = qty * 3;
        RecXSD l;
        l.VoucherNO = no;
        l.NO = 1;
        l.PartNumber = part;
        l.Quantity = qty;
        l.SalePrice = 3;
        l.NoTaxSalePrice = 3;
        l.DR = 100;
        // The price without tax equals the sale price, so both amounts are the same.
        l.NoTaxAmount = qty * 3;
        l.ActualAmount = qty * 3;
        l.WarehouseCode = "W1";
        l.PositionCode = "P1";
        d.XSDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveXSCKD(d, true, error, false)) << error.toStdString();
    }
    // The type must match the Save method that wrote the document: vtRKD for SaveStockIn, vtCKD
    // for SaveStockOut, vtXSCKD for SaveDelivery.
    void Post(const QString& no, TVoucherType type) {
        TPostingContext ctx = Ctx();
        TPosting posting(ctx);
        QString error;
        ASSERT_TRUE(posting.KeepingAccount(type, no, error)) << error.toStdString();
    }
    // Closes the business month without a count and carries it over.
    void CloseMonth(int y, int m) {
        // Going to the first of the next month and one day back gives the right end for any month
        // length: February 2025 ends on the 28th.
        const QDate last = QDate(y, m, 1).addMonths(1).addDays(-1);
        At(last.year(), last.month(), last.day(), 21);
        TPostingContext ctx = Ctx();
        QString error;
        // The stock-take table comes first, and the carry-over closes the month on it. The true
        // argument stands for no count; CountMarch passes false.
        ASSERT_TRUE(posting::GenStockTakeTable(ctx, QDateTime(last, QTime(20, 0)), true, error)) << error.toStdString();
        ASSERT_TRUE(posting::CarryOver(ctx, error)) << error.toStdString();
    }
    // The books of the examples, March the current period.
    void SeedBooks() {
        TPostingContext ctx = Ctx();
        QString error;
        // The books are opened before the first document is saved, with January 2025 as the first
        // period.
        ASSERT_TRUE(posting::MakeBill(ctx, 2025, 1, error)) << error.toStdString();
        At(2025, 1, 10);
        SaveStockIn("RK1", QDate(2025, 1, 10), "A", 100, 1);
        Post("RK1", vtRKD);
        At(2025, 1, 15);
        SaveStockOut("CK1", QDate(2025, 1, 15), "A", 40);
        Post("CK1", vtCKD);
        // January closes with 100 - 40 = 60 of A.
        CloseMonth(2025, 1);
        At(2025, 2, 12);
        SaveDelivery("XS1", QDate(2025, 2, 12), "A", 20);
        Post("XS1", vtXSCKD);
        // February closes with 60 - 20 = 40, which is March's opening stock.
        CloseMonth(2025, 2);
        At(2025, 3, 5);
        SaveStockIn("RK2", QDate(2025, 3, 5), "A", 10, 1);
        Post("RK2", vtRKD);
        // Leaves the business date inside March, after RK2, with 40 + 10 = 50 of A on the books.
        At(2025, 3, 20);
    }
    // A stock-take of March: A counted 47 against a book stock of 50.
    void CountMarch() {
        At(2025, 3, 31, 21);
        TPostingContext ctx = Ctx();
        QString error;
        ASSERT_TRUE(posting::GenStockTakeTable(ctx, QDateTime(QDate(2025, 3, 31), QTime(20, 0)), false, error))
            << error.toStdString();
        // The table is named after year and month and exists only once the stock-take has been
        // generated. The count is 3 short of the book stock.
        db.exec("update `202503` set ActualQuantity=47,ActualAmount=47*UnitPrice where PartNumber='A'");
    }
    // Runs after CountMarch, whose counted figures it posts as profit or loss; here A's shortage
    // of 3.
    void PostMarchCount() {
        At(2025, 3, 31, 21);
        TPostingContext ctx = Ctx();
        QString error, profit, loss;
        ASSERT_TRUE(posting::PostProfitAndLoss(ctx, error, profit, loss)) << error.toStdString();
    }

    template <class T>
    static QList<T*> Windows() {
        // subWindowList() gives the windows in creation order by default, so the last one found is
        // the newest. The cast also accepts classes derived from T.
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
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(WaitFor([&] { return Windows<T>().size() > before; }, 10000));
        QApplication::processEvents();
        return Windows<T>().isEmpty() ? nullptr : Windows<T>().back();
    }
    // Chooses a period of the window's period menu by its code (Y*100+M, Y*1000+Q, ...), as
    // the menu item does.
    static void ChoosePeriod(TBaseDataViewForm* f, int ACode) {
        // March 2025 is 2025*100+3 = 202503 and its first quarter 2025*1000+1 = 2025001. An action
        // without a Tag is skipped, because its missing value would read as 0.
        for (QAction* a : f->FrameDateTimeSearch1->PopupMenuDateRange->findChildren<QAction*>())
            if (a->property("Tag").isValid() && a->property("Tag").toInt() == ACode) {
                a->trigger();
                return;
            }
        // Reached when no menu item carries the code: the range is set directly, and the search is
        // started here.
        f->FrameDateTimeSearch1->SetDateRangeIndex(ACode);
        f->DoSearch();
    }
    // The display texts of the shown rows in their order, one "a|b|..." line per row.
    static QStringList Rows(TBaseDataViewForm* f, const QStringList& fields) {
        QStringList rows;
        tarvik::data::TDataSet* ds = f->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            // The scope puts the dataset on row r while its fields are read.
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            QStringList cells;
            for (const QString& field : fields) cells << ds->FieldByName(field).DisplayText();
            rows << cells.join('|');
        }
        return rows;
    }
    static QString Total(TBaseDataViewForm* f, const QString& field) {
        // The totals grid shares the column numbers of the main grid, so the field's column there
        // finds its total in row 0.
        return f->sgTotal->Cells(f->DBGrid1->ToColIdx(field), 0);
    }
    // Compares the plain value, not the formatted text that Rows returns. The first match wins; -1
    // means none and must not be passed on to DoubleClickRow.
    static int RowOf(TBaseDataViewForm* f, const QString& field, const QString& value) {
        tarvik::data::TDataSet* ds = f->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            if (ds->FieldByName(field).AsString() == value) return r;
        }
        return -1;
    }
    static void DoubleClickRow(TBaseDataViewForm* f, int row) {
        TDBGridH* grid = f->DBGrid1;
        int column = 0;
        while (column < grid->model()->columnCount() && grid->isColumnHidden(column)) ++column;
        // A hidden column has no rectangle to click, hence the search for a visible one. Scrolling
        // comes before visualRect(), which is in viewport coordinates and would otherwise lie
        // outside the visible area for a distant row.
        grid->scrollTo(grid->model()->index(row, column));
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    }
    // Types the part number into the one-item ledger's goods edit and leaves it.
    static void ChooseGoods(TFrmShowShpmx* f, const QString& part) {
        f->EdtPartNumber->setFocus();
        f->EdtPartNumber->clear();
        QTest::keyClicks(f->EdtPartNumber, part);
        // Return confirms the typed number, as an operator would; the edit is cleared beforehand
        // so that an earlier choice does not mix with it.
        QTest::keyClick(f->EdtPartNumber, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Copies a report template from the source tree to the same relative path in the test's
    // folder, for example report/ENGLISH/ plus the section name and .fr3. It needs
    // TARVIK_SOURCE_DIR to be set and has to run before the printing that uses the template.
    void UseShippedTemplate(const QString& ALanguage, const QString& ASection) {
        const QString rel = QString("report/%1/%2.fr3").arg(ALanguage, ASection);
        QFile shipped(qEnvironmentVariable("TARVIK_SOURCE_DIR") + "/resources/" + rel);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << rel.toStdString();
        dir.writeFile(rel, shipped.readAll());
    }
    static QString PrintedText(TBaseDataViewForm* f, const QString& APdf) {
        QStringList messages;
        RunListReport(*f, StdReportFileName(f->Section()), [&APdf, &messages](tarvik::report::Report& r) {
            // Set before the export, so that messages the report raises while it is being built
            // are collected and fail the check below with their text.
            r.OnMessage = [&messages](const QString& m) { messages << m; };
            EXPECT_TRUE(r.ExportToPdf(APdf)) << r.LastError().toStdString();
        });
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        return PdfText(APdf);
    }
};

}  // namespace stockledgers
