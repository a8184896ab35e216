/*
 * Prepares lots of goods through the program's own saving and posting, and works the report
 * windows and the age dialog with simulated mouse clicks. StartBooks has to come first: it sets D,
 * from which the receipts, issues and expected ages take their dates, and opens the month they are
 * posted in. ReceiveLots saves and posts one stock-in, and SeedLots combines two of them with an
 * issue into the common example. The remaining helpers click grid rows and buttons or read rows
 * back as text that a test can compare.
 */
#pragma once
// The program signed in as for the ledgers, on books opened in the server's current month
// (D, the server's date): goods B has a shelf life of 30 days and is issued oldest batch
// first, so its receipts record batches and its issues draw on them.

#include "StockLedgerFixture.h"

#include "foundation/lists/DataExchange.h"
#include "reports/stock/StockReports.h"
#include "reports/stock/TFrmKlfx.h"
#include "reports/stock/TFrmShowKcpcslmx.h"
#include "shell/TFrmNavigate.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>

namespace batchreports {

using namespace stockledgers;

// Warehouse and position may be left out of the braces, as in {"B", "L3", date, 1}, and then are
// W1 and P1.
struct TLotLine {
    QString Part;
    QString Lot;
    QDate Produced;  // invalid: none
    double Qty;
    QString Wh = "W1";
    QString Pos = "P1";
};

class BatchReports : public StockLedgers {
protected:
    QDate D;

    void SetUp() override { StartBooks("ENGLISH"); }

    void StartBooks(const char* ALanguage) {
        StartIn(ALanguage);
        DaysNoticeExpired = 7;
        // A missing row gives an empty text and so an invalid date, which the next check catches.
        // A fatal failure in SetUp also keeps the test body from running.
        D = QDate::fromString(db.rows("select date_format(curdate(),'%Y-%m-%d')").value(0).value(0), "yyyy-MM-dd");
        ASSERT_TRUE(D.isValid());
        db.exec("update wz set shelflife=30,pickmode=1 where PartNumber='B'");
        TPostingContext ctx = Ctx();
        QString error;
        ASSERT_TRUE(posting::MakeBill(ctx, D.year(), D.month(), error)) << error.toStdString();
        At(D.year(), D.month(), D.day(), 9);
    }
    void TearDown() override {
        DaysNoticeExpired = 7;
        itemssuppliers = 0;
        StockLedgers::TearDown();
    }

    // A stock-in of lots, saved by its writer and posted.
    void ReceiveLots(const QString& no, const std::vector<TLotLine>& lines, const QString& supplier = {}) {
        // The unit price is 1, so each line's amount equals its quantity, and the header totals
        // are summed from the same lines: lots of 5 and 3 give 8 for both. Lines are numbered from
        // 1.
        ARKD d;
        d.RKDHZ.VoucherNO = no;
        d.RKDHZ.WarehouseInDate = D.toString("yyyy-MM-dd");
        d.RKDHZ.OperatDate = D.toString("yyyy-MM-dd") + " 08:00:00";
        d.RKDHZ._Operator = "Administrator";
        d.RKDHZ.SupplierNO = supplier;
        int n = 0;
        for (const TLotLine& line : lines) {
            RecRKD l;
            l.VoucherNO = no;
            l.NO = ++n;
            l.PartNumber = line.Part;
            l.UnitPrice = 1;
            l.Quantity = line.Qty;
            l.Amount = line.Qty;
            l.WarehouseCode = line.Wh;
            l.PositionCode = line.Pos;
            l.LotNo = line.Lot;
            // Without a production date the field keeps its initial value.
            if (line.Produced.isValid()) l.ProductionDate = line.Produced.toString("yyyy-MM-dd");
            d.RKDHZ.TotalQuantity += line.Qty;
            d.RKDHZ.TotalAmount += line.Qty;
            d.RKDS.push_back(l);
        }
        TDMStorage storage(*DM);
        QString error;
        // Posting goes by the document number, so the document has to be saved first.
        ASSERT_TRUE(storage.SaveRKD(d, true, error, false)) << error.toStdString();
        Post(no, vtRKD);
    }
    // The example: L3 received and issued to 0, then L1 (produced D-25, 5) and L2 (D-31, 3).
    void SeedLots() {
        // The issue names no lot. It is posted before RK2 arrives, when L3 is the only lot seeded,
        // so it takes exactly that one to 0.
        ReceiveLots("RK1", {{"B", "L3", D.addDays(-40), 1}});
        SaveStockOut("CK1", D, "B", 1);
        Post("CK1", vtCKD);
        ReceiveLots("RK2", {{"B", "L1", D.addDays(-25), 5}, {"B", "L2", D.addDays(-31), 3}});
    }

    static QStringList Sorted(QStringList AList) {
        AList.sort();
        return AList;
    }
    // Clicks the first visible column, since a hidden one has no rectangle to aim at. The row is
    // scrolled into view first because the click goes to a viewport position.
    static void ClickRow(TDBGridH* grid, int row) {
        int column = 0;
        while (column < grid->model()->columnCount() && grid->isColumnHidden(column)) ++column;
        grid->scrollTo(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
        QApplication::processEvents();
    }
    static void DoubleClickGridRow(TDBGridH* grid, int row) {
        // The single click scrolls to the row and makes it current; the double click then goes to
        // the same cell.
        ClickRow(grid, row);
        int column = 0;
        while (column < grid->model()->columnCount() && grid->isColumnHidden(column)) ++column;
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
        QApplication::processEvents();
    }
    // The pane's rows, "document|quantity".
    static QStringList Withdrawals(TFrmShowKcpcslmx* f) {
        QStringList rows;
        tarvik::data::TDataSet& q = f->Query2;
        // A query that is not open counts as an empty pane.
        if (!q.Active()) return rows;
        for (int r = 0; r < q.RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(q, r);
            rows << q.FieldByName("outvoucherno").DisplayText() + "|" + q.FieldByName("quantity").DisplayText();
        }
        return rows;
    }
    static void Click(QAbstractButton* AButton) {
        // Clicks near the left edge at half height, because a radio button or check box reacts
        // only over its mark and label, and the centre of a wide one can miss both.
        QTest::mouseClick(AButton, Qt::LeftButton, {}, QPoint(8, AButton->height() / 2));
        QApplication::processEvents();
    }
    // Runs the age analysis dialog from the menu; `answer` works the dialog.
    void RunKlfx(const std::function<void(TFrmKlfx*)>& answer) {
        // Registered before the menu click, since a modal dialog runs its own event loop and the
        // click does not return until it is closed.
        WhenModal<TFrmKlfx>(answer);
        ClickMenuItem("kcsjfx", "klfx");
        QApplication::processEvents();
    }
};

}  // namespace batchreports
