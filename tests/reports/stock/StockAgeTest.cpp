// The stock age analysis: the dialog's defaults, day labels and refusals; the bands of the
// report by production date; the warehouses the operator may read; the drill-down to the batch
// report.

#include "BatchReportFixture.h"

namespace stock_age_test {

using namespace batchreports;

namespace {

// D, which the base fixture supplies, is the day the ages are counted from. A test seeds stock,
// narrows the warehouse rights if it needs to, drives the dialog through RunByProduction and then
// reads the opened window.
class StockAge : public BatchReports {
protected:
    // Goods C, issued oldest batch first: batches of 1, 2, 4 … 64 produced D, D-30, D-31, D-60,
    // D-61, D-360 and D-361 in W1, one of 128 produced after the cut-off, and one of 256 produced
    // D in W2.
    void SeedAges() {
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,I_CATG_ID,pickmode,shelflife) values "
                "('C','Washer','pcs',1,0,1,900)");
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W2','Cold')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W2','P2','Rack')");
        // The rows above went straight into the database, so the data module loads its lists again
        // before a receipt names W2 and P2.
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
        // The ages sit on both sides of the band limits: 30 is the last day of the first band and
        // 31 the first of the second. No age lies between 91 and 180, which leaves that band
        // empty.
        const int back[] = {0, 30, 31, 60, 61, 360, 361};
        std::vector<TLotLine> lines;
        double q = 1;
        // Doubling the quantity makes every sum tell which batches are in it: 12 can only be 4 +
        // 8.
        for (int i = 0; i < 7; ++i, q *= 2) lines.push_back({"C", QString("A%1").arg(i), D.addDays(-back[i]), q});
        lines.push_back({"C", "A7", D.addDays(5), 128});
        ReceiveLots("RK9", lines);
        ReceiveLots("RK10", {{"C", "W", D, 256, "W2", "P2"}});
    }
    // The operator may read only the warehouses listed.
    void ReadableOnly(const QStringList& AWarehouses) {
        // Deleting first makes a second call replace the list instead of adding to it.
        db.exec(QString("delete from wr where ID=%1").arg(CurrentUser.ID));
        // The ZZ row grants nothing, but it leaves the operator with a row in wr even when
        // AWarehouses is empty.
        db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'ZZ',0,0)").arg(CurrentUser.ID));
        for (const QString& w : AWarehouses)
            db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'%2',1,1)").arg(CurrentUser.ID).arg(w));
        DM->LoadWarehouseRights();
        DM->GetReadableWarehouseList(true);
    }
    // The dialog with production dates, OK; the report it opened.
    TFrmShowKlfx* RunByProduction(const std::function<void(TFrmKlfx*)>& AChange = {}) {
        // Counted beforehand, so that a report already open is not taken for the new one.
        const qsizetype before = Windows<TFrmShowKlfx>().size();
        RunKlfx([AChange](TFrmKlfx* dlg) {
            // AChange is empty by default, and calling an empty std::function would throw.
            if (AChange) AChange(dlg);
            Click(dlg->rbProDate);
            QTest::mouseClick(dlg->BitBtn1, Qt::LeftButton);
        });
        // Null means that no report opened within ten seconds; callers assert on it before using
        // the window.
        if (!WaitFor([before] { return Windows<TFrmShowKlfx>().size() > before; }, 10000)) return nullptr;
        return Windows<TFrmShowKlfx>().back();
    }
    static QStringList Titles(TBaseDataViewForm* f) {
        QStringList titles;
        // Columns are looked up by field name, so the titles come in band order wherever the
        // columns stand in the grid.
        for (const QString& field : TFrmShowKlfx::BandFields())
            titles << f->DBGrid1->Columns(f->DBGrid1->ToColIdx(field))->TitleCaption();
        return titles;
    }
};

TEST_F(StockAge, TheDialogProposesTheBusinessDateAndItsBandsInDays) {
    QStringList dates, labels;
    RunKlfx([&](TFrmKlfx* dlg) {
        for (QDateEdit* p : dlg->Pickers) dates << p->date().toString("yyyy-MM-dd");
        // The labels are read as from/to pairs, band by band; the last band has only a lower
        // bound, which makes eleven.
        for (QLabel* l : {dlg->Label13, dlg->Label3, dlg->Label15, dlg->Label5, dlg->Label17, dlg->Label7, dlg->Label19,
                          dlg->Label9, dlg->Label21, dlg->Label11, dlg->Label23})
            labels << l->text();
        EXPECT_TRUE(dlg->rbKADate->isChecked());
        QTest::mouseClick(dlg->BitBtn2, Qt::LeftButton);
    });
    QStringList expected;
    for (int back : {0, 30, 60, 90, 180, 360}) expected << D.addDays(-back).toString("yyyy-MM-dd");
    EXPECT_EQ(dates, expected);
    EXPECT_EQ(labels, (QStringList{"1", "30", "31", "60", "61", "90", "91", "180", "181", "360", "361"}));
    EXPECT_TRUE(Windows<TFrmShowKlfx>().isEmpty());
}

TEST_F(StockAge, BatchesFallIntoExactlyOneBandByProductionDate) {
    SeedAges();
    ReadableOnly({"W1"});
    TFrmShowKlfx* f = RunByProduction();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FDateField, "ProductionDate");
    EXPECT_FALSE(f->FrameDateTimeSearch1->isVisible());
    // 1+2, 4+8, 16, none (blank), 32, 64; 128 after the cut-off only in the total; W2's 256 not read.
    EXPECT_EQ(Rows(f, {"partnumber", "d1_30", "d31_60", "d61_90", "d91_180", "d181_360", "d361_More", "Quantity"}),
              QStringList{"C|3.00|12.00|16.00||32.00|64.00|255.00"});
    // The bands add up to 3 + 12 + 16 + 32 + 64 = 127; the 128 produced after the cut-off brings
    // the total to 255.
    EXPECT_EQ(Total(f, "Quantity"), "255.00");
    EXPECT_EQ(Titles(f), (QStringList{"1-30 days", "31-60 days", "61-90 days", "91-180 days", "181-360 days",
                                      "361 days and more"}));
    // Every warehouse readable: W2's batch counts too.
    ReadableOnly({"W1", "W2"});
    // The open window is refreshed, not reopened: W2's 256 lifts the first band from 3 to 259 and
    // the total from 255 to 511.
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Rows(f, {"partnumber", "d1_30", "Quantity"}), QStringList{"C|259.00|511.00"});
}

TEST_F(StockAge, ALimitNotEarlierThanTheOneBeforeIsRefusedWithTheDialogOpen) {
    QStringList boxes;
    bool stillOpen = false, focused = false;
    RunKlfx([&](TFrmKlfx* dlg) {
        // Both limits now fall on D-30, the closest case that must be refused: equal, not just
        // later.
        dlg->DateTimePicker3->setDate(dlg->DateTimePicker2->date());
        // The handler has to be in place before the click, because the modal box holds up the
        // click until it is accepted.
        WhenModal<QMessageBox>([&boxes](QMessageBox* box) {
            boxes << box->text();
            box->accept();
        });
        QTest::mouseClick(dlg->BitBtn1, Qt::LeftButton);
        QApplication::processEvents();
        stillOpen = dlg->isVisible();
        // hasFocus() needs an active window, which a test run may not have; focusWidget() names
        // the dialog's focused child even without one.
        focused = dlg->DateTimePicker3->hasFocus() || dlg->focusWidget() == dlg->DateTimePicker3;
        QTest::mouseClick(dlg->BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(boxes, QStringList{GetLangString("rqjqbd")});
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(focused);
    EXPECT_TRUE(Windows<TFrmShowKlfx>().isEmpty());
}

TEST_F(StockAge, ALaterCutOffShiftsTheDayLabelsAndTheColumnTitles) {
    QStringList labels;
    TFrmShowKlfx* f = RunByProduction([&labels](TFrmKlfx* dlg) {
        dlg->DateTimePicker1->setDate(dlg->DateTimePicker1->date().addDays(10));
        for (QLabel* l : {dlg->Label13, dlg->Label3, dlg->Label15, dlg->Label5, dlg->Label17, dlg->Label7, dlg->Label19,
                          dlg->Label9, dlg->Label21, dlg->Label11, dlg->Label23})
            labels << l->text();
    });
    // Only the cut-off moves and the limits stay, so each age grows by ten: from D+10 back to D-30
    // is 40 days.
    EXPECT_EQ(labels, (QStringList{"1", "40", "41", "70", "71", "100", "101", "190", "191", "370", "371"}));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FDate1.date(), D.addDays(10));
    EXPECT_EQ(Titles(f), (QStringList{"1-40 days", "41-70 days", "71-100 days", "101-190 days", "191-370 days",
                                      "371 days and more"}));
}

// The same double click is tried twice, first with the right withdrawn and then with it granted,
// so only the right can explain the different outcome.
TEST_F(StockAge, TheDrillDownOpensTheGoodsBatchesOnlyWithTheRightToThem) {
    SeedAges();
    TFrmShowKlfx* f = RunByProduction();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->DataSource1()->RecordCount(), 1);
    QStringList boxes;
    CurrentUser.StockQuantityDetail = 0;
    WhenModal<QMessageBox>([&boxes](QMessageBox* box) {
        boxes << box->text();
        box->accept();
    });
    DoubleClickRow(f, 0);
    EXPECT_EQ(boxes, QStringList{GetLangString("NoRightPlsContactAdmin")});
    EXPECT_TRUE(Windows<TFrmShowKcpcslmx>().isEmpty());
    CurrentUser.StockQuantityDetail = 1;
    DoubleClickRow(f, 0);
    ASSERT_TRUE(WaitFor([] { return Windows<TFrmShowKcpcslmx>().size() == 1; }, 10000));
    TFrmShowKcpcslmx* batches = Windows<TFrmShowKcpcslmx>().front();
    EXPECT_EQ(batches->Conditions[9], "kcmx.partnumber=\"C\"");
    // Nine batches: eight from RK9, among them the one produced after the cut-off, and one from
    // RK10 in W2, as no warehouse limit is set here.
    EXPECT_EQ(Rows(batches, {"PartNumber"}), QStringList(9, "C"));
}

}  // namespace

} // namespace stock_age_test
