// The batch stock report: its batches and expiry boxes, the expiry-notice window kept in the
// settings, the withdrawals pane and the documents it opens, the zero-batch boundary, the
// supplier of a batch, Save-as and the navigation page's expiry cells.

#include "BatchReportFixture.h"

#include "platform/ini/TMemIniFile.h"

namespace batch_report_test {

using namespace batchreports;

namespace {

TEST_F(BatchReports, OpensOnStockedBatchesAndNarrowsToThoseAboutToExpireOrExpired) {
    SeedLots();
    TFrmShowKcpcslmx* f = OpenFromMenu<TFrmShowKcpcslmx>("kcslmx");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->FrameDateTimeSearch1->isVisible());
    EXPECT_TRUE(f->CheckBox1->isChecked());
    EXPECT_FALSE(f->chkAboutToShelflife->isChecked());
    EXPECT_FALSE(f->chkOverShelflife->isChecked());
    EXPECT_EQ(f->edtDays->text(), "7");
    EXPECT_EQ(Sorted(Rows(f, {"LotNo", "Quantity"})), (QStringList{"L1|5.00", "L2|3.00"}));
    {
        const tarvik::data::TDataSet::TRecordScope s(*f->DataSource1(), RowOf(f, "LotNo", "L1"));
        EXPECT_EQ(f->DataSource1()->FieldByName("EXPDate").AsDateTime().date(), D.addDays(5));
    }
    EXPECT_EQ(Total(f, "Quantity"), "8.00");

    Click(f->chkAboutToShelflife);
    EXPECT_EQ(Rows(f, {"LotNo"}), QStringList{"L1"});
    Click(f->chkOverShelflife);
    EXPECT_FALSE(f->chkAboutToShelflife->isChecked());
    EXPECT_EQ(Rows(f, {"LotNo"}), QStringList{"L2"});
    Click(f->chkAboutToShelflife);
    EXPECT_FALSE(f->chkOverShelflife->isChecked());
    EXPECT_EQ(Rows(f, {"LotNo"}), QStringList{"L1"});
    // Unticked both: every stocked batch again; zero batches shown when asked for.
    Click(f->chkAboutToShelflife);
    EXPECT_EQ(Rows(f, {"LotNo"}).size(), 2);
    Click(f->CheckBox1);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Sorted(Rows(f, {"LotNo"})), (QStringList{"L1", "L2", "L3"}));
}

TEST_F(BatchReports, TheDaysStepBetweenZeroAndAHundredAndAChangedValueIsKeptOnClose) {
    SeedLots();
    TFrmShowKcpcslmx* f = OpenFromMenu<TFrmShowKcpcslmx>("kcslmx");
    ASSERT_NE(f, nullptr);
    f->edtDays->setFocus();
    f->edtDays->selectAll();
    QTest::keyClicks(f->edtDays, "1x5");
    EXPECT_EQ(f->edtDays->text(), "15");
    QTest::mouseClick(f->UpDown1Up, Qt::LeftButton);
    QTest::mouseClick(f->UpDown1Down, Qt::LeftButton);
    EXPECT_EQ(f->edtDays->text(), "15");
    f->close();
    QApplication::processEvents();
    EXPECT_EQ(DaysNoticeExpired, 15);
    EXPECT_EQ(TMemIniFile(StockIniFileName()).ReadInteger("switch", "DaysNoticeExpired", 0), 15);
    TFrmShowKcpcslmx* next = OpenFromMenu<TFrmShowKcpcslmx>("kcslmx");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->edtDays->text(), "15");
    // The steps stop at the ends.
    next->edtDays->setText("100");
    QTest::mouseClick(next->UpDown1Up, Qt::LeftButton);
    EXPECT_EQ(next->edtDays->text(), "100");
    next->edtDays->setText("0");
    QTest::mouseClick(next->UpDown1Down, Qt::LeftButton);
    EXPECT_EQ(next->edtDays->text(), "0");
    // Text that is no whole number counts as 0 days: only batches expiring today.
    next->edtDays->setText("-");
    EXPECT_EQ(next->Days(), 0);
}

TEST_F(BatchReports, ThePaneShowsTheWithdrawalsOfTheBatchWithATotalAndOpensTheirDocuments) {
    SeedLots();
    SaveStockOut("CK2", D, "B", 2);
    Post("CK2", vtCKD);
    SaveDelivery("XS1", D, "B", 1);
    Post("XS1", vtXSCKD);
    QStringList opened;
    const auto record = [&opened](TVoucherType type) {
        const TVoucherClassRow* row = VoucherClassFor(type, bmultwpinvoucher, bmultbatch);
        ASSERT_NE(row, nullptr);
        RegisterVoucherEditor(QString::fromLatin1(row->ClassName), [&opened, type](CMD cmd, const QString& no) {
            opened << QString("%1 %2 %3").arg(int(type)).arg(int(cmd)).arg(no);
            return nullptr;
        });
    };
    record(vtCKD);
    record(vtRKD);
    TFrmShowKcpcslmx* f = OpenFromMenu<TFrmShowKcpcslmx>("kcslmx");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->PanelDetail->isVisible());
    const int l1 = RowOf(f, "LotNo", "L1");
    ASSERT_GE(l1, 0);
    ClickRow(f->DBGrid1, l1);
    EXPECT_EQ(Rows(f, {"Quantity"}).value(l1), "2.00");
    EXPECT_EQ(Withdrawals(f), (QStringList{"CK2|2.00", "XS1|1.00", "Total|3.00"}));
    // The totals row opens nothing; the stock-out row opens the stock-out.
    DoubleClickGridRow(f->DBGridOutList, 2);
    EXPECT_TRUE(opened.isEmpty());
    DoubleClickGridRow(f->DBGridOutList, 0);
    EXPECT_EQ(opened, QStringList{QString("%1 %2 CK2").arg(int(vtCKD)).arg(int(CMD::cmdVIEW))});
    // The batch opens the stock-in that brought it.
    opened.clear();
    DoubleClickGridRow(f->DBGrid1, l1);
    EXPECT_EQ(opened, QStringList{QString("%1 %2 RK2").arg(int(vtRKD)).arg(int(CMD::cmdVIEW))});
    // L2 was drawn by nothing: the totals row alone (a zero sum shows blank, as the grids show zeros).
    ClickRow(f->DBGrid1, RowOf(f, "LotNo", "L2"));
    EXPECT_EQ(Withdrawals(f), QStringList{"Total|"});
    // The button folds the pane away and back.
    QTest::mouseClick(f->btnSHBatchList, Qt::LeftButton);
    EXPECT_FALSE(f->PanelDetail->isVisible());
    QTest::mouseClick(f->btnSHBatchList, Qt::LeftButton);
    EXPECT_TRUE(f->PanelDetail->isVisible());
    for (TVoucherType type : {vtCKD, vtRKD})
        RegisterVoucherEditor(QString::fromLatin1(VoucherClassFor(type, bmultwpinvoucher, bmultbatch)->ClassName), {});
}

// A batch is left out exactly when its quantity rounds to 0 at the quantity decimals, and the
// condition is the pair of ranges the key on the quantity answers.
TEST_F(BatchReports, ABatchIsListedExactlyWhenItsQuantityRoundsToNonZero) {
    db.exec("insert into kcmx (LotNo,ProductionDate,StockingDate,PartNumber,WarehouseCode,PositionCode,Quantity) values "
            "('Z1',curdate(),now(),'B','W1','P1',0.005),('Z2',curdate(),now(),'B','W1','P1',0.00499),"
            "('Z3',curdate(),now(),'B','W1','P1',-0.005),('Z4',curdate(),now(),'B','W1','P1',-0.00499)");
    TFrmShowKcpcslmx* f = OpenFromMenu<TFrmShowKcpcslmx>("kcslmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Sorted(Rows(f, {"LotNo"})), (QStringList{"Z1", "Z3"}));
    EXPECT_TRUE(f->Query1.SQL.contains("(kcmx.Quantity>=0.005 or kcmx.Quantity<=-0.005)")) << f->Query1.SQL.toStdString();
    FormatQtyFloat = 3;
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Sorted(Rows(f, {"LotNo"})), (QStringList{"Z1", "Z2", "Z3", "Z4"}));
    FormatQtyFloat = 0;
    EXPECT_EQ(TFrmShowKcpcslmx::NonZeroCondition(), "(kcmx.Quantity>=0.5 or kcmx.Quantity<=-0.5)");
}

// With the receipts' suppliers a batch shows the supplier of the receipt that created it, once,
// whatever other receipts name its lot; a transferred batch takes a receipt of its goods and lot.
TEST_F(BatchReports, ABatchShowsTheSupplierOfItsOwnReceiptOnce) {
    db.exec("insert into gfdw (SupplierNO,CropName) values ('S1','First supply'),('S2','Second supply')");
    db.exec("update wz set SupplierNo='S2' where PartNumber='B'");
    ReceiveLots("RK7", {{"B", "L7", D.addDays(-3), 4}}, "S1");
    // A of no pick mode: its receipt names the lot but records no batch.
    ReceiveLots("RK8", {{"A", "L7", D.addDays(-3), 2}}, "S2");
    db.exec("insert into kcmx (LotNo,ProductionDate,StockingDate,PartNumber,WarehouseCode,PositionCode,Quantity,"
            "VoucherName,InVoucherNO) values ('L7',curdate(),now(),'B','W1','P1',1,'Move','DH1')");
    itemssuppliers = 1;
    TFrmShowKcpcslmx* f = OpenFromMenu<TFrmShowKcpcslmx>("kcslmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Sorted(Rows(f, {"LotNo", "VoucherName", "Quantity", "SupplierNo", "CropName"})),
              (QStringList{"L7|In|4.00|S1|First supply", "L7|Move|1.00|S1|First supply"}));
    EXPECT_EQ(Total(f, "Quantity"), "5.00");
    // Without the receipts' suppliers: the goods' own.
    itemssuppliers = 0;
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Sorted(Rows(f, {"LotNo", "SupplierNo", "CropName"})),
              (QStringList{"L7|S2|Second supply", "L7|S2|Second supply"}));
}

// Save-as hands over the withdrawals' grid too while the pane is shown.
TEST_F(BatchReports, SaveAsWritesTheWithdrawalsWhileThePaneIsShown) {
    SeedLots();
    QStringList handed;
    const auto saved = DataExchange().ExportGridsToFile;
    DataExchange().ExportGridsToFile = [&handed](const QList<QWidget*>& grids, TImpStringgrid* totals) {
        QStringList names;
        for (QWidget* g : grids) names << g->objectName();
        handed << names.join(',') + "+" + (totals ? totals->objectName() : QString());
    };
    TFrmShowKcpcslmx* f = OpenFromMenu<TFrmShowKcpcslmx>("kcslmx");
    ASSERT_NE(f, nullptr);
    f->Action_SaveAs->trigger();
    QTest::mouseClick(f->btnSHBatchList, Qt::LeftButton);
    f->Action_SaveAs->trigger();
    DataExchange().ExportGridsToFile = saved;
    EXPECT_EQ(handed, (QStringList{"DBGrid1,DBGridOutList+sgTotal", "DBGrid1+sgTotal"}));
}

TEST_F(BatchReports, TheNavigationPagesExpiryCellsOpenTheBatchReportOnTheirBatches) {
    SeedLots();
    ASSERT_TRUE(TFrmNavigate::OpenExpiry());
    FrmMain->ExecuteAction("Navigation");
    ASSERT_TRUE(WaitFor([] { return TFrmNavigate::Instance() != nullptr; }, 10000));
    TFrmNavigate* page = TFrmNavigate::Instance();
    page->ComputeReminders(true);
    const auto open = [page](int column) -> TFrmShowKcpcslmx* {
        const qsizetype before = Windows<TFrmShowKcpcslmx>().size();
        QWidget* holder = page->sgInfo->cellWidget(1, column);
        if (!holder || !holder->findChild<QToolButton*>()) return nullptr;
        QTest::mouseClick(holder->findChild<QToolButton*>(), Qt::LeftButton);
        if (!WaitFor([before] { return Windows<TFrmShowKcpcslmx>().size() > before; }, 10000)) return nullptr;
        return Windows<TFrmShowKcpcslmx>().back();
    };
    TFrmShowKcpcslmx* soon = open(2);
    ASSERT_NE(soon, nullptr);
    EXPECT_TRUE(soon->chkAboutToShelflife->isChecked());
    EXPECT_EQ(soon->Conditions[11], TFrmShowKcpcslmx::NonZeroCondition());
    EXPECT_EQ(Rows(soon, {"LotNo"}), QStringList{"L1"});
    TFrmShowKcpcslmx* over = open(3);
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->chkOverShelflife->isChecked());
    EXPECT_FALSE(over->chkAboutToShelflife->isChecked());
    EXPECT_EQ(Rows(over, {"LotNo"}), QStringList{"L2"});
}

}  // namespace

namespace {

// Among many exhausted batches the statement reaches the stocked ones by the key on the
// quantity, and with the receipts' suppliers it looks receipts up by key only.
TEST_F(BatchReports, TheStatementReadsStockedBatchesByTheQuantityKeyAndReceiptsByKey) {
    SeedLots();
    db.exec("insert into kcmx (LotNo,ProductionDate,StockingDate,PartNumber,WarehouseCode,PositionCode,Quantity,"
            "VoucherName,InVoucherNO) select concat('X',seq),curdate(),now(),'B','W1','P1',0,'In','RK2' from seq_1_to_20000");
    // Receipts of other lots, each with its own header.
    db.exec("insert into rkdhz (VoucherNO,SupplierNO) select concat('RX',seq),'S9' from seq_1_to_3000");
    db.exec("insert into rkd (VoucherNO,NO,PartNumber,LotNO,Quantity) select concat('RX',seq),1,'A',concat('Q',seq),1 "
            "from seq_1_to_3000");
    db.exec("insert into pur_inhz (VoucherNO,SupplierNo) select concat('PX',seq),'S9' from seq_1_to_3000");
    db.exec("insert into pur_in (VoucherNO,NO,PartNumber,LotNO,Quantity) select concat('PX',seq),1,'A',concat('Q',seq),1 "
            "from seq_1_to_3000");
    db.exec("analyze table kcmx,rkd,rkdhz,pur_in,pur_inhz,gfdw,wz");
    itemssuppliers = 1;
    TFrmShowKcpcslmx* f = OpenFromMenu<TFrmShowKcpcslmx>("kcslmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Sorted(Rows(f, {"LotNo"})), (QStringList{"L1", "L2"}));
    const QList<QStringList> plan = db.rows("explain " + f->Query1.SQL);
    QStringList seen;
    for (const QStringList& r : plan) {
        // id, select_type, table, type, possible_keys, key, key_len, ref, rows, Extra
        seen << r.value(2) + ":" + r.value(3) + ":" + r.value(5);
        const QString table = r.value(2);
        if (table == "kcmx") {
            EXPECT_EQ(r.value(3), "range") << r.join(' ').toStdString();
            EXPECT_EQ(r.value(5), "Quantity") << r.join(' ').toStdString();
        }
        // Receipts only by key: no scan of a receipt table.
        if (table == "rkd" || table == "pur_in" || table == "inpur" || table == "inrkd" || table == "rkdhz" ||
            table == "pur_inhz") {
            EXPECT_NE(r.value(3), "ALL") << r.join(' ').toStdString();
            EXPECT_NE(r.value(3), "index") << r.join(' ').toStdString();
            EXPECT_FALSE(r.value(5).isEmpty()) << r.join(' ').toStdString();
        }
    }
    EXPECT_TRUE(seen.join(' ').contains("kcmx:range:Quantity")) << seen.join(' ').toStdString();
    // The pane reads the withdrawals of one batch by the trace's key on the batch.
    const QList<QStringList> pane = db.rows("explain " + f->Query2.SQL);
    ASSERT_FALSE(pane.isEmpty());
    EXPECT_EQ(pane.value(0).value(5), "ID") << pane.value(0).join(' ').toStdString();
}

}  // namespace

namespace {

// The pick mode reads as its name and narrows the fetched batches; the count stands under the lot.
TEST_F(BatchReports, ThePickModeShowsItsNameAndNarrowsTheBatches) {
    SeedLots();
    TFrmShowKcpcslmx* f = OpenFromMenu<TFrmShowKcpcslmx>("kcslmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Rows(f, {"pickmode"}), QStringList(2, GetLangString("xjxc")));
    EXPECT_EQ(Total(f, "LotNo"), "Total(2)");
    ASSERT_EQ(f->cboPickMode->count(), 4);
    EXPECT_EQ(f->cboPickMode->itemText(2), "2 - " + GetLangString("hjxc"));
    f->cboPickMode->setCurrentIndex(2);
    EXPECT_EQ(f->DataSource1()->RecordCount(), 0);
    f->cboPickMode->setCurrentIndex(1);
    EXPECT_EQ(f->DataSource1()->RecordCount(), 2);
    f->cboPickMode->setCurrentIndex(3);
    EXPECT_EQ(f->DataSource1()->RecordCount(), 0);
    QTest::mouseClick(f->SPBtnClearComoBox3, Qt::LeftButton);
    EXPECT_EQ(f->cboPickMode->currentIndex(), -1);
    EXPECT_EQ(f->DataSource1()->RecordCount(), 2);
}

// The operator's pick mode stays chosen, and the batches narrowed by it, when the window is shown
// again (minimised and restored).
TEST_F(BatchReports, ThePickModeChoiceSurvivesShowingTheWindowAgain) {
    SeedLots();
    TFrmShowKcpcslmx* f = OpenFromMenu<TFrmShowKcpcslmx>("kcslmx");
    ASSERT_NE(f, nullptr);
    f->cboPickMode->setFocus();
    QTest::keyClick(f->cboPickMode, Qt::Key_Down);
    QTest::keyClick(f->cboPickMode, Qt::Key_Down);
    QTest::keyClick(f->cboPickMode, Qt::Key_Down);
    ASSERT_EQ(f->cboPickMode->currentIndex(), 2);
    ASSERT_EQ(f->DataSource1()->RecordCount(), 0);
    QWidget* frame = f->parentWidget();
    ASSERT_NE(frame, nullptr);
    frame->showMinimized();
    QTest::qWait(20);
    frame->showNormal();
    QTest::qWait(20);
    ASSERT_TRUE(f->isVisible());
    EXPECT_EQ(f->cboPickMode->currentIndex(), 2);
    EXPECT_EQ(f->cboPickMode->itemText(2), "2 - " + GetLangString("hjxc"));
    EXPECT_EQ(f->DataSource1()->RecordCount(), 0);
}

}  // namespace

} // namespace batch_report_test
