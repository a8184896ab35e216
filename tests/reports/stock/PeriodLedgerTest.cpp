// The monthly stock ledger over a quarter and a month, its turnover and totals, its drill-down
// to the one-item ledger and on to the document; the category ledger; the feasibility of a
// bill of materials; the navigation page's stock-limit cells.

#include "StockLedgerFixture.h"

#include "foundation/common/LangFormat.h"
#include "posting/UndoPeriod.h"
#include "shell/TFrmNavigate.h"

#include <QComboBox>
#include <QMessageBox>
#include <QTableWidget>

namespace period_ledger_test {

using namespace stockledgers;

namespace {

// Each test seeds the same books, opens a ledger window from the menu or the navigation page, sets
// period and view as an operator would, and compares the text of the grid, the totals and the
// opened windows. The seeded goods item A has unit cost 1, so its quantities and amounts agree:
// 100 in and 40 out in January, 20 sold in February, 10 in during March. Most expected figures
// follow from these four movements. The period must be set before a row is double-clicked, because
// the one-item ledger takes its range from it.
const QStringList kFigures = {"PartNumber",       "FirstQuantity",     "FirstAmount", "InStockingQuantity",
                              "InStockingAmount", "OutStockingQuantity", "OutStockingAmount", "SaleQuantity",
                              "SaleAmount",       "FinalQuantity",     "FinalAmount"};

// Reads the unformatted number behind a cell, where Rows gives the displayed text. The scope
// object must stay a named local: it lives until the return value has been read, so the field is
// read on the requested row.
double Value(TBaseDataViewForm* f, int row, const QString& field) {
    const tarvik::data::TDataSet::TRecordScope s(*f->DataSource1(), row);
    return f->DataSource1()->FieldByName(field).AsFloat();
}

// The month-end of February undone (here or at another workstation) while the ledger shows
// March: its refresh says in the operator's language that March is gone, offers only the
// periods that exist and shows the latest of them, February.
TEST_F(StockLedgers, ARefreshAfterAnUndoneMonthEndSaysTheMonthIsGoneAndShowsTheLatestPeriod) {
    SeedBooks();
    TFrmShowKCMX* f = OpenFromMenu<TFrmShowKCMX>("kcmx");
    ASSERT_NE(f, nullptr);
    // The window has to stand on March first, otherwise the refresh below would have no lost
    // period to report.
    ASSERT_EQ(f->FrameDateTimeSearch1->DateRangeIndex(), 202503);
    {
        TPostingContext ctx = Ctx();
        QString error;
        ASSERT_TRUE(posting::UnCarryOver(ctx, 2025, 2, false, error)) << error.toStdString();
    }
    // Undoing February's month-end removes the table of the month that it had opened, March.
    ASSERT_FALSE(DM->IsTableExist("202503"));
    // Created before the click, so that it is already there when the message box comes up.
    MessageAnswerer boxes;
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !boxes.Texts.isEmpty(); }, 5000));
    EXPECT_EQ(boxes.Texts, QStringList{FormatLangText(GetLangString("periodnolongerexists"), {QStringLiteral("202503")})});
    // 1146 is MySQL's error number for a missing table; the operator must get the sentence above
    // and not the database's own error.
    EXPECT_FALSE(boxes.Texts.join(' ').contains("1146"));
    EXPECT_EQ(f->FrameDateTimeSearch1->DateRangeIndex(), 202502);
    // The months the menu offers now, as the operator walks it.
    QList<int> offered;
    // A std::function and not auto, because the lambda calls itself for submenus and needs a name
    // it can capture.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu()) walk(a->menu());
            const int tag = a->property("Tag").toInt();
            // Month tags have the form 202502 and fall inside these bounds. An action without the
            // property gives 0 and drops out, and a quarter number such as 2025001 lies above.
            if (tag > 200000 && tag < 300000) offered << tag;
        }
    };
    walk(f->FrameDateTimeSearch1->PopupMenuDateRange);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, QList<int>({202501, 202502}));
    // February opens with 60, sells 20 and closes with 40. Zero figures are shown as blanks, hence
    // the empty fields between.
    EXPECT_EQ(Rows(f, kFigures), QStringList{"A|60.00|60.00|||||20.00|20.00|40.00|40.00"});
}

TEST_F(StockLedgers, QuarterLedgerGivesFiguresTurnoverAndTotalsOfTheQuarter) {
    SeedBooks();
    TFrmShowKCMX* f = OpenFromMenu<TFrmShowKCMX>("kcmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FrameDateTimeSearch1->StatIndex(), 1);
    EXPECT_EQ(f->FrameDateTimeSearch1->DateRangeIndex(), 202503);
    EXPECT_FALSE(f->FrameDateTimeSearch1->btnDateByFilter->isEnabled());
    f->cboQOHView->setCurrentIndex(0);
    // A quarter is numbered year * 1000 + quarter, here 2025001; a month is year * 100 + month, as
    // in 202501 below.
    ChoosePeriod(f, 2025 * 1000 + 1);
    // From the start of 1 January to the end of 31 March are 89 whole days, one fewer than the 90
    // calendar days.
    EXPECT_EQ(f->FDays, 89);
    // In: 100 + 10 = 110. Closing: 110 - 40 - 20 = 50. The opening is zero and therefore blank.
    ASSERT_EQ(Rows(f, kFigures),
              QStringList{"A|||110.00|110.00|40.00|40.00|20.00|20.00|50.00|50.00"});
    // The mean of the opening 0 and the closing 50.
    EXPECT_NEAR(Value(f, 0, "AverageAmountOfInventory"), 25, 1e-9);
    // Issues and sales together over the average stock: (40 + 20) / 25 = 2.4.
    EXPECT_NEAR(Value(f, 0, "InventoryTurnaroundTimes"), 2.4, 1e-6);
    // The days of the period over the turnover: 89 / 2.4 = 37.083, hence the wider tolerance.
    EXPECT_NEAR(Value(f, 0, "InventoryTurnaroundDays"), 37.08, 0.005);
    EXPECT_EQ(Total(f, "PartNumber"), "Total(1)");
    EXPECT_EQ(Total(f, "InStockingQuantity"), "110.00");
    EXPECT_EQ(Total(f, "FinalAmount"), "50.00");
    EXPECT_NEAR(Total(f, "AverageAmountOfInventory").toDouble(), 25, 1e-9);
    EXPECT_NEAR(Total(f, "InventoryTurnaroundTimes").toDouble(), 2.4, 0.005);
    EXPECT_NEAR(Total(f, "InventoryTurnaroundDays").toDouble(), 37.08, 0.005);
    // Only the quarter's month tables are read, each once.
    for (const char* t : {"`202501`", "`202502`", "`202503`"}) EXPECT_EQ(f->Query1.SQL.count(t), 1) << t;
    // The warehouse means nothing in view 0.
    EXPECT_EQ(Rows(f, {"WarehouseCode", "PositionCode"}), QStringList{"N/A|N/A"});

    ChoosePeriod(f, 202501);
    EXPECT_EQ(f->FDays, 30);
    // The sale belongs to February, so January shows it blank and closes with 100 - 40 = 60.
    EXPECT_EQ(Rows(f, kFigures), QStringList{"A|||100.00|100.00|40.00|40.00|||60.00|60.00"});
}

TEST_F(StockLedgers, ASingleMonthByPositionReadsTheMonthRowsWithTheirOwnUnitCost) {
    SeedBooks();
    // Gives the goods record a price that differs from the posted cost of 1, so that the price in
    // a row tells which of the two it came from.
    db.exec("update wz set UnitPrice=9 where PartNumber='A'");
    TFrmShowKCMX* f = OpenFromMenu<TFrmShowKCMX>("kcmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cboQOHView->currentIndex(), 2);
    // By position the cost is the month row's 1.00, untouched by the update. March opens with 60 -
    // 20 = 40 and closes with 50 after the receipt of 10.
    EXPECT_EQ(Rows(f, {"PartNumber", "UnitPrice", "FirstQuantity", "FinalQuantity", "WarehouseCode", "PositionCode"}),
              QStringList{"A|1.00|40.00|50.00|W1 - Main|P1 - Shelf"});
    f->cboQOHView->setCurrentIndex(1);
    // By warehouse the price is the goods record's 9.00.
    EXPECT_EQ(Rows(f, {"PartNumber", "UnitPrice", "FinalQuantity", "WarehouseCode", "PositionCode"}),
              QStringList{"A|9.00|50.00|W1 - Main|N/A"});
    // In view 0 with state 0 every goods item not blocked is listed, also without a row.
    f->cboQOHView->setCurrentIndex(0);
    f->FrameDateTimeSearch1->SetStatIndex(0);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    QStringList all = Rows(f, {"PartNumber", "FinalQuantity"});
    all.sort();
    EXPECT_EQ(all, (QStringList{"A|50.00", "B|"}));
}

TEST_F(StockLedgers, ARowOpensTheOneItemLedgerOfItsPeriodWithoutThePlacesItSums) {
    SeedBooks();
    TFrmShowKCMX* f = OpenFromMenu<TFrmShowKCMX>("kcmx");
    ASSERT_NE(f, nullptr);
    f->cboQOHView->setCurrentIndex(0);
    ChoosePeriod(f, 2025 * 1000 + 1);
    ASSERT_EQ(f->DataSource1()->RecordCount(), 1);
    DoubleClickRow(f, 0);
    ASSERT_EQ(Windows<TFrmShowShpmx>().size(), 1);
    TFrmShowShpmx* d = Windows<TFrmShowShpmx>().front();
    TFrameDateTimeSearch* dates = d->FrameDateTimeSearch1;
    EXPECT_EQ(dates->StatIndex(), 1);
    EXPECT_EQ(dates->DateByIndex(), 1);
    EXPECT_FALSE(dates->btnStatFilter->isEnabled());
    EXPECT_FALSE(dates->btnDateByFilter->isEnabled());
    EXPECT_EQ(dates->dtDateTimeFrom().toString(Qt::ISODateWithMs), "2025-01-01T00:00:00.000");
    // The end reaches the last millisecond of the quarter, so documents of 31 March still fall
    // inside.
    EXPECT_EQ(dates->dtDateTimeTo().toString(Qt::ISODateWithMs), "2025-03-31T23:59:59.999");
    EXPECT_EQ(d->EdtPartNumber->text(), "A");
    EXPECT_EQ(d->EdtName->text(), "Bolt");
    // View 0 sums over all places, so there is no single warehouse to hand on.
    EXPECT_TRUE(d->Engine().FrameWarehouseFilter1->cboKF->KeyText().isEmpty());
    // The balance runs on from line to line: 100, less 40, less 20, plus 10.
    EXPECT_EQ(Rows(d, {"VoucherNO", "RemainingQuantity"}),
              (QStringList{"RK1|100.00", "CK1|60.00", "XS1|40.00", "RK2|50.00"}));
    EXPECT_EQ(Total(d, "VoucherNO"), "Total(4)");
    EXPECT_EQ(Total(d, "InStockingQuantity"), "110.00");
    // The one-item ledger counts the delivery as an issue, 40 + 20 = 60, while the period ledger
    // shows the 20 in its sale columns.
    EXPECT_EQ(Total(d, "OutStockingQuantity"), "60.00");

    // The sales row opens its delivery in view mode.
    const TVoucherClassRow* row = VoucherClassFor(vtXSCKD, bmultwpinvoucher, bmultbatch);
    ASSERT_NE(row, nullptr);
    const QString name = QString::fromLatin1(row->ClassName);
    QStringList opened;
    // A recorder stands in for the delivery's editor and notes the command and number it is called
    // with.
    RegisterVoucherEditor(name, [&opened](CMD cmd, const QString& no) {
        opened << QString("%1 %2").arg(int(cmd)).arg(no);
        return nullptr;
    });
    DoubleClickRow(d, RowOf(d, "VoucherNO", "XS1"));
    // The recorder refers to the local list, so it is replaced by an empty function before that
    // list goes out of scope.
    RegisterVoucherEditor(name, {});
    EXPECT_EQ(opened, QStringList{QString("%1 XS1").arg(int(CMD::cmdVIEW))});
}

TEST_F(StockLedgers, ARowByWarehouseHandsOnItsWarehouseButNoPosition) {
    SeedBooks();
    TFrmShowKCMX* f = OpenFromMenu<TFrmShowKCMX>("kcmx");
    ASSERT_NE(f, nullptr);
    f->cboQOHView->setCurrentIndex(1);
    ASSERT_EQ(f->DataSource1()->RecordCount(), 1);
    DoubleClickRow(f, 0);
    ASSERT_EQ(Windows<TFrmShowShpmx>().size(), 1);
    TFrmShowShpmx* d = Windows<TFrmShowShpmx>().front();
    EXPECT_EQ(d->Engine().FrameWarehouseFilter1->cboKF->KeyText(), "W1");
    EXPECT_TRUE(d->Engine().FrameWarehouseFilter1->cboHw->KeyText().isEmpty());
    // The window still stands on March, and RK2 is the one document of that month.
    EXPECT_EQ(Rows(d, {"VoucherNO"}), QStringList{"RK2"});
}

TEST_F(StockLedgers, CategoryLedgerSumsAmountsPerCategoryAndLeavesGoodsWithoutOne) {
    SeedBooks();
    // B moves too, but belongs to no category.
    At(2025, 3, 6);
    SaveStockIn("RK3", QDate(2025, 3, 6), "B", 5, 2);
    Post("RK3", vtRKD);
    TFrmShowKCFL* f = OpenFromMenu<TFrmShowKCFL>("kcfl");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->FrameDateTimeSearch1->btnStatFilter->isEnabled());
    ChoosePeriod(f, 2025 * 1000 + 1);
    // B's receipt is worth 5 * 2 = 10; were it counted, the incoming amount would read 120 and not
    // 110.
    EXPECT_EQ(Rows(f, {"Classification", "FirstAmount", "InStockingAmount", "OutStockingAmount", "SaleAmount",
                       "FinalAmount"}),
              QStringList{"所有物品 - Hardware||110.00|40.00|20.00|50.00"});  // under the account set's own root
    EXPECT_EQ(Total(f, "Classification"), "Total(1)");
    EXPECT_EQ(Total(f, "SaleAmount"), "20.00");
}

TEST_F(StockLedgers, ABillOfMaterialsTellsHowManyUnitsTheStockAllows) {
    SeedBooks();
    At(2025, 3, 6);
    SaveStockIn("RK3", QDate(2025, 3, 6), "B", 60, 1);
    Post("RK3", vtRKD);
    db.exec("insert into wz (PartNumber,Name,Unit) values ('K','Kit','set'),('L','Lamp','set'),('M','Mount','set')");
    // K takes 2 A and 1 B, L takes an A and a Z9 that has never moved, and M lists B with quantity
    // 0.
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,'K','A',2),(2,'K','B',1),"
            "(1,'L','A',1),(2,'L','Z9',1),(1,'M','A',2),(2,'M','B',0)");
    db.exec("insert into wz (PartNumber,Name,Unit) values ('Z9','Spare','pcs')");
    TFrmShowKCMX* f = OpenFromMenu<TFrmShowKCMX>("kcmx");
    ASSERT_NE(f, nullptr);
    QStringList boxes;
    // The old texts are cleared first, so a choice without a message leaves the list empty. A
    // failed assertion in here ends the lambda and not the test. Each call must pick another
    // parent than the one shown, since a combo box signals no change when its index stays the
    // same.
    const auto choose = [&](const QString& parent) {
        boxes.clear();
        MessageAnswerer answer;
        const int index = f->cboBOM->findText(parent, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << parent.toStdString();
        f->cboBOM->setCurrentIndex(index);
        QApplication::processEvents();
        boxes = answer.Texts;
    };
    choose("K");
    EXPECT_EQ(Rows(f, {"PartNumber"}).size(), 2);
    // The scarcest component decides: A allows 50 / 2 = 25, B allows 60 / 1 = 60.
    EXPECT_FLOAT_EQ(float(f->FHowMany), 25.f);
    EXPECT_EQ(boxes, QStringList{"The current stock allows 25.00 units."});
    // A component without a row in the report: no message.
    choose("L");
    // A alone would allow 50 units, but the missing Z9 brings the result to 0.
    EXPECT_EQ(f->FHowMany, 0);
    EXPECT_TRUE(boxes.isEmpty());
    // A component of no quantity in the bill limits nothing.
    choose("M");
    EXPECT_FLOAT_EQ(float(f->FHowMany), 25.f);
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(StockLedgers, TheNavigationPagesBelowLimitCellOpensTheLedgerOnTheLatestMonth) {
    SeedBooks();
    ASSERT_TRUE(TFrmNavigate::OpenStockLimit());
    FrmMain->ExecuteAction("Navigation");
    ASSERT_TRUE(WaitFor([] { return TFrmNavigate::Instance() != nullptr; }, 10000));
    TFrmNavigate* page = TFrmNavigate::Instance();
    // Called directly so that the reminder table is filled before its cell is read.
    page->ComputeReminders(true);
    QWidget* holder = page->sgInfo->cellWidget(1, 0);
    ASSERT_NE(holder, nullptr);
    auto* button = holder->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return Windows<TFrmShowKCMX>().size() == 1; }, 10000));
    TFrmShowKCMX* f = Windows<TFrmShowKCMX>().front();
    // State 2 restricts the ledger to goods below their lower limit, so B is not listed.
    EXPECT_EQ(f->FrameDateTimeSearch1->StatIndex(), 2);
    EXPECT_EQ(f->FrameDateTimeSearch1->DateRangeIndex(), 202503);
    // A: 50 below its lower limit of 60.
    EXPECT_EQ(Rows(f, {"PartNumber", "FinalQuantity"}), QStringList{"A|50.00"});
}

}  // namespace

} // namespace period_ledger_test
