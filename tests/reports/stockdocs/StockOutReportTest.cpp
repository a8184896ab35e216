// The stock-out detail and summary over posted stock-ins and stock-outs: the batches each line
// drew below the lines and the receipt a batch opens, the usage filter, customers masked and
// handed on by the summary's drill-down.

#include "StockInReportFixture.h"

#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFramePartnerFilter.h"
#include "reports/TBatchPane.h"
#include "reports/stockdocs/TFrmShowCkhz.h"
#include "reports/stockdocs/TFrmShowCkmx.h"

#include <QComboBox>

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

}  // namespace
