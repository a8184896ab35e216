// The stock-out detail and summary over posted stock-ins and stock-outs: the batches each line
// drew below the lines and the receipt a batch opens, the usage filter, customers masked and
// handed on by the summary's drill-down.

#include "StockInReportFixture.h"

#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFramePartnerFilter.h"
#include "documents/framework/VoucherOpener.h"
#include "platform/mysql/MyQuery.h"
#include "reports/TBatchPane.h"
#include "reports/stockdocs/TFrmShowCkhz.h"
#include "reports/stockdocs/TFrmShowCkmx.h"

#include <QComboBox>

namespace stock_out_report_test {

using namespace stockinreports;

namespace {

class StockOutReports : public StockInReports {
protected:
    void SetUp() override {
        StockInReports::SetUp();
        db.exec(QString("insert into pdate (System_Year,System_Month) values (%1,%2)")
                    .arg(thisMonth.year())
                    .arg(thisMonth.month()));
        posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(thisMonth), 50);
        // B is drawn from its batches oldest first; C keeps no batches. Their uses: B step 1,
        // C step 2, A none.
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,PickMode,step) values "
                "('B','Batch bolt','pcs',5,1,1),('C','Nut','pcs',1,0,2)");
        db.exec("update wz set step=0 where PartNumber='A'");
        // Moving average cost: a line drawn from two receipts stays one line.
        db.exec("update hw set PriceMode=3");
        db.exec("insert into customer (CustomerNO,CropName,owner) values ('C\"1','Quote works','someone'),"
                "('C2','Own works','Administrator')");
    }
    // The batches the lot receipts bring in: L4 twice by two stock-ins (the later one with the
    // lower number), L5 between them; then CK001 draws B 3 (L4 2 of RK010, L5 1), C 1, B 1.
    void SeedBatches() {
        Save("RK010", thisMonth, "B", 2, 5, "W1", "P1", {}, {}, "L4");
        Post("RK010", QDateTime(thisMonth, QTime(8, 0)));
        Save("RK011", thisMonth.addDays(1), "B", 5, 5, "W1", "P1", {}, {}, "L5");
        Post("RK011", QDateTime(thisMonth.addDays(1), QTime(8, 0)));
        Save("RK009", thisMonth.addDays(2), "B", 3, 5, "W1", "P1", {}, {}, "L4");
        Post("RK009", QDateTime(thisMonth.addDays(2), QTime(8, 0)));
        Save("RK012", thisMonth, "C", 10, 1, "W1", "P1");
        Post("RK012", QDateTime(thisMonth, QTime(8, 0)));
        SaveStockOut("CK001", thisMonth.addDays(3), {{"B", 3}, {"C", 1}, {"B", 1}});
    }
    // Makes the row current with the mouse, as the operator does.
    static void ClickRow(TBaseDataViewForm* f, int row) {
        TDBGridH* grid = f->DBGrid1;
        int column = 0;
        while (column < grid->model()->columnCount() && grid->isColumnHidden(column)) ++column;
        grid->scrollTo(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
        QApplication::processEvents();
    }
    static int LineRow(TBaseDataViewForm* f, int no) {
        tarvik::data::TDataSet* ds = f->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            if (ds->FieldByName("No").AsInteger() == no) return r;
        }
        return -1;
    }
    // A purchase receipt of one line of the goods with its lot into W1/P1 at 5 and 13 % tax,
    // saved by the writer and posted.
    void Receipt(const QString& no, const QDate& date, const QString& part, double qty, const QString& lot) {
        db.exec("insert ignore into gfdw (SupplierNo,CropName,owner) values ('S1','Own works','Administrator')");
        ACGRKD d;
        auto& h = d.CGRKDHZ;
        h.VoucherNo = no;
        h.SupplierNo = "S1";
        h.Currency = "USD";
        h.ExchangeRate = 1;
        h.WarehouseInDate = date.toString("yyyy-MM-dd");
        h.OperatDate = date.toString("yyyy-MM-dd") + " 08:00:00";
        h._Operator = "Administrator";
        RecPUR_IN l;
        l.VoucherNO = no;
        l.NO = 1;
        l.PartNumber = part;
        l.TaxRate = 0.13;
        l.Quantity = qty;
        l.NoTaxCostPrice = 5;
        l.TaxCostPrice = 5.65;
        l.FCNoTaxCostPrice = 5;
        l.NoTaxAmount = qty * 5;
        l.Tax = l.NoTaxAmount * 0.13;
        l.ActualAmount = l.NoTaxAmount + l.Tax;
        l.RemainingQuantity = qty;
        l.WarehouseCode = "W1";
        l.PositionCode = "P1";
        l.LotNo = lot;
        h.TotalQuantity = qty;
        h.NoTaxTotalAmount = l.NoTaxAmount;
        h.TotalTax = l.Tax;
        h.TotalAmount = l.ActualAmount;
        d.CGRKDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveCGRKD(d, true, error)) << error.toStdString();
        Post(no, QDateTime(date, QTime(8, 0)), vtCGRKD);
    }
    // Double-clicks the batch row of the lot in the pane.
    static void DoubleClickBatch(TBatchPane* pane, const QString& lot) {
        int row = -1;
        for (int r = 0; r < pane->Query2.RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(pane->Query2, r);
            if (pane->Query2.FieldByName("LotNo").AsString() == lot) row = r;
        }
        ASSERT_GE(row, 0) << lot.toStdString();
        TDBGridH* batches = pane->DBGridBatchList;
        int column = 0;
        while (column < batches->model()->columnCount() && batches->isColumnHidden(column)) ++column;
        const QPoint at = batches->visualRect(batches->model()->index(row, column)).center();
        QTest::mouseClick(batches->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(batches->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    static QStringList Batches(TFrmShowCkmx* f) {
        QStringList rows;
        TListQuery& q = f->Batches->Query2;
        for (int r = 0; q.Active() && r < q.RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(q, r);
            rows << q.FieldByName("LotNo").AsString() + "|" + q.FieldByName("Quantity").DisplayText();
        }
        rows.sort();
        return rows;
    }
};

TEST_F(StockOutReports, EachLineShowsTheBatchesItDrewAndABatchOpensTheReceiptThatCreatedIt) {
    SeedBatches();
    TFrmShowCkmx* f = OpenFromMenu<TFrmShowCkmx>("ckmx");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->DataSource1()->RecordCount(), 3);
    TBatchPane* pane = f->Batches;

    ClickRow(f, LineRow(f, 1));
    EXPECT_EQ(Batches(f), (QStringList{"L4|2.00", "L5|1.00"}));
    EXPECT_TRUE(pane->PanelDetail->isVisible());
    EXPECT_TRUE(pane->btnSHBatchList->isEnabled());

    // L4 was created by RK010, not by RK009 that names the same lot.
    TDBGridH* batches = pane->DBGridBatchList;
    for (const QString lot : {"L4", "L5"}) {
        int row = -1;
        for (int r = 0; r < pane->Query2.RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(pane->Query2, r);
            if (pane->Query2.FieldByName("LotNo").AsString() == lot) row = r;
        }
        ASSERT_GE(row, 0);
        int column = 0;
        while (column < batches->model()->columnCount() && batches->isColumnHidden(column)) ++column;
        const QPoint at = batches->visualRect(batches->model()->index(row, column)).center();
        QTest::mouseClick(batches->viewport(), Qt::LeftButton, {}, at);
        const qsizetype before = Windows<TFrmIN>().size();
        QTest::mouseDClick(batches->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(WaitFor([before] { return Windows<TFrmIN>().size() == before + 1; }, 10000)) << lot.toStdString();
        EXPECT_EQ(Windows<TFrmIN>().back()->nowStatus, TEditStatus::desBrow);
        EXPECT_EQ(Windows<TFrmIN>().back()->EdtDjbh->text(), lot == "L4" ? "RK010" : "RK011");
        FrmMain->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
        QApplication::processEvents();
    }

    // A line without batches hides the pane and disables its button; the next line with
    // batches shows them again.
    ClickRow(f, LineRow(f, 2));
    EXPECT_TRUE(Batches(f).isEmpty());
    EXPECT_FALSE(pane->PanelDetail->isVisible());
    EXPECT_FALSE(pane->btnSHBatchList->isEnabled());
    ClickRow(f, LineRow(f, 3));
    EXPECT_EQ(Batches(f), QStringList{"L5|1.00"});
    EXPECT_TRUE(pane->PanelDetail->isVisible());

    // The button folds the pane away; the next line with batches shows it again.
    QTest::mouseClick(pane->btnSHBatchList, Qt::LeftButton);
    EXPECT_FALSE(pane->PanelDetail->isVisible());
    ClickRow(f, LineRow(f, 1));
    EXPECT_TRUE(pane->PanelDetail->isVisible());
}

// The pane's statement goes out when the line moves and is answered once the grid shows the
// line. A move made by the program, not the grid, shows its line's batches at the next turn of
// the event loop; of two such moves only the last one's are shown; and another statement on
// the connection while the pane's is out gets its own answer.
TEST_F(StockOutReports, AMoveByTheProgramShowsItsLinesBatchesAtTheNextTurnOfTheEventLoop) {
    SeedBatches();
    TFrmShowCkmx* f = OpenFromMenu<TFrmShowCkmx>("ckmx");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->DataSource1()->RecordCount(), 3);
    TBatchPane* pane = f->Batches;
    tarvik::data::TDataSet& lines = *f->DataSource1();
    ClickRow(f, LineRow(f, 2));
    ASSERT_TRUE(Batches(f).isEmpty());

    lines.SetRecNo(LineRow(f, 3) + 1);
    tarvik::mysql::TMyQuery other(DM->dmglobal);
    other.Open("select 41+1");
    EXPECT_EQ(other.Value(0, 0).AsInteger(), 42);
    QApplication::processEvents();
    EXPECT_EQ(Batches(f), QStringList{"L5|1.00"});
    EXPECT_TRUE(pane->PanelDetail->isVisibleTo(f));

    lines.SetRecNo(LineRow(f, 2) + 1);
    lines.SetRecNo(LineRow(f, 1) + 1);
    QApplication::processEvents();
    EXPECT_EQ(Batches(f), (QStringList{"L4|2.00", "L5|1.00"}));
    EXPECT_TRUE(pane->btnSHBatchList->isEnabled());
}

// Each Down key moves the lines' data set to the grid's new row and reads that line's batches
// once: the batch grid hears of them in one notice, not once for closing, opening and loading.
TEST_F(StockOutReports, EachDownKeyReadsTheNewLinesBatchesOnceWithTheDataSetOnTheGridsRow) {
    SeedBatches();
    TFrmShowCkmx* f = OpenFromMenu<TFrmShowCkmx>("ckmx");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->DataSource1()->RecordCount(), 3);
    TBatchPane* pane = f->Batches;
    ClickRow(f, 0);
    TDBGridH* grid = f->DBGrid1;
    grid->setFocus();
    int notices = 0;
    const int observer = pane->Query2.AddObserver([&](tarvik::data::TDataEvent e, int) {
        if (e == tarvik::data::TDataEvent::DataSetChange) ++notices;
    });
    const auto lineOf = [f] { return f->DataSource1()->FieldByName("No").AsInteger(); };
    for (int row = 1; row < 3; ++row) {
        notices = 0;
        const QString before = pane->Query2.SQL;
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(grid->currentIndex().row(), row);
        EXPECT_EQ(f->DataSource1()->RecNo(), row + 1);
        EXPECT_EQ(notices, 1) << row;
        EXPECT_NE(pane->Query2.SQL, before);
        EXPECT_TRUE(pane->Query2.SQL.endsWith(QString("batchtrace.no=%1").arg(lineOf()))) << pane->Query2.SQL.toStdString();
        // Line 2 (the nut) drew none: the pane hides; the others show what they drew.
        EXPECT_EQ(pane->PanelDetail->isVisibleTo(f), lineOf() != 2) << lineOf();
        EXPECT_EQ(Batches(f).isEmpty(), lineOf() == 2) << lineOf();
    }
    pane->Query2.RemoveObserver(observer);
}

TEST_F(StockOutReports, TheUsageItemsKeepTheGoodsOfTheirStep) {
    SeedBatches();
    Save("RK013", thisMonth, "A", 5, 5, "W1", "P1");
    Post("RK013", QDateTime(thisMonth, QTime(8, 0)));
    SaveStockOut("CK002", thisMonth.addDays(3), {{"A", 1}});
    TFrmShowCkmx* f = OpenFromMenu<TFrmShowCkmx>("ckmx");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->cboStep->count(), 3);
    EXPECT_EQ(f->cboStep->itemText(1), "Process step");
    EXPECT_EQ(f->cboStep->itemText(2), "Tool");
    const QStringList fields{"VoucherNO", "No", "PartNumber"};
    struct {
        int item;
        QStringList rows;
    } cases[] = {{1, {"CK001|1|B", "CK001|3|B"}},
                 {2, {"CK001|2|C"}},
                 {0, {"CK001|1|B", "CK001|2|C", "CK001|3|B", "CK002|1|A"}}};
    for (const auto& c : cases) {
        f->cboStep->setCurrentIndex(c.item);
        QApplication::processEvents();
        EXPECT_EQ(Rows(f, fields), c.rows) << c.item;
    }
}

TEST_F(StockOutReports, CustomersOfOtherOwnersAreMaskedAndAQuotedCustomerSurvivesTheDrillDown) {
    SeedBatches();
    SaveStockOut("CK003", thisMonth.addDays(4), {{"C", 2}}, "C\"1");
    SaveStockOut("CK004", thisMonth.addDays(4), {{"C", 3}}, "C2");
    CurrentUser.ViewSelfCustomer = 1;
    TFrmShowCkmx* d = OpenFromMenu<TFrmShowCkmx>("ckmx");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Rows(d, {"VoucherNO", "customerName"}),
              (QStringList{"CK001|", "CK001|", "CK001|", "CK003|***", "CK004|Own works"}));
    CurrentUser.ViewSelfCustomer = 0;

    TFrmShowCkhz* s = OpenFromMenu<TFrmShowCkhz>("ckhz");
    ASSERT_NE(s, nullptr);
    s->Engine().FrameCustomerFilter1->edtCustomer->setText("C\"1 - Quote works");
    s->Engine().FrameCustomerFilter1->edtCustomerSetValue(s->Engine().FrameCustomerFilter1->edtCustomer);
    QTest::mouseClick(s->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Rows(s, {"PartNumber", "Quantity"}), QStringList{"C|2.00"});
    DoubleClickRow(s, RowOf(s, "PartNumber", "C"));
    ASSERT_EQ(Windows<TFrmShowCkmx>().size(), 2);
    TFrmShowCkmx* drilled = Windows<TFrmShowCkmx>().back();
    EXPECT_EQ(drilled->Conditions[20], "ckd.PartNumber=\"C\"");
    EXPECT_EQ(Rows(drilled, {"VoucherNO", "CustomerNO"}), QStringList{"CK003|C\"1"});
}

// A lot brought in by a purchase receipt opens that receipt (its editor recorded while the
// purchase receipt editor is not there), not the later receipt with a lower number that names
// the same lot; a lot of a stock-in opens the stock-in.
TEST_F(StockOutReports, ABatchOfAPurchaseReceiptOpensTheReceiptThatCreatedIt) {
    Receipt("PI05", thisMonth, "B", 2, "L4");
    Save("RK011", thisMonth.addDays(1), "B", 5, 5, "W1", "P1", {}, {}, "L5");
    Post("RK011", QDateTime(thisMonth.addDays(1), QTime(8, 0)));
    Receipt("PI01", thisMonth.addDays(2), "B", 3, "L4");
    SaveStockOut("CK001", thisMonth.addDays(3), {{"B", 3}});
    const TVoucherClassRow* row = VoucherClassFor(vtCGRKD, bmultwpinvoucher, bmultbatch);
    ASSERT_NE(row, nullptr);
    const QString name = QString::fromLatin1(row->ClassName);
    QStringList opened;
    RegisterVoucherEditor(name, [&opened](CMD cmd, const QString& no) {
        opened << QString("%1 %2").arg(int(cmd)).arg(no);
        return nullptr;
    });
    TFrmShowCkmx* f = OpenFromMenu<TFrmShowCkmx>("ckmx");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->DataSource1()->RecordCount(), 1);
    ClickRow(f, 0);
    EXPECT_EQ(Batches(f), (QStringList{"L4|2.00", "L5|1.00"}));
    DoubleClickBatch(f->Batches, "L4");
    EXPECT_EQ(opened, QStringList{QString("%1 PI05").arg(int(CMD::cmdVIEW))});
    DoubleClickBatch(f->Batches, "L5");
    EXPECT_TRUE(WaitFor([] { return Windows<TFrmIN>().size() == 1; }, 10000));
    if (!Windows<TFrmIN>().isEmpty()) {
        EXPECT_EQ(Windows<TFrmIN>().back()->EdtDjbh->text(), "RK011");
    }
    RegisterVoucherEditor(name, {});
    EXPECT_EQ(opened.size(), 1);
}

// While the places are merged a summary row adds up every place: its drill-down hands on
// none, so the detail shows the whole row.
TEST_F(StockOutReports, MergedSummaryRowHandsNoPlaceToTheDetail) {
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W2','P3','Bin')");
    DM->LoadPosition(true);
    Save("RK014", thisMonth, "A", 10, 5, "W1", "P1");
    Save("RK015", thisMonth, "A", 10, 5, "W2", "P2");
    for (const char* no : {"RK014", "RK015"}) Post(no, QDateTime(thisMonth, QTime(8, 0)));
    SaveStockOut("CK005", thisMonth.addDays(1), {{"A", 2}});
    // A second stock-out of A from W2/P2.
    {
        ACKD d;
        d.CKDHZ.VoucherNO = "CK006";
        d.CKDHZ.WarehouseOutDate = thisMonth.addDays(1).toString("yyyy-MM-dd");
        d.CKDHZ.OperatDate = d.CKDHZ.WarehouseOutDate + " 10:00:00";
        d.CKDHZ._Operator = "Administrator";
        RecCKD l;
        l.VoucherNO = "CK006";
        l.No = 1;
        l.PartNumber = "A";
        l.UnitPrice = 5;
        l.Quantity = 3;
        l.Amount = 15;
        l.WarehouseCode = "W2";
        l.PositionCode = "P2";
        d.CKDHZ.TotalQuantity = 3;
        d.CKDHZ.TotalAmount = 15;
        d.CKDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveCKD(d, true, error, false)) << error.toStdString();
        Post("CK006", QDateTime(thisMonth.addDays(1), QTime(11, 0)), vtCKD);
    }
    TFrmShowCkhz* s = OpenFromMenu<TFrmShowCkhz>("ckhz");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Rows(s, {"PartNumber", "Quantity"}), (QStringList{"A|2.00", "A|3.00"}));
    QTest::mouseClick(s->chkNoGroupWhse, Qt::LeftButton);
    EXPECT_EQ(Rows(s, {"PartNumber", "Quantity"}), QStringList{"A|5.00"});
    DoubleClickRow(s, RowOf(s, "PartNumber", "A"));
    ASSERT_EQ(Windows<TFrmShowCkmx>().size(), 1);
    TFrmShowCkmx* d = Windows<TFrmShowCkmx>().back();
    EXPECT_EQ(d->Conditions[20], "ckd.PartNumber=\"A\"");
    EXPECT_TRUE(d->Engine().FrameWarehouseFilter1->cboKF->KeyText().isEmpty());
    EXPECT_TRUE(d->Engine().FrameWarehouseFilter1->cboHw->KeyText().isEmpty());
    EXPECT_EQ(Rows(d, {"VoucherNO", "Quantity"}), (QStringList{"CK005|2.00", "CK006|3.00"}));
}

}  // namespace

} // namespace stock_out_report_test
